// Where each UFO starts: the first tile with a free 3 x 3 block around it,
// scanned from a different corner for each player.
#pragma once
#include <cstdint>

#include "base/round_state.h"

struct StartTile {
  bool found;
  std::int32_t col, row; // 2..37, 2..22 when found
};

struct StartTiles {
  StartTile players[maxPlayers];
};

enum class StartResult : std::uint8_t {
  ok,
  noRoomForThree, // a three-player round without room for every UFO
  noRoomForTwo,   // a two-player round without room for both UFOs
};

inline constexpr const char noRoomForThreeMessage[] = "Not enough room for three UFOs in level!";
inline constexpr const char noRoomForTwoMessage[] = "Not enough room for two UFOs in level!";

// True when the tile and its eight neighbours are all free (callers keep the
// tile at least one away from the grid's edge).
bool hasRoom(const TileMap& map, std::int32_t col, std::int32_t row);

// Runs the three scans (the third only with three players); the map is left as
// it was. The result tells whether every player of the round has a start tile.
StartResult findStartTiles(RoundState& state, std::int32_t numPlayers, StartTiles& tiles);

// The fatal message for a failed result; nullptr for ok.
const char* startFailureMessage(StartResult result);

// Puts each player's UFO on the centre of its start tile: x = 8 col + 4, y = 8 row + 4.
void placeUfosAtStart(RoundState& state, const StartTiles& tiles, std::int32_t numPlayers);
