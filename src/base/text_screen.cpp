#include "base/text_screen.h"

#include <cstring>

#include "platform/display.h"

namespace {

bool onScreen(int x, int y) { return x >= 0 && x < 80 && y >= 0 && y < 25; }

std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(background * 16 + foreground);
}

} // namespace

void setColours(TextScreen& ts, int foreground, int background) {
  if (foreground >= 0 && foreground <= 15) ts.foreground = static_cast<std::uint8_t>(foreground);
  if (background >= 0 && background <= 15) ts.background = static_cast<std::uint8_t>(background);
}

void putChar(TextScreen& ts, int x, int y, std::uint8_t character) {
  if (!onScreen(x, y)) return;
  std::uint8_t* cell = &ts.cells[(y * 80 + x) * 2];
  cell[0] = character;
  cell[1] = attribute(ts.foreground, ts.background);
}

void putString(TextScreen& ts, int x, int y, const char* text) {
  for (int i = 0; text[i] != 0; ++i) putChar(ts, x + i, y, static_cast<std::uint8_t>(text[i]));
}

void paintAttributes(TextScreen& ts, int x, int y, int count, int foreground, int background) {
  for (int i = 0; i < count; ++i) {
    if (onScreen(x + i, y)) ts.cells[(y * 80 + x + i) * 2 + 1] = attribute(foreground & 15, background & 15);
  }
}

void drawBox(TextScreen& ts, int x1, int y1, int x2, int y2, int foreground, int background, bool framed) {
  const std::uint8_t savedForeground = ts.foreground;
  const std::uint8_t savedBackground = ts.background;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      setColours(ts, foreground, background);
      putChar(ts, x, y, 0);
    }
  }
  if (framed) {
    setColours(ts, foreground, background);
    for (int x = x1 + 1; x < x2; ++x) {
      putChar(ts, x, y1, 223);
      putChar(ts, x, y2, 220);
    }
    for (int y = y1; y <= y2; ++y) {
      putChar(ts, x1, y, 219);
      putChar(ts, x2, y, 219);
    }
  }
  ts.foreground = savedForeground;
  ts.background = savedBackground;
}

void present(const TextScreen& ts) { std::memcpy(platform::textCells(), ts.cells, sizeof ts.cells); }
