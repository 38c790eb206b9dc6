// The pieces of the main menu shared by its drawing, editing and loop.
#pragma once
#include <cstdint>

#include "frontend/main_menu.h"
#include "frontend/match_options.h"
#include "levels/level_list.h"
#include "presentation/frame_buffer.h"

constexpr int visibleListRows = 19;

struct MenuState {
  std::int32_t top;   // first visible level
  int x, y;           // pointer in screen pixels
  bool buttonWasDown; // left button in the previous pass
  MenuResult result;
  bool pointerKept; // a pointer patch is waiting to be restored
  int keptX, keptY;
  std::uint8_t pointerPatch[5][5];
  FrameBuffer background; // the picture under the fields, kept before values are drawn
  char minutesText[3];    // the round length's text, kept from one edit to the next
  char statusText[64];    // the online session's last word, on the bottom line
};

// Copies the rectangle from the kept background into the back buffer.
void restorePatch(const MenuState& menu, int x, int y, int width, int height);

// Labels and buttons.
void drawMenuLabels();
void drawPlayerDigits(int playerCount);
void drawWeaponsButtons(bool on);
void drawBoxesButtons(bool on);
void drawMenuCommands();
void drawPlayerName(int player, const char* name);
void drawRoundMinutes(std::int32_t minutes);

// The visible rows of the level list, and the list with its arrows.
void drawListRows(const MenuState& menu, const LevelList& list);
void drawListAndArrows(const MenuState& menu, const LevelList& list);
// The miniature and creator name of level i.
void showLevelPreview(const MenuState& menu, const LevelList& list, std::int32_t index);

// Modal edits of a name field (player 0..2) and of the round length.
void editPlayerName(const MenuState& menu, MatchOptions& options, int player);
void editRoundMinutes(MenuState& menu, MatchOptions& options);

// The 5x5 pointer: keeping the picture under it, drawing it, restoring it.
void keepAndDrawPointer(MenuState& menu);
void restorePointer(MenuState& menu);
