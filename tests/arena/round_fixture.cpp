/*
 * Builds the world the arena tests run in: a reset headless machine with made-up graphics, and a
 * round on a bare arena. A test calls resetMachine first, then makeRound, and only then adjusts
 * tiles, UFOs or keys with the small helpers. The pictures, key table and random seed are global,
 * so the reset keeps one test's changes out of the next.
 */
#include "round_fixture.h"

#include "base/tiles.h"

#include <cstring>

#include "assets/graphics.h"
#include "base/random.h"
#include "input/key_table.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

namespace fixture {

namespace {

bool spriteTile(int t) { return t == 80 || t == 81 || (t >= 96 && t <= 103); }

} // namespace

void fillGraphics() {
  TileSet& tiles = pictures().graphics.tiles;
  for (int t = 0; t < tileCount; ++t) {
    for (int k = 0; k < 64; ++k) {
      const int r = k / 8, c = k % 8;
      std::uint8_t v = static_cast<std::uint8_t>((t * 7 + k) % 251 + 1);
      if (spriteTile(t) && !(r >= 2 && r < 6 && c >= 2 && c < 6)) v = 0;
      tiles.pixels[t * 64 + k] = v;
    }
  }
  UfoSprites& sprites = pictures().graphics.ufos;
  for (int i = 0; i < ufoSpriteCount; ++i) {
    for (int l = 0; l < 128; ++l) {
      // A sprite is 128 bytes, 8 rows of 16, so l / 16 is the row.
      const int m = l / 16;
      sprites.pixels[i][l] = m >= 2 && m < 6 ? static_cast<std::uint8_t>(200 + i) : 0;
    }
  }
}

void resetMachine(std::uint32_t seed) {
  headless::reset();
  setRandomSeed(seed);
  // Keys pressed by hold stay down until released, so they would otherwise leak into the next
  // test.
  clearKeyTable();
  fillGraphics();
  std::memset(pictures().back.pixels, 0, frameBytes);
}

RoundScreen& roundScreen() {
  // Built on the first call and then shared by all callers; resetMachine does not rebuild it.
  static RoundScreen screen = programRoundScreen();
  return screen;
}

RoundSetup defaultSetup(int players) {
  // Starts zeroed, so options not set below, such as hurry and lotsOfBoxes, are off.
  RoundSetup s{};
  s.numPlayers = static_cast<std::uint8_t>(players);
  s.weapons = true;
  s.boxesOn = true;
  s.roundMinutes = 1;
  for (int p = 0; p < maxPlayers; ++p) {
    for (int k = 0; k < 5; ++k) s.keys[p][k] = playerKeys[p][k];
  }
  return s;
}

std::unique_ptr<RoundState> makeRound(const RoundSetup& setup) {
  auto state = std::make_unique<RoundState>();
  // The spot counts raised below must start at 0.
  std::memset(state.get(), 0, sizeof(RoundState));
  writeBorder(state->map);
  for (int r = 1; r < mapRows - 1; ++r) {
    for (int c = 1; c < mapColumns - 1; ++c) {
      const TileSpot spot{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
      state->boxSpots.spots[state->boxSpots.count++] = spot;
      state->teleportTargets.spots[state->teleportTargets.count++] = spot;
    }
  }
  const int starts[maxPlayers][2] = {{5, 5}, {34, 19}, {5, 19}};
  // All three records get a place, even in a round for two.
  for (int p = 0; p < maxPlayers; ++p) {
    state->ufos[p].x = static_cast<float>(8 * starts[p][0] + 4);
    state->ufos[p].y = static_cast<float>(8 * starts[p][1] + 4);
  }
  state->bombState = 4;
  // Runs last, once the map, spot lists, positions and bomb state are in place.
  setupRound(*state, setup);
  return state;
}

std::unique_ptr<RoundState> makeRound(int players) { return makeRound(defaultSetup(players)); }

// Changes the map alone: a wall set here stays in the box and teleport spot lists filled by
// makeRound.
void setTile(RoundState& state, int col, int row, std::uint8_t code) { state.map.tiles[row * mapColumns + col] = code; }

void placeUfo(RoundState& state, int player, float x, float y) {
  UfoState& u = state.ufos[player];
  // Previous and next positions move along, so the jump does not look like motion. The velocity is
  // kept.
  u.x = u.prevX = u.nextX = x;
  u.y = u.prevY = u.nextY = y;
}

// The mask keeps the index within 0 to 127.
void holdCode(std::uint8_t code, bool down) { keyTable().down[code & 127].store(down ? 1 : 0); }

// Presses the player's original key, even when a turned screen has exchanged the keys in the UFO's
// own record.
void hold(int player, Key key, bool down) { holdCode(playerKeys[player][key], down); }

std::vector<SoundEffect> effectsSince(int mark) {
  std::vector<SoundEffect> out;
  for (int i = mark; i < effectStartCount(); ++i) out.push_back(effectStartedAt(i));
  return out;
}

int countEffect(int mark, SoundEffect effect) {
  int n = 0;
  for (SoundEffect e : effectsSince(mark)) n += e == effect;
  return n;
}

} // namespace fixture
