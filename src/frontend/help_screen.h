// The main menu's help page (F1): each player's keys, the round's goal and the
// program's own keys, drawn over the menu picture until any key is pressed.
#pragma once
#include <cstdint>

#include "assets/game_config.h"
#include "frontend/match_options.h"

struct FrameBuffer;

// One line of the key table: the key bound to `action` (0 up, 1 down, 2 left,
// 3 right, 4 shoot, the file's order) of `player`, by the setup program's name.
// A code without a name, or with a character the font cannot draw, reads
// "Key 29h" instead, so every binding shows something.
void helpKeyLabel(const GameConfig& config, int player, int action, char* out, int outBytes);

// The line naming the screenshot keys: Print Screen and the second key of
// ZORBPREF.TXT (function key 1..12; any other number: none).
void screenshotKeysLine(int screenshotKey, char* out, int outBytes);

// Draws the help page into `fb` (which holds the menu picture); the second
// screenshot key as in screenshotKeysLine.
void drawHelpScreen(FrameBuffer& fb, const GameConfig& config, const MatchOptions& options, int screenshotKey);

// Shows the help page and waits for one key (both codes of an extended key);
// then puts `fb` back exactly as it was and shows it. The menu loop is held
// meanwhile: no random number is drawn and the mouse is not read.
void showHelpScreen(FrameBuffer& fb, const GameConfig& config, const MatchOptions& options);
