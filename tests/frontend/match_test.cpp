// Matches played through the whole program. Most runs stop where the script
// ends (at a table's key wait) so that the table can be looked at there.
#include <gtest/gtest.h>

#include <cstring>

#include "arena/round_loop.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "frontend/game.h"
#include "frontend/match.h"
#include "frontend/match_options.h"
#include "frontend/program.h"
#include "frontend/program_runner.h"
#include "frontend/replay_playback.h"
#include "levels/level_list.h"
#include "platform/display.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

namespace {

constexpr std::uint8_t escScan = 0x01;
constexpr std::uint8_t escCode = 27;

// Virtual times of the fixture's run: the menu is ready well before 2000 ms;
// from the "Start game" click the round starts after two 65-step fades
// (about 1860 ms), and a table waits for its key about 2360 ms after a
// round's end.
constexpr std::uint32_t firstClick = 2000;
constexpr std::uint32_t roundStartsAfterStart = 1900;
constexpr std::uint32_t tableWaitsAfterRoundEnd = 2400;
constexpr std::uint32_t nextRoundStartsAfterKey = 1900;

class MatchRun : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    writeFixtureGame({{"A.LVL", true, ""}, {"B.LVL", true, ""}, {"C.LVL", true, ""}});
    config = defaultGameConfig();
    std::memcpy(config.bytes + cfgPlayerNames, "Ann", 3);
    std::memcpy(config.bytes + cfgPlayerNames + 11, "Bob", 3);
    std::memcpy(config.bytes + cfgPlayerNames + 22, "Cyd", 3);
    config.bytes[cfgRoundMinutes] = 1;
    headless::consoleKey(0, ' ');
  }
  TempDirScope dir;
  GameConfig config;
};

void selectLevelRows(std::uint32_t& t, int rows) {
  for (int row = 0; row < rows; ++row) clickAt(t += 300, 270, 58 + 7 * row);
}

int pixel(const FrameBuffer& fb, int x, int y) { return fb.pixels[y * frameWidth + x]; }

// A round cut short by Esc before the bomb first arrives: nobody scores.
std::uint32_t startAndEscapeEarly(std::uint32_t startClick) {
  clickAt(startClick, 150, 166);
  std::uint32_t esc = startClick + roundStartsAfterStart + 500;
  tapKey(esc, escScan);
  return esc + tableWaitsAfterRoundEnd;
}

TEST_F(MatchRun, TableAfterTheFirstOfThreeRounds) {
  writeConfigFile(config);
  std::uint32_t t = firstClick;
  selectLevelRows(t, 3);
  startAndEscapeEarly(t + 300);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  EXPECT_NE(run.waitedAt.find("console key"), std::string::npos) << run.waitedAt;

  auto fb = screenCopy();
  EXPECT_TRUE(showsEmbossed(*fb, 13, 76, "Total rounds:"));
  EXPECT_TRUE(showsEmbossedNumber(*fb, 105, 76, 3));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 9, "Scoring after round"));
  EXPECT_TRUE(showsEmbossedNumber(*fb, 145, 9, 1));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 23, "Player        Round Total"));
  EXPECT_TRUE(showsEmbossed(*fb, 96, 32, "score score"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 45, "Ann"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 54, "Bob"));
  EXPECT_FALSE(showsEmbossed(*fb, 13, 63, "Cyd"));
  for (int y : {45, 54})
    for (int x : {96, 135}) EXPECT_TRUE(showsEmbossedNumber(*fb, x, y, 0)) << x << "," << y;
  EXPECT_FALSE(showsEmbossed(*fb, 13, 105, "Tie game. You have to")); // not the last round
  // Engraved rules: one index darker above, one lighter below.
  struct Shade {
    int x, y, delta;
  };
  for (Shade s : {Shade{50, 17, -2}, Shade{50, 19, 2}, Shade{10, 18, -2}, Shade{171, 18, 2}, Shade{92, 60, -2},
                  Shade{93, 60, 2}, Shade{131, 60, -2}, Shade{132, 60, 2}, Shade{50, 40, -2}, Shade{50, 41, 2},
                  Shade{50, 71, -2}, Shade{50, 72, 2}, Shade{50, 18, 0}, Shade{172, 17, 0}})
    EXPECT_EQ(pixel(*fb, s.x, s.y), scoringFill + s.delta) << s.x << "," << s.y;
  // Faded in: the table's palette (entry e has components e + 100) at quarter scale.
  EXPECT_EQ(platform::dac()[3 * 5], (5 + 100) / 4);
}

TEST_F(MatchRun, SingleRoundMatchTiedAtZero) {
  writeConfigFile(config);
  startAndEscapeEarly(firstClick);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  auto fb = screenCopy();
  EXPECT_TRUE(showsEmbossed(*fb, 13, 76, "Single round match"));
  EXPECT_TRUE(showsEmbossed(*fb, 70, 9, "Scoring:"));
  EXPECT_FALSE(showsEmbossed(*fb, 13, 9, "Scoring after round"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 105, "Tie game. You have to"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 114, "play one more round"));
}

TEST_F(MatchRun, ATiedLastRoundAddsARoundAndTheCountGrows) {
  writeConfigFile(config);
  std::uint32_t t = firstClick;
  selectLevelRows(t, 1);
  std::uint32_t tableWaits = startAndEscapeEarly(t + 300);
  std::uint32_t key = tableWaits + 600;
  headless::consoleKey(key, ' ');
  tapKey(key + nextRoundStartsAfterKey + 500, escScan);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  auto fb = screenCopy();
  EXPECT_TRUE(showsEmbossed(*fb, 13, 76, "Total rounds:"));
  EXPECT_TRUE(showsEmbossedNumber(*fb, 105, 76, 2));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 9, "Scoring after round"));
  EXPECT_TRUE(showsEmbossedNumber(*fb, 145, 9, 2));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 105, "Tie game. You have to"));
}

bool dacWritten(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (const headless::DacWrite& w : headless::dacWriteLog())
    if (w.index == index && w.red == r && w.green == g && w.blue == b) return true;
  return false;
}

// The whole life of the program: options typed in the menu, a tied single
// round, the added round played to its end, the final standings, the menu
// again and "Exit game"; then the record written back and the credits.
TEST_F(MatchRun, FullSessionWritesBackTheOptionsAndPrintsTheCredits) {
  for (int i = 37; i < gameConfigBytes; ++i) config.bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
  config.bytes[cfgRoundMinutes] = 5;
  writeConfigFile(config, {0xAB, 0xCD, 0xEF});
  headless::setDacWriteLogging(true);

  std::uint32_t t = firstClick;
  clickAt(t, 64, 81);        // Weapons OFF
  clickAt(t += 300, 54, 90); // Boxes OFF
  clickAt(t += 300, 90, 54); // player 1's name
  headless::typeText(t + 100, "Zed\r");
  clickAt(t += 600, 75, 99); // round length 1
  headless::typeText(t + 100, "1\r");
  std::uint32_t tableWaits = startAndEscapeEarly(t += 600);
  std::uint32_t key = tableWaits + 600;
  headless::consoleKey(key, ' ');
  std::uint32_t roundEnds = key + nextRoundStartsAfterKey + 60000;
  std::uint32_t secondTable = roundEnds + tableWaitsAfterRoundEnd + 1000;
  headless::consoleKey(secondTable, ' ');
  std::uint32_t standingsKey = secondTable + 4000;
  headless::consoleKey(standingsKey, ' ');
  clickAt(standingsKey + 3000, 150, 154); // Exit game

  RunResult run = runGame({"HURRY"});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(headless::capturedStdout(), creditsText());
  EXPECT_TRUE(headless::inTextMode());
  EXPECT_FALSE(headless::audioIsOpen());

  std::vector<unsigned char> after = configFileBytes();
  ASSERT_EQ(after.size(), 87u);
  EXPECT_EQ(after[0], 2);
  EXPECT_EQ(std::memcmp(after.data() + 1, "Zed", 4), 0);
  EXPECT_EQ(std::memcmp(after.data() + 12, "Bob", 4), 0);
  EXPECT_EQ(after[34], 0);
  EXPECT_EQ(after[35], 0);
  EXPECT_EQ(after[36], 1);
  for (int i = 37; i < gameConfigBytes; ++i) EXPECT_EQ(after[i], config.bytes[i]) << "byte " << i;
  EXPECT_EQ(after[84], 0xAB);
  EXPECT_EQ(after[86], 0xEF);

  // The standings were faded in: the winner's ramp on first place, the
  // loser's on second and a blue ramp for the empty third.
  bool annWon = dacWritten(208, 63, 0, 0) && dacWritten(192, 0, 63, 0);
  bool bobWon = dacWritten(208, 0, 63, 0) && dacWritten(192, 63, 0, 0);
  EXPECT_TRUE(annWon != bobWon);
  EXPECT_TRUE(dacWritten(224, 0, 0, 63));
}

TEST_F(MatchRun, EscAtATableEndsTheMatchWithoutStandings) {
  config.bytes[cfgPlayerCount] = 3;
  writeConfigFile(config);
  headless::setDacWriteLogging(true);
  std::uint32_t t = firstClick;
  selectLevelRows(t, 3);
  std::uint32_t tableWaits = startAndEscapeEarly(t + 300);
  headless::consoleKey(tableWaits + 600, escCode);
  clickAt(tableWaits + 4000, 150, 154); // Exit game, back in the menu
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(headless::capturedStdout(), creditsText());
  EXPECT_EQ(configFileBytes()[0], 3);
  for (std::uint8_t e : {std::uint8_t(192), std::uint8_t(208)}) {
    EXPECT_FALSE(dacWritten(e, 63, 0, 0)) << int(e);
    EXPECT_FALSE(dacWritten(e, 0, 63, 0)) << int(e);
    EXPECT_FALSE(dacWritten(e, 0, 0, 63)) << int(e);
  }
  EXPECT_FALSE(dacWritten(224, 0, 0, 63));
}

int effectCount(SoundEffect effect) {
  int count = 0;
  for (int i = 0; i < effectStartCount(); ++i)
    if (effectStartedAt(i) == effect) ++count;
  return count;
}

// Three selected levels, each round flown with the players' keys (each UFO
// pushes into its own corner, so they never meet) and ended by Esc once the
// bomb has arrived: one player holds it per round, so with two players three
// rounds can never tie, and the match ends with the standings.
TEST_F(MatchRun, ThreeSelectedLevelsPlayedWithTheConfiguredKeys) {
  writeConfigFile(config);
  headless::setDacWriteLogging(true);
  int explosionsBefore = effectCount(SoundEffect::bigexp);
  int wallHitsBefore = effectCount(SoundEffect::seina);
  std::uint32_t t = firstClick;
  selectLevelRows(t, 3);
  clickAt(t += 300, 150, 166);
  std::uint32_t roundStart = t + roundStartsAfterStart;
  for (int round = 0; round < 3; ++round) {
    // Player 1 up and left (arrow keys, grey), player 2 down and right (S, D).
    headless::keyPress(roundStart + 200, 0x48, true);
    headless::keyPress(roundStart + 200, 0x4B, true);
    headless::keyPress(roundStart + 200, 0x1F);
    headless::keyPress(roundStart + 200, 0x20);
    headless::keyRelease(roundStart + 4000, 0x48, true);
    headless::keyRelease(roundStart + 4000, 0x4B, true);
    headless::keyRelease(roundStart + 4000, 0x1F);
    headless::keyRelease(roundStart + 4000, 0x20);
    std::uint32_t esc = roundStart + 10000; // the bomb arrived at 5 s
    tapKey(esc, escScan);
    std::uint32_t key = esc + tableWaitsAfterRoundEnd + 600;
    headless::consoleKey(key, ' ');
    roundStart = key + nextRoundStartsAfterKey;
  }
  std::uint32_t standingsKey = roundStart + 3000;
  headless::consoleKey(standingsKey, ' ');
  clickAt(standingsKey + 3000, 150, 154); // Exit game
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(effectCount(SoundEffect::bigexp) - explosionsBefore, 3);
  EXPECT_GT(effectCount(SoundEffect::seina) - wallHitsBefore, 0);
  bool annWon = dacWritten(208, 63, 0, 0) && dacWritten(192, 0, 63, 0);
  bool bobWon = dacWritten(208, 0, 63, 0) && dacWritten(192, 63, 0, 0);
  EXPECT_TRUE(annWon != bobWon);
}

// The tables drawn straight from a match state, with the program's data
// loaded by a run that stopped in the menu.
class TableDrawing : public MatchRun {
protected:
  void loadProgramData() {
    writeConfigFile(config);
    RunResult run = runGame({});
    ASSERT_TRUE(run.exhausted);
    headless::reset();
  }
};

TEST_F(TableDrawing, ThreePlayerScoresAndTotals) {
  loadProgramData();
  MatchState match{};
  match.roundCount = 2;
  match.totalScore[0] = 4;
  const std::int32_t held[3] = {0, 20, 30};
  const char names[3][playerNameBytes] = {"Ann", "Bob", "Cyd"};
  drawScoringTable(match, held, 3, names);
  EXPECT_EQ(match.roundScore[0], 10);
  EXPECT_EQ(match.totalScore[0], 14);
  EXPECT_FALSE(match.tieRound);
  const FrameBuffer& fb = pictures().back;
  EXPECT_TRUE(showsEmbossed(fb, 13, 63, "Cyd"));
  const std::int32_t round[3] = {10, 2, 0}, total[3] = {14, 2, 0};
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(showsEmbossedNumber(fb, 96, 45 + 9 * p, round[p])) << p;
    EXPECT_TRUE(showsEmbossedNumber(fb, 135, 45 + 9 * p, total[p])) << p;
  }
}

TEST_F(TableDrawing, TieRuleOnlyAfterTheLastRound) {
  loadProgramData();
  struct Case {
    int players;
    std::int32_t roundIndex, roundCount;
    bool randomLevels;
    std::int32_t held[3];
    bool tied;
    std::int32_t indexAfter, countAfter;
  };
  const Case cases[] = {
      {2, 0, 3, false, {0, 0, 0}, false, 0, 3}, // not the last round
      {2, 2, 3, false, {0, 0, 0}, true, 2, 4},  // last round tied: one more round
      {2, 0, 1, true, {0, 0, 0}, true, -1, 1},  // a random match plays again from 0
      {2, 0, 1, true, {10, 0, 0}, false, 0, 1},   {3, 0, 1, false, {50, 0, 0}, true, 0, 2}, // 0, 7, 7
      {3, 0, 1, false, {0, 20, 30}, false, 0, 1},
  };
  const char names[3][playerNameBytes] = {"Ann", "Bob", "Cyd"};
  for (const Case& c : cases) {
    MatchState match{};
    match.roundIndex = c.roundIndex;
    match.roundCount = c.roundCount;
    match.randomLevels = c.randomLevels;
    drawScoringTable(match, c.held, c.players, names);
    EXPECT_EQ(match.tieRound, c.tied) << c.roundIndex << "/" << c.roundCount;
    EXPECT_EQ(match.roundIndex, c.indexAfter);
    EXPECT_EQ(match.roundCount, c.countAfter);
    EXPECT_EQ(showsEmbossed(pictures().back, 13, 105, "Tie game. You have to"), c.tied);
    if (!c.randomLevels) {
      EXPECT_TRUE(showsEmbossedNumber(pictures().back, 105, 76, c.roundCount)); // the count before the tie
    }
  }
}

// The round's first random number, drawn before its level is chosen, sends the
// bomb to player r mod playerCount. With no level selected the match draws
// nothing before the round, so the draw comes straight after the seed. The
// UFOs keep still; the one the bomb reached holds it until Esc and scores
// nothing, the others score.
TEST_F(TableDrawing, TheRoundsFirstDrawSendsTheBomb) {
  loadProgramData();
  struct Case {
    std::uint32_t seed;
    int players;
  };
  const Case cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3}};
  int targetsSeen[3] = {0, 0, 0};
  for (const Case& c : cases) {
    headless::reset();
    clearSelection(testGame().levels);
    testGame().options.playerCount = c.players;
    setRandomSeed(c.seed);
    const int target = nextRandom() % c.players;
    setRandomSeed(c.seed);
    ++targetsSeen[target];
    tapKey(9000, escScan); // the bomb arrived at 5 s into the round
    try {
      LiveFeed live;
      makeLiveFeed(live);
      playMatch(testGame(), live.feed);
      ADD_FAILURE() << "the table did not wait for a key";
    } catch (const headless::ScriptExhausted&) {
    }
    auto fb = screenCopy();
    for (int p = 0; p < c.players; ++p) {
      const int points = p == target ? 0 : (c.players == 2 ? 8 : 7);
      EXPECT_TRUE(showsEmbossedNumber(*fb, 96, 45 + 9 * p, points))
          << "seed " << c.seed << ", bomb sent to player " << target << ", player " << p;
    }
  }
  for (int p = 0; p < 3; ++p) EXPECT_GT(targetsSeen[p], 0) << p; // every target drawn by some case
}

// Red of DAC entry 100 at each write, with the retrace waits before it.
std::vector<std::pair<int, std::uint64_t>> entry100Reds() {
  std::vector<std::pair<int, std::uint64_t>> reds;
  for (const headless::DacWrite& w : headless::dacWriteLog())
    if (w.index == 100) reds.push_back({w.red, w.retrace});
  return reds;
}

// The fixture's palettes give entry 100 the 8-bit component 100 + 50 n in
// palette n. Every fade step is one write followed by one retrace wait.
void expectFade(const std::vector<std::pair<int, std::uint64_t>>& reds, std::size_t& at, int from, int to,
                int (*value)(int s), const char* what) {
  const int step = from < to ? 1 : -1;
  for (int s = from;; s += step) {
    ASSERT_LT(at, reds.size()) << what << " s = " << s;
    EXPECT_EQ(reds[at].first, value(s)) << what << " s = " << s;
    if (at > 0) {
      EXPECT_EQ(reds[at].second, reds[at - 1].second + 1) << what << " s = " << s;
    }
    ++at;
    if (s == to) break;
  }
}

TEST_F(TableDrawing, TableFadesWithTheScoringPalette) {
  loadProgramData();
  struct Case {
    std::uint8_t key;
    bool aborted;
  };
  for (Case c : {Case{' ', false}, Case{escCode, true}}) {
    headless::reset();
    headless::setDacWriteLogging(true);
    headless::consoleKey(100, escCode); // during the fade in: discarded after the 500 ms wait
    headless::consoleKey(3000, c.key);
    MatchState match{};
    match.roundCount = 3;
    match.roundIndex = 1;
    LiveFeed live;
    makeLiveFeed(live);
    runScoringTable(match, live.path);
    EXPECT_EQ(match.aborted, c.aborted);
    EXPECT_EQ(match.roundIndex, c.aborted ? 3 : 1);
    const auto reds = entry100Reds();
    std::size_t at = 0;
    // Scoring palette: 200, on the DAC 50.
    expectFade(
        reds, at, 64, 0, [](int s) { return 50 + (63 - 50) * s / 64; }, "in from white");
    if (c.aborted)
      expectFade(
          reds, at, 0, 64, [](int s) { return 50 + (63 - 50) * s / 64; }, "out to white");
    else
      expectFade(
          reds, at, 64, 0, [](int s) { return 200 * s / 256; }, "out to black");
    EXPECT_EQ(at, reds.size());
  }
}

TEST_F(TableDrawing, StandingsFadeInFromBlackAndOutToWhite) {
  loadProgramData();
  headless::reset();
  headless::setDacWriteLogging(true);
  headless::consoleKey(100, ' '); // waiting from before: not discarded
  MatchState match{};
  match.totalScore[0] = 9;
  match.totalScore[1] = 4;
  const char names[3][playerNameBytes] = {"Ann", "Bob", "Cyd"};
  LiveFeed live;
  makeLiveFeed(live);
  showFinalStandings(match, 2, names, live.path);
  const auto reds = entry100Reds();
  std::size_t at = 0;
  // End-of-match palette: 150, on the DAC 37.
  expectFade(
      reds, at, 0, 64, [](int s) { return 150 * s / 256; }, "in from black");
  expectFade(
      reds, at, 0, 64, [](int s) { return 37 + (63 - 37) * s / 64; }, "out to white");
  EXPECT_EQ(at, reds.size());
}

TEST_F(TableDrawing, FinalStandingsForTwoAndThreePlayers) {
  loadProgramData();
  struct Case {
    int players;
    std::int32_t totals[3];
    const char* first;
    const char* second;
    const char* third;
    std::int32_t firstTotal, secondTotal;
    std::uint8_t firstRamp[3]; // DAC entry 208 once faded in
    int thirdChannel;          // lit in the ramp of 224..239: blue with two players
  };
  const Case cases[] = {
      {2, {3, 8, 0}, "Bob", "Ann", nullptr, 8, 3, {0, 63, 0}, 2},
      {3, {9, 2, 14}, "Cyd", "Ann", "Bob", 14, 9, {0, 0, 63}, 1},
      {3, {20, 4, 4}, "Ann", "Cyd", "Bob", 20, 4, {63, 0, 0}, 1},
  };
  const char names[3][playerNameBytes] = {"Ann", "Bob", "Cyd"};
  for (const Case& c : cases) {
    headless::reset();
    MatchState match{};
    std::memcpy(match.totalScore, c.totals, sizeof match.totalScore);
    try {
      LiveFeed live;
      makeLiveFeed(live);
      showFinalStandings(match, c.players, names, live.path);
      ADD_FAILURE() << "the standings did not wait for a key";
    } catch (const headless::ScriptExhausted&) {
    }
    auto fb = screenCopy();
    EXPECT_TRUE(showsEmbossed(*fb, 122, 174, c.first, 38)) << c.first;
    EXPECT_TRUE(showsEmbossed(*fb, 21, 174, c.second, 38)) << c.second;
    EXPECT_TRUE(showsEmbossedNumber(*fb, 122, 184, c.firstTotal, 38));
    EXPECT_TRUE(showsEmbossedNumber(*fb, 21, 184, c.secondTotal, 38));
    const std::uint8_t* dac = platform::dac();
    EXPECT_EQ(dac[3 * 208], c.firstRamp[0]);
    EXPECT_EQ(dac[3 * 208 + 1], c.firstRamp[1]);
    EXPECT_EQ(dac[3 * 208 + 2], c.firstRamp[2]);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(dac[3 * 239 + channel], channel == c.thirdChannel ? (252 - 16 * 15) / 4 : 0);
    if (c.third != nullptr) {
      EXPECT_TRUE(showsEmbossed(*fb, 222, 174, c.third, 38)) << c.third;
      EXPECT_EQ(pixel(*fb, 250, 90), standingsFill);
    } else {
      // The empty third place is blacked out and names nobody.
      EXPECT_EQ(pixel(*fb, 206, 67), 0);
      EXPECT_EQ(pixel(*fb, 313, 112), 0);
      EXPECT_EQ(pixel(*fb, 205, 67), standingsFill);
      EXPECT_EQ(pixel(*fb, 314, 112), standingsFill);
      EXPECT_EQ(pixel(*fb, 250, 113), standingsFill);
      for (int x = 222; x < 260; ++x) EXPECT_EQ(pixel(*fb, x, 176), standingsFill) << x;
    }
  }
}

} // namespace

// Three computer players chosen in ZORBPREF.TXT play a match by themselves
// (the demonstration), the table names them as their fields do, and the
// match's recording plays back the same: their keys went through the frame
// input like anybody's, and they drew nothing from the game's generator.
TEST_F(MatchRun, ComputerPlayersPlayAMatchThatRecordsAndReplaysTheSame) {
  config.bytes[cfgPlayerCount] = 3;
  writeConfigFile(config);
  const std::string prefs = "player1 = hard\nplayer2 = normal\nplayer3 = easy\n";
  writeHostFile("ZORBPREF.TXT", std::vector<unsigned char>(prefs.begin(), prefs.end()));
  const std::uint32_t tableWaits = firstClick + roundStartsAfterStart + 60000 + tableWaitsAfterRoundEnd;
  clickAt(firstClick, 150, 166);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  EXPECT_EQ(testGame().round.frame, framesPerMinute);
  EXPECT_GT(testGame().round.totalHeldFrames, 0);
  auto fb = screenCopy();
  EXPECT_TRUE(showsEmbossed(*fb, 13, 45, "CPU HARD"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 54, "CPU NORMAL"));
  EXPECT_TRUE(showsEmbossed(*fb, 13, 63, "CPU EASY"));

  // The same run, left at the table with Esc: the match ends and is recorded.
  headless::reset();
  headless::consoleKey(0, ' ');
  clickAt(firstClick, 150, 166);
  headless::consoleKey(tableWaits + 500, escCode);
  run = runGame({});
  ASSERT_TRUE(run.exhausted);

  ReplayFile file;
  std::string problem;
  ASSERT_TRUE(loadReplay("REPLAYS/LAST.ZRP", file, problem)) << problem;
  ASSERT_EQ(file.rounds.size(), 1u);
  const ReplayReport report = playReplay(testGame(), file, false);
  EXPECT_EQ(report.outcome, ReplayOutcome::same) << report.text;
  EXPECT_EQ(report.roundsSame, 1);
}
