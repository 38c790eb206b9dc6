// The open screen, on the game menu's picture: the levels of LEVELS as the
// game lists them, with the menu's miniature and creator name of the one
// pointed at, what the check says of it, and the buttons New, Open, Back or
// Quit.
#pragma once
#include "editor/editor_state.h"
#include "levels/level_list.h"

struct ListChoice {
  enum Kind { back, newLevel, open, quit } kind;
  char fileName[levelFileNameSize]; // with open
};

// `canGoBack`: a level is being edited, so "Back" returns to it (else "Quit").
ListChoice runLevelListScreen(Editor& editor, bool canGoBack);
