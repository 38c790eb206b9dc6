// The mouse-driven main menu: match options, level selection with preview,
// "Start game" and "Exit game".
#pragma once

enum class MenuResult { none, start, leave };

struct Game;

// Shows the menu until a result is chosen; returns with the screen faded to
// black and the menu music stopped.
MenuResult runMainMenu(Game& game);
