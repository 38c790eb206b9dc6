// Real time, for waits on the network: the other machines run on real
// clocks even where this one's game clock is virtual (the headless backend).
#pragma once
#include <cstdint>

namespace platform {

std::uint64_t wallMilliseconds();
// Gives the processor away for about that long (network waits poll).
void sleepWallMilliseconds(std::uint32_t milliseconds);

} // namespace platform
