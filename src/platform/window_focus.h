// The window's input focus, as far as the program cares: how often it left.
#pragma once
#include <cstdint>

namespace platform {

// How many times the window has lost the input focus since the program started
// (0 for a backend without a window that can lose it).
std::uint32_t windowFocusLosses();

} // namespace platform
