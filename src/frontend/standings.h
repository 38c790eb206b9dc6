// The palette of the final standings: the end-of-match palette with a colour
// ramp per place in the colour of the player who took it.
#pragma once

#include "presentation/frame_buffer.h"

// order[0..2]: the players on first, second and third place (Scoring order).
// With two players order[2] is 2, so the third range becomes a blue ramp.
Palette standingsPalette(const Palette& endOfMatch, const int order[3]);
