// Screen textures kept lean: glyph pages hold one coverage byte a pixel and keep their glyphs when
// they grow; a decoded image is adopted without a copy; a texture can let its pixels go and keep
// its size; the sprite atlas is marked to do so once drawn.
#include <cstdlib>
#include <cstring>

#include "GuiTestSupport.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/SpriteLibrary.h"

using namespace engine;

namespace {

TEST(GuiTexture, GrowingKeepsTheRowsAndClearsTheNewOnes) {
  GuiTexture t(4, 2, GuiTexture::Format::Alpha);
  ASSERT_EQ(t.Pixels().size(), 8u);
  t.MutablePixels()[5] = 200;
  const uint64_t before = t.Version();
  t.ResizeRows(4);
  EXPECT_GT(t.Version(), before);
  ASSERT_EQ(t.Pixels().size(), 16u);
  EXPECT_EQ(t.Pixels()[5], 200);
  for (size_t i = 8; i < 16; ++i) EXPECT_EQ(t.Pixels()[i], 0) << i;
}

TEST(GuiTexture, AdoptsDecodedPixelsAndCanLetThemGo) {
  auto* pixels = static_cast<uint8_t*>(std::malloc(2 * 3 * 4));
  std::memset(pixels, 7, 2 * 3 * 4);
  GuiTexture t;
  t.Adopt(2, 3, GuiTexture::Format::RGBA, pixels);
  EXPECT_EQ(t.Pixels().data(), pixels);  // no copy
  EXPECT_EQ(t.Pixels().size(), 24u);
  t.ReleasePixels();
  EXPECT_FALSE(t.HasPixels());
  EXPECT_TRUE(t.Pixels().empty());
  EXPECT_EQ(t.Width(), 2);
  EXPECT_EQ(t.Height(), 3);
}

class GuiTextureContent : public guitest::GuiTest {};

TEST_F(GuiTextureContent, GlyphPagesAreOneChannelAndTheAtlasLetsGoOnceDrawn) {
  auto font = runtime.GetService<FontLibrary>().Get("DejaVuSans");
  ASSERT_NE(font, nullptr);
  const Font::Glyph& g = font->GetGlyph('W', 40);
  ASSERT_TRUE(g.visible);
  auto page = font->Page(40);
  EXPECT_EQ(page->PixelFormat(), GuiTexture::Format::Alpha);
  EXPECT_EQ(page->Pixels().size(), static_cast<size_t>(page->Width()) * page->Height());
  // Coverage landed inside the glyph's box.
  const int x0 = static_cast<int>(g.u0 * page->Width()), x1 = static_cast<int>(g.u1 * page->Width());
  const int y0 = static_cast<int>(g.v0 * page->Height()), y1 = static_cast<int>(g.v1 * page->Height());
  int covered = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) covered += page->Pixels()[static_cast<size_t>(y) * page->Width() + x] > 128;
  EXPECT_GT(covered, 10);

  auto atlas = runtime.GetService<SpriteLibrary>().GetAtlas(SpriteLibrary::kDefaultAtlas);
  ASSERT_NE(atlas, nullptr);
  auto texture = atlas->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->dropPixelsOnceDrawn);
  EXPECT_EQ(texture->Pixels().size(), static_cast<size_t>(texture->Width()) * texture->Height() * 4);
}

}  // namespace
