// Every match the game plays is recorded as it runs, and the recording plays
// back to the same rounds: the live keys (taps too) reach the file exactly as
// the rules read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "frontend/game.h"
#include "frontend/game_fixture.h"
#include "frontend/program_runner.h"
#include "frontend/replay_file.h"
#include "frontend/replay_playback.h"
#include "frontend/replay_recorder.h"
#include "platform/headless/headless.h"

namespace {

constexpr std::uint8_t escScan = 0x01;
constexpr std::uint8_t pauseScan = 0x19;
constexpr std::uint32_t firstClick = 2000;
constexpr std::uint32_t roundStartsAfterStart = 1900;
constexpr std::uint32_t tableWaitsAfterRoundEnd = 2400;
constexpr std::uint32_t nextRoundStartsAfterKey = 1900;

class ReplayRecording : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    writeFixtureGame({{"A.LVL", true, ""}, {"B.LVL", true, ""}});
    config = defaultGameConfig();
    config.bytes[cfgRoundMinutes] = 1;
    headless::consoleKey(0, ' ');
  }
  TempDirScope dir;
  GameConfig config;
};

// Two rounds flown with held keys and short taps, a pause in the first, each
// ended by Esc after the bomb came, then the standings and "Exit game".
void scriptTwoRounds() {
  std::uint32_t t = firstClick;
  for (int row = 0; row < 2; ++row) clickAt(t += 300, 270, 58 + 7 * row);
  clickAt(t += 300, 150, 166);
  std::uint32_t roundStart = t + roundStartsAfterStart;
  for (int round = 0; round < 2; ++round) {
    headless::keyPress(roundStart + 200, 0x48, true);
    headless::keyPress(roundStart + 200, 0x1F);
    headless::keyRelease(roundStart + 3000, 0x48, true);
    for (int i = 0; i < 20; ++i) headless::keyTap(roundStart + 3100 + 150 * i, 0x20); // taps within one frame
    headless::keyRelease(roundStart + 6000, 0x1F);
    std::uint32_t esc = roundStart + 10000;
    if (round == 0) {
      headless::keyTap(roundStart + 7000, pauseScan);
      headless::keyTap(roundStart + 8000, pauseScan);
      esc += 1000;
    }
    headless::keyPress(esc, escScan);
    headless::keyRelease(esc + 40, escScan);
    std::uint32_t key = esc + tableWaitsAfterRoundEnd + 600;
    headless::consoleKey(key, ' ');
    roundStart = key + nextRoundStartsAfterKey;
  }
  headless::consoleKey(roundStart + 3000, ' ');
  clickAt(roundStart + 6000, 150, 154); // Exit game
}

ReplayReport playBack(const ReplayFile& file) {
  headless::reset();
  auto game = std::make_unique<Game>();
  resetGame(*game);
  return playReplay(*game, file, false);
}

TEST_F(ReplayRecording, AMatchIsRecordedAndPlaysBackTheSame) {
  writeConfigFile(config);
  scriptTwoRounds();
  RunResult run = runGame({"statistics"});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  const auto last = support::readFileBytes("REPLAYS/LAST.ZRP");
  EXPECT_EQ(last, support::readFileBytes("REPLAYS/ZRP00001.ZRP"));
  ReplayFile file;
  std::string problem;
  ASSERT_TRUE(decodeReplay(last.data(), last.size(), file, problem)) << problem;
  EXPECT_TRUE(file.ended);
  EXPECT_TRUE(file.standingsShown);
  EXPECT_TRUE(file.header.hidden.statistics);
  ASSERT_EQ(file.rounds.size(), 2u);
  EXPECT_NE(file.rounds[0].levelName, file.rounds[1].levelName);
  // Every tap (press and release in one batch of key events) was seen in a
  // sample: twenty of D in each round, the pause's two of P in the first.
  for (int round = 0; round < 2; ++round) {
    int presses[128] = {};
    InputDecoder d;
    beginInputDecoding(d, file.rounds[static_cast<std::size_t>(round)]);
    std::uint8_t down[frameInputKeys], before[frameInputKeys] = {};
    while (decodeInputSample(d, down)) {
      for (int k = 0; k < frameInputKeys; ++k) presses[k] += down[k] && !before[k] ? 1 : 0;
      std::memcpy(before, down, sizeof before);
    }
    EXPECT_EQ(presses[0x20], 20) << round;
    EXPECT_EQ(presses[pauseScan], round == 0 ? 2 : 0) << round;
  }

  const ReplayReport report = playBack(file);
  EXPECT_EQ(report.outcome, ReplayOutcome::same) << report.text;
  EXPECT_EQ(report.roundsSame, 2);
}

TEST_F(ReplayRecording, AChangedRoundIsNamedAsTheFirstThatDiffers) {
  writeConfigFile(config);
  scriptTwoRounds();
  ASSERT_FALSE(runGame({}).exhausted);
  const auto bytes = support::readFileBytes("REPLAYS/LAST.ZRP");
  struct Case {
    const char* what;
    void (*change)(ReplayFile&);
    const char* text;
  };
  const Case cases[] = {
      {"checksum", [](ReplayFile& f) { f.rounds[1].checksum ^= 1; }, "round 2 differs: checksum"},
      {"score", [](ReplayFile& f) { f.rounds[1].totalScore[0] += 1; }, "round 2 differs: player 1"},
      {"length", [](ReplayFile& f) { f.rounds[0].samples -= 1; }, "round 1 differs: it runs longer"},
      {"keys",
       [](ReplayFile& f) {
         // Player 1's up key held from the first sample on instead.
         std::vector<std::uint8_t>& in = f.rounds[0].input;
         in.insert(in.begin(), {0x00, 0x48});
       },
       "round 1 differs"},
  };
  for (const Case& c : cases) {
    ReplayFile file;
    std::string problem;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), file, problem)) << problem;
    c.change(file);
    const ReplayReport report = playBack(file);
    EXPECT_EQ(report.outcome, ReplayOutcome::differs) << c.what;
    EXPECT_NE(report.text.find(c.text), std::string::npos) << c.what << ": " << report.text;
  }
}

// "--replay FILE" plays the file's match with its own modes and levels (the
// fixture's LEVELS hold other levels), takes no mode word from the command
// line, not even the file's name, and leaves ZORBLATT.CFG as it was.
TEST_F(ReplayRecording, ReplayOnTheCommandLinePlaysTheRecordedMatch) {
  config.bytes[cfgPlayerCount] = 3;
  writeConfigFile(config);
  support::writeFileBytes("hurry", support::readFileBytes(std::string(ZORB_SOURCE_DIR) + "/tests/replays/duel.zrp"));
  const auto before = configFileBytes();
  headless::reset();                    // no key for the loading screen: a replay does not wait there
  headless::consoleKey(100000000, 'x'); // the script lasts while the viewer's keys are polled
  RunResult run = runGame({"lotsofbox", "--replay", "hurry", "machinegun"});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(configFileBytes(), before);
  EXPECT_FALSE(std::filesystem::exists("REPLAYS"));
  const Game& game = testGame();
  EXPECT_EQ(game.options.playerCount, 2);
  EXPECT_TRUE(game.hidden.statistics);
  EXPECT_FALSE(game.hidden.hurry || game.hidden.lotsofbox || game.hidden.machinegun);
  EXPECT_EQ(game.match.roundIndex, 2);

  support::writeFileBytes("cut.zrp", {'Z', 'R', 'P', 0x1A, 1});
  run = runGame({"--replay", "cut.zrp"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(headless::capturedStdout().find("cut.zrp: the file ends inside a record"), std::string::npos)
      << headless::capturedStdout();
  EXPECT_EQ(configFileBytes(), before);
}

TEST_F(ReplayRecording, TheNewestFiftyAreKept) {
  std::filesystem::create_directory("REPLAYS");
  for (int n = 1; n <= 55; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "REPLAYS/ZRP%05d.ZRP", n);
    support::writeFileBytes(name, {1});
  }
  support::writeFileBytes("REPLAYS/KEEPME.ZRP", {1});
  const std::vector<std::string> paths = nextReplayPaths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], "REPLAYS\\LAST.ZRP");
  EXPECT_EQ(paths[1], "REPLAYS\\ZRP00056.ZRP");
  for (int n = 1; n <= 55; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "REPLAYS/ZRP%05d.ZRP", n);
    EXPECT_EQ(std::filesystem::exists(name), n >= 7) << name;
  }
  EXPECT_TRUE(std::filesystem::exists("REPLAYS/KEEPME.ZRP"));
  EXPECT_EQ(replayNumber("ZRP00042.ZRP"), 42);
  EXPECT_EQ(replayNumber("ZRP0004X.ZRP"), 0);
  EXPECT_EQ(replayNumber("LAST.ZRP"), 0);
}

TEST_F(ReplayRecording, AReplayThatCannotBeWrittenIsReportedAndPlayGoesOn) {
  writeConfigFile(config);
  support::writeFileBytes("REPLAYS", {1}); // a file where the folder would go
  scriptTwoRounds();
  testing::internal::CaptureStderr();
  RunResult run = runGame({});
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(err.find("REPLAYS"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

} // namespace
