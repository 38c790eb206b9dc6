/*
 * Copies a round's state, random seed and computer players into a snapshot and back, so both
 * functions must cover the same parts.
 */
#include "online/snapshot.h"

#include <cstring>

#include "base/random.h"

void saveSnapshot(FrameSnapshot& snapshot, std::int32_t frame, const RoundState& state, const ComputerPlayers* computers) {
  snapshot.frame = frame;
  std::memcpy(&snapshot.state, &state, sizeof state);
  snapshot.randomSeed = randomSeed();
  // Without computers, the snapshot's array keeps its earlier bytes.
  if (computers != nullptr) std::memcpy(snapshot.computer, computers->players, sizeof snapshot.computer);
}

void restoreSnapshot(const FrameSnapshot& snapshot, RoundState& state, ComputerPlayers* computers) {
  std::memcpy(&state, &snapshot.state, sizeof state);
  setRandomSeed(snapshot.randomSeed);
  if (computers != nullptr) std::memcpy(computers->players, snapshot.computer, sizeof snapshot.computer);
}
