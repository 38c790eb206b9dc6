// Who plays which slot in a hosted match: each machine one slot, computer
// players in the rest. The host sets it by clicking a slot's label, as the
// menu's label cycles a slot's kind offline.
#pragma once
#include <cstdint>

#include "frontend/online_menu_state.h"

struct SlotChoice {
  std::int8_t machine[3];               // per slot: 0 the host, 1..2 a joiner, or computerSlot
  std::uint8_t kinds[3];                // PlayerKind; person exactly where a machine plays
  bool connected[onlineMachines];       // the host is always
};

// The host in slot 0 and computers of normal strength elsewhere, or of the
// kinds chosen offline where those name a computer.
SlotChoice firstSlotChoice(const std::uint8_t offlineKinds[3]);
// A machine that arrives takes the first slot of the match that no machine
// plays (or, with every one taken, the first such slot at all).
void seatMachine(SlotChoice& choice, int machine, int playerCount);
// A machine that leaves: its slot goes to a computer of normal strength.
void unseatMachine(SlotChoice& choice, int machine);
// A click on a slot's label. A computer slot goes easy -> normal -> hard,
// then to the host; a machine's slot goes to the next connected machine.
// Taking a machine swaps: its old slot gets what this slot had.
void cycleSlot(SlotChoice& choice, int slot);
// Every connected machine plays a slot of the match: it may start.
bool everyMachinePlays(const SlotChoice& choice, int playerCount);
// The slot a machine plays, or -1.
int slotOfMachine(const SlotChoice& choice, int machine);
