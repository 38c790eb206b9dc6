// The top eight pixel rows: border repaint, statistics and the clock.
#pragma once
#include "arena/round_state.h"

void repaintStatusLine();
void drawStatistics(const RoundState& state);
// Plays "tick" on full seconds of the last ten.
void drawClock(const RoundState& state);
// All three, in that order (statistics only in the "statistics" mode).
void drawStatusLine(const RoundState& state);
