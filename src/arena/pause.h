// The round's pause: music fade, the shuffle animation, music position kept.
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"
#include "presentation/frame_buffer.h"

// Frame step 5: pauses when P goes down with pauseLatch clear.
void checkPause(RoundState& state, RoundScreen& screen);
// One shuffle step: three randoms, then 8 presented frames.
void shuffleStep(RoundState& state, RoundScreen& screen);
