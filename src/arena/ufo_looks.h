// Each UFO's picture as the rules decide it (the bomb's look, the aim dot),
// handed to the presentation's sprite drawing.
#pragma once
#include "assets/graphics.h"
#include "base/round_state.h"
#include "presentation/arena_drawing.h"

void ufoLooks(const RoundState& state, UfoLook looks[maxPlayers]);
// drawUfos with the looks of this frame.
void drawRoundUfos(FrameBuffer& fb, const UfoSprites& sprites, const RoundState& state);
