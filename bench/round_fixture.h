// The round the benchmarks play: three players with random keys, weapons and
// boxes on, 99 minutes, on a made-up arena and made-up graphics.
#pragma once
#include <cstring>
#include <memory>

#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/setup_round.h"
#include "arena/shots.h"
#include "arena/status_line.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "input/key_table.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace bench {

// The program's pictures and music player, lent to the rounds played here.
inline RoundScreen& programRoundScreenRef() {
  // Built on the first call and then shared, so every caller works on the same screen object.
  static RoundScreen screen = programRoundScreen();
  return screen;
}

constexpr int roundFrames = 99 * framesPerMinute; // 415 800
constexpr std::uint8_t keys[3][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

// A xorshift generator with a fixed start, so each new KeyDice gives the same key presses. The
// state must not be 0, because the shifts would then return 0 for good.
struct KeyDice {
  std::uint32_t s = 12345;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

inline void fillGraphics() {
  // Gives each tile 64 bytes with values from 1 to 251, so no tile pixel is 0.
  for (int i = 0; i < tileCount * 64; ++i)
    pictures().graphics.tiles.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
  for (int i = 0; i < ufoSpriteCount; ++i) {
    for (int l = 0; l < 128; ++l)
      pictures().graphics.ufos.pixels[i][l] = static_cast<std::uint8_t>((l / 16 >= 2 && l / 16 < 6) ? 200 + i : 0);
  }
}

// hurry: the round does not wait for the retrace (the headless cost of a frame).
inline std::unique_ptr<RoundState> makeBenchRound(bool hurry = true) {
  // A fixed seed, set before anything is built, starts every bench round from the same random
  // state.
  setRandomSeed(2024);
  clearKeyTable();
  fillGraphics();
  auto s = std::make_unique<RoundState>();
  // The lists below are filled by counting up from their own counters, so those must start at 0.
  std::memset(s.get(), 0, sizeof(RoundState));
  TileMap& m = s->map;
  for (int r = 0; r < mapRows; ++r) {
    for (int c = 0; c < mapColumns; ++c) {
      const bool ring = r == 0 || r == mapRows - 1 || c == 0 || c == mapColumns - 1;
      const bool wall = (r == 12 && c > 8 && c < 31) || (c == 20 && r > 3 && r < 9);
      // A ring of tile 66 encloses the arena. Tile 12 makes a bar on row 12, columns 9 to 30, and
      // a post in column 20, rows 4 to 8. Elsewhere tile 140 lies where r * c divides by 11, as at
      // row 1, column 11.
      m.tiles[r * mapColumns + c] = ring ? 66 : (wall ? 12 : ((r * c) % 11 == 0 ? 140 : 0));
    }
  }
  for (int r = 1; r < mapRows - 1; ++r) {
    for (int c = 1; c < mapColumns - 1; ++c) {
      // Solid tiles are left out, so boxes and teleport targets get only open spots inside the
      // ring.
      if (isSolid(m.tiles[r * mapColumns + c])) continue;
      const TileSpot spot{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
      s->boxSpots.spots[s->boxSpots.count++] = spot;
      s->teleportTargets.spots[s->teleportTargets.count++] = spot;
    }
  }
  const Teleporter tps[] = {{1, 3, 3}, {3, 36, 3}, {6, 20, 20}, {2, 30, 15}, {7, 5, 20}};
  for (const Teleporter& t : tps) {
    s->teleporters[s->teleporterCount++] = t;
    // The comparison adds 1 for a kind up to 4 and 0 for a higher one.
    s->pairedCount += t.kind <= 4;
  }
  const float starts[3][2] = {{44.0f, 44.0f}, {276.0f, 156.0f}, {44.0f, 156.0f}};
  for (int p = 0; p < 3; ++p) {
    s->ufos[p].x = starts[p][0];
    s->ufos[p].y = starts[p][1];
  }
  RoundSetup setup{};
  setup.numPlayers = 3;
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = 99;
  setup.hurry = hurry;
  std::memcpy(setup.keys, keys, sizeof keys);
  drawFirstBombTarget(*s, 3);
  setupRound(*s, setup);
  drawArenaTiles(pictures().back, pictures().graphics.tiles, *s, false);
  return s;
}

inline void pressRandomKeys(KeyDice& dice, int frame) {
  // Keys change on every fourth frame and stay as they are in between. A round starting at frame 0
  // gets its first keys at once.
  if (frame % 4 != 0) return;
  for (int p = 0; p < 3; ++p) {
    const std::uint32_t bits = dice.next();
    for (int k = 0; k < 5; ++k) keyTable().down[keys[p][k]].store((bits >> (3 * k)) % 4 == 0 ? 1 : 0);
  }
}

} // namespace bench
