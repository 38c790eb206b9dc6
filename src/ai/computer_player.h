// The computer players: each decides, frame by frame, which of its player's
// five bound keys are held. It acts on what a person could see on the screen
// (positions and velocities as drawn, a UFO in stealth only when its picture
// shows, the bomb's sprites and countdown, the tiles, teleporters, boxes and
// shots), some frames late, and draws its chances from its own generator,
// seeded from the match, never from the game's.
#pragma once
#include <cstdint>

#include "ai/path_map.h"
#include "ai/skill.h"
#include "base/round_state.h"

constexpr int sightingHistory = 32;

struct SeenUfo {
  float x, y, dx, dy;
  bool seen; // false: hidden by stealth in that frame
};

// One frame as seen, before its rules ran, and what the player did in it.
struct Sighting {
  std::int32_t frame;
  SeenUfo ufos[maxPlayers];
  std::uint8_t bombState;
  std::int32_t bombCountdown;
  bool bombPassed;
  std::uint8_t ownKeys[5]; // its UFO's keys in round order; a turned screen exchanges them
  std::uint8_t moves;      // directions it held: bit 0 left, 1 right, 2 up, 3 down, 4 fire
};

struct ComputerPlayer {
  bool active;
  Skill skill;
  std::uint32_t dice;
  Sighting history[sightingHistory];
  std::int32_t sightings;
  SeenUfo memory[maxPlayers]; // where each UFO was last seen, carried on by its flight
  std::int32_t goal;          // open node it flees or wanders to; -1 none
  std::int32_t goalFrame;
  float aimOffsetX, aimOffsetY;
  std::int32_t stuckFrame; // last frame it had moved a tile from stuckX, stuckY
  float stuckX, stuckY;
  std::int32_t unstickUntil;
  std::uint8_t unstickMoves;
};

// All of a round's computer players and the plan of the level they share.
// Large (the path map): keep one, made once, and hand it by reference.
struct ComputerPlayers {
  ComputerPlayer players[maxPlayers];
  PathMap paths;
  std::uint8_t avoid[latticeNodes]; // working space of a decision
};

// Key bits of a decision: bit k is the player's bound key k in round order
// (left, right, up, down, fire: RoundSetup::keys).
constexpr std::uint8_t allKeys = 0x1F;

void setComputerPlayer(ComputerPlayers& players, int player, bool active, Skill skill);
// Before a round's first frame: the level's plan, fresh memories, and each
// generator seeded from the match seed, the round and the player.
void startComputerRound(ComputerPlayers& players, const RoundState& state, std::uint32_t matchSeed,
                        std::int32_t roundIndex);
// The keys the player holds in this frame, called once per frame before the
// frame's rules run. Only its pressable keys are set.
std::uint8_t decideComputerKeys(ComputerPlayers& players, const RoundState& state, int player);
// The bound keys a computer player may press: none that is Esc or P, and none
// that another player of the round has bound too.
std::uint8_t pressableKeys(const RoundSetup& setup, int player);
