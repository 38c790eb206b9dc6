// Whole runs of the game with something other than a readable regular file in
// the place of one of its files: it never waits on it, and its messages say
// what really stands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/program_runner.h"
#include "special_files.h"

namespace {

namespace fs = std::filesystem;

class UnreadableFile : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    headless::setIdleTimeLimitMs(60 * 1000);
    writeFixtureGame({{"A.LVL", true, ""}});
    writeConfigFile(defaultGameConfig());
  }
  TempDirScope dir;
};

// "Not found" as ever, then the real cause; exit code 1 and the kit shut down.
TEST_F(UnreadableFile, ConfigurationIsNotFoundAndTheCauseFollows) {
  for (const specialfiles::Case& c : specialfiles::allCases) {
    headless::reset();
    if (!specialfiles::make("ZORBLATT.CFG", c.kind)) continue; // mode 000 as root
    RunResult run = runGame({});
    ASSERT_FALSE(run.exhausted) << c.name << ": " << run.waitedAt;
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(headless::capturedStdout(), std::string("ZORBLATT.CFG not found - Run SETUP.EXE\n") +
                                              "Cannot read ZORBLATT.CFG: " + c.described + "\n")
        << c.name;
    EXPECT_TRUE(headless::inTextMode()) << c.name;
    EXPECT_FALSE(headless::audioIsOpen()) << c.name;
  }
}

TEST_F(UnreadableFile, AnEmptyConfigurationStillReadsAsZeros) {
  writeConfigFile(GameConfig{});
  fs::resize_file("ZORBLATT.CFG", 0);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted); // at "Press any key"
  EXPECT_NE(run.waitedAt.find("console key"), std::string::npos) << run.waitedAt;
}

// The data files stop the game with exit code 3 and a message naming the file
// and the cause.
TEST_F(UnreadableFile, DataFilesStopTheGameSayingWhy) {
  for (const char* file : {"FONT5.FNT", "GRAFFAS.VKR", "PALETTES.DAT"}) {
    for (const specialfiles::Case& c : specialfiles::allCases) {
      headless::reset();
      fs::remove_all("DATA"); // the last case's pipe must not stand in the way of the fixture
      writeFixtureGame({{"A.LVL", true, ""}});
      if (!specialfiles::make(std::string("DATA/") + file, c.kind)) continue;
      RunResult run = runGame({});
      ASSERT_FALSE(run.exhausted) << file << ", " << c.name << ": " << run.waitedAt;
      EXPECT_EQ(run.exitCode, 3) << file << ", " << c.name;
      EXPECT_EQ(headless::capturedStdout(), std::string("Cannot read DATA\\") + file + ": " + c.described + "\n")
          << file << ", " << c.name;
    }
  }
}

// A sound effect or SOUND.CFG that cannot be read: the game goes on (silent
// effect, default settings) and says so on standard error.
TEST_F(UnreadableFile, SoundFilesAreSkippedWithAWarning) {
  for (const specialfiles::Case& c : specialfiles::allCases) {
    headless::reset();
    if (!specialfiles::make("SOUNDS/box.snd", c.kind) || !specialfiles::make("SOUND.CFG", c.kind)) continue;
    ::testing::internal::CaptureStderr();
    RunResult run = runGame({});
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.exhausted) << c.name;
    EXPECT_NE(run.waitedAt.find("console key"), std::string::npos) << c.name << ": " << run.waitedAt;
    EXPECT_NE(warnings.find(std::string("Zorblatt: sounds\\box.snd: ") + c.described + "; the sound stays silent\n"),
              std::string::npos)
        << c.name << ": " << warnings;
    EXPECT_NE(
        warnings.find(std::string("Zorblatt: SOUND.CFG: ") + c.described + "; the default sound settings are used\n"),
        std::string::npos)
        << c.name << ": " << warnings;
  }
}

} // namespace
