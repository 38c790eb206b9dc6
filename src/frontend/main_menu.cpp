// The main menu's loop: one pass per frame reads the mouse, lets the regions
// under a held left button act, draws the pointer and presents.
#include "frontend/main_menu.h"

#include <cstdint>
#include <string>

#include "assets/graphics.h"
#include "base/random.h"
#include "frontend/game.h"
#include "frontend/help_screen.h"
#include "frontend/match_options.h"
#include "frontend/menu_parts.h"
#include "frontend/music.h"
#include "frontend/online_menu.h"
#include "frontend/player_kinds.h"
#include "frontend/screens.h"
#include "input/mouse.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "sound/music_player.h"

namespace {

constexpr std::uint8_t escCode = 27;
constexpr std::uint8_t f1Code = 0x3B; // the second code of the extended key
// Drawn where marked, transparent elsewhere; the hot spot is the top-left pixel.
constexpr const char* pointerRows[5] = {"XXXX.", "XX...", "X.X..", "X..X.", "....X"};
constexpr int pointerColour = 4;

using RegionAction = void (*)(Game&);

// All four bounds are inclusive, in frame pixels. Without onPress an action repeats in every pass
// while the button is held, which is how the arrows keep scrolling.
struct Region {
  int x0, x1, y0, y1;
  bool onPress; // acts only in the pass in which the button goes down
  RegionAction action;
};

void setTwoPlayers(Game& game) {
  game.options.playerCount = 2;
  drawPlayerDigits(2);
}
void setThreePlayers(Game& game) {
  game.options.playerCount = 3;
  drawPlayerDigits(3);
}
void weaponsOn(Game& game) {
  game.options.weaponsOn = true;
  drawWeaponsButtons(true);
}
void weaponsOff(Game& game) {
  game.options.weaponsOn = false;
  drawWeaponsButtons(false);
}
void boxesOn(Game& game) {
  game.options.boxesOn = true;
  drawBoxesButtons(true);
}
void boxesOff(Game& game) {
  game.options.boxesOn = false;
  drawBoxesButtons(false);
}
// A computer's name field shows what plays there; it takes no typing.
void editName(Game& game, int player) {
  if (game.online != nullptr) return; // online, the fields show each machine's own name
  if (!isComputer(game.options.playerKinds[player])) editPlayerName(game.menu, game.options, player);
}
// A region's action takes nothing but the game, so each player slot needs its own small function.
void editName1(Game& game) { editName(game, 0); }
void editName2(Game& game) { editName(game, 1); }
void editName3(Game& game) { editName(game, 2); }

// A click on "PlayerN": person, easy, normal, hard computer, and round again.
void cyclePlayer(Game& game, int player) {
  if (game.online != nullptr) {
    cycleOnlineSlot(game, player);
    return;
  }
  game.options.playerKinds[player] = nextPlayerKind(game.options.playerKinds[player]);
  // The old name is wiped first, or its letters would show behind a new one. For player 2 the
  // patch starts at y = 51 + 18 = 69.
  restorePatch(game.menu, 68, 51 + 9 * player, 61, 7);
  drawPlayerName(player, shownPlayerName(game.options, player));
  savePlayerKind(game.options, player);
}
void cyclePlayer1(Game& game) { cyclePlayer(game, 0); }
void cyclePlayer2(Game& game) { cyclePlayer(game, 1); }
void cyclePlayer3(Game& game) { cyclePlayer(game, 2); }
void editMinutes(Game& game) { editRoundMinutes(game.menu, game.options); }

void redrawList(Game& game) {
  // The same area as clickList's region: x 250..298, y 57..189, which is 19 rows of 7 pixels.
  restorePatch(game.menu, 250, 57, 49, 133);
  drawListAndArrows(game.menu, game.levels);
}
void scrollUp(Game& game) {
  if (game.menu.top >= 1) game.menu.top -= 1;
  redrawList(game);
}
void scrollDown(Game& game) {
  // Stops with the last level on the bottom row. With fewer levels than rows the right side is
  // zero or negative, so the list stays at 0.
  if (game.menu.top < game.levels.count - visibleListRows) game.menu.top += 1;
  redrawList(game);
}
void clickList(Game& game) {
  // A click at y = 80 with top = 5 gives 23 / 7 = 3, and so level 8. The region keeps y at 57 or
  // more; rows below the last level are rejected next.
  std::int32_t i = (game.menu.y - 57) / 7 + game.menu.top;
  if (i >= game.levels.count) return;
  toggleLevel(game.levels, i);
  drawListRows(game.menu, game.levels);
  showLevelPreview(game.menu, game.levels, i);
}
void pickRandom(Game& game) {
  std::int32_t i = selectRandomLevel(game.levels);
  drawListRows(game.menu, game.levels);
  if (i >= 0) showLevelPreview(game.menu, game.levels, i);
}
void clearLevels(Game& game) {
  clearSelection(game.levels);
  drawListRows(game.menu, game.levels);
}
// Without any level there is nothing to play: "Start game" stays in the menu.
void startGame(Game& game) {
  if (game.online != nullptr && !hostMayStart(game)) return;
  if (game.levels.count > 0) game.menu.result = MenuResult::start;
}
void exitGame(Game& game) { game.menu.result = MenuResult::leave; }

// The rectangles do not overlap, so a pointer position matches at most one region. onPress is set
// where repeating would spoil the result: a held click would otherwise switch a level on and off
// in every pass.
constexpr Region regions[] = {
    {42, 50, 41, 49, false, setTwoPlayers},  {51, 58, 41, 49, false, setThreePlayers},
    {42, 55, 77, 85, false, weaponsOn},      {56, 73, 77, 85, false, weaponsOff},
    {32, 45, 86, 94, false, boxesOn},        {46, 63, 86, 94, false, boxesOff},
    {67, 129, 50, 58, false, editName1},     {67, 129, 59, 67, false, editName2},
    {67, 129, 68, 76, false, editName3},     {66, 97, 95, 103, false, editMinutes},
    {300, 311, 56, 66, false, scrollUp},     {300, 311, 180, 190, false, scrollDown},
    {250, 298, 57, 189, true, clickList},    {207, 238, 85, 91, true, pickRandom},
    {210, 235, 95, 101, false, clearLevels}, {127, 178, 163, 169, false, startGame},
    {130, 175, 151, 157, false, exitGame},   {5, 40, 50, 58, true, cyclePlayer1},
    {5, 40, 59, 67, true, cyclePlayer2},     {5, 40, 68, 76, true, cyclePlayer3},
};

bool onScreen(int x, int y) { return x >= 0 && x < frameWidth && y >= 0 && y < frameHeight; }

void enterMenu(Game& game) {
  MenuState& menu = game.menu;
  const MatchOptions& options = game.options;
  showMenuScreen();
  drawMenuLabels();
  drawPlayerDigits(options.playerCount);
  drawWeaponsButtons(options.weaponsOn);
  drawBoxesButtons(options.boxesOn);
  drawMenuCommands();
  showBackBuffer(pictures().back);
  readMouse();
  // Copied after the fixed labels but before the names, minutes and list, so the copy holds what
  // lies beneath the parts that change later.
  menu.background = pictures().back;
  for (int p = 0; p < 3; ++p) drawPlayerName(p, menuSlotName(game, p));
  drawRoundMinutes(options.roundMinutes);
  drawTextOutlined(pictures().back, 83, 97, "MIN", 1, 7);
  menu.top = 0;
  drawListAndArrows(menu, game.levels);
  // Offline, a status text left in the menu state is shown. It is passed as a copy, apart from the
  // menu.statusText that is reachable through `game`.
  if (game.online != nullptr) enterOnlineMenu(game);
  else if (menu.statusText[0] != '\0') drawMenuStatus(game, std::string(menu.statusText).c_str());
  startMenuMusic(game.music);
}

void menuPass(Game& game) {
  MenuState& menu = game.menu;
  // The number is not used; drawing one per pass makes the generator's state depend on the time
  // spent in the menu. Random levels and the match's computer seed follow from it.
  nextRandom();
  readMouse();
  // The mouse counts two steps per frame pixel across: 301 becomes 150.
  menu.x = mouse().mouseX >> 1;
  menu.y = mouse().mouseY;
  // The pointer has to go before anything else draws. Restored later, its old pixels would
  // overwrite what an action had just painted.
  restorePointer(menu);
  if (game.online != nullptr) onlineMenuStep(game);
  if (mouse().left != 0) {
    bool pressed = !menu.buttonWasDown;
    // While menuTakesClicks is false, exitGame is the one action still allowed, so the menu can
    // always be left by mouse.
    for (const Region& region : regions)
      if (menuTakesClicks(game) || region.action == exitGame)
        if (menu.x >= region.x0 && menu.x <= region.x1 && menu.y >= region.y0 && menu.y <= region.y1 &&
          (pressed || !region.onPress))
        region.action(game);
    menu.buttonWasDown = true;
  } else {
    menu.buttonWasDown = false;
  }
  // Drawn after the actions, so the kept pixels include their changes and the pointer lies on top.
  keepAndDrawPointer(menu);
  waitRetrace();
  showBackBuffer(pictures().back);
  while (platform::consoleKeyWaiting()) {
    std::uint8_t key = platform::readConsoleKey();
    // The second read happens only after a 0, and `key` then holds the extended key's second code.
    // Other extended keys are thereby consumed whole.
    if (key == 0 && (key = platform::readConsoleKey()) == f1Code) {
      showHelpScreen(pictures().back, game.config, game.options);
      continue;
    }
    if (key == escCode) menu.result = MenuResult::leave;
  }
}

void leaveMenu(const MusicList& music) {
  // 65 steps, one per retrace. The palette goes from 64/64 to black while the music's fraction
  // goes from 64/128 to zero; only then is the music stopped.
  for (int s = 64; s >= 0; --s) {
    fadeToBlack(pictures().palette, s, 64);
    setMusicFade(musicPlayer(), s, 128);
    waitRetrace();
  }
  stopMenuMusic(music);
}

} // namespace

void keepAndDrawPointer(MenuState& menu) {
  FrameBuffer& fb = pictures().back;
  // The position is kept apart from menu.x and menu.y, because menuPass reads the new mouse
  // position before it restores the old pixels. Two calls without restorePointer between them
  // would keep the pointer's own pixels as background.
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
  // In the first pass nothing has been kept yet, and a patch from an earlier visit must not be
  // painted into the new picture.
  if (!menu.pointerKept) return;
  FrameBuffer& fb = pictures().back;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      int x = menu.keptX + c, y = menu.keptY + r;
      if (onScreen(x, y)) fb.pixels[y * frameWidth + x] = menu.pointerPatch[r][c];
    }
  menu.pointerKept = false;
}

MenuResult runMainMenu(Game& game) {
  MenuState& menu = game.menu;
  menu.top = 0;
  menu.x = menu.y = 0;
  menu.buttonWasDown = false;
  // The menu state outlives a visit, and an old result would end the loop before its first pass.
  // statusText is not cleared here, so enterMenu can still show it.
  menu.result = MenuResult::none;
  menu.pointerKept = false;
  enterMenu(game);
  while (menu.result == MenuResult::none) menuPass(game);
  leaveMenu(game.music);
  return menu.result;
}
