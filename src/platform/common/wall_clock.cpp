/*
 * Reads a steady clock that never runs backwards, so only differences between readings mean
 * anything, and sleeps the calling thread.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint64_t wallMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepWallMilliseconds(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
