// A round on a hand-built arena for tests: border ring, optional walls, fixture graphics.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "arena/round_screen.h"
#include "arena/setup_round.h"
#include "assets/sound_effects.h"
#include "base/round_state.h"

namespace fixture {

// Left, right, up, down, fire of players 1..3 (none is Esc, P or left Shift).
constexpr std::uint8_t playerKeys[maxPlayers][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, // A D W S Q
    {0x24, 0x26, 0x17, 0x25, 0x16}, // J L I K U
    {0x4B, 0x4D, 0x48, 0x50, 0x1C}, // arrows, Enter
};
enum Key { left = 0, right = 1, up = 2, down = 3, fireKey = 4 };

// A fresh headless machine, the seed, an empty key table and the fixture graphics:
// tile t, pixel k is (t * 7 + k) % 251 + 1 (never 0) except the sprite tiles 80, 81
// and 96..103, which are transparent (0) outside a 4x4 centre; UFO sprite i has
// colour 200 + i on its body rows 2..5 and 0 elsewhere.
void resetMachine(std::uint32_t seed);
void fillGraphics();

// The program's pictures and music player, as the rounds of the tests draw and play.
RoundScreen& roundScreen();

RoundSetup defaultSetup(int players);
// Border ring, floor elsewhere, UFOs at the centres of tiles (5, 5), (34, 19), (5, 19);
// every free inner tile in BoxSpots and TeleportTargets; no teleporters; the bomb on
// its way to player 1; then setupRound.
std::unique_ptr<RoundState> makeRound(const RoundSetup& setup);
std::unique_ptr<RoundState> makeRound(int players);

void setTile(RoundState& state, int col, int row, std::uint8_t code);
void placeUfo(RoundState& state, int player, float x, float y);
void hold(int player, Key key, bool down = true);
void holdCode(std::uint8_t code, bool down = true);

// The effects started since mark = effectStartCount().
std::vector<SoundEffect> effectsSince(int mark);
int countEffect(int mark, SoundEffect effect);

} // namespace fixture
