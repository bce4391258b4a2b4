// PngRows: a PNG read a band of rows at a time into a small buffer, so that a big image (the
// sprite atlas) reaches the GPU without ever being whole in memory, not even while it is decoded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Reads `file`, which must be `width` x `height`, as 8-bit RGBA rows from the top down, calling
// `band` with each band of up to `bandRows` rows (the buffer is only good during the call). An
// interlaced image comes in passes and is read whole first. False, with the reason in `error`,
// when the file is missing, damaged or of another size; bands already handed over stay handed.
using PngBandSink = std::function<void(int firstRow, int rows, const uint8_t* rgba)>;
bool ReadPngBands(const std::string& file, int width, int height, int bandRows, const PngBandSink& band,
                  std::string& error);

// The game's one image decoder is libpng, through these. An image larger than this a side is refused
// as damaged (its pixels would not fit a texture, and their size must not overflow).
inline constexpr unsigned kMaxPngSide = 16384;

// The size in the file's header; false, with the reason, when it is missing, not a PNG or too big.
bool ReadPngSize(const std::string& file, int& width, int& height, std::string& error);

// The whole image into `rgba` (width x height x 4 bytes, the size ReadPngSize gave), top row first,
// or bottom row first (as GL textures are laid out) when `bottomUp`.
bool ReadPngPixels(const std::string& file, int width, int height, bool bottomUp, uint8_t* rgba,
                   std::string& error);

}  // namespace engine
