// The first gamepad as the mouse outside rounds: its left stick moves the
// pointer, its south button is the left button, so the game's menu works from
// a pad. Shared by both backends' mouse drivers; in rounds pads only press keys.
#pragma once
#include "platform/common/gamepad_map.h"

#include <cstdint>

namespace platform {

// Full tilt, in driver units per second: the 320x200 picture is 640 units
// wide and 200 high, so x is twice y for the same speed on the screen, and
// the picture's height takes a second.
constexpr int padPointerUnitsPerSecondX = 400;
constexpr int padPointerUnitsPerSecondY = 200;
// A read after a longer gap moves only this far (a menu that did not read the
// mouse for a while would otherwise see the pointer jump).
constexpr std::int64_t padPointerMaxStepUs = 50000;

struct PadPointer {
  bool timed; // lastUs holds the previous read's time
  std::int64_t lastUs;
  std::int64_t restX, restY; // motion short of a whole unit, in millionths
};

struct PointerDrift {
  int dx, dy;
  bool left; // the south button is held
};

// The motion of the first attached pad's stick since the previous call, and
// its south button; speed grows with the square of the travel past the dead
// zone, for fine aim near the centre. `inRound` (a key byte handler is
// installed): nothing, and the timing starts afresh at the next call.
PointerDrift padPointerDrift(PadPointer& pointer, const GamepadSet& set, std::int64_t nowUs, bool inRound);

} // namespace platform
