/*
 * Keeps which machine or computer plays each of the three slots in a hosted match. Changes to a
 * slot's machine go through give, so kinds holds person exactly where a machine plays, and a move
 * swaps two slots, so no machine ever holds two. Seating and unseating follow joins and leaves;
 * cycleSlot follows clicks.
 */
#include "frontend/online_slots.h"

#include "frontend/player_kinds.h"

namespace {

constexpr auto person = static_cast<std::uint8_t>(PlayerKind::person);
constexpr auto normal = static_cast<std::uint8_t>(PlayerKind::normal);

void give(SlotChoice& c, int slot, std::int8_t machine, std::uint8_t kind) {
  c.machine[slot] = machine;
  c.kinds[slot] = machine == computerSlot ? kind : person;
}

// Slot `slot` gets `machine`; the slot it played before gets what this one had.
void moveMachineTo(SlotChoice& c, int slot, int machine) {
  // Read before either slot is written, since the swap copies this slot's old holder into the one
  // left behind.
  const int from = slotOfMachine(c, machine);
  if (from == slot) return;
  if (from >= 0) give(c, from, c.machine[slot], c.kinds[slot]);
  give(c, slot, static_cast<std::int8_t>(machine), person);
}

int nextConnected(const SlotChoice& c, int machine) {
  // The last step comes back to the machine itself, so a host alone gets 0 again and the click
  // changes nothing.
  for (int step = 1; step <= onlineMachines; ++step) {
    const int m = (machine + step) % onlineMachines;
    if (c.connected[m]) return m;
  }
  return machine;
}

} // namespace

SlotChoice firstSlotChoice(const std::uint8_t offlineKinds[3]) {
  SlotChoice c{};
  c.connected[0] = true;
  give(c, 0, 0, person);
  for (int p = 1; p < 3; ++p) give(c, p, computerSlot, isComputer(offlineKinds[p]) ? offlineKinds[p] : normal);
  return c;
}

int slotOfMachine(const SlotChoice& c, int machine) {
  for (int p = 0; p < 3; ++p)
    if (c.machine[p] == machine) return p;
  return -1;
}

void seatMachine(SlotChoice& c, int machine, int playerCount) {
  if (machine < 0 || machine >= onlineMachines) return;
  c.connected[machine] = true;
  if (slotOfMachine(c, machine) >= 0) return;
  // The second pass also tries slots beyond the player count; a machine seated there keeps
  // everyMachinePlays false until it is moved.
  for (int limit : {playerCount, 3})
    for (int p = 0; p < limit; ++p)
      if (c.machine[p] == computerSlot) {
        give(c, p, static_cast<std::int8_t>(machine), person);
        return;
      }
}

void unseatMachine(SlotChoice& c, int machine) {
  if (machine <= 0 || machine >= onlineMachines) return; // the host never leaves its own menu
  c.connected[machine] = false;
  const int slot = slotOfMachine(c, machine);
  if (slot >= 0) give(c, slot, computerSlot, normal);
}

void cycleSlot(SlotChoice& c, int slot) {
  if (slot < 0 || slot >= 3) return;
  if (c.machine[slot] != computerSlot) {
    moveMachineTo(c, slot, nextConnected(c, c.machine[slot]));
    return;
  }
  const std::uint8_t kind = c.kinds[slot];
  // Hard is caught before nextPlayerKind, which would wrap it to person with no machine in the
  // slot.
  if (kind == static_cast<std::uint8_t>(PlayerKind::hard))
    moveMachineTo(c, slot, 0);
  else
    c.kinds[slot] = nextPlayerKind(kind);
}

bool everyMachinePlays(const SlotChoice& c, int playerCount) {
  for (int m = 0; m < onlineMachines; ++m) {
    if (!c.connected[m]) continue;
    const int slot = slotOfMachine(c, m);
    if (slot < 0 || slot >= playerCount) return false;
  }
  return true;
}
