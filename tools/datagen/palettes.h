// The four palettes: the archive palette (6-bit, menu and arena) and the three
// of the palette file (8-bit: loading screen, end of match, scoring table).
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

namespace datagen {

using PaletteBytes = std::array<std::uint8_t, 768>;

struct Key {
  int index;
  int r, g, b;
};
// Linear ramps between consecutive keys (components in the palette's own scale).
void setRamp(PaletteBytes& p, std::initializer_list<Key> keys);
void setEntry(PaletteBytes& p, int index, int r, int g, int b);

// Colour families of the archive palette, each dark to light.
namespace arc {
constexpr int black = 0, text = 1, pointer = 4, outline = 7, selected = 9, highlight = 11, white = 15;
constexpr int grey = 16;    // 16..31 steel grey (26 is the border)
constexpr int red = 32;     // 32..47 (36 player 1)
constexpr int orange = 48;  // 48..63
constexpr int yellow = 64;  // 64..79
constexpr int steel = 80;   // 80..95 menu panels
constexpr int green = 96;   // 96..111 (100 player 2)
constexpr int teal = 112;   // 112..127
constexpr int violet = 128; // 128..143 menu backdrop
constexpr int blue = 144;   // 144..159 (146 player 3)
constexpr int purple = 160; // 160..175
constexpr int pink = 176;   // 176..191
constexpr int gold = 192;   // 192..207
constexpr int brown = 208;  // 208..223
constexpr int silver = 224; // 224..239 UFO hulls
constexpr int fire = 240;   // 240..247
constexpr int cream = 248;  // 248..255
} // namespace arc

PaletteBytes archivePalette(); // 6-bit
PaletteBytes loadingPalette(); // 8-bit, palette file 0
PaletteBytes matchPalette();   // 8-bit, palette file 1
PaletteBytes tablePalette();   // 8-bit, palette file 2

// Palette file families.
namespace pal0 {
constexpr int text = 4, white = 15;
constexpr int night = 16;  // 16..47 sky, dark to light
constexpr int logo = 48;   // 48..79 logo metal
constexpr int flame = 80;  // 80..95
constexpr int planet = 96; // 96..127
constexpr int hull = 128;  // 128..143 UFO
constexpr int glow = 144;  // 144..159 green glow
} // namespace pal0
namespace pal1 {
constexpr int nameText = 38;                          // 32..44, light to dark (embossed names)
constexpr int sky = 64;                               // 64..95
constexpr int stone = 96;                             // 96..127 podium stone
constexpr int gold = 128;                             // 128..143
constexpr int hull = 144;                             // 144..159
constexpr int second = 192, first = 208, third = 224; // replaced by winner ramps (light to dark)
} // namespace pal1
namespace pal2 {
constexpr int panel = 160;    // 160..191 panel, dark to light (engraving: -2 darker, +2 lighter)
constexpr int backdrop = 64;  // 64..95
constexpr int hull = 128;     // 128..143
constexpr int bomb = 96;      // 96..111
constexpr int textGold = 224; // 224..239 light to dark (230 the heading colour)
} // namespace pal2

} // namespace datagen
