// Translation of physical keys (SDL scancodes) into the bytes a PC keyboard sends
// in scan code set 1.
#pragma once
#include <SDL_scancode.h>
#include <cstdint>

namespace platform::sdl {

constexpr int maxKeyBytes = 6;

struct KeyBytes {
  std::uint8_t bytes[maxKeyBytes];
  int count;
};

// The set-1 code of a key: make code, and whether the keyboard sends E0 first.
struct Set1Code {
  std::uint8_t make; // 0 = the key has no code on a PC keyboard
  bool extended;
};

Set1Code set1CodeOf(SDL_Scancode scancode);

// The bytes for one press (also an auto-repeated one) or release of a key:
// make code or make + 128, E0 before grey keys, E0 2A E0 37 / E0 B7 E0 AA for
// Print Screen, E1 1D 45 E1 9D C5 for Pause on press and nothing on release
// (E0 46 E0 C6 with Ctrl held: Break). Keys without a code give no bytes.
KeyBytes set1Bytes(SDL_Scancode scancode, bool pressed, bool ctrlHeld = false);

} // namespace platform::sdl
