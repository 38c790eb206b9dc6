// The level as the editor shows it: the arena as a round draws it, with the
// teleporters turning, the grid, the check overlay, the tiles under the
// pointer and its mirror images, and the two edges of the border ring used
// for the status (top) and the check's summary (bottom).
#pragma once
#include <cstdint>

#include "base/frame_buffer.h"
#include "editor/editor_state.h"

// The tile under a pixel of the canvas; false outside the picture.
bool canvasTileAt(int x, int y, std::int32_t& col, std::int32_t& row);

// Draws `shown` (the document, or a copy with the stroke being dragged) and
// everything over it. `frame` turns the teleporters; `pointerOnCanvas` shows
// the tile cursor.
void drawCanvas(FrameBuffer& fb, Editor& editor, const LevelDocument& shown, std::uint32_t frame,
                bool pointerOnCanvas);

// One line of the check's result, for the bottom edge and the open screen.
void checkSummary(const LevelCheck& check, char* out, int outBytes);
