/*
 * On round samples, writes each active computer player's decision into the frame's input record,
 * over what the keyboard left there.
 */
#include "ai/computer_keys.h"

namespace {

void runComputerStage(void* context, InputMoment moment, FrameInput& input) {
  if (!isRoundSample(moment)) return;
  ComputerStage& stage = *static_cast<ComputerStage*>(context);
  pressComputerKeys(*stage.players, *stage.round, input);
}

} // namespace

void pressComputerKeys(ComputerPlayers& players, const RoundState& state, FrameInput& input) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    if (!players.players[p].active) continue;
    // Call this once per player and frame: each call records a sighting and advances the player's
    // dice.
    const std::uint8_t held = decideComputerKeys(players, state, p);
    const std::uint8_t mine = pressableKeys(state.setup, p);
    for (int k = 0; k < 5; ++k)
      if (mine & (1u << k)) input.down[state.setup.keys[p][k] & 127] = (held >> k) & 1u;
  }
}

InputStage computerPlayersStage(ComputerStage& stage) { return InputStage{runComputerStage, &stage}; }
