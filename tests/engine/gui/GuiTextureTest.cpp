// Screen textures kept lean: glyph pages hold one coverage byte a pixel and keep their glyphs when
// they grow; a decoded image is adopted without a copy; a texture can let its pixels go and keep
// its size; the sprite atlas streams its rows from the file a band at a time, the same pixels a
// whole decode gives, and a damaged image fails with its reason instead of drawing garbage.
#include <stb/stb_image.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/SpriteLibrary.h"
#include "engine/render/PngRows.h"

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

TEST_F(GuiTextureContent, GlyphPagesAreOneChannelAndTheAtlasStreamsItsRows) {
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
  EXPECT_TRUE(texture->Streams());
  EXPECT_FALSE(texture->HasPixels());  // never whole on the CPU
  EXPECT_EQ(texture->Width(), atlas->Width());
  EXPECT_EQ(texture->Height(), atlas->Height());
  // The reference: the whole image through another decoder.
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> whole(
      stbi_load((std::string(TIPTOE_ASSETS_DIR) + "/Sprites/atlas.png").c_str(), &w, &h, &n, 4),
      stbi_image_free);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(w, atlas->Width());
  ASSERT_EQ(h, atlas->Height());
  const size_t row = static_cast<size_t>(atlas->Width()) * 4;
  int next = 0, bands = 0;
  bool same = true;
  ASSERT_TRUE(texture->StreamRows([&](int first, int rows, const uint8_t* data) {
    EXPECT_EQ(first, next);
    next = first + rows;
    ++bands;
    same = same && std::memcmp(data, whole.get() + row * static_cast<size_t>(first),
                               row * static_cast<size_t>(rows)) == 0;
  }));
  EXPECT_EQ(next, atlas->Height());
  EXPECT_GT(bands, 8);
  EXPECT_TRUE(same) << "the streamed rows differ from a whole decode";
}

TEST(PngRows, ADamagedOrMisSizedImageFailsWithItsReason) {
  const std::string atlas = std::string(TIPTOE_ASSETS_DIR) + "/Sprites/atlas.png";
  const std::string cut = ::testing::TempDir() + "/cut_atlas.png";
  {
    std::ifstream in(atlas, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream out(cut, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));  // half the file
  }
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(atlas.c_str(), &w, &h, &n));
  struct Case {
    std::string file;
    int width, height;
  };
  for (const Case& c : {Case{cut, w, h}, Case{atlas, w / 2, h}, Case{atlas + ".missing", w, h}}) {
    std::string error;
    int rows = 0;
    EXPECT_FALSE(ReadPngBands(
        c.file, c.width, c.height, 64, [&](int, int r, const uint8_t*) { rows += r; }, error))
        << c.file;
    EXPECT_FALSE(error.empty()) << c.file;
    EXPECT_LT(rows, h) << c.file;
  }
  std::remove(cut.c_str());
}

// The size comes from the header, as the reference decoder reads it; what is not a PNG, or claims a
// side past the limit (whose pixels would overflow a size), is refused before any pixel is read.
TEST(PngRows, TheSizeComesFromTheHeaderAndHugeOrForeignFilesAreRefused) {
  const std::string atlas = std::string(TIPTOE_ASSETS_DIR) + "/Sprites/atlas.png";
  int w = 0, h = 0, n = 0, pw = 0, ph = 0;
  ASSERT_TRUE(stbi_info(atlas.c_str(), &w, &h, &n));
  std::string error;
  ASSERT_TRUE(ReadPngSize(atlas, pw, ph, error)) << error;
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);

  const std::string text = ::testing::TempDir() + "/not_a_png.png";
  std::ofstream(text) << "{\"not\": \"an image\"}";
  // A well-formed header of a 100000 x 1 image.
  const std::string huge = ::testing::TempDir() + "/huge.png";
  {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   1,   0x86, 0xa0, 0,    0,    0,    1, 8, 6, 0,  0,   0};
    const auto chunkEnd = [&b](size_t typeAt) {  // the CRC of the chunk whose type starts at typeAt
      const uLong crc = crc32(crc32(0, nullptr, 0), b.data() + typeAt, static_cast<uInt>(b.size() - typeAt));
      for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<unsigned char>(crc >> shift));
    };
    chunkEnd(12);
    for (const char* type : {"IDAT", "IEND"}) {  // two empty chunks: the header is read up to the data
      const size_t at = b.size() + 4;
      b.insert(b.end(), {0, 0, 0, 0});
      b.insert(b.end(), type, type + 4);
      chunkEnd(at);
    }
    std::ofstream(huge, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  for (const std::string& file : {text, huge, atlas + ".missing"}) {
    error.clear();
    EXPECT_FALSE(ReadPngSize(file, pw, ph, error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
  EXPECT_FALSE(ReadPngSize(huge, pw, ph, error));
  EXPECT_NE(error.find("at most 16384"), std::string::npos) << error;
  std::remove(text.c_str());
  std::remove(huge.c_str());
}

}  // namespace
