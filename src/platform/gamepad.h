// Gamepads play as the keyboard: the platform turns each pad into the key
// bytes of its player's configured keys.
#pragma once
#include <cstdint>

namespace platform {

// The fifteen key codes as "ZORBLATT.CFG" holds them: per player up, down,
// left, right, shoot. Until this is called (the setup program never does)
// gamepads send nothing to an installed key byte handler.
void setGamepadKeys(const std::uint8_t keys[15]);

} // namespace platform
