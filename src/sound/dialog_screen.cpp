/*
 * Shows the sound dialog's two kinds of page, a scrolling list and a number field. Each loops over
 * drawing the whole page into one shared screen buffer, presenting it and waiting for a key, until
 * Enter returns a value or Esc returns -1. Nothing is kept between calls except that buffer and
 * the highlight stored in the caller's DialogList.
 */
#include "sound/dialog_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text_screen.h"
#include "platform/display.h"
#include "platform/keyboard_port.h"

namespace soundkit {

namespace {

enum Colour { black = 0, blue = 1, grey = 7, white = 15 };

constexpr int visibleRows = 15; // longer lists scroll
constexpr int longestItem = 60;
constexpr const char* hint = "Up/Down: choose   Enter: accept   Esc: keep the settings so far";

TextScreen screen{};

enum class Key { up, down, enter, escape, other };

// Console codes as the setup program reads them: the 0 before an extended key
// is passed over, so the arrows arrive as their scan codes 72 and 80.
Key keyOf(std::uint8_t code) {
  switch (code) {
  case 72:
  case 104: return Key::up;
  case 80:
  case 112: return Key::down;
  case 13: return Key::enter;
  case 27: return Key::escape;
  default: return Key::other;
  }
}

// A null text becomes an empty line. The cut at 60 characters keeps the widest box at 64 columns,
// from 8 to 71.
std::string clipped(const char* text) {
  std::string s = text != nullptr ? text : "";
  if (static_cast<int>(s.size()) > longestItem) s.resize(longestItem);
  return s;
}

void drawPage(const char* title) {
  drawBox(screen, 0, 0, 80, 25, black, grey, false);
  const int length = static_cast<int>(std::strlen(title));
  // A title of 20 characters starts at column 30; one wider than the screen starts at 0 instead of
  // a negative column.
  const int x = std::max(0, (80 - length) / 2);
  setColours(screen, blue, grey);
  putString(screen, x, 1, title);
  for (int i = 0; i < length; ++i) putChar(screen, x + i, 2, 223);
  putString(screen, (80 - static_cast<int>(std::strlen(hint))) / 2, 23, hint);
}

void drawList(const DialogList& list, int first) {
  drawPage(list.title);
  int width = 0;
  // The width is taken over the whole list, not just the visible rows, so the box keeps its size
  // while scrolling.
  for (int i = 0; i < list.count; ++i) width = std::max(width, static_cast<int>(clipped(list.items[i]).size()));
  const int rows = std::min(list.count, visibleRows);
  const int x1 = (80 - (width + 4)) / 2;
  const int y1 = 5;
  drawBox(screen, x1, y1, x1 + width + 3, y1 + rows + 1, white, blue, true);
  for (int r = 0; r < rows; ++r) {
    const int i = first + r;
    setColours(screen, i == list.selected ? white : grey, blue);
    putString(screen, x1 + 2, y1 + 1 + r, clipped(list.items[i]).c_str());
  }
  setColours(screen, white, blue);
  // These marks use the spare column between text and frame, and show that more entries lie above
  // or below.
  if (first > 0) putChar(screen, x1 + width + 2, y1 + 1, 24);
  if (first + rows < list.count) putChar(screen, x1 + width + 2, y1 + rows, 25);
  present(screen);
}

} // namespace

int chooseFromList(DialogList& list) {
  // An empty list gives the same answer as Esc. It must be caught here, because the clamp below
  // needs an upper bound of at least 0.
  if (list.count < 1) return -1;
  list.selected = std::clamp(list.selected, 0, list.count - 1);
  platform::setCursorShape(cursorHidden);
  int first = 0;
  for (;;) {
    // Scrolls just far enough to keep the highlight visible. With first at 0, moving to entry 15
    // raises first to 1, so rows show 1 to 15; moving above first lowers it again.
    first = std::clamp(first, list.selected - visibleRows + 1, list.selected);
    drawList(list, first);
    switch (keyOf(platform::readConsoleKey())) {
    case Key::up:
      if (list.selected > 0) --list.selected;
      break;
    case Key::down:
      if (list.selected < list.count - 1) ++list.selected;
      break;
    case Key::enter: return list.selected;
    case Key::escape: return -1;
    case Key::other: break;
    }
  }
}

int typeNumber(const char* title, const char* prompt, int maxDigits, int minValue, int maxValue) {
  std::string digits;
  const int promptLength = static_cast<int>(std::strlen(prompt));
  // The width is the prompt, the digits and 7 columns of frame and gaps. A prompt of 10 with 5
  // digits takes 22 columns from 29 to 50, and the digits start at 43.
  const int x1 = (80 - (promptLength + maxDigits + 7)) / 2;
  const int field = x1 + 3 + promptLength + 1;
  platform::setCursorShape(cursorUnderline);
  for (;;) {
    drawPage(title);
    drawBox(screen, x1, 6, x1 + promptLength + maxDigits + 6, 8, white, grey, true);
    setColours(screen, blue, grey);
    putString(screen, x1 + 2, 7, prompt);
    putString(screen, field, 7, digits.c_str());
    present(screen);
    platform::setCursorPosition(field + static_cast<int>(digits.size()), 7);
    const std::uint8_t code = platform::readConsoleKey();
    if (code >= '0' && code <= '9' && static_cast<int>(digits.size()) < maxDigits) {
      const std::string longer = digits + static_cast<char>(code);
      // A digit that would pass the maximum is dropped: with 65535, a 6 after 6553 is ignored but
      // a 5 is taken.
      if (std::stol(longer) <= maxValue) digits = longer;
    } else if (code == 8 && !digits.empty()) {
      digits.pop_back();
    } else if (code == 13 && !digits.empty() && std::stol(digits) >= minValue) {
      platform::setCursorShape(cursorHidden);
      return static_cast<int>(std::stol(digits));
    } else if (code == 27) {
      platform::setCursorShape(cursorHidden);
      return -1;
    }
  }
}

} // namespace soundkit
