// The computer players' keys into the key table, once per frame, after the
// keyboard's own flags and before the rules read them.
#pragma once
#include "ai/computer_player.h"
#include "input/key_table.h"

// Sets each active computer player's pressable keys to its decision for this
// frame (down or up); every other entry of the table is left as it is.
void pressComputerKeys(ComputerPlayers& players, const RoundState& state, KeyTable& table);
