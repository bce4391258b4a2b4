// Texture: RGBA8 pixels kept on the CPU; the renderer uploads them to the GPU when it first draws
// with them (so headless runs and the gui's layout can make and measure textures without GL).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// RGBA8: four bytes a pixel. Alpha8: one coverage byte a pixel, drawn as white with that alpha.
enum class TextureFormat : uint8_t { RGBA8, Alpha8 };

class Texture {
 public:
  // Pixels are rows of RGBA bytes, the first row at the bottom (the way GL reads them).
  // `smooth` picks linear filtering (photos, text) over nearest (pixel art, masks).
  Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth = true);

  // Reads a PNG (or any format stb_image knows). nullptr, with one warning naming the file, when
  // it is missing or damaged.
  static std::shared_ptr<Texture> Load(const std::string& file);
  // A texture from pixels; nullptr (with a warning) when the pixel count does not match.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, bool smooth = true);
  // One opaque white pixel: the texture of untextured drawing.
  static const std::shared_ptr<Texture>& White();
  // A texture over pixels someone else keeps (a gui texture): no copy is made; `source` gives
  // them (rows in the order the caller's coordinates expect) whenever the renderer uploads, and
  // `uploaded` (if set) hears when it has. Call Changed after the pixels or the size change.
  static std::shared_ptr<Texture> View(int width, int height, TextureFormat format,
                                       std::function<const uint8_t*()> source, bool smooth = true,
                                       std::function<void()> uploaded = {});
  void Changed(int width, int height);
  // A texture whose rows come a band at a time while it is uploaded and are never kept (a big
  // image read straight from its file): `rows` hands each band (rows from the first, in the order
  // the caller's coordinates expect) to the sink and says whether all came.
  using RowSink = std::function<void(int firstRow, int rows, const uint8_t* data)>;
  static std::shared_ptr<Texture> Streamed(int width, int height, TextureFormat format,
                                           std::function<bool(const RowSink&)> rows, bool smooth = true);
  bool Streams() const { return static_cast<bool>(rows_); }
  bool StreamRows(const RowSink& sink) const { return rows_ && rows_(sink); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Smooth() const { return smooth_; }
  TextureFormat Format() const { return format_; }
  // Smaller copies for drawing it small (on by default; screen textures, drawn near their own
  // size, go without and save a third of their memory).
  bool Mipmapped() const { return mipmapped_; }
  void SetMipmapped(bool on) { mipmapped_ = on; }
  // The texture's own pixels (empty for a view).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // What to upload: the own pixels, or the view's source (may be null: nothing left to upload).
  const uint8_t* Data() const { return source_ ? source_() : pixels_.data(); }
  // The renderer calls this once the pixels are on the GPU.
  void NotifyUploaded() const {
    if (uploaded_) uploaded_();
  }
  // Replaces the pixels (same rule as the constructor); the GPU copy is refreshed on next use.
  // Throws std::out_of_range when the pixel count does not match width x height.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  uint64_t Version() const { return version_; }
  uint64_t Id() const { return id_; }

 private:
  Texture(int width, int height, TextureFormat format, std::function<const uint8_t*()> source, bool smooth,
          std::function<void()> uploaded);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  bool smooth_;
  TextureFormat format_ = TextureFormat::RGBA8;
  bool mipmapped_ = true;
  std::function<const uint8_t*()> source_;
  std::function<void()> uploaded_;
  std::function<bool(const RowSink&)> rows_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
