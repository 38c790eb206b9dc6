/*
 * Drives arena rounds on the headless platform, where time, retraces and key events are virtual,
 * and checks the clock, the status line, the pause and the rules that must hold frame after frame.
 * The tests start from a machine reset with a fixed seed, build a round, advance it with runFrame,
 * runRound or checkPause, and then read the round state, the back picture or the retrace count.
 * Keyboard, music player, pictures and random seed are shared by the whole process, so the
 * fixtures set them up before a test and put them back after it. The pause fixtures build on the
 * plain round fixture and call its SetUp first and its TearDown last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "arena/pause.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/status_line.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "base/tiles.h"
#include "frontend/music.h"
#include "frontend/temp_dir.h"
#include "input/key_table.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "round_fixture.h"
#include "sound/music_player.h"
#include "sound/music_watch.h"
#include "sound/sound_kit.h"

using namespace fixture;

namespace {

// The centre lies on a tile of the map (truncation toward zero makes a centre a little
// above or left of 0 still row or column 0). Without a border ring the body may reach
// past the edge; the drawing clips it.
bool centreInsideGrid(const UfoState& u) {
  // With truncation x = -0.5 still gives column 0 and passes, while x = -8 gives -1 and fails; the
  // upper limits are exclusive.
  return tileOf(u.x) >= 0 && tileOf(u.x) < mapColumns && tileOf(u.y) >= 0 && tileOf(u.y) < mapRows;
}

} // namespace

// Tests that loop over seeds or compare runs call resetMachine again themselves, because they need
// a known start more than once.
class RoundLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetMachine(23);
    // A wait for a key that does not come runs into this limit of 60 virtual seconds instead of
    // hanging the test run.
    headless::setVirtualTimeLimitMs(60000);
  }
  void TearDown() override {
    // Also runs after tests that did not install the keyboard, so restoring has to work without an
    // install before it.
    restoreKeyboard();
    musicPlayer() = MusicPlayer{0, 0, 48, false};
  }
};

// A one-minute round is 4200 frames, 70 to the second, and the clock shows the frames left divided
// by 70, rounded down. At frame 3534 there are 666 left, 9 seconds and 36 frames, so the digits
// show; at 3535 the remainder is 35 and they stay dark until it is 0 at frame 3570, which is also
// the tick. Frame 3500 has a remainder of 0 too, but at 10 seconds the last ten have not begun, so
// it is silent.
TEST_F(RoundLoopTest, ClockCountsDownAndBlinksTheLastTenSeconds) {
  const struct {
    int frame;
    int minutes, seconds;
    bool lastTen, visible, tick;
  } cases[] = {
      {0, 1, 0, false, true, false},    {1, 0, 59, false, true, false},   {3500, 0, 10, false, true, false},
      {3501, 0, 9, true, true, false},  {3534, 0, 9, true, true, false},  {3535, 0, 9, true, false, false},
      {3569, 0, 9, true, false, false}, {3570, 0, 9, true, true, true},   {3571, 0, 8, true, true, false},
      {4130, 0, 1, true, true, true},   {4199, 0, 0, true, false, false},
  };
  auto s = makeRound(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    s->frame = c.frame;
    const ClockReading r = clockReading(*s);
    EXPECT_EQ(r.minutes, c.minutes);
    EXPECT_EQ(r.seconds, c.seconds);
    EXPECT_EQ(r.lastTenSeconds, c.lastTen);
    EXPECT_EQ(r.visible, c.visible);
    EXPECT_EQ(r.tick, c.tick);
  }
}

// Each non-zero pixel of tile 66 becomes a run of 304 pixels that starts at x = 8 plus its column.
// Pixel 0 covers 8 to 311, then pixel 7 covers 15 to 318, so colour 5 survives only from 8 to 14.
// Pixel 3 of row 2 covers 11 to 314. The cases sit on both sides of these ends.
TEST_F(RoundLoopTest, StatusLineRepaintRunsEachTilePixelAcross304Pixels) {
  std::uint8_t* edge = &pictures().graphics.tiles.pixels[66 * 64];
  std::memset(edge, 0, 64);
  edge[0] = 5;         // row 0: pixel 0 ...
  edge[7] = 7;         // ... and pixel 7, whose run overwrites most of pixel 0's
  edge[2 * 8 + 3] = 9; // row 2: pixel 3 alone; row 1 all see-through
  // A background of 1 tells an untouched pixel from one that was written as 0.
  std::memset(pictures().back.pixels, 1, frameBytes);
  repaintStatusLine(fixture::roundScreen());
  const std::uint8_t* fb = pictures().back.pixels;
  const struct {
    int x, y;
    std::uint8_t want;
  } cases[] = {{7, 0, 1},   {8, 0, 5},  {14, 0, 5}, {15, 0, 7},  {311, 0, 7}, {318, 0, 7}, {319, 0, 1},
               {100, 1, 1}, {10, 2, 1}, {11, 2, 9}, {314, 2, 9}, {315, 2, 1}, {100, 8, 1}};
  for (const auto& c : cases) EXPECT_EQ(fb[c.y * frameWidth + c.x], c.want) << c.x << "," << c.y;
}

// The status line is not drawn again while nothing it shows changed; whatever
// else wrote over it, or a new second, still gives the line a fresh drawing.
TEST_F(RoundLoopTest, StatusLineSkippedOnlyWhenItsPixelsWouldNotChange) {
  auto s = makeRound(3);
  RoundScreen& screen = fixture::roundScreen();
  s->setup.statistics = true;
  s->totalHeldFrames = 100;
  s->ufos[0].heldFrames = 40;
  s->frame = 70;
  // Draws the three parts straight into the back picture, then swaps it with the saved copy: the
  // caller gets the new drawing and the back picture is as it was. The reference therefore cannot
  // repair the rows under test, and it does not matter which argument of EXPECT_EQ is evaluated
  // first.
  auto fresh = [&] {
    auto copy = std::make_unique<FrameBuffer>(pictures().back);
    repaintStatusLine(screen);
    drawStatistics(*s, screen);
    drawClock(*s, screen);
    std::swap(*copy, pictures().back);
    return copy;
  };
  auto statusRows = [](const FrameBuffer& fb) {
    return std::vector<std::uint8_t>(fb.pixels, fb.pixels + 16 * frameWidth);
  };
  drawStatusLine(*s, screen);
  EXPECT_EQ(statusRows(pictures().back), statusRows(*fresh()));
  // Spoils rows 3 and 4 while the round stays the same, so comparing the round's values alone is
  // not enough to decide on a skip.
  std::memset(pictures().back.pixels + 3 * frameWidth, 0xEE, 2 * frameWidth); // an object drawn across it
  drawStatusLine(*s, screen);
  EXPECT_EQ(statusRows(pictures().back), statusRows(*fresh()));
  // 70 frames are one second, so 0:59 becomes 0:58.
  s->frame += 70; // the clock moves on
  drawStatusLine(*s, screen);
  EXPECT_EQ(statusRows(pictures().back), statusRows(*fresh()));
  s->ufos[0].heldFrames = 90; // the shares change
  drawStatusLine(*s, screen);
  EXPECT_EQ(statusRows(pictures().back), statusRows(*fresh()));
  pictures().graphics.tiles.pixels[66 * 64 + 5] ^= 0x55; // another border tile
  drawStatusLine(*s, screen);
  EXPECT_EQ(statusRows(pictures().back), statusRows(*fresh()));
}

// The order lists player indices from the fewest held frames to the most, and equal counts keep
// the lower index first: {2, 2, 1} gives 2, 0, 1. Shares are percentages rounded to the nearest
// with halves going up, so 1 of 8 (12.5) gives 13 and 1 of 200 (0.5) gives 1. 415799 of 415800
// rounds to 100 although it is not the whole.
TEST_F(RoundLoopTest, StatisticsOrderAndShares) {
  const struct {
    int players;
    int held[3];
    int order[3];
  } cases[] = {{3, {5, 1, 3}, {1, 2, 0}},
               {3, {2, 2, 1}, {2, 0, 1}},
               {3, {0, 0, 0}, {0, 1, 2}},
               {2, {9, 3, 0}, {1, 0, 2}},
               {3, {7, 7, 7}, {0, 1, 2}}};
  auto s = makeRound(3);
  for (const auto& c : cases) {
    s->setup.numPlayers = static_cast<std::uint8_t>(c.players);
    for (int p = 0; p < 3; ++p) s->ufos[p].heldFrames = c.held[p];
    int order[3];
    statisticsOrder(*s, order);
    for (int i = 0; i < c.players; ++i) EXPECT_EQ(order[i], c.order[i]) << i;
  }
  // 415800 is 99 minutes of 4200 frames; multiplied by 100 it still fits a 32-bit int.
  const int shares[][3] = {{1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {0, 5, 0}, {5, 5, 100}, {415799, 415800, 100},
                           {1, 200, 1}};
  for (const auto& sh : shares) EXPECT_EQ(heldShare(sh[0], sh[1]), sh[2]) << sh[0] << "/" << sh[1];
}

// Ticks fall where the frames left are a multiple of 70 within the last ten seconds: frames 3570,
// 3640 and so on up to 4130, which makes nine. Frame 4200 adds none because the round is over by
// then.
TEST_F(RoundLoopTest, AOneMinuteRoundRuns4200FramesAndTicksNineTimes) {
  RoundSetup setup = defaultSetup(2);
  // Without hurry the round would wait for 4200 retraces, a full virtual minute, which is just the
  // fixture's time limit.
  setup.hurry = true;
  auto s = makeRound(setup);
  const int mark = effectStartCount();
  runRound(*s, fixture::roundScreen());
  EXPECT_EQ(s->frame, 4200);
  EXPECT_EQ(countEffect(mark, SoundEffect::tick), 9);
}

TEST_F(RoundLoopTest, HurryStillCountsFramesButWaitsForNoRetrace) {
  for (bool hurry : {false, true}) {
    RoundSetup setup = defaultSetup(2);
    setup.hurry = hurry;
    setup.boxesOn = false;
    auto s = makeRound(setup);
    // Taken as a difference, since the second turn of the loop goes on from the count the first
    // one left.
    const std::uint64_t before = headless::retraceCount();
    for (int f = 0; f < 100; ++f) runFrame(*s, fixture::roundScreen());
    EXPECT_EQ(s->frame, 100);
    EXPECT_EQ(headless::retraceCount() - before, hurry ? 0u : 100u);
  }
}

// A tap the system hands over at once, press and release in one batch (a slow
// frame, a quick finger): P still pauses the round and Esc still ends it.
TEST_F(RoundLoopTest, KeysTappedWithinOneFrameStillPauseAndEndTheRound) {
  auto s = makeRound(2);
  installKeyboard();
  // The tap at 100 ms opens the pause, the press at 600 closes it, and Esc ends the round at 1000.
  // If the first tap were lost, the pause would open at 600 and last 400 ms until Esc, which is 28
  // retraces and below the lower bound of 30.
  headless::keyTap(100, pauseKey);
  headless::keyPress(600, pauseKey); // the pause looks at P once per shuffle step
  headless::keyRelease(800, pauseKey);
  headless::keyTap(1000, escapeKey);
  runRound(*s, fixture::roundScreen());
  // A running frame waits for one retrace, so what remains after subtracting the frames was spent
  // in the pause.
  const std::uint64_t frames = static_cast<std::uint64_t>(s->frame);
  EXPECT_LT(headless::nowMs(), 1100u);
  // About 500 ms paused (35 frames) and the music's fades, which here are none.
  EXPECT_GE(headless::retraceCount() - frames, 30u);
  EXPECT_LE(headless::retraceCount() - frames, 45u);
}

// runRound tests for the end before its first pass, so a key that is already down leaves the frame
// counter at 0.
TEST_F(RoundLoopTest, EscBeforeTheFirstPassEndsTheRoundAtOnce) {
  auto s = makeRound(2);
  holdCode(escapeKey);
  runRound(*s, fixture::roundScreen());
  EXPECT_EQ(s->frame, 0);
}

// Starts each test in the frame where P goes down, with a patterned back picture and a copy of it
// to compare with. A test scripts the later key events first and then calls checkPause, which
// stays inside until the pause ends.
class PauseTest : public RoundLoopTest {
protected:
  void SetUp() override {
    RoundLoopTest::SetUp();
    s = makeRound(2);
    // 251 is prime, so two pixels are equal only if their offsets differ by a multiple of 251. A
    // move by 8 pixels or by 8 rows (2560 bytes) is no such multiple, so a strip left out of place
    // shows in the comparison.
    for (int i = 0; i < frameBytes; ++i) pictures().back.pixels[i] = static_cast<std::uint8_t>(i * 13 % 251);
    std::memcpy(picture, pictures().back.pixels, frameBytes);
    installKeyboard();
    holdCode(pauseKey); // P goes down in this frame
  }
  std::unique_ptr<RoundState> s;
  std::uint8_t picture[frameBytes];
};

// The exception is the success here: P never comes up, so the pause has to last until the limit of
// 3 virtual seconds stops it. A pause that took the held key for a second press would return and
// throw nothing.
TEST_F(PauseTest, HoldingPThroughThePauseDoesNotEndIt) {
  headless::setVirtualTimeLimitMs(3000);
  EXPECT_THROW(checkPause(*s, fixture::roundScreen()), headless::ScriptExhausted);
}

TEST_F(PauseTest, ReleasingAndPressingPAgainEndsItAndRestoresThePicture) {
  headless::keyRelease(200, pauseKey);
  headless::keyPress(400, pauseKey);
  const std::uint32_t seed = randomSeed();
  checkPause(*s, fixture::roundScreen());
  // The press that closed the pause is still down. Without the latch the next pass would take it
  // for a new pause.
  EXPECT_TRUE(s->pauseLatch);
  EXPECT_GE(headless::nowMs(), 400u);
  EXPECT_NE(randomSeed(), seed) << "the shuffle draws";
  EXPECT_EQ(std::memcmp(pictures().back.pixels, picture, frameBytes), 0);
  EXPECT_EQ(std::memcmp(pictures().paused.pixels, picture, frameBytes), 0);
  // Still held: no new pause until P has been released.
  const std::uint64_t retraces = headless::retraceCount();
  checkPause(*s, fixture::roundScreen());
  // An unchanged count shows that the call returned without waiting for a single retrace.
  EXPECT_EQ(headless::retraceCount(), retraces);
  holdCode(pauseKey, false);
  checkPause(*s, fixture::roundScreen());
  EXPECT_FALSE(s->pauseLatch);
}

// Unlike P, Esc needs no release first. It is still down on return, so roundOver sees it, and the
// picture is put back just as after P.
TEST_F(PauseTest, EscEndsThePauseAndTheRoundAtTheNextPass) {
  headless::keyPress(300, escapeKey);
  checkPause(*s, fixture::roundScreen());
  EXPECT_TRUE(keyDown(escapeKey));
  EXPECT_TRUE(roundOver(*s));
  EXPECT_EQ(std::memcmp(pictures().back.pixels, picture, frameBytes), 0);
}

// A tap of Esc is usually released during the music's fade-in, before the next pass.
TEST_F(PauseTest, EscReleasedBeforeTheNextPassStillEndsTheRound) {
  for (const bool music : {false, true}) {
    SCOPED_TRACE(music);
    // The framework has already run SetUp once, and each turn runs it again for a new round.
    // Restoring first keeps installKeyboard from being called on top of the earlier install.
    restoreKeyboard();
    SetUp();
    musicPlayer().asked = music;
    // After the music's fade-out (33 retraces), held over the end of a shuffle step.
    const std::uint32_t press = headless::nowMs() + (music ? 600 : 300);
    headless::keyPress(press, escapeKey);
    headless::keyRelease(press + 160, escapeKey);
    checkPause(*s, fixture::roundScreen());
    // With the key up, roundOver can no longer be answered from the key itself; the pause must
    // have left a note of the press.
    holdCode(escapeKey, false);
    EXPECT_TRUE(roundOver(*s));
    runRound(*s, fixture::roundScreen());
    EXPECT_EQ(s->frame, 0) << "no pass after the one the pause was in";
  }
}

// The counterpart of the Esc cases: closing the pause with P must leave no request to end the
// round behind.
TEST_F(PauseTest, PToEndThePauseLeavesTheRoundRunning) {
  headless::keyRelease(200, pauseKey);
  headless::keyPress(400, pauseKey);
  checkPause(*s, fixture::roundScreen());
  EXPECT_FALSE(roundOver(*s));
}

// The round's module from the generated data, playing at music volume 50.
class PauseMusicTest : public PauseTest {
protected:
  // The copy must be in SOUNDS before buildMusicList runs, and the list must then hold exactly one
  // game module. If an ASSERT fails in here, the test body is skipped but TearDown still runs.
  void SetUp() override {
    PauseTest::SetUp();
    dir = std::make_unique<TempDirScope>();
    const std::filesystem::path module = musicwatch::generatedModule("ZORBRUSH.MOD");
    ASSERT_TRUE(std::filesystem::is_regular_file(module)) << module << " (the build generates it)";
    std::filesystem::create_directory("SOUNDS");
    std::filesystem::copy_file(module, "SOUNDS/ZORBRUSH.MOD");
    buildMusicList(music);
    ASSERT_EQ(music.gameCount, 1);
    soundkit::resetSettings();
    soundkit::openDevice();
    soundkit::startPlayback(0);
    soundkit::openChannels(74);
    soundkit::reserveEffectChannels(10);
    musicPlayer().volume = 50;
    startRoundMusic(music);
    setMusicVolume(musicPlayer(), 50);
  }
  // Works backwards through SetUp: the music stops before the sound device shuts down, and the
  // base class comes last.
  void TearDown() override {
    stopRoundMusic(music);
    soundkit::shutdown();
    musicPlayer().volume = 48;
    dir.reset();
    PauseTest::TearDown();
  }
  std::unique_ptr<TempDirScope> dir;
  MusicList music{};
};

// A fade takes 33 retraces because both ends of the 32 steps count, so two fades make 66 entries
// and the rest must be whole shuffle steps. A recorded volume of -1 stands for the stopped module.
// Position 3 in both fades shows that the song resumes where it was left.
TEST_F(PauseMusicTest, MusicFadesOutAndBackInAtTheSavedSongPosition) {
  ASSERT_TRUE(soundkit::jumpToPosition(musicPlayer().play, 3));
  // 600 ms is past the fade-out of about 471 ms, so both key events fall into the shuffling.
  headless::keyRelease(600, pauseKey);
  headless::keyPress(800, pauseKey);
  musicwatch::Watch watch;
  checkPause(*s, fixture::roundScreen());
  const std::vector<musicwatch::Frame>& f = watch.frames;
  // 33 retraces down, shuffle steps of 8 with the module stopped, 33 up.
  ASSERT_GE(f.size(), 66u + 8u);
  ASSERT_EQ((f.size() - 66) % 8, 0u);
  const std::size_t up = f.size() - 33;
  EXPECT_EQ(musicwatch::volumes(f, 0, 33), musicwatch::fade(50, 32, 0, 32));
  EXPECT_EQ(musicwatch::volumes(f, up, 33), musicwatch::fade(50, 0, 32, 32));
  for (std::size_t i = 33; i < up; ++i) ASSERT_EQ(f[i].volume, -1) << i;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i >= 33 && i < up) continue;
    ASSERT_EQ(f[i].position, 3) << i;
  }
  EXPECT_EQ(soundkit::moduleVolume(musicPlayer().play), 50);
}

// Reads the next three random numbers and puts the seed back, so shuffleStep draws the same three
// and its move can be predicted. An even first number moves a column strip, an odd one a row
// strip. With r2 % 40 = 5 and r3 odd, dir is 1 and the strip from x = 40 to 47 moves down: its row
// 0 comes from (0 - 8 + 200) % 200 = 192. Pixels outside the strip must stay as they were.
TEST_F(PauseTest, ShuffleStepMovesOneStripByATileWithWrapAround) {
  restoreKeyboard();
  for (int trial = 0; trial < 20; ++trial) {
    // Every trial starts from the whole picture, because the prediction covers a single move.
    std::memcpy(pictures().back.pixels, picture, frameBytes);
    const std::uint32_t seed = randomSeed();
    const std::int32_t r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
    setRandomSeed(seed);
    shuffleStep(*s, fixture::roundScreen());
    const std::uint8_t* now = pictures().back.pixels;
    for (int y = 0; y < frameHeight; ++y) {
      for (int x = 0; x < frameWidth; ++x) {
        int sx = x, sy = y;
        if (r1 % 2 == 0) {
          const int dir = 2 * (r3 % 2) - 1;
          if (x / 8 == r2 % 40) sy = (y - 8 * dir + frameHeight) % frameHeight;
        } else {
          // The second and third numbers swap roles here: r2 gives the direction and r3 picks one
          // of the 25 row strips.
          const int dir = 2 * (r2 % 2) - 1;
          if (y / 8 == r3 % 25) sx = (x - 8 * dir + frameWidth) % frameWidth;
        }
        ASSERT_EQ(now[y * frameWidth + x], picture[sy * frameWidth + sx]) << x << "," << y;
      }
    }
  }
}

// Long rounds with random keys: the bomb invariant, the held-time sum, UFOs inside the grid.
TEST_F(RoundLoopTest, InvariantsHoldOverLongRandomRounds) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    resetMachine(seed);
    RoundSetup setup = defaultSetup(3);
    setup.hurry = setup.machinegun = setup.showRedThing = setup.lotsOfBoxes = setup.statistics = true;
    // Five minutes are the 21000 frames of the loop below.
    setup.roundMinutes = 5;
    auto s = makeRound(setup);
    for (int c = 8; c < 32; ++c) setTile(*s, c, 12, 1 + c);
    for (int r = 3; r < 10; ++r) setTile(*s, 20, r, 130);
    const Teleporter tps[] = {{1, 3, 3}, {3, 36, 3}, {6, 20, 20}, {2, 30, 15}};
    for (const Teleporter& t : tps) {
      s->teleporters[s->teleporterCount++] = t;
      // Kinds 1 to 4 are the paired ones and have to be counted in pairedCount, here three of the
      // four.
      s->pairedCount += t.kind <= 4;
    }
    // A separate generator for the keys takes no numbers from the round's own sequence. The
    // standard fixes the output of mt19937, so a failing seed and frame can be repeated.
    std::mt19937 keys(seed);
    for (int f = 0; f < 21000; ++f) {
      if (f % 5 == 0) {
        for (int p = 0; p < 3; ++p) {
          for (int k = 0; k < 5; ++k) holdCode(playerKeys[p][k], keys() % 3 == 0);
        }
      }
      runFrame(*s, fixture::roundScreen());
      ASSERT_TRUE((s->bombState >= 1 && s->bombState <= 3) || (s->bombState >= 4 && s->bombState <= 6)) << f;
      // The total and the counts per UFO are separate fields and must agree after each frame, or
      // the shares in the status line would be wrong.
      int sum = 0;
      for (int p = 0; p < 3; ++p) {
        sum += s->ufos[p].heldFrames;
        ASSERT_GE(s->ufos[p].x, 0.0f);
        ASSERT_LT(s->ufos[p].x, 320.0f);
        ASSERT_GE(s->ufos[p].y, 0.0f);
        ASSERT_LT(s->ufos[p].y, 200.0f);
      }
      ASSERT_EQ(sum, s->totalHeldFrames);
      ASSERT_LE(s->boxCount, maxBoxes);
    }
  }
}

// Whatever a level holds (no border ring, any codes, teleporters anywhere, empty
// lists) and whatever the speeds, nothing leaves the grid; the sanitizer build
// checks that nothing is read or written out of bounds.
TEST_F(RoundLoopTest, HostileLevelsAndWildSpeedsStayInBounds) {
  for (std::uint32_t seed : {5u, 6u}) {
    resetMachine(seed);
    RoundSetup setup = defaultSetup(3);
    setup.hurry = setup.lotsOfBoxes = setup.machinegun = true;
    setup.roundMinutes = 2;
    auto s = makeRound(setup);
    std::mt19937 dice(seed);
    for (int i = 0; i < mapRows * mapColumns; ++i) {
      const std::uint32_t r = dice() % 10;
      // Roughly six tiles in ten are empty and the others take any code from 0 to 255. Edge tiles
      // are drawn the same way, so the border has holes.
      s->map.tiles[i] = r < 6 ? 0 : static_cast<std::uint8_t>(dice() % 256);
    }
    s->teleporterCount = teleporterSlots;
    s->pairedCount = 0;
    for (Teleporter& t : s->teleporters) {
      // Elements in braces are evaluated left to right, so kind, column and row take the draws in
      // that order with every compiler.
      t = Teleporter{static_cast<std::int32_t>(1 + dice() % 8), static_cast<std::int32_t>(dice() % 40),
                     static_cast<std::int32_t>(dice() % 25)};
      s->pairedCount += t.kind <= 4;
    }
    // Seed 6 covers the empty lists; seed 5 keeps those that makeRound supplied.
    if (seed == 6) {
      s->teleportTargets.count = 0;
      s->boxSpots.count = 0;
    }
    for (int f = 0; f < 6000; ++f) {
      for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 5; ++k) holdCode(playerKeys[p][k], dice() % 2 == 0);
        if (f % 97 == 0) {
          // Gives -100.0 to 100.0 in steps of 0.1. The cast to int comes before the subtraction
          // because an unsigned value below 1000 would wrap around.
          s->ufos[p].dx = static_cast<float>(static_cast<int>(dice() % 2001) - 1000) / 10.0f;
          s->ufos[p].dy = static_cast<float>(static_cast<int>(dice() % 2001) - 1000) / 10.0f;
        }
      }
      runFrame(*s, fixture::roundScreen());
      for (int p = 0; p < 3; ++p)
        ASSERT_TRUE(centreInsideGrid(s->ufos[p])) << f << " " << p << " at " << s->ufos[p].x << "," << s->ufos[p].y
                                                  << " prev " << s->ufos[p].prevX << "," << s->ufos[p].prevY;
    }
  }
}

// The same seed and the same keys at the same frames give the same round, bit for bit.
TEST_F(RoundLoopTest, SameSeedAndKeysGiveTheSameRound) {
  std::vector<std::uint8_t> frames[2];
  RoundState ends[2];
  for (int run = 0; run < 2; ++run) {
    resetMachine(41);
    RoundSetup setup = defaultSetup(3);
    setup.hurry = setup.lotsOfBoxes = true;
    auto s = makeRound(setup);
    std::mt19937 keys(3);
    for (int f = 0; f < 4000; ++f) {
      for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 5; ++k) holdCode(playerKeys[p][k], keys() % 3 == 0);
      }
      runFrame(*s, fixture::roundScreen());
    }
    frames[run].assign(::pictures().back.pixels, ::pictures().back.pixels + frameBytes);
    // Copied out because the round is destroyed at the end of each turn.
    ends[run] = *s;
  }
  EXPECT_EQ(frames[0], frames[1]);
  for (int p = 0; p < 3; ++p) {
    const UfoState &a = ends[0].ufos[p], &b = ends[1].ufos[p];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy && a.heldFrames == b.heldFrames) << p;
  }
  EXPECT_EQ(ends[0].bombState, ends[1].bombState);
  EXPECT_EQ(ends[0].boxCount, ends[1].boxCount);
}

// Index 2 takes no part in a two-player round, yet its keys are pressed as well, so code that
// loops over three records instead of numPlayers would change it. The floats are compared exactly,
// since an untouched record has no rounding.
TEST_F(RoundLoopTest, TwoPlayerRoundsNeverTouchTheThirdRecord) {
  RoundSetup setup = defaultSetup(2);
  setup.hurry = true;
  setup.lotsOfBoxes = true;
  auto s = makeRound(setup);
  const UfoState third = s->ufos[2];
  std::mt19937 keys(9);
  for (int f = 0; f < 3000; ++f) {
    for (int k = 0; k < 5; ++k) {
      holdCode(playerKeys[0][k], keys() % 2 == 0);
      holdCode(playerKeys[2][k], keys() % 2 == 0);
    }
    runFrame(*s, fixture::roundScreen());
    // A three-player round may reach bomb state 6; with two players that value must not appear.
    ASSERT_LE(s->bombState, 5);
  }
  const UfoState& now = s->ufos[2];
  EXPECT_TRUE(now.x == third.x && now.y == third.y && now.dx == third.dx && now.dy == third.dy &&
              now.heldFrames == third.heldFrames && now.fireCooldown == third.fireCooldown &&
              now.teleportCooldown == third.teleportCooldown && now.stealthTimer == third.stealthTimer);
}
