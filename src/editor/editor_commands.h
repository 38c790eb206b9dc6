// What each command does to the editor: tools, view, history, and (through
// file_commands.h, test_play.h, editor_help.h) files, rounds and help.
#pragma once
#include "editor/editor_state.h"

void runCommand(Editor& editor, Command command);
