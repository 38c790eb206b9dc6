// The editing screen: one pass per frame reads the mouse and the keys, lets a
// stroke of the tool in hand act on the level, draws the level with the tool
// panel and the pointer, and presents.
#pragma once
#include <cstdint>

#include "editor/editor_state.h"

// Runs passes until the user leaves the program.
void runCanvas(Editor& editor);

// Takes the buttons as they are held now as already seen, so a press that
// ended another screen or a dialog does not also act on the level.
void settlePointer(Editor& editor);

// One pass (tests drive the screen with it).
void canvasPass(Editor& editor, std::uint32_t frame);

// The picture of the editing screen as it is now, without the pointer (the
// dialogs draw over it).
void drawEditingScreen(Editor& editor, std::uint32_t frame);
