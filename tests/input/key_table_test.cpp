// The keyboard handler's rules, as byte sequences against the key table.
#include "input/key_table.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One byte sequence and the state it must leave in a table that starts zeroed.
struct KeyCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  // Listed in ascending order, because the test collects the held entries by index and compares
  // the vectors whole.
  std::vector<int> held; // entries that are 1 afterwards
  int keysDown;
  int lastKey;
};

// A byte below 128 marks that entry and sets lastKey; a byte from 128 up clears the entry 128
// lower and leaves lastKey alone. So {30, 31, 158} ends with only 31 held, as 158 - 128 = 30.
// Bytes 42 and 170 change nothing, and the prefixes are treated as plain releases: 0xE0 is 224,
// which clears entry 96.
const KeyCase keyCases[] = {
    {"press A, press S, release A", {30, 31, 158}, {31}, 1, 31},
    {"auto-repeat of a held key", {30, 30, 30}, {30}, 1, 30},
    {"repeat after another key sets lastKey again", {30, 31, 30}, {30, 31}, 2, 30},
    {"Left Shift pressed and released", {42, 170}, {}, 0, 0},
    {"Left Shift among other keys", {30, 42, 158, 170}, {}, 0, 30},
    {"Right Shift is an ordinary key", {54}, {54}, 1, 54},
    {"grey Up shares keypad 8", {0xE0, 0x48}, {72}, 1, 72},
    {"grey Up pressed and released", {0xE0, 0x48, 0xE0, 0xC8}, {}, 0, 72},
    {"grey Up wrapped in shift bytes", {0xE0, 0x2A, 0xE0, 0x48}, {72}, 1, 72},
    {"wrapped grey Up released", {0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA}, {}, 0, 72},
    {"right Ctrl over left Ctrl", {29, 0xE0, 29}, {29}, 1, 29},
    {"first of the two Ctrl releases clears", {29, 0xE0, 29, 0x9D}, {}, 0, 29},
    {"second Ctrl release changes nothing", {29, 0xE0, 29, 0x9D, 0xE0, 0x9D}, {}, 0, 29},
    {"right Alt shares Alt", {0xE0, 56}, {56}, 1, 56},
    {"grey Enter shares Enter", {0xE0, 28, 30}, {28, 30}, 2, 30},
    {"Pause sequence", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}, 0, 69},
    {"Pause while A is held", {30, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {30}, 1, 69},
    {"release of a key not held", {158}, {}, 0, 0},
    {"release of Left Shift's entry", {42, 170, 31}, {31}, 1, 31},
    {"byte 0 marks entry 0", {0}, {0}, 1, 0},
    {"byte 128 clears entry 0", {0, 30, 128}, {30}, 1, 30},
    {"prefix E0 clears entry 96", {96, 97, 0xE0}, {97}, 1, 97},
    {"prefix E1 clears entry 97", {96, 97, 0xE1}, {96}, 1, 97},
    {"highest entry", {127, 255, 127}, {127}, 1, 127},
};

class KeyTableRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableRules, TableAndCountersAfterTheBytes) {
  const KeyCase& c = GetParam();
  // A local table keeps the cases independent of each other and of the program's shared table.
  KeyTable table{};
  for (std::uint8_t b : c.bytes) handleKeyByte(table, b);
  std::vector<int> held;
  for (int i = 0; i < 128; ++i)
    if (table.down[i] != 0) held.push_back(i);
  EXPECT_EQ(held, c.held);
  EXPECT_EQ(table.keysDown, c.keysDown);
  EXPECT_EQ(table.lastKey, c.lastKey);
  for (int i = 0; i < 128; ++i) EXPECT_LE(table.down[i], 1) << i; // flags are 0 or 1
}

INSTANTIATE_TEST_SUITE_P(Bytes, KeyTableRules, ::testing::ValuesIn(keyCases));

// keysDown must move only when an entry really changes, so repeats do not raise it and releases of
// idle keys do not lower it.
TEST(KeyTableCount, CountsEntriesNotStrokes) {
  KeyTable table{};
  // Every make code once, Left Shift excepted, each repeated: 127 entries.
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 128; ++b) handleKeyByte(table, static_cast<std::uint8_t>(b));
  EXPECT_EQ(table.keysDown, 127);
  EXPECT_EQ(table.down[42], 0);
  // The 128 release codes include 170, which has no held entry to clear, so 127 of them bring the
  // count down to 0.
  for (int b = 128; b < 256; ++b) handleKeyByte(table, static_cast<std::uint8_t>(b));
  EXPECT_EQ(table.keysDown, 0);
  handleKeyByte(table, 200); // nothing held: no wrap below zero
  EXPECT_EQ(table.keysDown, 0);
}

// These tests work on the program's own table and handler, which outlive a single test, so both
// are put back to a known state around each one.
class KeyboardInstall : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    restoreKeyboard();
    clearKeyTable();
    // Clearing the table leaves the two counters as they were, so they are zeroed by hand.
    keyTable().keysDown = 0;
    keyTable().lastKey = 0;
  }
  // Runs even when an assertion fails, so the next test does not start with the handler still
  // installed.
  void TearDown() override { restoreKeyboard(); }
};

TEST_F(KeyboardInstall, InstalledHandlerKeepsTheProgramTable) {
  headless::keyPress(0, 0x4B, true); // grey Left
  headless::keyPress(0, 17);         // W
  headless::keyRelease(10, 17);
  headless::keyPress(20, 31); // after the restore: not seen
  installKeyboard();
  // A delay of 0 is enough to deliver the two presses scripted for time 0, while the release at 10
  // is still to come.
  platform::delay(0);
  EXPECT_TRUE(headless::keyByteHandlerInstalled());
  EXPECT_TRUE(keyDown(75));
  EXPECT_TRUE(keyDown(17));
  EXPECT_EQ(keyTable().keysDown, 2);
  platform::delay(10);
  EXPECT_FALSE(keyDown(17));
  restoreKeyboard();
  EXPECT_FALSE(headless::keyByteHandlerInstalled());
  // The clock passes the scripted press of 31 with the handler gone: neither its entry nor lastKey
  // may change, so lastKey stays 17.
  platform::delay(20);
  EXPECT_FALSE(keyDown(31));
  EXPECT_EQ(keyTable().lastKey, 17);
}

// After a clear, keysDown can disagree with the entries: here it is 2 with no entry set. Code that
// needs a fresh count must reset it separately.
TEST_F(KeyboardInstall, ClearingLeavesTheCountAlone) {
  KeyTable& t = keyTable();
  handleKeyByte(t, 30);
  handleKeyByte(t, 31);
  clearKeyTable();
  for (int i = 0; i < 128; ++i) EXPECT_EQ(t.down[i], 0);
  EXPECT_EQ(t.keysDown, 2);
  EXPECT_EQ(t.lastKey, 31);
}

TEST_F(KeyboardInstall, RestoreWithoutInstallIsHarmless) {
  restoreKeyboard();
  EXPECT_FALSE(headless::keyByteHandlerInstalled());
}

} // namespace
