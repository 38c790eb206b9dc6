// The pictures the game keeps from start-up to shutdown, in one record: the
// graphics as loaded, the font, the back buffer every screen is drawn into,
// the frame a pause keeps, and the palette now on the DAC.
#pragma once
#include "assets/graphics.h"
#include "base/frame_buffer.h"
#include "presentation/text_glyphs.h"

struct Pictures {
  Graphics graphics;
  Font font; // height 0 and no glyphs until loadFont succeeds
  FrameBuffer back;
  FrameBuffer paused;
  Palette palette;
};

// The program's one record.
Pictures& pictures();

// All of it cleared, as before start-up.
void resetPictures();
