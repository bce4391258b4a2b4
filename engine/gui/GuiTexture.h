// GuiTexture: pixels that screen widgets draw from (a sprite atlas, a font's glyph page), kept on
// the CPU; the drawing layer uploads them and re-uploads when the version changes.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GuiTexture {
 public:
  GuiTexture() : id_(NextId()) {}
  GuiTexture(int width, int height) : id_(NextId()) { Resize(width, height); }
  GuiTexture(const GuiTexture&) = delete;
  GuiTexture& operator=(const GuiTexture&) = delete;

  // Unique for the life of the process, so a drawing cache can key on it.
  uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // RGBA, 8 bits a channel, rows from the top of the image down.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  // Bumped on every change of the pixels or the size.
  uint64_t Version() const { return version_; }

  // Clears to transparent black at the new size.
  void Resize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
  }
  void Assign(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
  }
  void MarkChanged() { ++version_; }

 private:
  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
  uint64_t id_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace engine
