// How the editor draws its own parts in the game's style: the menu's outlined
// labels, the help page's framed panels, the menu's 5 x 5 pointer, and a few
// marks whose colours are looked up in the palette on the DAC.
#pragma once
#include <cstdint>

#include "base/frame_buffer.h"

// The menu's label and option colours and the help page's panel (archive palette).
constexpr int plainColour = 1;
constexpr int plainOutline = 7;
constexpr int lightColour = 11;
constexpr int lightOutline = 1;
constexpr int panelColour = 7;
constexpr int panelFrameColour = 1;

// Marks over the arena, found in the palette by their look.
struct MarkColours {
  std::uint8_t grid;        // the tile grid, dim
  std::uint8_t cursor;      // the tile under the pointer
  std::uint8_t mirror;      // its mirror images
  std::uint8_t shutOff;     // free tiles no UFO can reach
  std::uint8_t boxSpot;     // where boxes may appear
  std::uint8_t target;      // where a random teleporter may send a UFO
  std::uint8_t warning;     // dialog lines that tell of a fault
};
// Picks them from the palette (6- or 8-bit components).
void chooseMarkColours(const Palette& palette);
const MarkColours& markColours();
// The entry nearest to the colour given in 0..255 components.
std::uint8_t nearestColour(const Palette& palette, int red, int green, int blue);

void fillBox(FrameBuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour);
void frameBox(FrameBuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour);
// A dark panel framed in the text colour, like the help page's.
void drawPanel(FrameBuffer& fb, int x0, int y0, int x1, int y1);

// Outlined text: the menu's labels (plain) and its chosen options (lit);
// each returns the text's width.
int drawLabel(FrameBuffer& fb, int x, int y, const char* text);
int drawOption(FrameBuffer& fb, int x, int y, const char* text, bool lit);
// A group's name in the tool panel: neither a choice nor chosen.
int drawHeading(FrameBuffer& fb, int x, int y, const char* text);
// The text cut (with "..") to at most maxWidth pixels, as the font draws it.
void fitText(const char* text, int maxWidth, char* out, int outBytes);

// The menu's pointer with its hot spot at (x, y), clipped to the picture.
void drawPointer(FrameBuffer& fb, int x, int y);

// A tile's 8 x 8 picture with its top-left corner at (x, y), any pixel
// position (the palette and the status line show tiles off the grid).
void drawTileAt(FrameBuffer& fb, int x, int y, std::uint8_t code);
