// The real executable in a real window: `tiptoe --scene Demo --frames 30 --screenshot` under
// xvfb-run writes a picture with the lit 3D demo and its canvas in their known colours.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Xvfb.h"

namespace {

struct Pixel {
  int r, g, b;
};

bool Near(Pixel p, Pixel q, int tolerance) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

}  // namespace

TEST(DemoScreenshot, TheExecutableDrawsTheDemoSceneAndCanvas) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed: no window to draw in";
  const std::string out = ::testing::TempDir() + "/tiptoe_demo.png";
  std::filesystem::remove(out);
  const std::string data = ::testing::TempDir() + "/tiptoe_demo_data";
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + testsupport::XvfbRun("1280x1024x24") + " " +
                          std::string(TIPTOE_BINARY_DIR) +
                          "/tiptoe --scene Demo --frames 30 --window 540x960 --data-dir " + data +
                          " --screenshot " + out + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(out.c_str(), &w, &h, &n, 3);
  ASSERT_NE(img, nullptr) << "no PNG at " << out;
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  // Pixel (x, y) from the top-left, as an image viewer shows it.
  auto at = [&](int x, int y) {
    const unsigned char* p = img + (static_cast<size_t>(y) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  int distinct = 0, green = 0, white = 0, gold = 0;
  Pixel previous = at(0, 0);
  for (int y = 0; y < h; y += 4)
    for (int x = 0; x < w; x += 4) {
      Pixel p = at(x, y);
      if (!Near(p, previous, 8)) ++distinct;
      previous = p;
      green += p.g > 180 && p.r < 90 && p.b < 120;   // the slider's fill
      white += p.r > 235 && p.g > 235 && p.b > 235;  // the title text
      gold += p.r > 200 && p.g > 150 && p.b < 90;    // the coin image and the sphere
    }
  // The floor is warm light grey and the sky band above it dark slate.
  EXPECT_TRUE(Near(at(270, 800), Pixel{205, 198, 190}, 30))
      << at(270, 800).r << "," << at(270, 800).g << "," << at(270, 800).b;
  EXPECT_LT(at(500, 20).r, 80);
  EXPECT_GT(distinct, 200) << "the picture is nearly blank";
  EXPECT_GT(green, 50);
  EXPECT_GT(white, 20);
  EXPECT_GT(gold, 50);
  stbi_image_free(img);
}
