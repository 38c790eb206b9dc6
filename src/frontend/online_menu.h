// The main menu in an online session. The host's menu works as offline, but
// a click on a slot's label chooses who plays it (each machine, then the
// computer's strengths) and the name fields show each machine's own player.
// A joiner's menu shows the host's as it changes and takes no clicks but
// "Exit game". A bottom line tells what the session does.
#pragma once

struct Game;

// The name a slot's field shows (online or not).
const char* menuSlotName(const Game& game, int slot);
// After the menu is drawn: the joiner's fields from the host's state, the status line.
void enterOnlineMenu(Game& game);
// Once per pass, with the pointer taken off: the session's news onto the
// screen; a joiner's match start ends the menu (start), a session that ended
// leaves the machine in its own menu, offline.
void onlineMenuStep(Game& game);
// Offline and on the host, the menu takes clicks.
bool menuTakesClicks(const Game& game);
// The host's click on a slot's label.
void cycleOnlineSlot(Game& game, int slot);
// The host's "Start game": only with every connected machine in a slot of the match.
bool hostMayStart(Game& game);
// The bottom line (also offline, after a session ended).
void drawMenuStatus(Game& game, const char* text);
