// The modal edits of the main menu: a player's name and the round length.
// Keys come from the console input; the mouse is not read meanwhile.
#include <cstdint>

#include "assets/graphics.h"
#include "frontend/match_options.h"
#include "frontend/menu_parts.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr std::uint8_t enterCode = 13;
constexpr std::uint8_t escCode = 27;
constexpr std::uint8_t backspaceCode = 8;

void present() {
  waitRetrace();
  showBackBuffer(pictures().back);
}

bool isNameCharacter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// One key; an extended key (0 and its scan code) reads as 0, both codes taken.
std::uint8_t readEditKey() {
  std::uint8_t key = platform::readConsoleKey();
  if (key == 0) platform::readConsoleKey();
  return key;
}

// The field's 61-pixel patch, or wider when the name on screen is (an
// 11-character name from the file), so none of it is left behind; never into
// the level preview.
void namePatch(const MenuState& menu, int player, const char* shown) {
  constexpr int left = 68, previewLeft = 203;
  int width = textWidth(shown) + 1; // the outline's last column included
  if (width < 61) width = 61;
  if (width > previewLeft - left) width = previewLeft - left;
  restorePatch(menu, left, 51 + 9 * player, width, 7);
}
void minutesPatch(const MenuState& menu) { restorePatch(menu, 67, 96, 16, 7); }

std::int32_t leadingNumber(const char* text) {
  std::int32_t value = 0;
  for (int i = 0; text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

} // namespace

void editPlayerName(const MenuState& menu, MatchOptions& options, int player) {
  char* name = options.playerNames[player];
  namePatch(menu, player, name);
  int position = 0;
  for (;;) {
    present();
    std::uint8_t key = readEditKey();
    if (key == enterCode || key == escCode) break;
    if (isNameCharacter(key)) {
      if (position < playerNameLength) {
        name[position] = static_cast<char>(key);
        name[++position] = '\0';
        drawPlayerName(player, name);
      }
    } else if (key == backspaceCode && position > 0) {
      namePatch(menu, player, name);
      name[--position] = '\0';
      drawPlayerName(player, name);
      present();
    }
  }
  // An edit in which nothing was typed left the field blank on screen while
  // the stored name stayed: show it again.
  namePatch(menu, player, name);
  drawPlayerName(player, name);
}

void editRoundMinutes(MenuState& menu, MatchOptions& options) {
  char* minutesText = menu.minutesText;
  minutesPatch(menu);
  int position = 0;
  for (;;) {
    present();
    std::uint8_t key = readEditKey();
    if (key == enterCode || key == escCode) break;
    if (key >= '0' && key <= '9') {
      if (position < 2) {
        minutesText[position] = static_cast<char>(key);
        minutesText[++position] = '\0';
        drawTextOutlined(pictures().back, 68, 97, minutesText, 1, 7);
      }
    } else if (key == backspaceCode && position > 0) {
      minutesText[--position] = '\0';
      minutesPatch(menu);
      drawTextOutlined(pictures().back, 68, 97, minutesText, 1, 7);
      present();
    }
  }
  present();
  std::int32_t minutes = leadingNumber(minutesText);
  if (minutes != 0) options.roundMinutes = minutes;
  minutesPatch(menu);
  drawRoundMinutes(options.roundMinutes);
}
