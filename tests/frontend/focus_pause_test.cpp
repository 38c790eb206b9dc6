// pauseonfocusloss in ZORBPREF.TXT: a loss of the window's focus in a round
// presses P through the frame's input record, so the round pauses as for P,
// the recording holds the press, and a replay never presses anything.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "frontend/game.h"
#include "frontend/program_runner.h"
#include "frontend/replay_file.h"
#include "frontend/replay_playback.h"
#include "platform/headless/headless.h"
#include "support/file_bytes.h"

namespace {

constexpr std::uint8_t pauseScan = 0x19, escScan = 0x01;
constexpr std::uint32_t startClick = 2300;
constexpr std::uint32_t roundStart = startClick + 1900;
// Well after the bomb first came, so that the round is no tie.
constexpr std::uint32_t lossAt = roundStart + 8000;
constexpr std::uint32_t escAt = roundStart + 12000;

class FocusPause : public ::testing::Test {
protected:
  void SetUp() override { headless::reset(); }
  TempDirScope dir;
};

// The round frame at the first retrace at or after each time asked for.
struct FrameWatch {
  std::vector<std::uint32_t> at;
  std::vector<std::int64_t> frame;
};

struct Case {
  const char* what;
  bool setting;
  void (*keys)(); // what the player does before the loss (at roundStart + ...)
  bool paused;    // no frame passes from shortly after the loss to the Esc
  int pausePresses;
};

// A P press that began a pause and another that ended it, still held at the loss.
void pauseAndResumeHoldingP() {
  headless::keyTap(roundStart + 6000, pauseScan);
  headless::keyPress(roundStart + 6500, pauseScan);
  headless::keyRelease(lossAt, pauseScan); // the window let go of it
}

int pressesOf(const ReplayRound& round, int code, int& samplesDown) {
  InputDecoder d;
  beginInputDecoding(d, round);
  std::uint8_t down[frameInputKeys], before[frameInputKeys] = {};
  int presses = 0;
  samplesDown = 0;
  while (decodeInputSample(d, down)) {
    presses += down[code] && !before[code] ? 1 : 0;
    samplesDown += down[code] ? 1 : 0;
    std::memcpy(before, down, sizeof before);
  }
  return presses;
}

TEST_F(FocusPause, ALostFocusPausesTheRoundOnlyWhenAskedAndIsRecordedAsP) {
  const Case cases[] = {
      {"on: the loss pauses", true, [] {}, true, 1},
      {"off: nothing changes", false, [] {}, false, 0},
      {"on: a loss in a pause keeps it", true, [] { headless::keyTap(roundStart + 6000, pauseScan); }, true, 1},
      {"on: P still held from ending a pause", true, pauseAndResumeHoldingP, true, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    writeFixtureGame({{"A.LVL", true, ""}});
    GameConfig config = defaultGameConfig();
    config.bytes[cfgRoundMinutes] = 1;
    writeConfigFile(config);
    std::ofstream("ZORBPREF.TXT") << "# mine\npauseonfocusloss = " << (c.setting ? "on" : "off") << "\n";
    headless::consoleKey(0, ' ');
    clickAt(2000, 270, 58);        // A
    clickAt(startClick, 150, 166); // Start game
    c.keys();
    headless::loseFocus(lossAt);
    // Held past a shuffle step, which looks at the keys once: ends the pause and the round.
    headless::keyPress(escAt, escScan);
    headless::keyRelease(escAt + 200, escScan);
    headless::consoleKey(escAt + 3000, ' '); // the scoring table
    headless::consoleKey(escAt + 7000, ' '); // the final standings
    headless::setVirtualTimeLimitMs(escAt + 60000);
    FrameWatch watch{{lossAt + 500, escAt - 100}, {-1, -1}};
    headless::setRetraceObserver([&watch] {
      for (std::size_t i = 0; i < watch.at.size(); ++i)
        if (watch.frame[i] < 0 && headless::nowMs() >= watch.at[i]) watch.frame[i] = testGame().round.frame;
    });
    const RunResult run = runGame({});
    EXPECT_TRUE(testGame().match.roundIndex == 1 && !testGame().match.tieRound) << c.what << ": one round";
    ASSERT_GT(watch.frame[0], 0) << c.what << ": the round was under way";
    EXPECT_EQ(watch.frame[0] == watch.frame[1], c.paused) << c.what;

    const auto bytes = support::readFileBytes("REPLAYS/LAST.ZRP");
    ReplayFile file;
    std::string problem;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), file, problem)) << c.what << ": " << problem;
    ASSERT_GE(file.rounds.size(), 1u) << c.what << ": " << run.waitedAt;
    int samplesDown = 0;
    EXPECT_EQ(pressesOf(file.rounds[0], pauseScan, samplesDown), c.pausePresses) << c.what;
    if (c.pausePresses == 1) {
      EXPECT_EQ(samplesDown, 1) << c.what << ": down for one sample";
    }

    // Played back with the setting still on and the focus lost meanwhile: the
    // recorded keys alone, the same rounds.
    headless::reset();
    for (std::uint32_t t = 1000; t < escAt; t += 700) headless::loseFocus(t);
    auto game = std::make_unique<Game>();
    resetGame(*game);
    const ReplayReport report = playReplay(*game, file, false);
    EXPECT_EQ(report.outcome, ReplayOutcome::same) << c.what << ": " << report.text;
  }
}

} // namespace
