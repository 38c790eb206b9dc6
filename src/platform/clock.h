// Time: milliseconds since the program started, and a delay that keeps the window alive.
#pragma once
#include <cstdint>

namespace platform {

std::uint32_t millisecondsSinceStart();
void delay(std::uint32_t milliseconds);

} // namespace platform
