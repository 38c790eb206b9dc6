// One round, frame by frame, until the time is over or Esc is down.
#pragma once
#include "arena/round_screen.h"
#include "base/frame_buffer.h"
#include "base/round_state.h"

constexpr int escapeKey = 0x01;
constexpr int pauseKey = 0x19;
constexpr int framesPerMinute = 4200;
constexpr int framesPerSecond = 70;

// Sets frame and totalHeldFrames to 0, then runs frames. Expects the arena drawn in
// screen.back and shown, the keyboard installed, the round music started.
void runRound(RoundState& state, RoundScreen& screen);

// One pass of the loop (steps 1..21). Tests and tools drive rounds with it.
void runFrame(RoundState& state, RoundScreen& screen);
// The pass in its groups, in this order: steps 1..15 (rules), 16..17 (arena objects
// drawn, look-ahead points), then updateShots (18) and drawStatusLine (19), then 20..21.
void frameSimulation(RoundState& state, RoundScreen& screen);
void frameDrawing(RoundState& state, RoundScreen& screen);
void framePresentation(RoundState& state, RoundScreen& screen);
// The presentation step with the round's raster marker and wobble: presentFrame,
// then the wobble phase moves on a frame when advanceWobble is set and the
// screen wobbles (a pause's shuffle frames leave it).
void presentRoundFrame(const FrameBuffer& back, RoundState& state, bool waitForRetrace, bool advanceWobble);
// True when the loop would end at the top of its next pass.
bool roundOver(const RoundState& state);
