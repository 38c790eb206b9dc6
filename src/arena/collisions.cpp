/*
 * Settles contacts between UFOs on their predicted positions, that is position plus velocity. It
 * alters velocities and leaves positions alone, so the push only shows once the UFOs are moved
 * afterwards. Pairs are handled in turn, and a later pair sees the speeds an earlier one left.
 */
#include "arena/collisions.h"

#include <cstdlib>
#include <utility>

#include "arena/bomb.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "base/tiles.h"

namespace {

// The push along one axis; gap is 14 for x and 7 for y.
void pushApart(float pa, float& va, float pb, float& vb, float gap) {
  // For resting UFOs at 100 and 95 with gap 14, both branches apply: a gets +0.15 and b -0.15, so
  // they part by 0.3 a frame.
  if (pa + va >= pb + vb) {
    va += 0.05f;
    vb -= 0.05f;
    if ((pb + vb) + gap > pa + va) {
      va += 0.1f;
      vb -= 0.1f;
    }
  } else {
    va -= 0.05f;
    vb += 0.05f;
    if ((pb + vb) - gap <= pa + va) {
      va -= 0.1f;
      vb += 0.1f;
    }
  }
}

// A whole number from -(50 / divisor) to 50 / divisor.
float unstickSpeed(int divisor) { return static_cast<float>((50 - nextRandom() % 101) / divisor); }

void unstick(UfoState& a, UfoState& b) {
  const std::int64_t ax = truncToInt(a.x + a.dx), ay = truncToInt(a.y + a.dy);
  const std::int64_t bx = truncToInt(b.x + b.dx), by = truncToInt(b.y + b.dy);
  const std::int64_t ddx = std::llabs(ax - bx), ddy = std::llabs(ay - by);
  int divisor = 0;
  // Nearly coincident centres get speeds up to 5, slightly separated ones up to 2. These replace
  // the swapped and pushed velocities.
  if (ddx <= 1 && ddy <= 1) {
    divisor = 10;
  } else if (ddx <= 3 && ddy <= 2) {
    divisor = 20;
  } else {
    return;
  }
  a.dx = unstickSpeed(divisor);
  a.dy = unstickSpeed(divisor);
  b.dx = unstickSpeed(divisor);
  b.dy = unstickSpeed(divisor);
}

} // namespace

void collidePair(RoundState& state, int ia, int ib) {
  UfoState& a = state.ufos[ia];
  UfoState& b = state.ufos[ib];
  const float ax = a.x + a.dx, ay = a.y + a.dy;
  const float bx = b.x + b.dx, by = b.y + b.dy;
  // Touching means predicted centres at most 15 apart in x and 7 in y, edges included.
  if (!(bx - 7.0f <= ax + 8.0f && bx + 8.0f >= ax - 7.0f && by - 3.0f <= ay + 4.0f && by + 4.0f >= ay - 3.0f)) return;
  playEffect(SoundEffect::torm);
  std::swap(a.dx, b.dx);
  std::swap(a.dy, b.dy);
  // passBomb takes player numbers from 1, while the indices here start at 0.
  passBomb(state, ia + 1, ib + 1);
  pushApart(a.x, a.dx, b.x, b.dx, 14.0f);
  pushApart(a.y, a.dy, b.y, b.dy, 7.0f);
  unstick(a, b);
}

void collideUfos(RoundState& state) {
  collidePair(state, 0, 1);
  if (state.setup.numPlayers == 3) {
    collidePair(state, 0, 2);
    collidePair(state, 2, 1);
  }
}
