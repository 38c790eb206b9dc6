// The steady 70 Hz clock that stands in for the vertical retrace: boundary k lies
// at start + k/70 s, computed from the start each time so that no error builds up.
#pragma once
#include <cstdint>

namespace platform::sdl {

constexpr std::int64_t nanosPerSecond = 1000000000;
constexpr std::int64_t refreshRate = 70;

struct RetraceClock {
  std::int64_t startNs;
  std::int64_t lastIndex; // boundary the last wait returned at (0 = the start)
};

RetraceClock startRetraceClock(std::int64_t nowNs);

std::int64_t boundaryTime(const RetraceClock& clock, std::int64_t index);

// The latest boundary at or before now (0 before the start).
std::int64_t boundaryIndexAt(const RetraceClock& clock, std::int64_t nowNs);

// The boundary a retrace wait started at `nowNs` returns at: the one after the last
// return. When that boundary has passed by less than a frame the wait returns at once
// (a frame that ran a little long does not lose its place); when more than a frame
// is lost the clock skips to the next boundary still to come rather than
// returning several times in a row.
std::int64_t nextRetraceIndex(const RetraceClock& clock, std::int64_t nowNs);

} // namespace platform::sdl
