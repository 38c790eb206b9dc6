/*
 * Gives a round its starting values. The bomb's target is drawn separately and early; setupRound
 * makes no draws, leaves bombState alone and expects UFOs that already stand on their start tiles.
 */
#include "arena/setup_round.h"

#include "base/random.h"

namespace {

// Each UFO first aims away from its corner of the arena.
constexpr std::int32_t startAim[maxPlayers][2] = {{1, 1}, {-1, -1}, {-1, 1}};
// Rising limits for boxEffectOf: the first three give kind 1 shares of 40, 30 and 30 percent, the
// last four give kind 2 shares of 25, 35, 20 and 20.
constexpr std::uint8_t startOdds[7] = {40, 70, 100, 25, 60, 80, 100};

void setupUfo(UfoState& u, int player, const std::uint8_t keys[5]) {
  u.dx = 0.0f;
  u.dy = 0.0f;
  u.prevX = u.nextX = u.x;
  u.prevY = u.nextY = u.y;
  for (int k = 0; k < 5; ++k) u.keys[k] = keys[k];
  // The whole history is filled, so a look back in the first frames finds a real direction.
  for (int i = 0; i < aimHistoryLength; ++i) {
    u.aimX[i] = startAim[player][0];
    u.aimY[i] = startAim[player][1];
  }
  u.fireCooldown = 31;
  u.fireLatch = false;
  u.teleportCooldown = 140;
  u.stealthTimer = 0;
  u.drunkTimer = 0;
  u.speedTimer = 0;
  u.speedThrust = 0.1f;
  u.rotatePicker = false;
  u.heldFrames = 0;
}

} // namespace

void drawFirstBombTarget(RoundState& state, int numPlayers) {
  const int n = numPlayers >= 2 && numPlayers <= maxPlayers ? numPlayers : 2;
  // Gives 4 or 5 with two players and 4 to 6 with three.
  state.bombState = static_cast<std::uint8_t>(4 + nextRandom() % n);
  state.bombCountdown = 350;
  state.bombPassed = false;
}

void setupRound(RoundState& state, const RoundSetup& setup) {
  state.setup = setup;
  state.setup.numPlayers = setup.numPlayers == 3 ? 3 : 2;

  for (Box& b : state.boxes) b = Box{0, 0, 0};
  state.boxCount = 0;
  state.boxCountdown = setup.lotsOfBoxes ? 70 : 700;
  state.rotateTimer = 0;
  state.wobbleTimer = 0;
  state.wobblePhase = 0;
  // All player slots are reset, even the third one in a two-player round.
  for (int p = 0; p < maxPlayers; ++p) setupUfo(state.ufos[p], p, setup.keys[p]);
  for (Shot& s : state.shots) s = Shot{};
  for (int i = 0; i < 7; ++i) state.boxOdds[i] = startOdds[i];
  state.bombCountdown = 350;
  state.bombPassed = false;
  state.frame = 0;
  state.totalHeldFrames = 0;
  state.teleporterTick = 0;
  state.pauseLatch = false;
  state.pauseEndedOnEsc = false;
  // applyDrunk divides by these, so they must not start at 0.
  state.drunkPeriodX = state.drunkDivisorX = state.drunkPeriodY = state.drunkDivisorY = 10.0f;
}
