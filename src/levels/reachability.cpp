/*
 * Walks the map from player 1's start tile and lists the tiles it reached as box spots and
 * teleport targets. Tile codes are first reduced to open or obstacle cells and the paired
 * teleporters are noted by cell; the walk then turns open cells into reached ones, and a last pass
 * over the grid fills both lists. One record carries the walk's stack and flags and refers to the
 * caller's map. Without a start tile nothing is reached and both lists end up empty.
 */
#include "levels/reachability.h"

#include "levels/start_tiles.h"

namespace {

constexpr int cellCount = mapRows * mapColumns;
constexpr std::int8_t noTeleporter = -1;

struct Walk {
  ReachMap& reach;
  // Only tested against -1: when two paired teleporters share a cell the later index stays, with
  // the same effect.
  std::int8_t pairedAt[cellCount]; // index of the paired teleporter on a cell, or -1
  bool used[teleporterSlots];
  const RoundState& state;
  std::int32_t teleporters;
  // One entry per cell is enough, because a cell is pushed only when it turns from unreached to
  // reached.
  std::int16_t stack[cellCount];
  int depth;
};

// A reached cell still counts as open, which the vertical test needs when it looks at cells the
// walk has already passed.
bool isOpen(const ReachMap& reach, int col, int row) {
  if (col < 0 || col >= mapColumns || row < 0 || row >= mapRows) return false;
  return reach.cells[row * mapColumns + col] != reachObstacle;
}

bool isReached(const ReachMap& reach, int col, int row) {
  if (col < 0 || col >= mapColumns || row < 0 || row >= mapRows) return false;
  return reach.cells[row * mapColumns + col] == reachReached;
}

bool onGrid(std::int32_t col, std::int32_t row) { return col >= 0 && col < mapColumns && row >= 0 && row < mapRows; }

// A UFO is two tiles wide: it moves up or down only where the cell beside the
// target and the one beside the start are both open, on one side or the other.
bool canMoveVertically(const ReachMap& reach, int col, int row, int toRow) {
  if (!isOpen(reach, col, toRow)) return false;
  // Going up from column 5, row 9 needs (4, 8) and (4, 9) open, or (6, 8) and (6, 9). With only
  // (4, 8) and (6, 9) open the move is refused.
  return (isOpen(reach, col - 1, toRow) && isOpen(reach, col - 1, row)) ||
         (isOpen(reach, col + 1, toRow) && isOpen(reach, col + 1, row));
}

// Declared ahead because reach and followTeleporters call each other.
void reach(Walk& walk, int cell);

// Reaching a paired teleporter opens every paired teleporter not yet used.
void followTeleporters(Walk& walk) {
  for (std::int32_t i = 0; i < walk.teleporters; ++i) {
    const Teleporter& t = walk.state.teleporters[i];
    if (walk.used[i] || t.kind < 1 || t.kind > 4 || !onGrid(t.col, t.row)) continue;
    // Marked before the call below, which can come back into this loop; each teleporter is
    // therefore followed once and the recursion ends.
    walk.used[i] = true;
    const int cell = t.row * mapColumns + t.col;
    if (walk.reach.cells[cell] != reachReached) reach(walk, cell);
  }
}

void reach(Walk& walk, int cell) {
  // The cell is marked before its teleporters are followed, so the loop there finds it reached and
  // does not push it a second time.
  walk.reach.cells[cell] = reachReached;
  walk.stack[walk.depth++] = static_cast<std::int16_t>(cell);
  if (walk.pairedAt[cell] != noTeleporter) followTeleporters(walk);
}

// Depth first with its own stack: each cell is pushed once, when it is reached.
void run(Walk& walk, int startCell) {
  reach(walk, startCell);
  while (walk.depth > 0) {
    // The top cell stays on the stack while it has a neighbour left to reach, and is examined
    // again when the walk returns to it.
    const int cell = walk.stack[walk.depth - 1];
    const int col = cell % mapColumns, row = cell / mapColumns;
    if (canMoveVertically(walk.reach, col, row, row - 1) && !isReached(walk.reach, col, row - 1)) {
      reach(walk, cell - mapColumns);
    } else if (isOpen(walk.reach, col - 1, row) && !isReached(walk.reach, col - 1, row)) {
      // The column test in isOpen keeps this step from sliding into the end of the row above.
      reach(walk, cell - 1);
    } else if (isOpen(walk.reach, col + 1, row) && !isReached(walk.reach, col + 1, row)) {
      reach(walk, cell + 1);
    } else if (canMoveVertically(walk.reach, col, row, row + 1) && !isReached(walk.reach, col, row + 1)) {
      reach(walk, cell + mapColumns);
    } else {
      --walk.depth;
    }
  }
}

bool hasTeleporter(const RoundState& state, std::int32_t count, int col, int row) {
  for (std::int32_t i = 0; i < count; ++i)
    if (state.teleporters[i].col == col && state.teleporters[i].row == row) return true;
  return false;
}

void collectSpots(RoundState& state, const ReachMap& reach, std::int32_t teleporters) {
  state.boxSpots.count = 0;
  state.teleportTargets.count = 0;
  for (int r = 0; r < mapRows; ++r) {
    for (int c = 0; c < mapColumns; ++c) {
      // A teleporter of any kind keeps its tile out of both lists, not just a paired one.
      if (!isReached(reach, c, r) || hasTeleporter(state, teleporters, c, r)) continue;
      const TileSpot spot{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
      state.boxSpots.spots[state.boxSpots.count++] = spot;
      // A teleport target also needs the tiles to its left and right reached, so the targets are a
      // subset of the box spots.
      if (isReached(reach, c - 1, r) && isReached(reach, c + 1, r))
        state.teleportTargets.spots[state.teleportTargets.count++] = spot;
    }
  }
}

} // namespace

void buildReachLists(RoundState& state, ReachMap& reachMap) {
  StartTiles starts;
  // Only player 1's tile is used. That scan runs first, on the unmarked map, so the player count
  // given here does not change its result.
  findStartTiles(state, 3, starts);

  for (int i = 0; i < cellCount; ++i) {
    const std::uint8_t code = state.map.tiles[i];
    // Codes 72 to 127 are open to the walk, although the start scans do not accept them as free.
    reachMap.cells[i] = (code >= 1 && code <= 71) ? reachObstacle : reachOpen;
  }
  const std::int32_t teleporters =
      state.teleporterCount < 0 ? 0
                                : (state.teleporterCount > teleporterSlots ? teleporterSlots : state.teleporterCount);

  Walk walk{reachMap, {}, {}, state, teleporters, {}, 0};
  for (int i = 0; i < cellCount; ++i) walk.pairedAt[i] = noTeleporter;
  for (std::int32_t i = 0; i < teleporters; ++i) {
    const Teleporter& t = state.teleporters[i];
    if (t.kind >= 1 && t.kind <= 4 && onGrid(t.col, t.row))
      walk.pairedAt[t.row * mapColumns + t.col] = static_cast<std::int8_t>(i);
  }
  if (starts.players[0].found) run(walk, starts.players[0].row * mapColumns + starts.players[0].col);
  collectSpots(state, reachMap, teleporters);
}

void buildReachLists(RoundState& state) {
  ReachMap reachMap;
  buildReachLists(state, reachMap);
}
