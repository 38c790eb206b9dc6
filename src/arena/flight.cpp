/*
 * Turns held keys into velocity, damps it and moves the UFOs against solid tiles. Each axis of a
 * move either takes its full step or stays put and bounces back at half speed. The frame loop
 * settles UFO collisions between friction and movement, so moveUfo works with the speeds those
 * leave.
 */
#include "arena/flight.h"

#include <cmath>

#include "assets/sound_effects.h"
#include "base/tiles.h"
#include "input/key_table.h"

void applyThrust(RoundState& state) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    UfoState& u = state.ufos[p];
    const float t = u.speedTimer > 0 ? u.speedThrust : 0.1f;
    if (keyDown(u.keys[0])) u.dx -= t;
    if (keyDown(u.keys[1])) u.dx += t;
    if (keyDown(u.keys[2])) u.dy -= t;
    if (keyDown(u.keys[3])) u.dy += t;
  }
}

void applyFriction(RoundState& state) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    // Friction also sets the top speed: with thrust 0.1 held, v = (v + 0.1) * 0.96 settles at 2.4,
    // and with 0.2 at 4.8.
    state.ufos[p].dx *= 0.96f;
    state.ufos[p].dy *= 0.96f;
  }
}

void moveUfo(RoundState& state, int player) {
  UfoState& u = state.ufos[player];
  const TileMap& map = state.map;
  const float xn = u.x + u.dx;
  const float yn = u.y + u.dy;
  const std::int32_t cx = tileOf(xn), cy = tileOf(yn);
  // The UFO covers 16 by 8 pixels around its centre. Left edge, centre and right edge lie at most
  // 8 pixels apart, so testing these three columns misses no tile.
  const std::int32_t left = tileOf(xn - 8.0f), right = tileOf(xn + 7.0f);
  const std::int32_t top = tileOf(yn - 4.0f), bottom = tileOf(yn + 3.0f);
  // The bounced speeds are held back until both axes are done, because the x test still needs the
  // original sign of dy.
  float newDx = u.dx, newDy = u.dy;

  if (u.dy != 0.0f) {
    const std::int32_t front = u.dy < 0.0f ? top : bottom;
    const std::int32_t nearCol = u.dx < 0.0f ? left : right;
    const std::int32_t farCol = u.dx < 0.0f ? right : left;
    // A front corner on the side the UFO also slides to counts only when the tile
    // beside the centre on that side is free: sliding along a wall is not a bounce.
    const bool blocked = solidAt(map, front, cx) || (solidAt(map, front, nearCol) && !solidAt(map, cy, nearCol)) ||
                         solidAt(map, front, farCol);
    if (blocked) {
      newDy = -0.5f * u.dy;
      // Contacts at 0.5 or slower are silent, so a UFO resting against a wall does not repeat the
      // sound.
      if (std::fabs(u.dy) > 0.5f) playEffect(SoundEffect::seina);
    } else {
      u.y += u.dy;
    }
  }
  if (u.dx != 0.0f) {
    const std::int32_t front = u.dx < 0.0f ? left : right;
    const std::int32_t nearRow = u.dy < 0.0f ? top : bottom;
    const std::int32_t farRow = u.dy < 0.0f ? bottom : top;
    const bool blocked = solidAt(map, cy, front) || (solidAt(map, nearRow, front) && !solidAt(map, nearRow, cx)) ||
                         solidAt(map, farRow, front);
    if (blocked) {
      newDx = -0.5f * u.dx;
      if (std::fabs(u.dx) > 0.5f) playEffect(SoundEffect::seina);
    } else {
      u.x += u.dx;
    }
  }
  u.dx = newDx;
  u.dy = newDy;
}

void moveUfos(RoundState& state) {
  for (int p = 0; p < state.setup.numPlayers; ++p) moveUfo(state, p);
}
