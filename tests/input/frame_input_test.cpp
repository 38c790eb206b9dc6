// The frame input seam: the stages run in their order, the rules' key table
// is set from the sample alone, and a tap within one period is seen.
#include <gtest/gtest.h>

#include <string>

#include "input/frame_input.h"
#include "input/key_table.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

struct Trace {
  std::string order;
};

void source(void* c, InputMoment moment, FrameInput& in) {
  static_cast<Trace*>(c)->order += "s";
  if (moment == InputMoment::roundFrame)
    in.down[30] = 1;
  else
    in.consoleKey = 'x';
}
void players(void* c, InputMoment moment, FrameInput& in) {
  static_cast<Trace*>(c)->order += "p";
  if (moment == InputMoment::roundFrame) {
    in.down[31] = 1; // a computer player's key
    in.down[30] = 0; // and it may take one back
  }
}
void recorder(void* c, InputMoment, FrameInput& in) { static_cast<Trace*>(c)->order += in.down[31] ? "R" : "r"; }

TEST(FrameInput, StagesRunInOrderAndTheRulesReadTheResult) {
  clearKeyTable();
  keyTable().down[50].store(1); // stale: the sample replaces every entry
  Trace trace;
  InputPath path{};
  path.source = InputStage{source, &trace};
  path.players = InputStage{players, &trace};
  path.recorder = InputStage{recorder, &trace};
  sampleRoundInput(path);
  EXPECT_EQ(trace.order, "spR");
  EXPECT_FALSE(keyDown(30));
  EXPECT_TRUE(keyDown(31));
  EXPECT_FALSE(keyDown(50));
  EXPECT_EQ(sampleConsoleKey(path, InputMoment::tableKey), 'x');
  path.players = InputStage{nullptr, nullptr}; // an empty stage is skipped
  sampleRoundInput(path);
  EXPECT_TRUE(keyDown(30));
  clearKeyTable();
}

TEST(FrameInput, TheLiveKeyboardIsSampledApartFromTheRulesTable) {
  headless::reset();
  clearKeyTable();
  LiveKeyboard live{};
  InputPath path{};
  path.source = liveKeyboardSource(live);
  installKeyboard(live.keys);
  headless::keyTap(5, 0x20); // press and release in one batch
  platform::waitVerticalRetrace();
  EXPECT_FALSE(keyDown(0x20)); // the handler wrote its own table only
  sampleRoundInput(path);
  EXPECT_TRUE(keyDown(0x20)); // the press is seen for one period
  platform::waitVerticalRetrace();
  sampleRoundInput(path);
  EXPECT_FALSE(keyDown(0x20));
  restoreKeyboard();
  clearKeyTable();
}

} // namespace
