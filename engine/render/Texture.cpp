// Texture: CPU pixels, PNG loading through libpng (PngRows).
#include "engine/render/Texture.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/PngRows.h"

namespace engine {

namespace {
// Ids start at 1 and are not handed out twice, so a new texture can be told from a destroyed one
// even at the same address. The atomic counter keeps them distinct when threads make textures at
// once.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
// Rejects zero and negative sizes before the casts, which would turn a negative into a huge count.
// Multiplying as size_t keeps large sizes from overflowing int. A 2x3 texture must bring 2 * 3 * 4
// = 24 bytes.
void CheckSize(int width, int height, size_t bytes) {
  if (width <= 0 || height <= 0 || bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::out_of_range("texture of " + std::to_string(width) + "x" + std::to_string(height) + " given " +
                            std::to_string(bytes) + " bytes of pixels");
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth)
    : width_(width), height_(height), pixels_(std::move(rgba)), smooth_(smooth), id_(NextTextureId()) {
  // Checks pixels_, because rgba has already been moved from.
  CheckSize(width_, height_, pixels_.size());
}

// Shared by View and Streamed. pixels_ stays empty, so there is no byte count to check here.
Texture::Texture(int width, int height, TextureFormat format, std::function<const uint8_t*()> source,
                 bool smooth, std::function<void()> uploaded)
    : width_(width),
      height_(height),
      smooth_(smooth),
      format_(format),
      source_(std::move(source)),
      uploaded_(std::move(uploaded)),
      id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::View(int width, int height, TextureFormat format,
                                       std::function<const uint8_t*()> source, bool smooth,
                                       std::function<void()> uploaded) {
  // The constructor is private, out of make_shared's reach, hence the plain new.
  return std::shared_ptr<Texture>(
      new Texture(width, height, format, std::move(source), smooth, std::move(uploaded)));
}

std::shared_ptr<Texture> Texture::Streamed(int width, int height, TextureFormat format,
                                           std::function<bool(const RowSink&)> rows, bool smooth) {
  // With no source, Data() has only the empty pixels_ to offer; the rows come through StreamRows
  // instead.
  auto t = std::shared_ptr<Texture>(new Texture(width, height, format, {}, smooth, {}));
  t->rows_ = std::move(rows);
  return t;
}

void Texture::Changed(int width, int height) {
  width_ = width;
  height_ = height;
  // The size alone may be unchanged, so the higher version is what marks earlier uploads as stale.
  ++version_;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Checked before any member changes, so a throw leaves the old pixels, size and version intact.
  CheckSize(width, height, rgba.size());
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture> Texture::Load(const std::string& file) {
  int w = 0, h = 0;
  std::string error;
  std::vector<uint8_t> pixels;
  // The size is read first because the pixel buffer must be allocated before decoding into it.
  if (ReadPngSize(file, w, h, error)) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (ReadPngPixels(file, w, h, true, pixels.data(), error))  // bottom row first, as GL expects
      return std::make_shared<Texture>(w, h, std::move(pixels), true);
  }
  Log::Warning("cannot read texture " + file + ": " + error);
  return nullptr;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Warning("texture from pixels: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  // The length follows from the size alone, so rgba must point to at least this many bytes. They
  // are copied, and the caller keeps its own buffer.
  const size_t n = static_cast<size_t>(width) * height * 4;
  return std::make_shared<Texture>(width, height, std::vector<uint8_t>(rgba, rgba + n), smooth);
}

const std::shared_ptr<Texture>& Texture::White() {
  // Made on the first call and then shared, so changing its pixels would change it for every user.
  static const std::shared_ptr<Texture> white =
      std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, false);
  return white;
}

}  // namespace engine
