// Reads an 8-bit RGB PNG back, for tests of the pictures the programs write.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline bool readRgbPng(const char* path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}
