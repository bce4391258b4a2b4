// GuiTexture: pixels that screen widgets draw from (a sprite atlas, a font's glyph page), kept on
// the CPU until drawn; the drawing layer uploads them and re-uploads when the version changes.
//
// Two formats: RGBA (sprites) and Alpha (glyph coverage, one byte a pixel, drawn as white with
// that alpha). The pixel buffer can adopt memory a decoder allocated with malloc, so a decoded
// image is never copied, and a drawn texture that will not change can let its pixels go once they
// are on the GPU (ReleasePixels).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>

namespace engine {

class GuiTexture {
 public:
  enum class Format : uint8_t { RGBA, Alpha };

  GuiTexture() : id_(NextId()) {}
  GuiTexture(int width, int height, Format format = Format::RGBA) : id_(NextId()), format_(format) {
    Resize(width, height);
  }
  GuiTexture(const GuiTexture&) = delete;
  GuiTexture& operator=(const GuiTexture&) = delete;

  // Unique for the life of the process, so a drawing cache can key on it.
  uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Format PixelFormat() const { return format_; }
  int BytesPerPixel() const { return format_ == Format::RGBA ? 4 : 1; }
  // Rows from the top of the image down; RGBA or one alpha byte a pixel. Empty once released.
  std::span<const uint8_t> Pixels() const { return {pixels_.get(), size_}; }
  std::span<uint8_t> MutablePixels() {
    ++version_;
    return {pixels_.get(), size_};
  }
  // Bumped on every change of the pixels or the size.
  uint64_t Version() const { return version_; }

  // Clears to transparent black at the new size.
  void Resize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    size_ = static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel());
    pixels_.reset(static_cast<uint8_t*>(std::calloc(size_ ? size_ : 1, 1)));
    ++version_;
  }
  // Grows or shrinks the image at the bottom, keeping the rows it had (new rows are clear).
  void ResizeRows(int height) {
    const size_t row = static_cast<size_t>(width_) * static_cast<size_t>(BytesPerPixel());
    const size_t size = row * static_cast<size_t>(height < 0 ? 0 : height);
    auto* grown = static_cast<uint8_t*>(std::realloc(pixels_.get(), size ? size : 1));
    if (!grown) throw std::bad_alloc();
    (void)pixels_.release();
    pixels_.reset(grown);
    if (size > size_) std::memset(grown + size_, 0, size - size_);
    size_ = size;
    height_ = height < 0 ? 0 : height;
    ++version_;
  }
  // Takes over pixels allocated with malloc (as image decoders give them): no copy is made.
  void Adopt(int width, int height, Format format, uint8_t* mallocPixels) {
    width_ = width;
    height_ = height;
    format_ = format;
    size_ = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel());
    pixels_.reset(mallocPixels);
    ++version_;
  }
  // Lets the CPU pixels go (the size stays): for a texture whose GPU copy is all that is drawn.
  void ReleasePixels() {
    pixels_.reset();
    size_ = 0;
  }
  bool HasPixels() const { return pixels_ != nullptr; }
  // Set on a texture that never changes once made: drawing lets its CPU pixels go after the upload.
  bool dropPixelsOnceDrawn = false;

  // A texture whose rows are made while they are uploaded, a band at a time, and never kept whole
  // (the sprite atlas): `rows` hands each band to the sink, top first, and says whether all came.
  // Such a texture has its size but no CPU pixels.
  using RowSink = std::function<void(int firstRow, int rows, const uint8_t* data)>;
  using RowSource = std::function<bool(const RowSink&)>;
  void Stream(int width, int height, Format format, RowSource rows) {
    pixels_.reset();
    size_ = 0;
    width_ = width;
    height_ = height;
    format_ = format;
    rows_ = std::move(rows);
    ++version_;
  }
  bool Streams() const { return static_cast<bool>(rows_); }
  bool StreamRows(const RowSink& sink) const { return rows_ && rows_(sink); }
  void MarkChanged() { ++version_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
  uint64_t id_;
  int width_ = 0, height_ = 0;
  Format format_ = Format::RGBA;
  std::unique_ptr<uint8_t, Free> pixels_;
  size_t size_ = 0;
  RowSource rows_;
  uint64_t version_ = 1;
};

}  // namespace engine
