// Milliseconds since the program started, and a delay that keeps the window alive.
#include "platform/clock.h"
#include "platform/sdl/machine.h"

#include <algorithm>

namespace platform {
namespace {

std::int64_t programStartNs() {
  static const std::int64_t start = sdl::nowNs();
  return start;
}

// Taken while the program starts, so the count runs from there, not from the first call.
[[maybe_unused]] const std::int64_t startedAt = programStartNs();

} // namespace

std::uint32_t millisecondsSinceStart() {
  return static_cast<std::uint32_t>((sdl::nowNs() - programStartNs()) / 1000000);
}

void delay(std::uint32_t milliseconds) {
  sdl::Machine& m = sdl::machine();
  sdl::throwIfQuit();
  sdl::ensureClock();
  const std::int64_t until = sdl::nowNs() + static_cast<std::int64_t>(milliseconds) * 1000000;
  sdl::beginKeyBatch();
  for (;;) {
    sdl::processEvents();
    sdl::throwIfQuit();
    sdl::refreshIfDue();
    const std::int64_t now = sdl::nowNs();
    if (now >= until) break;
    // Wake at the next refresh, or sooner for input.
    const std::int64_t nextBoundary = sdl::boundaryTime(m.clock, sdl::boundaryIndexAt(m.clock, now) + 1);
    sdl::sleepUntilNs(std::min({until, nextBoundary, now + 4000000}));
  }
}

} // namespace platform
