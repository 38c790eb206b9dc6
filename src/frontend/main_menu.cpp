// The main menu's loop: one pass per frame reads the mouse, lets the regions
// under a held left button act, draws the pointer and presents.
#include "frontend/main_menu.h"

#include <cstdint>

#include "base/random.h"
#include "assets/graphics.h"
#include "presentation/frame_buffer.h"
#include "frontend/screens.h"
#include "frontend/match_options.h"
#include "frontend/menu_parts.h"
#include "frontend/music.h"
#include "sound/music_player.h"
#include "frontend/program_state.h"
#include "input/mouse.h"
#include "platform/keyboard_port.h"
#include "presentation/text.h"

namespace {

constexpr std::uint8_t escCode = 27;
// Drawn where marked, transparent elsewhere; the hot spot is the top-left pixel.
constexpr const char* pointerRows[5] = {"XXXX.", "XX...", "X.X..", "X..X.", "....X"};
constexpr int pointerColour = 4;

using RegionAction = void (*)(MenuState&);

struct Region {
  int x0, x1, y0, y1;
  bool onPress; // acts only in the pass in which the button goes down
  RegionAction action;
};

void setTwoPlayers(MenuState&) {
  matchOptions().playerCount = 2;
  drawPlayerDigits(2);
}
void setThreePlayers(MenuState&) {
  matchOptions().playerCount = 3;
  drawPlayerDigits(3);
}
void weaponsOn(MenuState&) {
  matchOptions().weaponsOn = true;
  drawWeaponsButtons(true);
}
void weaponsOff(MenuState&) {
  matchOptions().weaponsOn = false;
  drawWeaponsButtons(false);
}
void boxesOn(MenuState&) {
  matchOptions().boxesOn = true;
  drawBoxesButtons(true);
}
void boxesOff(MenuState&) {
  matchOptions().boxesOn = false;
  drawBoxesButtons(false);
}
void editName1(MenuState& menu) { editPlayerName(menu, 0); }
void editName2(MenuState& menu) { editPlayerName(menu, 1); }
void editName3(MenuState& menu) { editPlayerName(menu, 2); }
void editMinutes(MenuState& menu) { editRoundMinutes(menu); }

void redrawList(MenuState& menu) {
  restorePatch(menu, 250, 57, 49, 133);
  drawListAndArrows(menu);
}
void scrollUp(MenuState& menu) {
  if (menu.top >= 1) menu.top -= 1;
  redrawList(menu);
}
void scrollDown(MenuState& menu) {
  if (menu.top < levelList().count - visibleListRows) menu.top += 1;
  redrawList(menu);
}
void clickList(MenuState& menu) {
  std::int32_t i = (menu.y - 57) / 7 + menu.top;
  if (i >= levelList().count) return;
  toggleLevel(levelList(), i);
  drawListRows(menu);
  showLevelPreview(menu, i);
}
void pickRandom(MenuState& menu) {
  std::int32_t i = selectRandomLevel(levelList());
  drawListRows(menu);
  if (i >= 0) showLevelPreview(menu, i);
}
void clearLevels(MenuState& menu) {
  clearSelection(levelList());
  drawListRows(menu);
}
// Without any level there is nothing to play: "Start game" stays in the menu.
void startGame(MenuState& menu) {
  if (levelList().count > 0) menu.result = MenuResult::start;
}
void exitGame(MenuState& menu) { menu.result = MenuResult::leave; }

constexpr Region regions[] = {
    {42, 50, 41, 49, false, setTwoPlayers},   {51, 58, 41, 49, false, setThreePlayers},
    {42, 55, 77, 85, false, weaponsOn},       {56, 73, 77, 85, false, weaponsOff},
    {32, 45, 86, 94, false, boxesOn},         {46, 63, 86, 94, false, boxesOff},
    {67, 129, 50, 58, false, editName1},      {67, 129, 59, 67, false, editName2},
    {67, 129, 68, 76, false, editName3},      {66, 97, 95, 103, false, editMinutes},
    {300, 311, 56, 66, false, scrollUp},      {300, 311, 180, 190, false, scrollDown},
    {250, 298, 57, 189, true, clickList},     {207, 238, 85, 91, true, pickRandom},
    {210, 235, 95, 101, false, clearLevels},  {127, 178, 163, 169, false, startGame},
    {130, 175, 151, 157, false, exitGame},
};

bool onScreen(int x, int y) { return x >= 0 && x < frameWidth && y >= 0 && y < frameHeight; }

void enterMenu(MenuState& menu) {
  const MatchOptions& options = matchOptions();
  showMenuScreen();
  drawMenuLabels();
  drawPlayerDigits(options.playerCount);
  drawWeaponsButtons(options.weaponsOn);
  drawBoxesButtons(options.boxesOn);
  drawMenuCommands();
  showBackBuffer(backBuffer());
  readMouse();
  menu.background = backBuffer();
  for (int p = 0; p < 3; ++p) drawPlayerName(p, options.playerNames[p]);
  drawRoundMinutes(options.roundMinutes);
  drawTextOutlined(backBuffer(), 83, 97, "MIN", 1, 7);
  menu.top = 0;
  drawListAndArrows(menu);
  startMenuMusic();
}

void menuPass(MenuState& menu) {
  nextRandom();
  readMouse();
  menu.x = mouse().mouseX >> 1;
  menu.y = mouse().mouseY;
  restorePointer(menu);
  if (mouse().left != 0) {
    bool pressed = !menu.buttonWasDown;
    for (const Region& region : regions)
      if (menu.x >= region.x0 && menu.x <= region.x1 && menu.y >= region.y0 && menu.y <= region.y1 &&
          (pressed || !region.onPress))
        region.action(menu);
    menu.buttonWasDown = true;
  } else {
    menu.buttonWasDown = false;
  }
  keepAndDrawPointer(menu);
  waitRetrace();
  showBackBuffer(backBuffer());
  while (platform::consoleKeyWaiting())
    if (platform::readConsoleKey() == escCode) menu.result = MenuResult::leave;
}

void leaveMenu() {
  for (int s = 64; s >= 0; --s) {
    fadeToBlack(currentPalette(), s, 64);
    setMusicFade(musicPlayer(), s, 128);
    waitRetrace();
  }
  stopMenuMusic();
}

} // namespace

void keepAndDrawPointer(MenuState& menu) {
  FrameBuffer& fb = backBuffer();
  menu.keptX = menu.x;
  menu.keptY = menu.y;
  menu.pointerKept = true;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      int x = menu.x + c, y = menu.y + r;
      if (!onScreen(x, y)) continue;
      menu.pointerPatch[r][c] = fb.pixels[y * frameWidth + x];
      if (pointerRows[r][c] == 'X') fb.pixels[y * frameWidth + x] = pointerColour;
    }
}

void restorePointer(MenuState& menu) {
  if (!menu.pointerKept) return;
  FrameBuffer& fb = backBuffer();
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      int x = menu.keptX + c, y = menu.keptY + r;
      if (onScreen(x, y)) fb.pixels[y * frameWidth + x] = menu.pointerPatch[r][c];
    }
  menu.pointerKept = false;
}

MenuResult runMainMenu() {
  static MenuState menu;
  menu.top = 0;
  menu.x = menu.y = 0;
  menu.buttonWasDown = false;
  menu.result = MenuResult::none;
  menu.pointerKept = false;
  enterMenu(menu);
  while (menu.result == MenuResult::none) menuPass(menu);
  leaveMenu();
  return menu.result;
}
