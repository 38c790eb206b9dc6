/*
 * Keeps the main menu's picture in step with an online session. Each pass lets the session handle
 * its network events first, then redraws what may have changed: slot names and status on the host,
 * the host's whole menu on a joiner. When the session has ended, the pass closes it, detaches it
 * from the game and draws this machine's own options again. The text last drawn in the status line
 * is kept in the menu, so a joiner redraws it only when it differs.
 */
#include "frontend/online_menu.h"

#include <cstdio>
#include <cstring>

#include "frontend/game.h"
#include "frontend/menu_parts.h"
#include "frontend/online_session.h"
#include "frontend/player_kinds.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int statusY = 192;
constexpr int statusWidth = 245; // left of the level list's frame

// Puts the background back before drawing, or a shorter name would leave the end of the longer one
// visible. Rows are 9 pixels apart, so slot 2 starts at 51 + 18 = 69.
void redrawName(Game& game, int slot) {
  restorePatch(game.menu, 68, 51 + 9 * slot, 61, 7);
  drawPlayerName(slot, menuSlotName(game, slot));
}

// The joiner's fields, all from the host's last state.
void drawHostMenu(Game& game, OnlineSession& s) {
  const OnlineMenuState& m = s.shown;
  if (m.playerCount == 0) return; // none yet
  drawPlayerDigits(m.playerCount);
  drawWeaponsButtons(m.weaponsOn);
  drawBoxesButtons(m.boxesOn);
  for (int p = 0; p < 3; ++p) redrawName(game, p);
  restorePatch(game.menu, 67, 96, 16, 7);
  drawRoundMinutes(m.roundMinutes);
  game.menu.top = m.top;
  restorePatch(game.menu, 250, 57, 49, 133);
  drawListAndArrows(game.menu, s.shownLevels);
  s.shownChanged = false;
}

// What the joiner sees of itself when nothing else is to say. The host's
// welcome names the joiner's machine, which keeps its number while the host
// moves it between slots.
void joinerSlotLine(const OnlineSession& s, char* out, std::size_t size) {
  // Stays -1 until the joiner is admitted, has a menu state and holds a slot in it; until then the
  // session's own status is shown instead.
  int slot = -1;
  for (int p = 0; p < 3; ++p)
    if (s.joined && s.shown.playerCount != 0 && s.shown.machine[p] == static_cast<std::int8_t>(s.join.slot)) slot = p;
  if (slot < 0)
    std::snprintf(out, size, "%s", s.status.c_str());
  else
    std::snprintf(out, size, "You play Player%d - the host starts", slot + 1);
}

} // namespace

const char* menuSlotName(const Game& game, int slot) {
  if (game.online != nullptr) return onlineSlotName(game, *game.online, slot);
  return shownPlayerName(game.options, slot);
}

void drawMenuStatus(Game& game, const char* text) {
  // The text is copied with snprintf, so it must not point into statusText itself.
  std::snprintf(game.menu.statusText, sizeof game.menu.statusText, "%s", text);
  restorePatch(game.menu, 0, statusY - 1, statusWidth, 8);
  drawTextOutlined(pictures().back, 2, statusY, game.menu.statusText, 1, 7);
}

void enterOnlineMenu(Game& game) {
  OnlineSession& s = *game.online;
  if (s.role == OnlineRole::join) drawHostMenu(game, s);
  drawMenuStatus(game, s.status.c_str());
}

void onlineMenuStep(Game& game) {
  OnlineSession& s = *game.online;
  // A copy, not a reference, because the pass below may replace the status.
  const std::string before = s.status;
  const bool started = onlineMenuPass(game, s);
  if (s.role == OnlineRole::join && s.shownChanged) drawHostMenu(game, s);
  if (s.ended) {
    // Back to this machine's own menu: its own fields, the session's last word.
    closeOnlineSession(s, "left");
    // Must come before the names are redrawn: while game.online is set, menuSlotName takes them
    // from the session. The session object itself is still read below for its last status.
    game.online = nullptr;
    for (int p = 0; p < 3; ++p) redrawName(game, p);
    drawPlayerDigits(game.options.playerCount);
    drawWeaponsButtons(game.options.weaponsOn);
    drawBoxesButtons(game.options.boxesOn);
    restorePatch(game.menu, 67, 96, 16, 7);
    drawRoundMinutes(game.options.roundMinutes);
    // The scroll position may still be the host's, which need not fit this machine's own list, so
    // the list starts from its first row again.
    game.menu.top = 0;
    restorePatch(game.menu, 250, 57, 49, 133);
    drawListAndArrows(game.menu, game.levels);
    drawMenuStatus(game, s.status.c_str());
    return;
  }
  if (s.role == OnlineRole::host) {
    for (int p = 0; p < 3; ++p) redrawName(game, p); // a joiner came or went
    if (s.status != before) drawMenuStatus(game, s.status.c_str());
    return;
  }
  char line[64];
  joinerSlotLine(s, line, sizeof line);
  if (std::strcmp(line, game.menu.statusText) != 0) drawMenuStatus(game, line);
  if (started) game.menu.result = MenuResult::start;
}

bool menuTakesClicks(const Game& game) { return game.online == nullptr || game.online->role == OnlineRole::host; }

// Needs a session: game.online is used without a null check.
void cycleOnlineSlot(Game& game, int slot) {
  cycleSlot(game.online->slots, slot);
  for (int p = 0; p < 3; ++p) redrawName(game, p); // a swap changes two
}

bool hostMayStart(Game& game) {
  if (!onlineMayStart(game, *game.online)) {
    drawMenuStatus(game, "Every player needs a slot of the match");
    return false;
  }
  return true;
}
