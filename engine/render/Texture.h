// Texture: RGBA8 pixels kept on the CPU; the renderer uploads them to the GPU when it first draws
// with them (so headless runs and the gui's layout can make and measure textures without GL).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Smooth() const { return smooth_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Replaces the pixels (same rule as the constructor); the GPU copy is refreshed on next use.
  // Throws std::out_of_range when the pixel count does not match width x height.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  uint64_t Version() const { return version_; }
  uint64_t Id() const { return id_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  bool smooth_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
