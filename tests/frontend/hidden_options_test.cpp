/*
 * Feeds argument lists to parseHiddenOptions and checks all five flags of the result. The table
 * test passes one argument at a time through parseOne, so a row shows which flags a word sets and
 * which it leaves off. The second test passes several at once to cover order, repeats and unknown
 * words.
 */
#include "frontend/hidden_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct WordCase {
  const char* argument;
  bool hurry, machinegun, showthatredthing, lotsofbox, statistics;
};

HiddenOptions parseOne(const char* argument) {
  // Slot 0 stands for the program name, which is not parsed, so the argument goes into slot 1.
  const char* argv[] = {"zorblatt", argument};
  return parseHiddenOptions(2, argv);
}

TEST(HiddenOptions, WholeWordsInAnyCaseAndNothingForNearMisses) {
  // In the last row, 0xD9 is 'Y' with the top bit set, so dropping that bit would make it match.
  const WordCase cases[] = {
      {"hurry", true, false, false, false, false},
      {"HURRY", true, false, false, false, false},
      {"Hurry", true, false, false, false, false},
      {"MachineGun", false, true, false, false, false},
      {"SHOWTHATREDTHING", false, false, true, false, false},
      {"lotsOfBox", false, false, false, true, false},
      {"Statistics", false, false, false, false, true},
      {"-hurry", false, false, false, false, false},
      {"hurry!", false, false, false, false, false},
      {"hurr", false, false, false, false, false},
      {"hurryhurry", false, false, false, false, false},
      {"xstatistics", false, false, false, false, false},
      {"lotsofboxes", false, false, false, false, false},
      {"hurry ", false, false, false, false, false},
      {"", false, false, false, false, false},
      // Only ASCII letters fold: a byte above 127 never matches a letter.
      {"hurr\xD9", false, false, false, false, false},
  };
  for (const WordCase& c : cases) {
    HiddenOptions o = parseOne(c.argument);
    EXPECT_EQ(o.hurry, c.hurry) << c.argument;
    EXPECT_EQ(o.machinegun, c.machinegun) << c.argument;
    EXPECT_EQ(o.showthatredthing, c.showthatredthing) << c.argument;
    EXPECT_EQ(o.lotsofbox, c.lotsofbox) << c.argument;
    EXPECT_EQ(o.statistics, c.statistics) << c.argument;
  }
}

TEST(HiddenOptions, AnyPositionRepeatsAndTheProgramNameIsNotAnOption) {
  // The first "hurry" is in the program name's slot and must be ignored. If words toggled, the
  // second "statistics" would switch its flag off again.
  const char* argv[] = {"hurry", "junk", "STATISTICS", "lotsofbox", "statistics", "MACHINEGUN", "showthatredthing"};
  HiddenOptions o = parseHiddenOptions(7, argv);
  EXPECT_FALSE(o.hurry);
  EXPECT_TRUE(o.machinegun);
  EXPECT_TRUE(o.showthatredthing);
  EXPECT_TRUE(o.lotsofbox);
  EXPECT_TRUE(o.statistics);

  // A count of 1 must end parsing at the program name although the array holds more words.
  HiddenOptions none = parseHiddenOptions(1, argv);
  EXPECT_FALSE(none.hurry || none.machinegun || none.showthatredthing || none.lotsofbox || none.statistics);
}

} // namespace
