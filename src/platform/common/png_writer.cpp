// PNG output through libpng.
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace platform {

namespace {

// libpng reports errors by longjmp; keep everything that needs cleaning up
// outside the setjmp frame so nothing with a destructor is skipped.
bool writeRows(std::FILE* file, int width, int height, const std::uint8_t* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

} // namespace

bool writePng(const char* hostPath, int width, int height, const std::uint8_t* rgb) {
  if (width <= 0 || height <= 0 || rgb == nullptr) return false;
  std::FILE* file = std::fopen(hostPath, "wb");
  if (!file) return false;
  const bool written = writeRows(file, width, height, rgb);
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

} // namespace platform
