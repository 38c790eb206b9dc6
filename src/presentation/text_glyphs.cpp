/*
 * Loads the font into the shared pictures() record and hands out single glyphs from it. loadFont
 * reads the file into a buffer of its own, and parseFont checks all 256 glyph offsets before it
 * copies anything into the font. glyphOf relies on that check and tests no bounds itself. After a
 * failure the font stays empty, which glyphOf answers with a glyph of width 0.
 */
#include "presentation/text_glyphs.h"
#include "presentation/pictures.h"

#include <cstdio>
#include <cstring>

#include "assets/data_error.h"
#include "platform/files.h"
#include "presentation/text.h"

static unsigned bigEndian16(const std::uint8_t* p) { return (unsigned(p[0]) << 8) | p[1]; }

static void clearFont(Font& font) {
  font.size = 0;
  font.height = 0;
  std::memset(font.glyph, 0, sizeof font.glyph);
}

const char* parseFont(const std::uint8_t* data, std::size_t size, Font& font) {
  clearFont(font);
  if (size < 4) return "shorter than its 4-byte header";
  if (size > maxFontBytes) size = maxFontBytes;
  const std::size_t table = bigEndian16(data);
  const int height = data[3];
  if (table + 512 > size) return "glyph table beyond the end of the file";
  std::uint16_t offsets[256];
  for (int k = 0; k < 256; ++k) {
    const std::size_t g = bigEndian16(data + table + 2 * k);
    if (g >= size) return "glyph beyond the end of the file";
    // A glyph takes its width byte plus width x height pixels: at offset 600, 5 wide and 8 high,
    // it needs a file of at least 641 bytes.
    if (g + 1 + std::size_t(data[g]) * height > size) return "glyph beyond the end of the file";
    offsets[k] = std::uint16_t(g);
  }
  std::memcpy(font.bytes, data, size);
  std::memcpy(font.glyph, offsets, sizeof offsets);
  font.size = size;
  font.height = height;
  return nullptr;
}

Glyph glyphOf(const Font& font, std::uint8_t code) {
  if (font.size == 0) return {0, nullptr};
  const std::uint8_t* at = font.bytes + font.glyph[code];
  if (at[0] == 0) return {0, nullptr};
  return {at[0], at + 1};
}

int loadFont(const char* path) {
  platform::FileError error;
  std::FILE* file = platform::openFileForReading(path, error);
  if (!file) {
    // parseFont, which empties the font first, has not run on this path, so an earlier font must
    // be cleared here before the error is thrown.
    clearFont(pictures().font);
    failDataFile(path, platform::describeFileError(error));
  }
  static std::uint8_t buffer[maxFontBytes];
  const std::size_t got = platform::readFromFile(file, buffer, sizeof buffer, error);
  std::fclose(file);
  if (error.number != 0) {
    clearFont(pictures().font);
    failDataFile(path, platform::describeFileError(error));
  }
  if (const char* what = parseFont(buffer, got, pictures().font)) failDataFile(path, what);
  return int(got);
}
