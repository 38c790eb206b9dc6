/*
 * Runs a round's pickup boxes: a countdown places them on spots listed in the round state, a UFO
 * that overlaps one takes it, and a random roll against rising odds picks the effect. An effect
 * either acts at once, as a new velocity does, or starts a timer in the round state that the frame
 * loop counts down. A pickup goes from pickUpBoxes through takeBox to boxEffectOf and applyEffect.
 * The roll comes before the effect's own draws, so changing that order changes everything drawn
 * afterwards.
 */
#include "arena/boxes.h"

#include <utility>

#include "arena/explosion.h"
#include "arena/round_screen.h"
#include "assets/sound_effects.h"
#include "base/float_math.h"
#include "base/random.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace {

bool onBox(const UfoState& u, const Box& b) {
  // The box's 8-pixel tile is widened by 4 pixels at each side and 2 above and below, then tested
  // against the UFO's centre. Column 5, row 3 gives 36 < x < 52 and 22 < y < 34.
  const float left = static_cast<float>(8 * b.col - 4), right = static_cast<float>(8 * b.col + 12);
  const float top = static_cast<float>(8 * b.row - 2), bottom = static_cast<float>(8 * b.row + 10);
  return left < u.x && u.x < right && top < u.y && u.y < bottom;
}

// Left changes with right and up with down; keys[4] stays. The swap undoes itself when repeated,
// so each swap needs exactly one matching call, and rotatePicker records whose is outstanding.
void exchangeKeys(UfoState& u) {
  std::swap(u.keys[0], u.keys[1]);
  std::swap(u.keys[2], u.keys[3]);
}

// Whole numbers from -7 to 7 on each axis; (0, 0) stops the UFO dead.
void blast(UfoState& u) {
  // The division is done in whole numbers before the cast and so cuts towards 0: 75 gives 7, -75
  // gives -7, and everything from -9 to 9 gives 0.
  u.dx = static_cast<float>((75 - nextRandom() % 151) / 10);
  u.dy = static_cast<float>((75 - nextRandom() % 151) / 10);
  playEffect(SoundEffect::explode);
}

int blastVictim(const RoundState& state, int picker) {
  if (state.setup.numPlayers != 3) return picker == 0 ? 1 : 0;
  // Only a three-player round draws here. For picker 1 an even draw hits player 0 and an odd one
  // player 2.
  const bool first = nextRandom() % 2 == 0;
  static constexpr int opponents[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  return opponents[picker][first ? 0 : 1];
}

void startDrunk(RoundState& state, UfoState& u) {
  u.drunkTimer = 700;
  // The wave is kept per round, not per UFO, so a second drunk UFO also changes the sway of one
  // that is already drunk. The added 10 keeps all four values above 0, which applyDrunk needs
  // because it divides by them.
  state.drunkPeriodX = static_cast<float>(10 + nextRandom() % 31);
  state.drunkPeriodY = static_cast<float>(10 + nextRandom() % 31);
  state.drunkDivisorX = static_cast<float>(10 + nextRandom() % 21);
  state.drunkDivisorY = static_cast<float>(10 + nextRandom() % 21);
  playEffect(SoundEffect::drunk);
}

void startSpeed(UfoState& u) {
  u.speedTimer = 350;
  // Runs from 0.03 (draw 0) to 0.20 (draw 100). The ordinary thrust is 0.1, so a low draw makes
  // the UFO slower to accelerate.
  u.speedThrust = static_cast<float>(nextRandom() % 101) * 0.17f / 100.0f + 0.03f;
  playEffect(SoundEffect::speed);
}

void startTurn(RoundState& state, RoundScreen& screen, int picker) {
  playEffect(SoundEffect::rotate1);
  // An earlier turn's picker gets its own keys back before the turn changes hands.
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    if (state.ufos[p].rotatePicker) exchangeKeys(state.ufos[p]);
  }
  state.rotateTimer = 700;
  for (int p = 0; p < state.setup.numPlayers; ++p) state.ufos[p].rotatePicker = false;
  state.ufos[picker].rotatePicker = true;
  // If the same player picks again, the first loop undoes the old swap and this one redoes it, so
  // the keys end up swapped once, not twice.
  exchangeKeys(state.ufos[picker]);
  whiteFlash(state, screen, true);
}

void startWobble(RoundState& state) {
  // A wobble already running is neither restarted nor lengthened.
  if (state.wobbleTimer != 0) return;
  playEffect(SoundEffect::scroll);
  state.wobbleTimer = 700;
  state.wobblePhase = 0;
}

// The kind is passed by value because slot i may hold a different box once removeBox has run.
void takeBox(RoundState& state, RoundScreen& screen, int player, int i, int kind) {
  repairAroundUfos(screen.back, screen.graphics.tiles, state);
  removeBox(state, i);
  applyBoxEffect(state, screen, player, kind);
}

} // namespace

void removeBox(RoundState& state, int i) {
  const int last = state.boxCount - 1;
  // With four boxes, removing slot 1 copies slot 3 into it and leaves three. For the last slot the
  // copy changes nothing, and clearing its kind empties it. At least one box must exist.
  state.boxes[i] = state.boxes[last];
  state.boxes[last].kind = 0;
  state.boxCount = last;
}

BoxEffect boxEffectOf(const RoundState& state, int kind, int roll) {
  // The odds are rising limits, not separate shares: entries 0 to 2 serve kind 1, entries 3 to 6
  // the other kind. With limits 40, 70, 100 a roll of 55 fails the first test and passes the
  // second, giving blastOther.
  const std::uint8_t* odds = state.boxOdds;
  if (kind == 1) {
    if (roll < odds[0]) return BoxEffect::blastPicker;
    if (roll < odds[1]) return BoxEffect::blastOther;
    if (roll < odds[2]) return BoxEffect::stealth;
    return BoxEffect::none;
  }
  if (roll < odds[3]) return BoxEffect::drunk;
  if (roll < odds[4]) return BoxEffect::speed;
  if (roll < odds[5]) return BoxEffect::turnedScreen;
  if (roll < odds[6]) return BoxEffect::wobble;
  return BoxEffect::none;
}

void applyEffect(RoundState& state, RoundScreen& screen, int picker, BoxEffect effect) {
  UfoState& u = state.ufos[picker];
  switch (effect) {
  case BoxEffect::blastPicker: blast(u); break;
  case BoxEffect::blastOther: blast(state.ufos[blastVictim(state, picker)]); break;
  case BoxEffect::stealth:
    u.stealthTimer = 490;
    playEffect(SoundEffect::stealth);
    break;
  case BoxEffect::drunk: startDrunk(state, u); break;
  case BoxEffect::speed: startSpeed(u); break;
  case BoxEffect::turnedScreen: startTurn(state, screen, picker); break;
  case BoxEffect::wobble: startWobble(state); break;
  case BoxEffect::none: break;
  }
}

void applyBoxEffect(RoundState& state, RoundScreen& screen, int picker, int kind) {
  applyEffect(state, screen, picker, boxEffectOf(state, kind, nextRandom() % 100));
}

void pickUpBoxes(RoundState& state, RoundScreen& screen) {
  // Players are tried in index order, so the lower index gets a box that two UFOs touch in the
  // same frame.
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    const UfoState& u = state.ufos[p];
    for (int i = 0; i < state.boxCount && i < boxSlots; ++i) {
      if (state.boxes[i].kind == 1 && onBox(u, state.boxes[i])) takeBox(state, screen, p, i, 1);
      // Slot i may now hold the box moved in from the end.
      if (state.boxes[i].kind == 2 && onBox(u, state.boxes[i])) takeBox(state, screen, p, i, 2);
    }
  }
}

void spawnBox(RoundState& state) {
  if (state.boxCountdown > 0) {
    --state.boxCountdown;
    return;
  }
  // While the arena is full the countdown stays at 0, so a new box can appear on the first call
  // after one is taken.
  if (state.boxCount >= maxBoxes) return;
  const std::int32_t n = state.boxSpots.count > maxSpots ? maxSpots : state.boxSpots.count;
  if (n <= 0) return; // nowhere to put a box
  const TileSpot spot = state.boxSpots.spots[nextRandom() % n];
  Box& b = state.boxes[state.boxCount];
  b.col = spot.col;
  b.row = spot.row;
  b.kind = 1;
  if (nextRandom() % 100 < 50) b.kind = 2;
  ++state.boxCount;
  // The new box is already counted: the first one sets a wait of 770 frames, the third 910.
  state.boxCountdown = state.setup.lotsOfBoxes ? 70 : 700 + 70 * state.boxCount;
  playEffect(SoundEffect::box);
}

void applyDrunk(RoundState& state, int player) {
  UfoState& u = state.ufos[player];
  const float f = static_cast<float>(state.frame);
  // The sway is added to the velocity, not the position, so friction and walls still act on it. A
  // divisor of 10 allows about 0.1 per frame, as much as ordinary thrust. The caller must check
  // that drunkTimer is above 0, since it is lowered unconditionally here.
  u.dx += sineOf(f / state.drunkPeriodX) / state.drunkDivisorX;
  u.dy += cosineOf(f / state.drunkPeriodY) / state.drunkDivisorY;
  --u.drunkTimer;
}

void endTurnedScreen(RoundState& state, RoundScreen& screen) {
  playEffect(SoundEffect::rotate2);
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    // Only the flagged player has swapped keys. Clearing the flag stops a later turn from swapping
    // them once more.
    if (state.ufos[p].rotatePicker) exchangeKeys(state.ufos[p]);
    state.ufos[p].rotatePicker = false;
  }
  whiteFlash(state, screen, false);
}
