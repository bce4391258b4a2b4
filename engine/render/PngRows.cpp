// PngRows: libpng's row-by-row reading, behind calls that report failures instead of jumping.
#include "engine/render/PngRows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Decodes PNG files through libpng into 8-bit RGBA rows, or reads only the size in the header. The
// public functions describe the job in a Reading, and Run opens the file, sets up libpng, calls
// Decode and releases libpng's structures whichever way it ends. A libpng failure goes through
// OnError, which leaves its message in the Reading and jumps back into Decode, so callers see
// false and a text. ReadPngPixels is ReadPngBands with a sink that copies each band into the
// caller's buffer.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Everything the reading touches lives outside the function that sets the jump point, so that a
// jump back (libpng's way of failing) skips no destructor.
struct Reading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  int width = 0, height = 0, bandRows = 1;
  bool sizeOnly = false;  // read the header into width and height, nothing more
  const PngBandSink* band = nullptr;
  std::vector<uint8_t> rows;        // a band, or the whole image when interlaced
  std::vector<png_bytep> pointers;  // into rows
  std::string error;
};

// libpng requires that an error handler does not return, hence the jump to the setjmp in Decode.
// The error pointer is the Reading that Run passed when it created the read struct.
void OnError(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reading*>(png_get_error_ptr(png));
  r->error = message ? message : "damaged";
  png_longjmp(png, 1);
}
// Replaces libpng's default of printing warnings to stderr; decoding carries on.
void OnWarning(png_structp, png_const_charp) {}

// The part that may jump: only plain values are made here.
bool Decode(Reading& r) {
  // Comes back a second time, with 1, when OnError jumps, so it must stand before the reading
  // calls below.
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(r.png, r.info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
  // Checked before the casts to int and before a buffer is sized: at 16384 a side a row takes
  // 65536 bytes and a whole image 1 GiB.
  if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) {
    r.error = "the image is " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
              std::to_string(kMaxPngSide) + " a side)";
    return false;
  }
  if (r.sizeOnly) {
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    return true;
  }
  if (static_cast<int>(w) != r.width || static_cast<int>(h) != r.height) {
    r.error = "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
              std::to_string(r.width) + "x" + std::to_string(r.height);
    return false;
  }
  // Whatever the file holds, 8-bit RGBA comes out.
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
  if (depth == 16) png_set_strip_16(r.png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
  // Gives 7 for an interlaced image and 1 otherwise; it has to be asked for before
  // png_read_update_info fixes the row layout.
  const int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  const size_t rowBytes = static_cast<size_t>(r.width) * 4;
  if (png_get_rowbytes(r.png, r.info) != rowBytes) {
    r.error = "unexpected row layout";
    return false;
  }
  // Interlaced rows are complete only after the last pass, so the buffer then holds every row.
  const int band = passes > 1 ? r.height : r.bandRows;
  r.rows.resize(rowBytes * static_cast<size_t>(band));
  r.pointers.resize(static_cast<size_t>(band));
  for (int i = 0; i < band; ++i)
    r.pointers[static_cast<size_t>(i)] = r.rows.data() + rowBytes * static_cast<size_t>(i);
  if (passes > 1) {
    png_read_image(r.png, r.pointers.data());
    for (int y = 0; y < r.height; y += r.bandRows)
      (*r.band)(y, std::min(r.bandRows, r.height - y), r.rows.data() + rowBytes * static_cast<size_t>(y));
  } else {
    for (int y = 0; y < r.height; y += band) {
      // The last band may be short: 150 rows in bands of 64 come as 64, 64 and 22.
      const int n = std::min(band, r.height - y);
      png_read_rows(r.png, r.pointers.data(), nullptr, static_cast<png_uint_32>(n));
      (*r.band)(y, n, r.rows.data());
    }
  }
  // Reads to the end of the file, so damage after the pixels still gives false although every band
  // was delivered.
  png_read_end(r.png, nullptr);
  return true;
}

// Opens the file and runs the reading that `r` describes.
bool Run(Reading& r, const std::string& file, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    error = "cannot be opened";
    return false;
  }
  r.file = f.get();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) {
    png_destroy_read_struct(r.png ? &r.png : nullptr, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  // An expected size of zero or less never reaches Decode and is reported as "damaged".
  const bool ok = (r.sizeOnly || (r.width > 0 && r.height > 0)) && Decode(r);
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  if (!ok) error = r.error.empty() ? "damaged" : r.error;
  return ok;
}

}  // namespace

bool ReadPngBands(const std::string& file, int width, int height, int bandRows, const PngBandSink& band,
                  std::string& error) {
  Reading r;
  r.width = width;
  r.height = height;
  // A band of 0 rows would keep the row loop from advancing.
  r.bandRows = bandRows > 0 ? bandRows : 1;
  r.band = &band;
  return Run(r, file, error);
}

bool ReadPngSize(const std::string& file, int& width, int& height, std::string& error) {
  Reading r;
  r.sizeOnly = true;
  if (!Run(r, file, error)) return false;
  width = r.width;
  height = r.height;
  return true;
}

bool ReadPngPixels(const std::string& file, int width, int height, bool bottomUp, uint8_t* rgba,
                   std::string& error) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const PngBandSink copy = [&](int firstRow, int rows, const uint8_t* band) {
    for (int i = 0; i < rows; ++i) {
      // With a height of 4 and bottomUp, file row 0 lands in row 3 of the buffer.
      const int y = bottomUp ? height - 1 - (firstRow + i) : firstRow + i;
      std::memcpy(rgba + rowBytes * static_cast<size_t>(y), band + rowBytes * static_cast<size_t>(i),
                  rowBytes);
    }
  };
  return ReadPngBands(file, width, height, 64, copy, error);
}

}  // namespace engine
