#include "platform/common/pad_pointer.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::int64_t million = 1000000;

const Gamepad* firstPad(const GamepadSet& set) {
  for (const Gamepad& pad : set.pads)
    if (pad.attached) return &pad;
  return nullptr;
}

// Whole units moved along one axis; what is left over waits in `rest`.
int axisStep(int value, int deadZone, int unitsPerSecond, std::int64_t elapsedUs, std::int64_t& rest) {
  const int travel = std::abs(value) - deadZone;
  const int range = maxDeadZone - deadZone;
  if (travel <= 0 || range <= 0) {
    rest = 0; // centred: no leftover creeps in later
    return 0;
  }
  const std::int64_t t = std::min(travel, range);
  // units * 1e6 per second * (t/range)^2 * seconds, in millionths of a unit.
  const std::int64_t moved = unitsPerSecond * t * t / range * elapsedUs / range;
  rest += value < 0 ? -moved : moved;
  const std::int64_t whole = rest / million;
  rest -= whole * million;
  return static_cast<int>(whole);
}

} // namespace

PointerDrift padPointerDrift(PadPointer& pointer, const GamepadSet& set, std::int64_t nowUs, bool inRound) {
  PointerDrift drift{0, 0, false};
  const Gamepad* pad = firstPad(set);
  if (inRound || pad == nullptr) {
    pointer = PadPointer{};
    return drift;
  }
  const std::int64_t elapsed =
      pointer.timed ? std::clamp<std::int64_t>(nowUs - pointer.lastUs, 0, padPointerMaxStepUs) : 0;
  pointer.timed = true;
  pointer.lastUs = nowUs;
  drift.dx = axisStep(pad->stickX, set.deadZone, padPointerUnitsPerSecondX, elapsed, pointer.restX);
  drift.dy = axisStep(pad->stickY, set.deadZone, padPointerUnitsPerSecondY, elapsed, pointer.restY);
  drift.left = (pad->buttons & (1u << static_cast<int>(PadButton::south))) != 0;
  return drift;
}

} // namespace platform
