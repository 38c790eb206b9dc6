// The level editor from its entry to its exit.
#pragma once

struct Editor;

// Start-up (the game's pictures, font, sounds, ZORBLATT.CFG read but never
// written, the player kinds of ZORBPREF.TXT), the open screen (or the level
// named on the command line), the editing screen, and the way out. Returns
// the exit code: 0, or 3 when a data file is missing or damaged.
int runEditor(Editor& editor, int argc, const char* const* argv);

// Where a level with unsaved changes goes when the window is closed under
// it (the editor cannot ask then); offered back at the next start.
constexpr const char* rescueFileName = "EDITSAVE.LVL";
