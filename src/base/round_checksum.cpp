#include "base/round_checksum.h"

#include <cstring>
#include <initializer_list>

namespace {

// FNV-1a over the bytes of each value, little-endian whatever the machine.
struct Hash {
  std::uint64_t value = 14695981039346656037ull;
  void byte(std::uint8_t b) {
    value ^= b;
    value *= 1099511628211ull;
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    u32(bits);
  }
  void flag(bool b) { byte(b ? 1 : 0); }
  void bytes(const std::uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) byte(p[i]);
  }
};

void hashUfo(Hash& h, const UfoState& u) {
  for (float f : {u.x, u.y, u.dx, u.dy, u.prevX, u.prevY, u.nextX, u.nextY}) h.f32(f);
  h.bytes(u.keys, 5);
  for (int i = 0; i < aimHistoryLength; ++i) {
    h.i32(u.aimX[i]);
    h.i32(u.aimY[i]);
  }
  h.i32(u.fireCooldown);
  h.flag(u.fireLatch);
  for (std::int32_t v : {u.teleportCooldown, u.stealthTimer, u.drunkTimer, u.speedTimer}) h.i32(v);
  h.f32(u.speedThrust);
  h.flag(u.rotatePicker);
  h.i32(u.heldFrames);
}

void hashShot(Hash& h, const Shot& s) {
  h.i32(s.kind);
  h.i32(s.life);
  for (float f : {s.x, s.y, s.dx, s.dy, s.prevX, s.prevY, s.nextX, s.nextY}) h.f32(f);
}

void hashSpots(Hash& h, const TileSpot* spots, std::int32_t count) {
  h.i32(count);
  for (int i = 0; i < maxSpots; ++i) {
    h.byte(spots[i].col);
    h.byte(spots[i].row);
  }
}

void hashSetup(Hash& h, const RoundSetup& s) {
  h.byte(s.numPlayers);
  h.flag(s.weapons);
  h.flag(s.boxesOn);
  h.i32(s.roundMinutes);
  for (bool b : {s.hurry, s.machinegun, s.showRedThing, s.lotsOfBoxes, s.statistics}) h.flag(b);
  for (int p = 0; p < maxPlayers; ++p) h.bytes(s.keys[p], 5);
}

} // namespace

std::uint64_t roundChecksum(const RoundState& state, std::uint32_t randomSeed) {
  Hash h;
  h.bytes(state.map.tiles, mapRows * mapColumns);
  for (const UfoState& u : state.ufos) hashUfo(h, u);
  for (const Shot& s : state.shots) hashShot(h, s);
  for (const Box& b : state.boxes) {
    h.byte(b.kind);
    h.byte(b.col);
    h.byte(b.row);
  }
  for (const Teleporter& t : state.teleporters) {
    h.i32(t.kind);
    h.i32(t.col);
    h.i32(t.row);
  }
  hashSpots(h, state.teleportTargets.spots, state.teleportTargets.count);
  hashSpots(h, state.boxSpots.spots, state.boxSpots.count);
  hashSetup(h, state.setup);
  h.i32(state.frame);
  h.byte(state.bombState);
  h.i32(state.bombCountdown);
  h.flag(state.bombPassed);
  for (std::int32_t v :
       {state.totalHeldFrames, state.boxCount, state.boxCountdown, state.teleporterCount, state.pairedCount,
        state.teleporterTick, state.rotateTimer, state.wobbleTimer, state.wobblePhase})
    h.i32(v);
  for (float f : {state.drunkPeriodX, state.drunkDivisorX, state.drunkPeriodY, state.drunkDivisorY}) h.f32(f);
  h.bytes(state.boxOdds, 7);
  h.flag(state.pauseLatch);
  h.flag(state.pauseEndedOnEsc);
  h.u32(randomSeed);
  return h.value;
}
