// The top eight pixel rows: border repaint, statistics and the clock.
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"
#include <cstdint>

// What the clock shows in the current frame.
struct ClockReading {
  std::int32_t minutes, seconds;
  bool lastTenSeconds; // only the bare seconds, blinking
  bool visible;        // false in the dark half of a blinking second
  bool tick;           // "tick" sounds in this frame
};
ClockReading clockReading(const RoundState& state);

// Players (indices) by heldFrames, smallest first; equal times keep player order.
void statisticsOrder(const RoundState& state, int order[maxPlayers]);
// trunc(held * 100 / total + 0.5); total must be positive.
std::int32_t heldShare(std::int32_t held, std::int32_t total);

void repaintStatusLine(RoundScreen& screen);
void drawStatistics(const RoundState& state, RoundScreen& screen);
// Plays "tick" on full seconds of the last ten.
void drawClock(const RoundState& state, RoundScreen& screen);
// All three, in that order (statistics only in the "statistics" mode).
void drawStatusLine(const RoundState& state, RoundScreen& screen);
