// Showing a FrameBuffer: palette writes, the retrace wait, the per-frame step, fades.
#pragma once
#include <cstdint>

#include "base/frame_buffer.h"

void waitRetrace();
void setPaletteEntry(int index, int red, int green, int blue);
void setPalette(const Palette& palette);

// The per-frame step: raster marker (entry 0 black during the wait, red after),
// retrace wait, then a plain copy of the back buffer to the Screen, or while
// wobbling the copy shifted by the rows of wobblePhase.
void presentFrame(const FrameBuffer& back, bool marker, bool wobbling, std::int32_t wobblePhase, bool waitForRetrace);
// A plain copy of the whole back buffer to the Screen, with no wait.
void showBackBuffer(const FrameBuffer& back);

// Step n of d of a fade, written for all 256 entries (no wait).
void fadeToWhite(const Palette& palette, int n, int d);
void fadeToBlack(const Palette& palette, int n, int d);
