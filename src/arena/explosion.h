// The end-of-round explosion and the white flash of a turned screen.
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"
#include <cstdint>

constexpr int explosionPieces = mapColumns * mapRows;

struct ExplosionPieces {
  float pieceX[explosionPieces], pieceY[explosionPieces];
  float pieceDx[explosionPieces], pieceDy[explosionPieces];
  std::uint8_t pieceCode[explosionPieces];
};

// Sets up the pieces around the exploder (one random draw per axis per piece).
void setupExplosion(const RoundState& state, ExplosionPieces& pieces);

// One explosion frame into screen.back: cleared, every piece moved and drawn.
void drawExplosionFrame(ExplosionPieces& pieces, RoundScreen& screen);

// 65 frames: "bigexp", the pieces fly while the palette (screen.palette) fades to white.
// It calls restoreKeyboard() after setting up the pieces, fades the round music out and
// at the end stops it (screen.music); the match flow calls neither itself.
void explodeArena(RoundState& state, RoundScreen& screen);

// 34 retraces: fade to white, redraw the tile map (turned or not), fade back.
void whiteFlash(RoundState& state, RoundScreen& screen, bool turned);
