/*
 * Numbers the ticks of a fixed-rate clock and converts between tick and time, so a wait can pick
 * its tick; storing that tick in lastIndex is left to the caller.
 */
#include "platform/sdl/retrace_clock.h"

namespace platform::sdl {

RetraceClock startRetraceClock(std::int64_t nowNs) { return RetraceClock{nowNs, 0}; }

std::int64_t boundaryTime(const RetraceClock& clock, std::int64_t index) {
  return clock.startNs + index * nanosPerSecond / refreshRate;
}

std::int64_t boundaryIndexAt(const RetraceClock& clock, std::int64_t nowNs) {
  if (nowNs <= clock.startNs) return 0;
  std::int64_t index = (nowNs - clock.startNs) * refreshRate / nanosPerSecond;
  // The division rounds boundary times down; step over any boundary it misplaced.
  while (boundaryTime(clock, index + 1) <= nowNs) ++index;
  while (index > 0 && boundaryTime(clock, index) > nowNs) --index;
  return index;
}

std::int64_t nextRetraceIndex(const RetraceClock& clock, std::int64_t nowNs) {
  const std::int64_t next = clock.lastIndex + 1;
  // After a return at 5, a call between boundaries 6 and 7 gets 6; at exactly 7 it gets 8.
  if (nowNs < boundaryTime(clock, next + 1)) return next;
  return boundaryIndexAt(clock, nowNs) + 1;
}

} // namespace platform::sdl
