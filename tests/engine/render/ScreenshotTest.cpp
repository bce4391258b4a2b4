// Screenshot: the demo scene drawn in a real OpenGL window and read back as a PNG. Without a
// display the test re-runs itself under a virtual X server (xvfb-run), or skips when there is none.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Shaders.h"
#include "tests/support/Xvfb.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Rgb {
  int r, g, b;
};

class Png {
 public:
  explicit Png(const std::string& file) {
    stbi_set_flip_vertically_on_load_thread(0);
    data_ = stbi_load(file.c_str(), &w_, &h_, &channels_, 3);
  }
  ~Png() {
    if (data_) stbi_image_free(data_);
  }
  bool Ok() const { return data_ != nullptr; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  // A pixel by bottom-left coordinates (the screen convention), read from top-down PNG rows.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    const unsigned char* p = data_ + (static_cast<size_t>(h_ - 1 - y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, channels_ = 0;
};

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string all(path);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    if (std::filesystem::exists(all.substr(start, end - start) + "/" + program)) return true;
    start = end + 1;
  }
  return false;
}

Vec2 PixelOf(Camera& cam, const Vec3& world) {
  const Vec3 s = cam.WorldToScreenPoint(world, kWidth, kHeight);
  return Vec2(s.x, s.y);
}

}  // namespace

TEST(Screenshot, DemoSceneDrawsLitShapesBlendedConeLineParticlesAndOverlay) {
  const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
  if (!haveDisplay) {
    if (std::getenv("TIPTOE_XVFB")) FAIL() << "re-run under xvfb-run got no DISPLAY";
    if (!OnPath("xvfb-run"))
      GTEST_SKIP() << "no display and no xvfb-run: the screenshot test needs one of them";
    // The system's GL driver and D-Bus keep a few allocations past exit that a leak checker cannot
    // attribute (the driver is unloaded by then); our own code's leaks are caught by the headless
    // tests, which run the same components.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
    const std::string command =
        "TIPTOE_XVFB=1 ASAN_OPTIONS='" + asanOptions + "' " + testsupport::XvfbRun("1280x1024x24") + " '" +
        SelfPath() + "' --gtest_filter=Screenshot.DemoSceneDrawsLitShapesBlendedConeLineParticlesAndOverlay";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "the test under xvfb-run failed (its output is above)";
    return;
  }

  const std::string file = std::string(TIPTOE_BINARY_DIR) + "/render_demo.png";
  std::filesystem::remove(file);
  {
    RuntimeOptions options;
    options.headless = false;
    Runtime rt(options);
    auto& renderer = rt.GetService<Renderer>();
    ASSERT_TRUE(renderer.OpenWindow(kWidth, kHeight, "Tiptoe render test"));
    ASSERT_EQ(renderer.ScreenSize(), std::make_pair(kWidth, kHeight))
        << "the window manager resized the window";
    BuildRenderDemoScene(rt);

    // An overlay like the gui's: a plain magenta panel, and a textured strip clipped in half.
    std::vector<uint8_t> green(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    auto texture = Texture::FromPixels(4, 4, green.data());
    // A one-channel texture (as text is drawn): its left half covered, its right half empty. It must
    // tint as white with that coverage, read in the shader (WebGL 2 has no texture swizzle).
    const std::vector<uint8_t> coverage = {255, 255, 0, 0, 255, 255, 0, 0};
    auto alphaOnly = Texture::View(
        4, 2, TextureFormat::Alpha8, [&coverage] { return coverage.data(); }, false);
    renderer.AddOverlayDrawer([&](int w, int h) {
      renderer.DrawQuad2D(nullptr, Vec2(20, h - 120), Vec2(120, h - 20), Vec2(0), Vec2(1), Color(1, 0, 1, 1));
      renderer.PushClipRect(200, h - 120, 50, 100);
      renderer.DrawQuad2D(texture, Vec2(200, h - 120), Vec2(300, h - 20), Vec2(0), Vec2(1), Color(1));
      renderer.PopClipRect();
      renderer.DrawQuad2D(alphaOnly, Vec2(340, h - 120), Vec2(440, h - 20), Vec2(0), Vec2(1),
                          Color(1, 0.5f, 0, 1));
    });
    rt.StepFrames(30);  // particles stream out
    EXPECT_EQ(renderer.FramesDrawn(), 30);
    EXPECT_GT(renderer.LastStats().drawCalls, 8);
    ASSERT_TRUE(renderer.SaveScreenshot(file));

    Png png(file);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.Width(), kWidth);
    ASSERT_EQ(png.Height(), kHeight);

    Camera& cam = *rt.FindObject(RenderDemo::kCamera)->GetComponent<Camera>();
    // Background above the far end of the floor: the camera's colour exactly (#2b3245).
    const Rgb sky = png.At(kWidth - 20, kHeight - 20);
    EXPECT_EQ(sky.r, 0x2b);
    EXPECT_EQ(sky.g, 0x32);
    EXPECT_EQ(sky.b, 0x45);
    // The floor near the bottom: warm light grey, lit.
    const Rgb floor = png.At(PixelOf(cam, Vec3(0.8f, 0, -2.5f)).x, PixelOf(cam, Vec3(0.8f, 0, -2.5f)).y);
    EXPECT_GT(floor.r, 150);
    EXPECT_GE(floor.r, floor.b);
    EXPECT_LT(std::abs(floor.r - floor.g), 30);
    // The slate block's top face: blue over red.
    const Vec2 box = PixelOf(cam, Vec3(-1.1f, 1.0f, 1.6f));
    const Rgb boxRgb = png.At(box.x, box.y);
    EXPECT_GT(boxRgb.b, boxRgb.r + 20);
    // The gold sphere: red and green well over blue.
    const Vec2 sphere = PixelOf(cam, Vec3(1.1f, 0.5f, 0.95f));
    const Rgb gold = png.At(sphere.x, sphere.y);
    EXPECT_GT(gold.r, gold.b + 60);
    EXPECT_GT(gold.g, gold.b + 40);
    // The yellow cone blended over the floor: the floor shows through, yellow wins over blue.
    const Vec2 cone = PixelOf(cam, Vec3(0, 0.02f, 0.4f));
    const Rgb fan = png.At(cone.x, cone.y);
    EXPECT_GT(fan.r, 150);
    EXPECT_GT(fan.g, 140);
    EXPECT_LT(fan.b, fan.r - 60);
    EXPECT_GT(fan.b, 40);  // not opaque yellow
    // The red line (unlit).
    const Vec2 line = PixelOf(cam, Vec3(-0.9f, 0.05f, -1.3f));
    const Rgb red = png.At(line.x, line.y);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 90);
    // The overlay: magenta panel; the green strip is clipped at x = 250.
    const Rgb panel = png.At(70, kHeight - 70);
    EXPECT_EQ(panel.r, 255);
    EXPECT_EQ(panel.g, 0);
    EXPECT_EQ(panel.b, 255);
    EXPECT_EQ(png.At(225, kHeight - 70).g, 255);
    EXPECT_EQ(png.At(225, kHeight - 70).r, 0);
    EXPECT_NE(png.At(275, kHeight - 70).g, 255);
    // The one-channel strip: orange where covered, the scene behind where not.
    const Rgb covered = png.At(360, kHeight - 70), bare = png.At(420, kHeight - 70);
    EXPECT_EQ(covered.r, 255);
    EXPECT_NEAR(covered.g, 128, 1);
    EXPECT_EQ(covered.b, 0);
    EXPECT_FALSE(bare.r == 255 && bare.b == 0) << "the empty half drew as if covered";
    // Cyan sparks somewhere above the sphere.
    int cyan = 0;
    const Vec2 sparks = PixelOf(cam, Vec3(1.1f, 1.6f, 1.4f));
    for (int dy = -60; dy <= 60; ++dy)
      for (int dx = -60; dx <= 60; ++dx) {
        const Rgb p = png.At(sparks.x + dx, sparks.y + dy);
        if (p.b > 150 && p.g > 150 && p.r < 150) ++cyan;
      }
    EXPECT_GT(cyan, 20);
  }
}

// The renderer's shaders must compile as GLSL ES 3.00 too (the browser's WebGL 2 and phones): built
// here with the ES version line on the desktop driver, which accepts ES 3 sources.
TEST(Screenshot, TheShadersCompileAsGlslEs300) {
  if (!std::getenv("DISPLAY")) {
    if (std::getenv("TIPTOE_XVFB")) FAIL() << "re-run under xvfb-run got no DISPLAY";
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "no display and no xvfb-run: the test needs a GL context";
    const std::string command = "TIPTOE_XVFB=1 " + testsupport::XvfbRun("640x480x24") + " '" + SelfPath() +
                                "' --gtest_filter=Screenshot.TheShadersCompileAsGlslEs300";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the test under xvfb-run failed (its output is above)";
    return;
  }
  RuntimeOptions options;
  options.headless = false;
  Runtime rt(options);
  ASSERT_TRUE(rt.GetService<Renderer>().OpenWindow(64, 64, "Tiptoe shader test"));
  const struct {
    const char* name;
    const char* vertex;
    const char* fragment;
  } programs[] = {{"mesh", gl::kMeshVertex, gl::kMeshFragment},
                  {"color", gl::kColorVertex, gl::kColorFragment}};
  for (const auto& p : programs) {
    std::string error;
    const gl::Program program = gl::BuildProgram(p.vertex, p.fragment, error, gl::kEsVersionLine);
    if (!program && error.find("not supported") != std::string::npos)
      GTEST_SKIP() << "this driver compiles no GLSL ES 3.00: " << error;
    EXPECT_TRUE(program) << p.name << " program as GLSL ES 3.00: " << error;
  }
}
