/*
 * Turns a level's free tiles into a graph of places where a body fits and tabulates the shortest
 * way between every two of them. buildPathMap numbers the open lattice nodes, joins them by edges,
 * then runs one search per node; each stage reads what the one before stored in the PathMap. The
 * lookups afterwards only read, and the node numbers they use hold until the next rebuild.
 */
#include "ai/path_map.h"

#include <cstring>

#include "base/tiles.h"

namespace {

constexpr int maxEdges = maxNodeEdges;
using Edges = PathEdges;

bool latticeOpen(const TileMap& map, int i, int r) {
  if (i < 0 || i >= latticeColumns || r < 0 || r >= latticeRows) return false;
  return bodyFits(map, nodeX(r * latticeColumns + i), nodeY(r * latticeColumns + i));
}

bool isPaired(std::int32_t kind) { return kind >= 1 && kind <= 4; }

// The lattice nodes whose centre a teleporter at (col, row) acts on.
bool onTeleporter(int lattice, std::int32_t col, std::int32_t row) {
  const float x = nodeX(lattice), y = nodeY(lattice);
  // For column 10 and row 5 the window is x 76 to 92, y 38 to 50. Node rows there lie at 36.5,
  // 44.5 and 52.5, so only the tile's own row can match and the caller tries no other.
  return 8.0f * col - 4 < x && x < 8.0f * col + 12 && 8.0f * row - 2 < y && y < 8.0f * row + 10;
}

void addEdge(Edges& e, int from, int to, int cost) {
  // A node's lattice steps, at most eight, are added before its teleporter ways, so four places or
  // more remain for those; an edge beyond the twelfth is dropped.
  if (e.count[from] >= maxEdges) return;
  e.to[from][e.count[from]] = static_cast<std::uint16_t>(to);
  e.cost[from][e.count[from]] = static_cast<std::uint8_t>(cost);
  ++e.count[from];
}

void buildEdges(const PathMap& paths, Edges& e) {
  std::memset(e.count, 0, sizeof e.count);
  static const int steps[8][3] = {{-1, 0, 1},  {1, 0, 1},  {0, -1, 2}, {0, 1, 2},
                                  {-1, -1, 2}, {1, -1, 2}, {-1, 1, 2}, {1, 1, 2}};
  for (int n = 0; n < paths.count; ++n) {
    const int lattice = paths.node[n];
    const int i = lattice % latticeColumns, r = lattice / latticeColumns;
    for (const auto& s : steps) {
      const int ni = i + s[0], nr = r + s[1];
      if (ni < 0 || ni >= latticeColumns || nr < 0 || nr >= latticeRows) continue;
      const int to = paths.index[nr * latticeColumns + ni];
      if (to < 0) continue;
      // A diagonal step only where both straight steps are open, so no corner is cut.
      if (s[0] != 0 && s[1] != 0 &&
          (paths.index[r * latticeColumns + ni] < 0 || paths.index[nr * latticeColumns + i] < 0))
        continue;
      addEdge(e, n, to, s[2]);
    }
  }
  // Paired teleporters: from the nodes on one to the centre of every other one;
  // with more than two the end is drawn at random, so such a way counts longer.
  int paired = 0;
  for (int t = 0; t < paths.teleporterCount; ++t) paired += isPaired(paths.teleporterTiles[t][0]) ? 1 : 0;
  if (paired < 2) return;
  const int cost = paired == 2 ? 2 : 8;
  for (int a = 0; a < paths.teleporterCount; ++a) {
    if (!isPaired(paths.teleporterTiles[a][0])) continue;
    for (int b = 0; b < paths.teleporterCount; ++b) {
      if (b == a || !isPaired(paths.teleporterTiles[b][0])) continue;
      const int endCol = paths.teleporterTiles[b][1], endRow = paths.teleporterTiles[b][2];
      if (endCol < 0 || endCol >= mapColumns || endRow < 0 || endRow >= mapRows) continue;
      // The tile's centre is node column 2 * col + 1: column 10 gives 21, at x 84.5. The edge runs
      // one way, so the distances there and back can differ.
      const int end = paths.index[endRow * latticeColumns + 2 * endCol + 1];
      if (end < 0) continue;
      for (int i = 2 * paths.teleporterTiles[a][1]; i <= 2 * paths.teleporterTiles[a][1] + 2; ++i) {
        const int row = paths.teleporterTiles[a][2];
        if (i < 0 || i >= latticeColumns || row < 0 || row >= latticeRows) continue;
        const int lattice = row * latticeColumns + i;
        const int from = paths.index[lattice];
        if (from >= 0 && onTeleporter(lattice, paths.teleporterTiles[a][1], row)) addEdge(e, from, end, cost);
      }
    }
  }
}

// Shortest ways from one node, with buckets by distance (costs are 1, 2 or 8).
void distancesFrom(Edges& e, int count, int source, std::uint16_t* out) {
  // No cost exceeds 8, so waiting entries lie at most 8 ahead of d, and 16 buckets serve as a ring
  // without two distances sharing one.
  constexpr int bucketCount = 16;
  auto& bucket = e.bucket;
  int size[bucketCount] = {};
  for (int n = 0; n < count; ++n) out[n] = unreachable;
  out[source] = 0;
  bucket[0][size[0]++] = static_cast<std::uint16_t>(source);
  int pending = 1;
  for (int d = 0; pending > 0; ++d) {
    const int b = d % bucketCount;
    for (int k = 0; k < size[b]; ++k) {
      const int n = bucket[b][k];
      --pending;
      // A node reached again by a shorter way leaves its old entry behind: found at 8 by
      // teleporter, then at 5 by steps, it is expanded at 5 and passed over here at 8.
      if (out[n] != d) continue;
      for (int j = 0; j < e.count[n]; ++j) {
        const int to = e.to[n][j];
        const int nd = d + e.cost[n][j];
        if (nd >= out[to]) continue;
        out[to] = static_cast<std::uint16_t>(nd);
        const int nb = nd % bucketCount;
        if (size[nb] < maxPathNodes * 2) {
          bucket[nb][size[nb]++] = static_cast<std::uint16_t>(to);
          ++pending;
        }
      }
    }
    size[b] = 0;
  }
}

bool sameLevel(const PathMap& paths, const RoundState& state) {
  // The stored count never exceeds teleporterSlots, so equal counts also bound the loop below; a
  // round with a count outside that range never matches and is built anew.
  if (!paths.built || paths.teleporterCount != state.teleporterCount) return false;
  if (std::memcmp(paths.map.tiles, state.map.tiles, sizeof paths.map.tiles) != 0) return false;
  for (int t = 0; t < state.teleporterCount; ++t) {
    const Teleporter& tp = state.teleporters[t];
    // Kinds are compared only as paired or not, since the edges depend on nothing else about them:
    // a change from 1 to 3 keeps the map.
    if (isPaired(tp.kind) != isPaired(paths.teleporterTiles[t][0]) || tp.col != paths.teleporterTiles[t][1] ||
        tp.row != paths.teleporterTiles[t][2])
      return false;
  }
  return true;
}

} // namespace

bool bodyFits(const TileMap& map, float x, float y) {
  // At x 80.5 the body spans 72.5 to 87.5, two columns of 8 pixels; at 84.5 it spans 76.5 to 91.5,
  // three. Odd lattice columns therefore need three free tiles side by side.
  const std::int32_t left = tileOf(x - 8), right = tileOf(x + 7), top = tileOf(y - 4), bottom = tileOf(y + 3);
  for (std::int32_t r = top; r <= bottom; ++r)
    for (std::int32_t c = left; c <= right; ++c)
      if (solidAt(map, r, c)) return false;
  return true;
}

void buildPathMap(PathMap& paths, const RoundState& state) {
  if (sameLevel(paths, state)) return;
  paths.map = state.map;
  const int teleporters = state.teleporterCount < 0
                              ? 0
                              : (state.teleporterCount > teleporterSlots ? teleporterSlots : state.teleporterCount);
  paths.teleporterCount = teleporters;
  for (int t = 0; t < teleporters; ++t) {
    paths.teleporterTiles[t][0] = state.teleporters[t].kind;
    paths.teleporterTiles[t][1] = state.teleporters[t].col;
    paths.teleporterTiles[t][2] = state.teleporters[t].row;
  }
  paths.count = 0;
  for (int lattice = 0; lattice < latticeNodes; ++lattice) {
    const bool open = latticeOpen(state.map, lattice % latticeColumns, lattice / latticeColumns);
    paths.index[lattice] = open ? static_cast<std::int16_t>(paths.count) : -1;
    if (open) paths.node[paths.count++] = static_cast<std::uint16_t>(lattice);
  }
  buildEdges(paths, paths.edges);
  // Rows are packed by the number of open nodes, so count must be final before the first row is
  // written, and pathDistance relies on the same count.
  for (int n = 0; n < paths.count; ++n) distancesFrom(paths.edges, paths.count, n, &paths.distance[n * paths.count]);
  paths.built = true;
}

// Measures straight across, walls ignored, within two rows and four columns of the position. The
// strict comparison keeps the first of equals: the upper, then the left one.
std::int32_t nearestNode(const PathMap& paths, float x, float y) {
  const int ci = truncToInt(x / 4.0f + 0.5f);
  const int cr = tileOf(y);
  std::int32_t best = -1;
  float bestDistance = 1e9f;
  for (int r = cr - 2; r <= cr + 2; ++r) {
    if (r < 0 || r >= latticeRows) continue;
    for (int i = ci - 4; i <= ci + 4; ++i) {
      if (i < 0 || i >= latticeColumns) continue;
      const int lattice = r * latticeColumns + i;
      if (paths.index[lattice] < 0) continue;
      const float ddx = nodeX(lattice) - x, ddy = nodeY(lattice) - y;
      const float d = ddx * ddx + ddy * ddy;
      if (d < bestDistance) {
        bestDistance = d;
        best = paths.index[lattice];
      }
    }
  }
  return best;
}

// Applies the corner rule of buildEdges to the index alone, so it gives at most eight nodes and no
// teleporter ends; those ways show only in the distances.
int nodeNeighbours(const PathMap& paths, std::int32_t from, std::int32_t out[16]) {
  int n = 0;
  if (from < 0 || from >= paths.count) return 0;
  const int lattice = paths.node[from];
  const int i = lattice % latticeColumns, r = lattice / latticeColumns;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int di = -1; di <= 1; ++di) {
      if (di == 0 && dr == 0) continue;
      const int ni = i + di, nr = r + dr;
      if (ni < 0 || ni >= latticeColumns || nr < 0 || nr >= latticeRows) continue;
      const int to = paths.index[nr * latticeColumns + ni];
      if (to < 0) continue;
      if (di != 0 && dr != 0 && (paths.index[r * latticeColumns + ni] < 0 || paths.index[nr * latticeColumns + i] < 0))
        continue;
      out[n++] = to;
    }
  }
  return n;
}
