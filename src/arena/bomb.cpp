/*
 * Keeps the bomb's place in one number: 1 to 3 is the player carrying it, 4 to 6 the player it is
 * flying to, plus 3. A pass starts the flight, and the countdown ends it by taking the 3 off.
 */
#include "arena/bomb.h"

void tickBomb(RoundState& state) {
  if (state.bombState >= 1 && state.bombState <= 3) {
    ++state.ufos[state.bombState - 1].heldFrames;
    ++state.totalHeldFrames;
    return;
  }
  --state.bombCountdown;
  if (state.bombCountdown <= 0) state.bombState = static_cast<std::uint8_t>(state.bombState - 3);
}

void passBomb(RoundState& state, int a, int b) {
  const int s = state.bombState;
  const bool carried = s == a || s == b;
  // A bomb on its way can be turned only once, and only in the round's opening.
  const bool redirect = (s == a + 3 || s == b + 3) && state.frame < 350 && !state.bombPassed;
  if (!carried && !redirect) return;
  state.bombState = static_cast<std::uint8_t>(s == a || s == a + 3 ? b + 3 : a + 3);
  state.bombCountdown = 210;
  state.bombPassed = true;
}

int bombSprite(const RoundState& state, int p) {
  if (state.bombState == p) return 1;
  if (state.bombState == p + 3) return 2;
  return 0;
}

// States 2 and 5 both give 2, so a bomb still in flight counts for its target.
int exploder(const RoundState& state) { return (state.bombState + 2) % 3 + 1; }
