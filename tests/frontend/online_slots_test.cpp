// The host's choice of who plays which slot: every connected machine keeps
// exactly one slot through arrivals, departures and clicks.
#include <gtest/gtest.h>

#include <string>

#include "frontend/online_slots.h"
#include "frontend/player_kinds.h"

namespace {

constexpr auto hard = static_cast<std::uint8_t>(PlayerKind::hard);

// "H" host, "1"/"2" joiners, "e"/"n"/"h" computers: the three slots.
std::string look(const SlotChoice& c) {
  std::string s;
  for (int p = 0; p < 3; ++p)
    s += c.machine[p] == computerSlot ? "-enh"[c.kinds[p]] : "H12"[c.machine[p]];
  return s;
}

// Each machine, connected or not, plays at most one slot; a connected one exactly one.
void expectOneSlotEach(const SlotChoice& c) {
  for (int m = 0; m < onlineMachines; ++m) {
    int slots = 0;
    for (int p = 0; p < 3; ++p) slots += c.machine[p] == m ? 1 : 0;
    EXPECT_EQ(slots, c.connected[m] ? 1 : 0) << look(c) << " machine " << m;
  }
  for (int p = 0; p < 3; ++p) EXPECT_EQ(c.machine[p] == computerSlot, isComputer(c.kinds[p])) << look(c);
}

TEST(OnlineSlots, ArrivalsDeparturesAndClicks) {
  const std::uint8_t offline[3] = {0, 0, hard};
  SlotChoice c = firstSlotChoice(offline);
  EXPECT_EQ(look(c), "Hnh");
  seatMachine(c, 1, 2);
  EXPECT_EQ(look(c), "H1h");
  EXPECT_TRUE(everyMachinePlays(c, 2));
  seatMachine(c, 2, 2); // no slot of a two-player match is free: slot 3, and no start
  EXPECT_EQ(look(c), "H12");
  EXPECT_FALSE(everyMachinePlays(c, 2));
  EXPECT_TRUE(everyMachinePlays(c, 3));
  expectOneSlotEach(c);

  struct Step {
    int slot;
    const char* after;
  };
  // A machine's slot goes to the next machine (a swap); a computer's through its kinds to the host.
  const Step steps[] = {{0, "1H2"}, {0, "2H1"}, {0, "H21"}, {2, "H12"}};
  for (const Step& s : steps) {
    cycleSlot(c, s.slot);
    EXPECT_EQ(look(c), s.after) << "click on slot " << s.slot;
    expectOneSlotEach(c);
  }
  unseatMachine(c, 2);
  EXPECT_EQ(look(c), "H1n");
  expectOneSlotEach(c);
  const Step computerSteps[] = {{2, "H1h"}, {2, "h1H"}, {0, "H1h"}, {1, "1Hh"}};
  for (const Step& s : computerSteps) {
    cycleSlot(c, s.slot);
    EXPECT_EQ(look(c), s.after) << "click on slot " << s.slot;
    expectOneSlotEach(c);
  }
  unseatMachine(c, 0); // the host stays
  EXPECT_EQ(look(c), "1Hh");
}

} // namespace
