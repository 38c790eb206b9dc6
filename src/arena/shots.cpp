/*
 * Turns held direction keys into an aim, launches shots along it and flies them through the arena.
 * The last few key samples are summed, and both the launch and the aim dot take their direction
 * from that sum, so they agree. Aim is recorded before the fire key is tested, so a direction
 * pressed in this frame already bends this frame's shot. A slot is free while its kind is 0;
 * firing claims the first free one and ending a shot zeroes it again.
 */
#include "arena/shots.h"

#include <cmath>

#include "arena/boxes.h"
#include "arena/round_screen.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/float_math.h"
#include "base/random.h"
#include "base/tiles.h"
#include "input/key_table.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace {

constexpr float pi = 3.14159265358979f;

struct AimSums {
  std::int32_t sx, sy;
  float len; // a third of the length, at least 0.01
};

// Dividing the sums by len gives a vector of length 3 whatever the history holds: sums (3, 4) have
// length 5, so len is 5/3 and the result is (1.8, 2.4).
AimSums aimSums(const UfoState& u) {
  AimSums a{0, 0, 0.0f};
  for (int i = 0; i < aimHistoryLength; ++i) {
    a.sx += u.aimX[i];
    a.sy += u.aimY[i];
  }
  a.len = static_cast<float>(std::sqrt(static_cast<double>(a.sx * a.sx + a.sy * a.sy)) / 3.0);
  // Reached only when the samples cancel out; the quotient is then 0 instead of a division by
  // zero.
  if (a.len < 0.01f) a.len = 0.01f;
  return a;
}

// With no net direction on either axis the history stays as it is, so releasing the keys keeps the
// last aim. The shift runs from the oldest entry down so that no sample is overwritten before it
// is copied.
void recordAim(UfoState& u) {
  const int left = keyDown(u.keys[0]), right = keyDown(u.keys[1]);
  const int up = keyDown(u.keys[2]), down = keyDown(u.keys[3]);
  if (left == right && up == down) return;
  for (int i = aimHistoryLength - 1; i > 0; --i) {
    u.aimX[i] = u.aimX[i - 1];
    u.aimY[i] = u.aimY[i - 1];
  }
  u.aimX[0] = right - left;
  u.aimY[0] = down - up;
}

bool freeAt(const RoundState& state, float px, float py) { return !isSolid(tileAt(state, px, py)); }

// The chance of a ricochet falls as the angle to the wall steepens.
bool ricochets(float along, float across) {
  // Scales a quarter turn to 128: a grazing shot gives about 0, 45 degrees gives 64. A head-on hit
  // gives 128, which the root of at most 16383 can't exceed.
  const float a = arcTangentOf(std::fabs(along / across)) * 256.0f / pi;
  const std::int32_t u = nextRandom() % 128;
  const std::int32_t v = nextRandom() % 16384;
  return std::sqrt(static_cast<float>(v)) > static_cast<float>(u) + a;
}

void endShot(RoundState& state, RoundScreen& screen, Shot& s, bool turned) {
  s.kind = 0;
  restoreArenaPixel(screen.back, screen.graphics.tiles, state, truncToInt(s.x), truncToInt(s.y), turned);
}

// Probes one and two steps ahead along y alone (c1) and x alone (c2). If just one axis is open,
// the other component may be reversed: at a wall to the right, dy stays and dx = 2 becomes -2.
// With both or neither open the shot ends. A failed ricochet roll leaves the course unchanged for
// this frame.
void hitWall(RoundState& state, RoundScreen& screen, Shot& s, bool turned) {
  const int c1 = freeAt(state, s.x, s.y + s.dy) + freeAt(state, s.x, s.y + 2.0f * s.dy);
  const int c2 = freeAt(state, s.x + s.dx, s.y) + freeAt(state, s.x + 2.0f * s.dx, s.y);
  if (c1 == 2 && c2 != 2) {
    if (ricochets(s.dx, s.dy)) {
      s.dx = -s.dx;
      playEffect(SoundEffect::ricochet);
    }
  } else if (c2 == 2 && c1 != 2) {
    if (ricochets(s.dy, s.dx)) {
      s.dy = -s.dy;
      playEffect(SoundEffect::ricochet);
    }
  } else {
    endShot(state, screen, s, turned);
  }
}

void updateShot(RoundState& state, RoundScreen& screen, Shot& s, bool turned) {
  s.prevX = s.x;
  s.prevY = s.y;
  s.x += s.dx;
  s.y += s.dy;
  FrameBuffer& fb = screen.back;
  putArenaPixel(fb, truncToInt(s.x), truncToInt(s.y), 15, turned);
  restoreArenaPixel(screen.back, screen.graphics.tiles, state, truncToInt(s.prevX), truncToInt(s.prevY), turned);
  --s.life;
  // The edge limits test the present position, the tile test the next one, so a shot can turn
  // before it enters a wall.
  if (s.y < 8.0f || s.y >= 192.0f || s.x < 8.0f || s.x >= 312.0f || !freeAt(state, s.x + s.dx, s.y + s.dy)) {
    hitWall(state, screen, s, turned);
  }
  if (s.life <= 0) endShot(state, screen, s, turned);
  // Worked out after a possible bounce, so the hit test below uses the new direction. A UFO
  // heading for (100, 50) is hit from x 92 up to but not including 108, and y 46 up to 54; the
  // shooter is not exempt.
  s.nextX = s.x + s.dx;
  s.nextY = s.y + s.dy;
  // Tested also for a shot that ended above in this frame.
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    UfoState& u = state.ufos[p];
    if (u.nextX - 8.0f <= s.nextX && s.nextX < u.nextX + 8.0f && u.nextY - 4.0f <= s.nextY &&
        s.nextY < u.nextY + 4.0f) {
      u.dx += s.dx;
      u.dy += s.dy;
      endShot(state, screen, s, turned);
      playEffect(SoundEffect::hit);
    }
  }
}

} // namespace

bool fire(RoundState& state, int player) {
  int slot = 0;
  while (slot < shotSlots && state.shots[slot].kind != 0) ++slot;
  if (slot == shotSlots) return false;
  UfoState& u = state.ufos[player];
  Shot& s = state.shots[slot];
  s.kind = 1;
  s.life = 200;
  s.x = u.x;
  s.y = u.y;
  const AimSums a = aimSums(u);
  const float vx = static_cast<float>(a.sx) / a.len;
  const float vy = static_cast<float>(a.sy) / a.len;
  // Taken before the recoil below changes the UFO's speed. The recoil is a fifth of the aim
  // vector, 0.6 when there is an aim.
  s.dx = u.dx + vx;
  s.dy = u.dy + vy;
  s.x += s.dx;
  s.y += s.dy;
  s.prevX = s.x;
  s.prevY = s.y;
  s.nextX = s.x;
  s.nextY = s.y;
  u.dx -= 0.2f * vx;
  u.dy -= 0.2f * vy;
  playEffect(SoundEffect::shoot);
  return true;
}

void updateAimAndFire(RoundState& state) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    UfoState& u = state.ufos[p];
    recordAim(u);
    // Without machinegun a new shot needs the key released first; with it, holding the key fires
    // again whenever fireCooldown is 0.
    if (!keyDown(u.keys[4])) {
      u.fireLatch = false;
    } else if (!u.fireLatch && u.fireCooldown == 0) {
      fire(state, p);
      // Set after every attempt, also when no slot was free.
      if (!state.setup.machinegun) u.fireLatch = true;
      u.fireCooldown = state.setup.machinegun ? 8 : 31;
    }
  }
}

void updateShots(RoundState& state, RoundScreen& screen) {
  const bool turned = isTurned(state);
  for (Shot& s : state.shots) {
    if (s.kind == 1) updateShot(state, screen, s, turned);
  }
}

AimPoint aimPoint(const RoundState& state, int player) {
  const UfoState& u = state.ufos[player];
  const AimSums a = aimSums(u);
  // The aim vector of length 3 times 4 puts the dot about 12 pixels from the UFO, or on its
  // position when the samples cancel out.
  return AimPoint{truncToInt(static_cast<float>(a.sx) / a.len * 4.0f + u.x),
                  truncToInt(static_cast<float>(a.sy) / a.len * 4.0f + u.y)};
}
