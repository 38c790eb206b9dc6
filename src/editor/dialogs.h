// The editor's modal boxes over the picture: a question with buttons, a
// message, and the entry of a level's name. Worked with the mouse (the
// buttons) or the keyboard (each button's key, Enter for the first, Esc for
// the last); the picture behind them stays as it was.
#pragma once
#include <string>

#include "editor/editor_state.h"

struct Choice {
  const char* text;
  char key; // lower case; also taken in upper case
};

// Shows the title, the text (lines split at '\n' and wrapped to the box) and
// the buttons; returns the index of the one chosen.
int askChoice(Editor& editor, const char* title, const std::string& text, const Choice* choices, int count);

// A message with one "OK" button.
void tellUser(Editor& editor, const char* title, const std::string& text);

// Why a typed name cannot be taken, or null; asked at each Enter.
using NameProblem = const char* (*)(const Editor& editor, const char* name);

// An eight-character level name typed into `name` (9 bytes; starts with what
// it holds): letters (shown in upper case), digits, '_' and '-'. False when
// the user cancels; `name` is then unchanged.
bool askLevelName(Editor& editor, const char* title, char* name, NameProblem problem);
