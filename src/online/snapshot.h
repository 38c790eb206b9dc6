// The saved state of one round frame: everything a frame's rules and drawing
// steps change, so that restoring it and running the same inputs again gives
// the same frames. The pictures are not saved: after a rollback the arena is
// drawn again from the state. The computer players' path map is the level's
// and stays the same through a round.
#pragma once
#include <cstdint>

#include "ai/computer_player.h"
#include "base/round_state.h"

struct FrameSnapshot {
  std::int32_t frame; // the state at this frame's sample, before its rules (state.frame lags by one); -1 empty
  RoundState state;
  std::uint32_t randomSeed;
  ComputerPlayer computer[maxPlayers];
};

// computers may be null (no computer players in the round).
void saveSnapshot(FrameSnapshot& snapshot, std::int32_t frame, const RoundState& state, const ComputerPlayers* computers);
void restoreSnapshot(const FrameSnapshot& snapshot, RoundState& state, ComputerPlayers* computers);
