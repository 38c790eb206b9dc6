// The game program from its entry to its exit.
#pragma once

struct Game;

// Start-up, the menu and match loop, shutdown and the credits. Returns the exit
// code: 0 after a normal run (also after closing the window), after the missing
// mouse message or a level without room; 1 when "ZORBLATT.CFG" is missing;
// 3 when a data file is missing or damaged.
// `game` is made fresh first; what it holds at the end stays for a caller to look at.
int runZorblatt(Game& game, int argc, const char* const* argv);

// The closing text printed at exit.
const char* creditsText();
