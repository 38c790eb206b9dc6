/*
 * Works out each active UFO's sprite and aim dot from the round state and passes them to drawUfos;
 * entries beyond numPlayers are zeroed, so the array is always fully set.
 */
#include "arena/ufo_looks.h"

#include "arena/bomb.h"
#include "arena/shots.h"

void ufoLooks(const RoundState& state, UfoLook looks[maxPlayers]) {
  for (int p = 0; p < maxPlayers; ++p) {
    looks[p] = UfoLook{0, 0, 0};
    if (p >= state.setup.numPlayers) continue;
    const AimPoint a = aimPoint(state, p);
    looks[p] = UfoLook{bombSprite(state, p + 1), a.x, a.y};
  }
}

void drawRoundUfos(FrameBuffer& fb, const UfoSprites& sprites, const RoundState& state) {
  UfoLook looks[maxPlayers];
  ufoLooks(state, looks);
  drawUfos(fb, sprites, state, looks);
}
