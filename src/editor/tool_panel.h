// The tool panel: a framed strip across the canvas, shown and hidden with
// Tab, with the tools, the symmetry, the view switches, every tile a level
// may use, and the file commands. It opens on the half of the picture away
// from the pointer, so it never covers the place being worked on.
#pragma once
#include <cstdint>

#include "base/frame_buffer.h"
#include "editor/editor_state.h"

constexpr int panelHeight = 62;

// The panel's top row of pixels where it shows now.
int panelTop(const Editor& editor);
// True when the pixel lies on the open panel.
bool onPanel(const Editor& editor, int x, int y);

void drawToolPanel(FrameBuffer& fb, const Editor& editor);

// What a click at (x, y) on the panel does: a command, or a tile picked
// (`tile` set, Command::none returned and `picked` true).
Command panelClick(const Editor& editor, int x, int y, std::uint8_t& tile, bool& picked);
