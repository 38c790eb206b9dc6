/*
 * Drives a round frame by frame: rules, arena objects, shots, status line, then presentation and
 * key sampling. Keys sampled at the end of one frame steer the next, which is why runRound samples
 * once before its loop. Effects only set timers in the round state; frameSimulation counts them
 * down and ends what has run out.
 */
#include "arena/round_loop.h"

#include "arena/bomb.h"
#include "arena/boxes.h"
#include "arena/collisions.h"
#include "arena/flight.h"
#include "arena/pause.h"
#include "arena/round_screen.h"
#include "arena/shots.h"
#include "arena/status_line.h"
#include "arena/teleporters.h"
#include "arena/ufo_looks.h"
#include "assets/graphics.h"
#include "input/key_table.h"
#include "platform/display.h"
#include "presentation/arena_drawing.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

namespace {

void countDownTimers(RoundState& state) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    UfoState& u = state.ufos[p];
    if (u.fireCooldown > 0) --u.fireCooldown;
    if (u.stealthTimer > 0) --u.stealthTimer;
    if (u.speedTimer > 0) --u.speedTimer;
    // applyDrunk lowers drunkTimer itself, so it is not decremented here.
    if (u.drunkTimer > 0) applyDrunk(state, p);
  }
}

void drawArenaObjects(RoundState& state, RoundScreen& screen) {
  FrameBuffer& fb = screen.back;
  const Graphics& graphics = screen.graphics;
  // Background tiles are restored before anything is drawn on them. Teleporters and boxes come
  // after the UFOs and so lie over them.
  redrawTeleporterTiles(fb, graphics.tiles, state);
  repairAroundUfos(fb, graphics.tiles, state);
  drawRoundUfos(fb, graphics.ufos, state);
  drawTeleporters(fb, graphics.tiles, state);
  drawBoxes(fb, graphics.tiles, state);
}

} // namespace

bool roundOver(const RoundState& state) {
  // The flag catches an Esc that ended a pause and was released before this test. Two minutes end
  // at frame 8400.
  return keyDown(escapeKey) || state.pauseEndedOnEsc || state.frame >= state.setup.roundMinutes * framesPerMinute;
}

void frameSimulation(RoundState& state, RoundScreen& screen) {
  const int n = state.setup.numPlayers;
  tickBomb(state);
  for (int p = 0; p < n; ++p) {
    // Stored before anything moves, so the drawing that follows can still tell where each UFO was.
    state.ufos[p].prevX = state.ufos[p].x;
    state.ufos[p].prevY = state.ufos[p].y;
  }
  applyThrust(state);
  if (state.setup.weapons) updateAimAndFire(state);
  // A pause runs entirely inside this call, so neither the frame count nor the effect timers
  // advance during it.
  checkPause(state, screen);
  countDownTimers(state);
  // Tested at 1, before the decrement, so the turn ends exactly once; testing for 0 would fire on
  // every ordinary frame.
  if (state.rotateTimer == 1) endTurnedScreen(state, screen);
  if (state.rotateTimer > 0) --state.rotateTimer;
  if (state.wobbleTimer > 0) --state.wobbleTimer;
  applyFriction(state);
  animateTeleporters(state);
  collideUfos(state);
  moveUfos(state);
  useTeleporters(state, screen);
  // Pickup follows movement and teleporting, so it judges the UFOs where they ended up. Spawning
  // comes last, so a new box cannot be taken in the frame it appears.
  pickUpBoxes(state, screen);
  if (state.setup.boxesOn) spawnBox(state);
}

void frameDrawing(RoundState& state, RoundScreen& screen) {
  drawArenaObjects(state, screen);
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    // Needs the velocities left by this frame's bounces, and has to be ready before updateShots
    // runs.
    state.ufos[p].nextX = state.ufos[p].x + state.ufos[p].dx;
    state.ufos[p].nextY = state.ufos[p].y + state.ufos[p].dy;
  }
}

void framePresentation(RoundState& state, RoundScreen& screen) {
  // Without the retrace wait nothing else would hand the window its events (keys, close).
  if (state.setup.hurry && state.frame % 8 == 0) platform::pumpEvents();
  presentRoundFrame(screen.back, state, !state.setup.hurry, true);
  sampleRoundKeys(screen);
  ++state.frame;
}

void presentRoundFrame(const FrameBuffer& back, RoundState& state, bool waitForRetrace, bool advanceWobble) {
  // The phase moves on only after presenting, so a wobble's first frame is shown with phase 0.
  const bool wobbling = state.wobbleTimer != 0;
  presentFrame(back, state.setup.showRedThing, wobbling, state.wobblePhase, waitForRetrace);
  if (wobbling && advanceWobble) ++state.wobblePhase;
}

void runFrame(RoundState& state, RoundScreen& screen) {
  frameSimulation(state, screen);
  frameDrawing(state, screen);
  updateShots(state, screen);
  drawStatusLine(state, screen);
  framePresentation(state, screen);
}

void runRound(RoundState& state, RoundScreen& screen) {
  state.frame = 0;
  state.totalHeldFrames = 0;
  sampleRoundKeys(screen);
  while (!roundOver(state)) runFrame(state, screen);
}
