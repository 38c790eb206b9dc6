// A tiny font built in the test, so each drawing rule can be seen pixel by pixel.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text_glyphs.h"

struct FixtureGlyph {
  int width;
  std::vector<std::uint8_t> pixels; // width * height, row by row
};

// Height-3 font: codes not listed get a shared width-0 glyph.
inline std::vector<std::uint8_t> buildFixtureFont(const std::map<char, FixtureGlyph>& glyphs, int height = 3) {
  std::vector<std::uint8_t> out(4 + 512 + 1, 0);
  out[1] = 4;
  out[3] = std::uint8_t(height);
  const std::size_t empty = 4 + 512;
  for (int k = 0; k < 256; ++k) {
    out[4 + 2 * k] = std::uint8_t(empty >> 8);
    out[4 + 2 * k + 1] = std::uint8_t(empty);
  }
  for (const auto& [code, g] : glyphs) {
    const std::size_t at = out.size();
    const int k = static_cast<std::uint8_t>(code);
    out[4 + 2 * k] = std::uint8_t(at >> 8);
    out[4 + 2 * k + 1] = std::uint8_t(at);
    out.push_back(std::uint8_t(g.width));
    out.insert(out.end(), g.pixels.begin(), g.pixels.end());
  }
  return out;
}

// 'a' a full column; 'b' two columns with a value-3 pixel; 'o' a ring with a hole;
// 'd' one pixel at the top; 'w' three columns; digits and '-' one pixel each, at
// row d % 3 with value d + 1, so a drawn digit can be read back.
inline std::map<char, FixtureGlyph> fixtureGlyphs() {
  std::map<char, FixtureGlyph> g;
  g['a'] = {1, {1, 1, 1}};
  g['b'] = {2, {1, 0, 0, 0, 0, 3}};
  g['o'] = {3, {1, 1, 1, 1, 0, 1, 1, 1, 1}};
  g['d'] = {1, {1, 0, 0}};
  g['w'] = {3, {1, 1, 1, 1, 1, 1, 1, 1, 1}};
  for (int d = 0; d < 10; ++d) {
    FixtureGlyph digit{1, {0, 0, 0}};
    digit.pixels[d % 3] = std::uint8_t(d + 1);
    g[char('0' + d)] = digit;
  }
  g['-'] = {1, {0, 12, 0}};
  return g;
}

inline void useFixtureFont() {
  const std::vector<std::uint8_t> bytes = buildFixtureFont(fixtureGlyphs());
  parseFont(bytes.data(), bytes.size(), pictures().font);
}

inline int at(const FrameBuffer& fb, int x, int y) { return fb.pixels[y * frameWidth + x]; }

// A frame buffer filled with one background colour.
inline FrameBuffer filled(std::uint8_t colour) {
  FrameBuffer fb;
  std::memset(fb.pixels, colour, sizeof fb.pixels);
  return fb;
}
