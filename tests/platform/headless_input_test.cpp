// Scripted input: key bytes to the handler, console keys, mouse, closing, and
// the failure of a wait after the script has ended.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/quit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key byte handler is a plain function that carries no context, so the bytes go to a variable
// at namespace scope. It outlives each test, so SetUp, and each round of a looped test, has to
// clear it before bytes are counted.
std::vector<std::uint8_t> received;
void record(std::uint8_t byte) { received.push_back(byte); }

class HeadlessInput : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    received.clear();
  }
  // Goes forward in whole retrace periods and so stops at the first boundary at or after the given
  // time, not on it: asked for 40 it ends at 42 ms, asked for 25 at 28. Events scripted in between
  // have been delivered by then.
  static void waitUntil(std::uint32_t ms) {
    while (headless::nowMs() < ms) platform::waitVerticalRetrace();
  }
};

// A release is the press code with bit 7 set, so 30 comes back as 158 and 0x48 as 0xC8. A grey key
// puts 0xE0 before both its press and its release.
TEST_F(HeadlessInput, KeyEventsReachTheHandlerAsSet1BytesOnTime) {
  platform::installKeyByteHandler(record);
  headless::keyPress(0, 30);
  headless::keyRelease(20, 30);
  headless::keyPress(40, 0x48, true); // grey Up
  headless::keyRelease(50, 0x48, true);
  for (std::uint8_t b : {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}) headless::keyByte(60, b);

  platform::waitVerticalRetrace(); // 14 ms
  EXPECT_EQ(received, (std::vector<std::uint8_t>{30}));
  waitUntil(40);
  EXPECT_EQ(received, (std::vector<std::uint8_t>{30, 158, 0xE0, 0x48}));
  waitUntil(50); // 57 ms
  EXPECT_EQ(received, (std::vector<std::uint8_t>{30, 158, 0xE0, 0x48, 0xE0, 0xC8}));
  platform::waitVerticalRetrace(); // 71 ms: the Pause key's press, its release held back
  // Six bytes from before plus E1 1D 45 E1. The batch stops ahead of 9D, the release of the 1D
  // pressed in this same batch, and the last two bytes follow with the next wait.
  EXPECT_EQ(received.size(), 10u);
  EXPECT_EQ(received.back(), 0xE1);
  platform::waitVerticalRetrace();
  EXPECT_EQ(received.size(), 12u);
  EXPECT_EQ(received.back(), 0xC5);
  EXPECT_EQ(headless::pendingEvents(), 0u);
}

// A press and its release in one batch: the program sees the key held until
// its next call that delivers events, whichever call that is, and however
// often that one call delivers.
TEST_F(HeadlessInput, AKeyTappedWithinOneBatchIsHeldUntilTheNextCall) {
  const struct {
    const char* what;
    void (*call)();
  } calls[] = {
      {"retrace wait", [] { platform::waitVerticalRetrace(); }},
      {"delay", [] { platform::delay(7); }},
      {"event pump", [] { platform::pumpEvents(); }},
      {"console key poll", [] { (void)platform::consoleKeyWaiting(); }},
      {"mouse read", [] { (void)platform::mouseDriverRead(); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.what);
    headless::reset();
    received.clear();
    platform::installKeyByteHandler(record);
    headless::keyTap(0, 0x19);
    headless::keyTap(3, 0x01); // Esc, in the same delay
    // Both taps fall due within this delay, yet the handler gets 0x19 alone: its release would end
    // the press in the same batch, and what is queued behind that release has to wait too, or the
    // order would change.
    platform::delay(5);
    EXPECT_EQ(received, (std::vector<std::uint8_t>{0x19}));
    c.call();
    // The held release 0x99 goes first, then the press of the second key. That key's own release
    // 0x81 is now the one held back, so it takes one more call.
    EXPECT_EQ(received, (std::vector<std::uint8_t>{0x19, 0x99, 0x01}));
    c.call();
    EXPECT_EQ(received, (std::vector<std::uint8_t>{0x19, 0x99, 0x01, 0x81}));
    platform::removeKeyByteHandler();
  }
}

// The script is sorted by time and not by the order of the calls, and equal times keep the order
// in which they were added. A test may therefore script its events in whatever order reads best.
TEST_F(HeadlessInput, EventsAddedOutOfOrderArriveInTimeOrder) {
  platform::installKeyByteHandler(record);
  headless::keyPress(30, 3);
  headless::keyPress(10, 1);
  headless::keyPress(10, 2); // same time: order of adding
  waitUntil(40);
  EXPECT_EQ(received, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(HeadlessInput, KeysAndConsoleAreSeparate) {
  // Without a handler a key press types nothing; with one, console keys are lost.
  headless::keyPress(0, 30);
  headless::consoleKey(5, 'a');
  headless::consoleKey(20, 'b');
  // Ends at 14 ms, so the key press at 0 and the 'a' at 5 are delivered while no handler is
  // installed. The 'b' at 20 falls in the next wait, which ends at 28 ms with the handler in
  // place.
  platform::waitVerticalRetrace();
  platform::installKeyByteHandler(record);
  waitUntil(25);
  platform::removeKeyByteHandler();
  // The press at 0 was not kept for the handler installed later, and the 'b' was not kept for the
  // console.
  EXPECT_TRUE(received.empty());
  ASSERT_TRUE(platform::consoleKeyWaiting());
  EXPECT_EQ(platform::readConsoleKey(), 'a');
  EXPECT_FALSE(platform::consoleKeyWaiting());
}

TEST_F(HeadlessInput, ConsoleKeysWithExtendedCodes) {
  headless::consoleKey(0, 'a');
  headless::consoleKey(5, 0x48, true); // Up: 0 then its scan code
  headless::consoleKey(6, 0x3B, true); // F1
  // The newline is typed as 13, the code Enter gives. An extended key takes two reads, so the
  // events scripted here add up to nine codes.
  headless::typeText(10, "Hi\n");
  headless::consoleKey(12, 27); // after the Enter of the same millisecond
  const std::uint8_t expected[] = {'a', 0, 0x48, 0, 0x3B, 'H', 'i', 13, 27};
  for (std::uint8_t code : expected) EXPECT_EQ(platform::readConsoleKey(), code);
}

// The mouse event at 100 ms does not end the wait. The read runs the clock on to the key's own
// time and returns there.
TEST_F(HeadlessInput, ReadingAConsoleKeyWaitsForItsTime) {
  headless::mouseMove(100, 10, 10);
  headless::consoleKey(500, 'x');
  EXPECT_EQ(platform::readConsoleKey(), 'x');
  EXPECT_EQ(headless::nowMs(), 500u);
}

TEST_F(HeadlessInput, ConsoleKeyWaitAfterTheScriptFailsNamingTheWait) {
  headless::consoleKey(0, 'a');
  platform::delay(50);
  EXPECT_EQ(platform::readConsoleKey(), 'a');
  try {
    platform::readConsoleKey();
    FAIL() << "no exception";
  } catch (const headless::ScriptExhausted& e) {
    // The message names the call that waited and the virtual time. The failing read adds no time
    // of its own, so it still says 50 ms.
    EXPECT_EQ(std::string(e.what()), "waited for a console key after the script ended, at 50 ms");
  }
}

TEST_F(HeadlessInput, FramePacedPollingFailsPromptlyAfterTheScript) {
  headless::mouseButtons(30, 1);
  int framesAfterScript = 0;
  try {
    // The bound is there so that a backend which never throws ends in FAIL instead of a hang.
    for (int frame = 0; frame < 10000; ++frame) {
      const auto state = platform::mouseDriverRead();
      // Frames before the press do not count, since its event is still pending. The press at 30 ms
      // arrives in the wait that ends at 42, so the fourth frame's read is the first one counted.
      if (headless::pendingEvents() == 0 && state.buttons == 1) ++framesAfterScript;
      platform::waitVerticalRetrace();
    }
    FAIL() << "no exception";
  } catch (const headless::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("polled the mouse after the script ended"), std::string::npos) << e.what();
  }
  EXPECT_LE(framesAfterScript, 3);
  EXPECT_GE(framesAfterScript, 2); // the frame that saw the press is not an idle one
}

TEST_F(HeadlessInput, BusyPollingLetsTimePassAndNeverHangs) {
  headless::consoleKey(50, 'q');
  // Nothing in this loop waits, so it can end only if the polls themselves move the virtual clock
  // on to 50 ms.
  long polls = 0;
  while (!platform::consoleKeyWaiting()) ++polls;
  EXPECT_GE(headless::nowMs(), 50u);
  EXPECT_EQ(platform::readConsoleKey(), 'q');
  EXPECT_THROW(for (long i = 0; i < 10000000; ++i) platform::consoleKeyWaiting(), headless::ScriptExhausted);
}

// The observer sees the polls that find nothing, named, and may answer them.
TEST_F(HeadlessInput, IdlePollsAreObservedAndMayBeAnswered) {
  std::vector<std::string> seen;
  // Runs inside the poll that found nothing and may add events to the script from there. The
  // second idle poll comes at 0 ms, so the answer 'k' is due at 30.
  headless::setIdlePollObserver([&seen](const char* what) {
    seen.push_back(what);
    if (seen.size() == 2) headless::consoleKey(headless::nowMs() + 30, 'k');
  });
  // With an event still to come the script has not ended, so the idle polls below do not count as
  // polling after its end.
  headless::consoleKey(1000000, 'z'); // the script goes on meanwhile
  platform::mouseDriverRead();
  while (!platform::consoleKeyWaiting()) platform::delay(1);
  EXPECT_EQ(platform::readConsoleKey(), 'k');
  EXPECT_EQ(headless::nowMs(), 30u);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "polled the mouse");
  EXPECT_EQ(seen[1], "polled for a console key");
  const std::size_t before = seen.size();
  headless::consoleKey(40, 'm');
  platform::delay(20);
  EXPECT_TRUE(platform::consoleKeyWaiting());
  EXPECT_EQ(seen.size(), before) << "a poll that finds a key is not idle";
}

TEST_F(HeadlessInput, KeyTableWaitWithNothingToComeHitsTheIdleLimit) {
  // No event is ever scripted here, so the idle limit is what ends the loop. The clock must not
  // pass the limit and may stop at most 1 ms short of it.
  headless::setIdleTimeLimitMs(2000);
  platform::installKeyByteHandler(record);
  EXPECT_THROW(for (;;) platform::pumpEvents(), headless::ScriptExhausted);
  EXPECT_LE(headless::nowMs(), 2000u);
  EXPECT_GE(headless::nowMs(), 1999u);
}

TEST_F(HeadlessInput, ClosingTheWindowMakesBlockingCallsThrowQuit) {
  headless::closeWindow(20);
  EXPECT_FALSE(platform::quitRequested());
  platform::waitVerticalRetrace(); // 14 ms: still open
  // The close event at 20 ms falls inside this wait. The wait still runs to its boundary at 28 ms
  // and throws there, not at 20.
  EXPECT_THROW(platform::waitVerticalRetrace(), platform::QuitRequest);
  EXPECT_TRUE(platform::quitRequested());
  EXPECT_EQ(headless::nowMs(), 28u);
  // The request stays set once made: later blocking calls throw as well, so a caller that swallows
  // one exception meets the next.
  EXPECT_THROW(platform::delay(1), platform::QuitRequest);
  EXPECT_THROW(platform::readConsoleKey(), platform::QuitRequest);
  EXPECT_THROW(platform::pumpEvents(), platform::QuitRequest);
  // Polls do not block, so they report rather than throw.
  EXPECT_NO_THROW(platform::consoleKeyWaiting());
  EXPECT_NO_THROW(platform::mouseDriverRead());
}

TEST_F(HeadlessInput, ConsoleReadBlocksUntilTheWindowCloses) {
  headless::closeWindow(300);
  // Closing is the script's last event, but the read reports it as a quit and not as a script that
  // ran out.
  EXPECT_THROW(platform::readConsoleKey(), platform::QuitRequest);
  EXPECT_EQ(headless::nowMs(), 300u);
}

TEST_F(HeadlessInput, MouseMovesAreClippedToTheLimits) {
  ASSERT_EQ(platform::mouseDriverReset(), 2u);
  platform::mouseDriverSetHorizontalLimits(0, 639);
  platform::mouseDriverSetVerticalLimits(0, 199);
  headless::mouseMove(0, 700, 300);
  headless::mouseButtons(0, 3);
  headless::mouseMove(10, 5, 6);
  // Both events at 0 ms are delivered by this read, with no wait needed before it: 700,300 is cut
  // to 639,199. The move at 10 ms has to wait for the delay below.
  auto s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 199);
  EXPECT_EQ(s.buttons, 3);
  platform::delay(10);
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, 6);
  // Narrower limits pull the pointer in.
  platform::mouseDriverSetHorizontalLimits(100, 200);
  // A position set by the program is clipped like a scripted move: 50 lies left of the new minimum
  // and becomes 100.
  platform::mouseDriverSetPosition(50, 50);
  EXPECT_EQ(platform::mouseDriverRead().x, 100);
}

TEST_F(HeadlessInput, MachineWithoutMouse) {
  headless::setMousePresent(false);
  EXPECT_EQ(platform::mouseDriverReset(), 0u);
  // The second argument is what the driver reset is to answer. headless::reset() below puts the
  // mouse back with its usual answer of 2.
  headless::setMousePresent(true, 0xFFFF);
  EXPECT_EQ(platform::mouseDriverReset(), 0xFFFFu);
  headless::reset();
  EXPECT_EQ(platform::mouseDriverReset(), 2u);
}

TEST_F(HeadlessInput, MouseClickIsMovePressAndRelease) {
  headless::mouseClick(0, 200, 50);
  auto s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 200);
  EXPECT_EQ(s.y, 50);
  EXPECT_EQ(s.buttons, 1);
  // The release comes later than the press, so the read above can see the button down. By 30 ms it
  // is up again.
  platform::delay(30);
  EXPECT_EQ(platform::mouseDriverRead().buttons, 0);
}

} // namespace
