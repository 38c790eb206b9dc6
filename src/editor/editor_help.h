// The editor's help page (F1): the mouse, the keys, what the check shows.
#pragma once
#include "base/frame_buffer.h"
#include "editor/editor_state.h"

void drawEditorHelp(FrameBuffer& fb);
// Shows the page over the editing screen until a key or a click.
void showEditorHelp(Editor& editor);
