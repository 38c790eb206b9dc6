/*
 * Blows the tile map apart at the end of a round and plays the white flash when the screen turns.
 * Each map tile becomes a piece with a position and an outward velocity, which every explosion
 * frame advances and draws into a cleared back buffer. The pieces sit in one static buffer, so
 * setupExplosion has to refill it before the first frame of each explosion.
 */
#include "arena/explosion.h"

#include <cmath>
#include <cstring>

#include "arena/bomb.h"
#include "arena/round_screen.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "base/tiles.h"
#include "input/key_table.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"
#include "sound/music_player.h"

namespace {

ExplosionPieces flyingPieces; // program-wide: nothing is allocated during a round

// Direction of the random push: the sign of o + 1, taken as positive where o + 1 is
// exactly 0 so that the push stays a finite number.
float pushSign(float o) { return o + 1.0f < 0.0f ? -1.0f : 1.0f; }

void drawPiece(FrameBuffer& fb, const TileSet& tiles, float x, float y, std::uint8_t code) {
  const int px = truncToInt(x), py = truncToInt(y);
  const std::uint8_t* src = &tiles.pixels[code * 64];
  for (int r = 0; r < 8; ++r) std::memcpy(&fb.pixels[(py + r) * frameWidth + px], src + r * 8, 8);
}

} // namespace

void drawExplosionFrame(ExplosionPieces& p, RoundScreen& screen) {
  FrameBuffer& fb = screen.back;
  const TileSet& tiles = screen.graphics.tiles;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  for (int i = 0; i < explosionPieces; ++i) {
    p.pieceX[i] += p.pieceDx[i];
    p.pieceY[i] += p.pieceDy[i];
    if (p.pieceCode[i] == 0) continue;
    // drawPiece copies 8 by 8 pixels without any bounds check, so the corner must stay below 312
    // and 192 to fit a 320 by 200 frame. A piece outside keeps moving and may come back.
    if (p.pieceX[i] >= 0.0f && p.pieceX[i] < 312.0f && p.pieceY[i] >= 0.0f && p.pieceY[i] < 192.0f) {
      drawPiece(fb, tiles, p.pieceX[i], p.pieceY[i], p.pieceCode[i]);
    }
  }
}

void setupExplosion(const RoundState& state, ExplosionPieces& p) {
  const UfoState& e = state.ufos[exploder(state) - 1];
  // Pieces are placed by their top left corner, so the UFO's centre is shifted by half a tile to
  // compare like with like.
  const float cx = e.x - 4.0f, cy = e.y - 4.0f;
  for (int row = 0; row < mapRows; ++row) {
    for (int col = 0; col < mapColumns; ++col) {
      const int i = row * mapColumns + col;
      p.pieceX[i] = static_cast<float>(8 * col);
      p.pieceY[i] = static_cast<float>(8 * row);
      p.pieceCode[i] = state.map.tiles[i];
      const float ox = p.pieceX[i] - cx, oy = p.pieceY[i] - cy;
      // The added 1 avoids a division by zero for a piece right at the centre. An offset of (30,
      // 0) gives a speed of 90 / 31, about 2.9; (30, 30) gives about 1.5 on each axis.
      const float s = std::fabs(ox) + std::fabs(oy) + 1.0f;
      p.pieceDx[i] = 3.0f * ox / s;
      p.pieceDy[i] = 3.0f * oy / s;
      // Adds 0 to about 1.63 outwards, with x drawn before y.
      p.pieceDx[i] += static_cast<float>(nextRandom() % 50) / 30.0f * pushSign(ox);
      p.pieceDy[i] += static_cast<float>(nextRandom() % 50) / 30.0f * pushSign(oy);
    }
  }
}

void explodeArena(RoundState& state, RoundScreen& screen) {
  playEffect(SoundEffect::bigexp);
  setupExplosion(state, flyingPieces);
  restoreKeyboard();
  MusicPlayer& player = screen.music;
  // Read once, so the fade steps and the final stop follow the same choice.
  const bool music = player.asked;
  FrameBuffer& fb = screen.back;
  for (int k = 0; k <= 64; ++k) {
    drawExplosionFrame(flyingPieces, screen);
    showBackBuffer(fb);
    fadeToWhite(screen.palette, k, 64);
    if (music) setMusicFade(player, 64 - k, 64);
    waitRetrace();
  }
  if (music) stopMusic(player);
}

void whiteFlash(RoundState& state, RoundScreen& screen, bool turned) {
  if (screen.quiet) {
    drawArenaTiles(screen.back, screen.graphics.tiles, state, turned);
    return;
  }
  for (int k = 0; k <= 64; k += 4) {
    fadeToWhite(screen.palette, k, 64);
    waitRetrace();
  }
  drawArenaTiles(screen.back, screen.graphics.tiles, state, turned);
  for (int k = 64; k >= 0; k -= 4) {
    fadeToWhite(screen.palette, k, 64);
    waitRetrace();
  }
}
