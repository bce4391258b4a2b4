// Window and texture files without a display: a window that cannot open says so in one line and
// leaves the renderer headless; PNG textures load bottom row first, as GL wants them.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {
// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};
}  // namespace

TEST(Window, WithoutAUsableVideoDriverOpenFailsWithOneLine) {
  // The dummy video driver has no OpenGL: the same path as a machine without a display.
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  LogCapture log;
  Window window;
  EXPECT_FALSE(window.Open(540, 960, "Tiptoe"));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open a window"));

  Runtime rt;
  auto& renderer = rt.GetService<Renderer>();
  EXPECT_FALSE(renderer.OpenWindow(0, 0, "Tiptoe"));
  EXPECT_FALSE(renderer.HasWindow());
  EXPECT_EQ(renderer.GetWindow(), nullptr);
  rt.StepFrames(2);
  EXPECT_EQ(renderer.FramesDrawn(), 0);
}

TEST(Texture, PngFilesLoadThroughTheRendererBottomRowFirst) {
  const auto dir = std::filesystem::temp_directory_path() / ("tiptoe-tex-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Textures");
  // Two rows, top red and bottom blue, as the file stores them (top row first).
  const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
  ASSERT_TRUE(stbi_write_png((dir / "Textures/flag.png").string().c_str(), 2, 2, 4, px, 8));
  {
    RuntimeOptions o;
    o.assetsDir = dir.string();
    Runtime rt(o);
    auto tex = rt.GetService<Renderer>().LoadTexture("Textures/flag.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 2);
    EXPECT_EQ(tex->Height(), 2);
    auto at = [&](int x, int y, int channel) { return tex->Pixels()[(y * 2 + x) * 4 + channel]; };
    EXPECT_EQ(at(0, 0, 2), 255);  // row 0 is the bottom: blue
    EXPECT_EQ(at(0, 0, 0), 0);
    EXPECT_EQ(at(1, 0, 3), 128);
    EXPECT_EQ(at(0, 1, 0), 255);  // the top row: red
    EXPECT_EQ(at(1, 1, 2), 0);
    EXPECT_EQ(rt.GetService<Renderer>().LoadTexture("Textures/flag.png"), tex);  // cached
  }
  std::filesystem::remove_all(dir);
}
