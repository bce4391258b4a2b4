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

}  // namespace engine
