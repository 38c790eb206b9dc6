/*
 * Runs the players' scans one after another on the same map, marking each tile found as solid so
 * that the later scans see it, and restores the map before judging the result. A scan that finds
 * nothing does not stop the ones after it. Placing the UFOs is a separate step that works from the
 * tiles found.
 */
#include "levels/start_tiles.h"

namespace {

constexpr int firstCol = 2, lastCol = mapColumns - 3; // 2..37
constexpr int firstRow = 2, lastRow = mapRows - 3;    // 2..22
constexpr std::uint8_t takenCode = 1;                 // solid, so later blocks avoid it

bool isFree(std::uint8_t code) { return code == 0 || code >= 128; }

StartTile found(int col, int row) { return StartTile{true, col, row}; }

// Player 1: row by row from the top left.
StartTile scanTopLeft(const TileMap& map) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstCol; c <= lastCol; ++c)
      if (hasRoom(map, c, r)) return found(c, r);
  return StartTile{false, 0, 0};
}

// Player 2: row by row from the bottom right.
StartTile scanBottomRight(const TileMap& map) {
  for (int r = lastRow; r >= firstRow; --r)
    for (int c = lastCol; c >= firstCol; --c)
      if (hasRoom(map, c, r)) return found(c, r);
  return StartTile{false, 0, 0};
}

// Player 3: column by column from the top right.
StartTile scanTopRight(const TileMap& map) {
  for (int c = lastCol; c >= firstCol; --c)
    for (int r = firstRow; r <= lastRow; ++r)
      if (hasRoom(map, c, r)) return found(c, r);
  return StartTile{false, 0, 0};
}

// Returns a reference, so the same expression reads, marks and restores a tile.
std::uint8_t& tileOf(TileMap& map, const StartTile& tile) { return map.tiles[tile.row * mapColumns + tile.col]; }

} // namespace

bool hasRoom(const TileMap& map, std::int32_t col, std::int32_t row) {
  // Keeps the whole block inside the array: column 1 reads column 0, the lowest there is.
  if (col < 1 || col > mapColumns - 2 || row < 1 || row > mapRows - 2) return false;
  for (int r = row - 1; r <= row + 1; ++r)
    for (int c = col - 1; c <= col + 1; ++c)
      if (!isFree(map.tiles[r * mapColumns + c])) return false;
  return true;
}

StartResult findStartTiles(RoundState& state, std::int32_t numPlayers, StartTiles& tiles) {
  TileMap& map = state.map;
  StartTile (*const scans[maxPlayers])(const TileMap&) = {scanTopLeft, scanBottomRight, scanTopRight};
  std::uint8_t saved[maxPlayers] = {0, 0, 0};
  // Any count below 3 runs two scans, so a single player also needs room for two to get ok.
  const int scanCount = numPlayers >= 3 ? 3 : 2;
  for (int p = 0; p < maxPlayers; ++p) tiles.players[p] = StartTile{false, 0, 0};
  for (int p = 0; p < scanCount; ++p) {
    tiles.players[p] = scans[p](map);
    // A tile not found is stored as column 0, row 0, and that corner must not be marked.
    if (!tiles.players[p].found) continue;
    saved[p] = tileOf(map, tiles.players[p]);
    // With player 1 at column 2, row 2, a block centred on column 3, row 3 contains the mark and
    // fails, while one centred on column 4, row 2 covers columns 3 to 5 and can still pass.
    tileOf(map, tiles.players[p]) = takenCode;
  }
  // Back in reverse order, so each tile gets the code it had before its scan.
  for (int p = scanCount - 1; p >= 0; --p)
    if (tiles.players[p].found) tileOf(map, tiles.players[p]) = saved[p];

  for (int p = 0; p < scanCount; ++p) {
    // The result names the size of the round, not the player who lacks a tile.
    if (!tiles.players[p].found) return scanCount == 3 ? StartResult::noRoomForThree : StartResult::noRoomForTwo;
  }
  return StartResult::ok;
}

const char* startFailureMessage(StartResult result) {
  switch (result) {
  case StartResult::noRoomForThree: return noRoomForThreeMessage;
  case StartResult::noRoomForTwo: return noRoomForTwoMessage;
  case StartResult::ok: break;
  }
  return nullptr;
}

void placeUfosAtStart(RoundState& state, const StartTiles& tiles, std::int32_t numPlayers) {
  for (int p = 0; p < numPlayers && p < maxPlayers; ++p) {
    if (!tiles.players[p].found) continue;
    // Column 2 gives 20 and column 37 gives 300. A UFO without a start tile keeps the position it
    // had.
    state.ufos[p].x = static_cast<float>(8 * tiles.players[p].col + 4);
    state.ufos[p].y = static_cast<float>(8 * tiles.players[p].row + 4);
  }
}
