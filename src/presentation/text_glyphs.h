// The font file "DATA\FONT5.FNT" as the text drawing reads it.
#pragma once
#include <cstddef>
#include <cstdint>

// Offsets in the file are 16 bits, so no glyph can reach past this many bytes
// (offset 65535, then a width byte and 255 x 8 pixels).
constexpr std::size_t maxFontBytes = 65535 + 1 + 255 * 8;
// The embossing canvas has 10 rows: a glyph row r shades rows r .. r + 2.
constexpr int maxGlyphHeight = 8;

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

// The program's font (all zero until loadFont succeeds).
Font& currentFont();

// Checks a font image and takes it into font. Returns nullptr when it is sound,
// else what is wrong (font is then left empty).
const char* parseFont(const std::uint8_t* data, std::size_t size, Font& font);

Glyph glyphOf(const Font& font, std::uint8_t code);
