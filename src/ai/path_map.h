// Where a UFO's centre can be and how far apart two such places are by way of
// the level's free tiles, for the computer players' planning.
//
// The places form a lattice: x = 4 i (i 0..79), y = 8 r + 4 (r 0..24). A node is
// open when the 16 x 8 body centred there overlaps no solid tile, so it follows
// the round's free-tile rule: a UFO passes up or down only through a gap two
// tiles wide (x on a tile edge), sideways through a corridor one tile high.
// Paired teleporters join their tiles. Distances are in 4-pixel steps (a step
// sideways 1, up or down 2, diagonal 2), all pairs, made once per level.
#pragma once
#include <cstdint>

#include "base/round_state.h"

constexpr int latticeColumns = 80;
constexpr int latticeRows = mapRows;
constexpr int latticeNodes = latticeColumns * latticeRows;
constexpr std::uint16_t unreachable = 0xFFFF;
constexpr int maxPathNodes = latticeNodes;

constexpr int maxNodeEdges = 12;
// The ways out of every open node, and the buckets of the distance search.
struct PathEdges {
  std::uint16_t to[maxPathNodes][maxNodeEdges];
  std::uint8_t cost[maxPathNodes][maxNodeEdges];
  std::uint8_t count[maxPathNodes];
  std::uint16_t bucket[16][maxPathNodes * 2];
};

struct PathMap {
  TileMap map;                                      // the tiles the map was made for
  std::int32_t teleporterTiles[teleporterSlots][3]; // kind, col, row as made for
  std::int32_t teleporterCount;
  bool built;
  std::int16_t index[latticeNodes];                    // lattice node -> open node number, or -1
  std::uint16_t node[maxPathNodes];                    // open node number -> lattice node
  std::int32_t count;                                  // open nodes
  std::uint16_t distance[maxPathNodes * maxPathNodes]; // [from * count + to]
  PathEdges edges;                                     // working space of buildPathMap
};

inline float nodeX(int lattice) { return 4.0f * static_cast<float>(lattice % latticeColumns) + 0.5f; }
inline float nodeY(int lattice) { return 8.0f * static_cast<float>(lattice / latticeColumns) + 4.5f; }

// True when the body centred at pixel (x, y) overlaps no solid tile.
bool bodyFits(const TileMap& map, float x, float y);

// Makes the map for the round's tiles and teleporters, unless it was made for
// the same ones already (a level played again costs nothing).
void buildPathMap(PathMap& paths, const RoundState& state);

// The open node nearest to pixel (x, y) (searching a few nodes around), as an
// open node number, or -1 when none is near.
std::int32_t nearestNode(const PathMap& paths, float x, float y);

inline std::uint16_t pathDistance(const PathMap& paths, std::int32_t from, std::int32_t to) {
  if (from < 0 || to < 0) return unreachable;
  return paths.distance[static_cast<std::int32_t>(from) * paths.count + to];
}

// The open neighbours of an open node (up to 8 plus teleporter ends); returns how many.
int nodeNeighbours(const PathMap& paths, std::int32_t from, std::int32_t out[16]);
