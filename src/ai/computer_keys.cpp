#include "ai/computer_keys.h"

void pressComputerKeys(ComputerPlayers& players, const RoundState& state, KeyTable& table) {
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    if (!players.players[p].active) continue;
    const std::uint8_t held = decideComputerKeys(players, state, p);
    const std::uint8_t mine = pressableKeys(state.setup, p);
    for (int k = 0; k < 5; ++k)
      if (mine & (1u << k)) table.down[state.setup.keys[p][k] & 127].store((held >> k) & 1u, std::memory_order_relaxed);
  }
}
