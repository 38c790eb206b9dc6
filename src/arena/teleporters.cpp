/*
 * Animates the teleporters and moves UFOs that stand on them. The kind picks the destination: 1 to
 * 4 lead to another teleporter of that group, 5 to 8 to a random spot from teleportTargets.
 * Animation steps the kind within its own group, so the picture changes but the behaviour does
 * not. A per-player cooldown blocks further use after a trip.
 */
#include "arena/teleporters.h"

#include "arena/round_screen.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace {

// Clamps the count to the array, so loops over the slots stay in bounds even for a negative or
// oversized count.
std::int32_t usedTeleporters(const RoundState& state) {
  if (state.teleporterCount < 0) return 0;
  return state.teleporterCount > teleporterSlots ? teleporterSlots : state.teleporterCount;
}

// The window reaches 8 pixels sideways and 6 up or down from the tile's centre, edges excluded:
// column 10 catches x between 76 and 92. The 64-bit column and row keep 8 * col from overflowing.
bool onTile(const UfoState& u, std::int64_t col, std::int64_t row) {
  const float left = static_cast<float>(8 * col - 4), right = static_cast<float>(8 * col + 12);
  const float top = static_cast<float>(8 * row - 2), bottom = static_cast<float>(8 * row + 10);
  return left < u.x && u.x < right && top < u.y && u.y < bottom;
}

void placeOnTile(RoundState& state, RoundScreen& screen, UfoState& u, std::int32_t col, std::int32_t row) {
  if (col < 0 || col >= mapColumns || row < 0 || row >= mapRows) return; // never off the map
  // Must precede the move, while the state still holds the position being left.
  repairAroundUfos(screen.back, screen.graphics.tiles, state);
  u.x = static_cast<float>(8 * col + 4);
  u.y = static_cast<float>(8 * row + 4);
}

// The (k+1)-th paired teleporter in slot order, not counting slot `from`; -1 if none.
int pairedDestination(const RoundState& state, int from, int k) {
  const std::int32_t n = usedTeleporters(state);
  for (int i = 0; i < n; ++i) {
    const std::int32_t kind = state.teleporters[i].kind;
    if (i == from || kind < 1 || kind > 4) continue;
    if (k-- == 0) return i;
  }
  return -1;
}

void teleport(RoundState& state, RoundScreen& screen, int player, int slot) {
  UfoState& u = state.ufos[player];
  const Teleporter& t = state.teleporters[slot];
  if (t.kind >= 5 && t.kind <= 8) {
    // An empty target list leaves the UFO in place.
    const std::int32_t n = state.teleportTargets.count > maxSpots ? maxSpots : state.teleportTargets.count;
    if (n > 0) {
      const TileSpot spot = state.teleportTargets.spots[nextRandom() % n];
      placeOnTile(state, screen, u, spot.col, spot.row);
    }
  } else if (t.kind >= 1 && t.kind <= 4 && state.pairedCount >= 2) {
    // With pairedCount 3 the roll is 0 or 1, one value for each other teleporter; requiring at
    // least 2 keeps the divisor above 0.
    const int dest = pairedDestination(state, slot, nextRandom() % (state.pairedCount - 1));
    if (dest >= 0) placeOnTile(state, screen, u, state.teleporters[dest].col, state.teleporters[dest].row);
  }
  // Set even when the UFO stayed put. The countdown in the same call makes it 139, so the next use
  // is possible 140 calls later.
  u.teleportCooldown = 140;
  playEffect(SoundEffect::teleport);
}

} // namespace

void animateTeleporters(RoundState& state) {
  if (++state.teleporterTick < 10) return;
  state.teleporterTick = 0;
  for (Teleporter& t : state.teleporters) {
    if (t.kind >= 1 && t.kind <= 4) {
      // Runs 1, 2, 3, 4 and back to 1; the other group runs 5 to 8 the same way.
      t.kind = t.kind % 4 + 1;
    } else if (t.kind >= 5 && t.kind <= 8) {
      t.kind = (t.kind - 4) % 4 + 5;
    }
  }
}

void useTeleporters(RoundState& state, RoundScreen& screen) {
  const std::int32_t n = usedTeleporters(state);
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    UfoState& u = state.ufos[p];
    // A trip sets the cooldown and so ends this loop, which prevents a second jump from the
    // destination in the same call.
    for (int i = 0; i < n && u.teleportCooldown == 0; ++i) {
      if (onTile(u, state.teleporters[i].col, state.teleporters[i].row)) teleport(state, screen, p, i);
    }
  }
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    if (state.ufos[p].teleportCooldown > 0) --state.ufos[p].teleportCooldown;
  }
}
