// The font file "DATA\FONT5.FNT" as the text drawing reads it.
#pragma once
#include <cstddef>
#include <cstdint>

// Glyph offsets are 16 bits and widths and the height one byte each, so no
// glyph of any of the 256 codes can reach past this many bytes (offset 65535,
// then a width byte and 255 x 255 pixels); the rest of a longer file is unused.
constexpr std::size_t maxFontBytes = 65535 + 1 + 255 * 255;

// The file as read, plus where each character's glyph starts. A font with no
// file behind it has height 0 and every glyph is empty (width 0).
struct Font {
  std::uint8_t bytes[maxFontBytes];
  std::size_t size;
  int height;
  std::uint16_t glyph[256]; // offset of the width byte of each code
};

struct Glyph {
  int width;
  const std::uint8_t* pixels; // width * height bytes, row by row; null when width is 0
};

// Checks a font image and takes it into font. Returns nullptr when it is sound,
// else what is wrong (font is then left empty).
const char* parseFont(const std::uint8_t* data, std::size_t size, Font& font);

Glyph glyphOf(const Font& font, std::uint8_t code);
