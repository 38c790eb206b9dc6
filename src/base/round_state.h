// All state of one round: tiles, UFOs, shots, boxes, teleporters, bomb, effects, clock.
#pragma once
#include <cstdint>

constexpr int mapColumns = 40;
constexpr int mapRows = 25;
constexpr int maxPlayers = 3;
constexpr int shotSlots = 50;
constexpr int boxSlots = 50;
constexpr int maxBoxes = 49;
constexpr int teleporterSlots = 50;
constexpr int maxSpots = 1000;
constexpr int aimHistoryLength = 15;

// 25 rows of 40 tile codes, element row*40 + column.
struct TileMap {
  std::uint8_t tiles[mapRows * mapColumns];
};

struct UfoState {
  float x, y;                                                  // centre; the body spans x-8..x+7, y-4..y+3
  float dx, dy;                                                // pixels per frame
  float prevX, prevY;                                          // position at the start of the frame
  float nextX, nextY;                                          // x+dx, y+dy after drawing; shots test against it
  std::uint8_t keys[5];                                        // left, right, up, down, fire
  std::int32_t aimX[aimHistoryLength], aimY[aimHistoryLength]; // newest first, -1..1
  std::int32_t fireCooldown;
  bool fireLatch;
  std::int32_t teleportCooldown;
  std::int32_t stealthTimer;
  std::int32_t drunkTimer;
  std::int32_t speedTimer;
  float speedThrust;
  bool rotatePicker;
  std::int32_t heldFrames;
};

struct Shot {
  std::int32_t kind; // 0 free, 1 live
  std::int32_t life;
  float x, y;
  float dx, dy;
  float prevX, prevY;
  float nextX, nextY;
};

struct Box {
  std::uint8_t kind; // 0 empty, 1 or 2
  std::uint8_t col, row;
};

struct Teleporter {
  std::int32_t kind; // 1..4 paired, 5..8 random; also the animation frame
  std::int32_t col, row;
};

struct TileSpot {
  std::uint8_t col, row;
};

struct TeleportTargets {
  TileSpot spots[maxSpots];
  std::int32_t count;
};

struct BoxSpots {
  TileSpot spots[maxSpots];
  std::int32_t count;
};

// What the match (or a tool) chooses for a round: the options and the keys.
struct RoundSetup {
  std::uint8_t numPlayers; // 2 or 3
  bool weapons;
  bool boxesOn;
  std::int32_t roundMinutes;
  bool hurry, machinegun, showRedThing, lotsOfBoxes, statistics;
  // Per player, already unpacked into round order: left, right, up, down, fire.
  std::uint8_t keys[maxPlayers][5];
};

struct RoundState {
  TileMap map;
  UfoState ufos[maxPlayers];
  Shot shots[shotSlots];
  Box boxes[boxSlots];
  Teleporter teleporters[teleporterSlots];
  TeleportTargets teleportTargets;
  BoxSpots boxSpots;

  RoundSetup setup; // numPlayers always 2 or 3 here
  std::int32_t frame;
  std::uint8_t bombState; // 1..3 carried by player 1..3; 4..6 on its way to player 1..3
  std::int32_t bombCountdown;
  bool bombPassed;
  std::int32_t totalHeldFrames;
  std::int32_t boxCount;
  std::int32_t boxCountdown;
  std::int32_t teleporterCount;
  std::int32_t pairedCount;
  std::int32_t teleporterTick;
  std::int32_t rotateTimer;
  std::int32_t wobbleTimer;
  std::int32_t wobblePhase;
  float drunkPeriodX, drunkDivisorX, drunkPeriodY, drunkDivisorY;
  std::uint8_t boxOdds[7];
  bool pauseLatch;
  bool pauseEndedOnEsc; // the round ends at the next pass even if Esc is up by then
};

// While the screen is turned the arena is drawn mirrored.
inline bool isTurned(const RoundState& state) { return state.rotateTimer > 0; }

// Tile codes 1..127 are solid; 0 and 128..255 are free.
inline bool isSolid(std::uint8_t code) { return code >= 1 && code <= 127; }
