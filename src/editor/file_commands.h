// The file commands: a new level, opening one from LEVELS, saving (with the
// check's warnings first) and saving under a new name, and leaving. Each one
// that would drop unsaved changes asks first.
#pragma once
#include "editor/editor_state.h"

void newLevel(Editor& editor);
void openLevel(Editor& editor);
// True when the level was saved.
bool saveLevel(Editor& editor);
bool saveLevelAs(Editor& editor);
void quitEditor(Editor& editor);

// Opens "LEVELS\" + fileName into the editor (a message names a file that
// cannot be opened); true when opened.
bool openLevelNamed(Editor& editor, const char* fileName);
