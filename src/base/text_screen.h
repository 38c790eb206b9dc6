// The setup program's 80x25 text screen, drawn in a buffer and presented whole.
#pragma once
#include <cstdint>

struct TextScreen {
  std::uint8_t cells[4000]; // character, attribute; row by row
  std::uint8_t foreground;
  std::uint8_t background;
};

void setColours(TextScreen& ts, int foreground, int background);
void putChar(TextScreen& ts, int x, int y, std::uint8_t character);
void putString(TextScreen& ts, int x, int y, const char* text);
void paintAttributes(TextScreen& ts, int x, int y, int count, int foreground, int background);
void drawBox(TextScreen& ts, int x1, int y1, int x2, int y2, int foreground, int background, bool framed);
void present(const TextScreen& ts);

constexpr std::uint16_t cursorUnderline = 0x0607;
constexpr std::uint16_t cursorHidden = 0x2000;
