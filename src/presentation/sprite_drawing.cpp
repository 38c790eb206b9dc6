#include <cstdint>

#include "assets/graphics.h"
#include "base/random.h"
#include "base/tiles.h"
#include "presentation/arena_drawing.h"

namespace {

// First tile of the 5-tile block around tile c, moved (not cut) into 0..last.
int blockStart(int c, int last) {
  if (c < 2) return 0;
  if (c > last - 2) return last - 4;
  return c - 2;
}

struct SpriteDraw {
  const std::uint8_t* pixels;
  std::int32_t left, top; // pixel of the sprite's top-left corner
  std::int64_t chance;    // stealth: a pixel shows when r mod 100 < chance
  bool stealthed;
  bool upright; // the turn's picker: drawn at its turned place but not turned
};

// Speeds are not capped: each component is held to +-1000 before squaring, which keeps
// the sum (and four times it) from overflowing and changes no comparison with r mod 100.
std::int64_t stealthChance(const UfoState& u) {
  const auto held = [](float v) -> std::int64_t {
    const std::int64_t t = truncToInt(v);
    return t < -1000 ? -1000 : (t > 1000 ? 1000 : t);
  };
  const std::int64_t tx = held(u.dx), ty = held(u.dy);
  return tx * tx + ty * ty;
}

// One pixel position of one sprite; a stealthed sprite draws one random per position.
void drawSpritePixel(FrameBuffer& fb, const SpriteDraw& s, int l, bool turned, bool write) {
  bool show = true;
  if (s.stealthed) show = nextRandom() % 100 < s.chance;
  const std::uint8_t c = s.pixels[s.upright ? 127 - l : l];
  if (!write || !show || c == 0) return;
  const std::int64_t x = static_cast<std::int64_t>(s.left) + l % 16;
  const std::int64_t y = static_cast<std::int64_t>(s.top) + l / 16;
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return;
  putArenaPixel(fb, static_cast<int>(x), static_cast<int>(y), c, turned);
}

void drawAimDot(FrameBuffer& fb, const RoundState& state, const UfoLook& look, int p, bool turned) {
  const UfoState& u = state.ufos[p];
  bool show = true;
  if (u.stealthTimer != 0) {
    show = nextRandom() % 100 < 4 * stealthChance(u);
    if (turned && u.rotatePicker) show = false;
  }
  if (!show) return;
  putArenaPixel(fb, look.aimX, look.aimY, 15, turned);
}

} // namespace

void repairAroundUfos(FrameBuffer& fb, const TileSet& tiles, const RoundState& state) {
  const bool turned = isTurned(state);
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    const int col0 = blockStart(tileOf(state.ufos[p].prevX), mapColumns - 1);
    const int row0 = blockStart(tileOf(state.ufos[p].prevY), mapRows - 1);
    for (int row = row0; row < row0 + 5; ++row) {
      for (int col = col0; col < col0 + 5; ++col)
        drawTile(fb, tiles, col, row, state.map.tiles[row * mapColumns + col], turned);
    }
  }
}

void drawUfos(FrameBuffer& fb, const UfoSprites& ufoSprites, const RoundState& state, const UfoLook looks[maxPlayers]) {
  const bool turned = isTurned(state);
  const int n = state.setup.numPlayers;
  SpriteDraw sprites[maxPlayers];
  for (int p = 0; p < n; ++p) {
    const UfoState& u = state.ufos[p];
    sprites[p].pixels = ufoSprites.pixels[p + 3 * looks[p].sprite];
    sprites[p].left = truncToInt(u.x - 8.0f);
    sprites[p].top = truncToInt(u.y - 4.0f);
    sprites[p].chance = stealthChance(u);
    sprites[p].stealthed = u.stealthTimer != 0;
    sprites[p].upright = false;
  }
  // Main pass: plain sprites, then stealthed ones, at each pixel position in turn.
  for (int l = 0; l < 128; ++l) {
    for (int p = 0; p < n; ++p) {
      if (!sprites[p].stealthed) drawSpritePixel(fb, sprites[p], l, turned, !turned || !state.ufos[p].rotatePicker);
    }
    for (int p = 0; p < n; ++p) {
      if (sprites[p].stealthed) drawSpritePixel(fb, sprites[p], l, turned, !turned || !state.ufos[p].rotatePicker);
    }
  }
  if (turned) {
    for (int p = 0; p < n; ++p) {
      if (!state.ufos[p].rotatePicker) continue;
      SpriteDraw upright = sprites[p];
      upright.upright = true;
      for (int l = 0; l < 128; ++l) drawSpritePixel(fb, upright, l, true, true);
    }
  }
  if (!state.setup.weapons) return;
  for (int p = 0; p < n; ++p) drawAimDot(fb, state, looks[p], p, turned);
}
