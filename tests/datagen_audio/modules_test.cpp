// The generated music as the game's sound kit will meet it: files in SOUNDS/
// that libopenmpt loads, in the format their names and signatures claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <memory>

#include "audio_files.h"
#include "datagen.h"

namespace {

using audio_test::readAll;
using audio_test::ScratchDir;

// Frames per second for the decoding in render(), which also turns seconds into frames with it.
constexpr int kRate = 44100;

// The cast to unsigned char matters: std::toupper is undefined for a negative value, which a plain
// char may hold.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A name without a dot comes back whole, because npos + 1 wraps to 0 and substr starts at the
// beginning.
std::string extensionOf(const std::string& name) { return upper(name.substr(name.rfind('.') + 1)); }

// How the game's kit tells the formats apart.
std::string formatBySignature(const std::vector<uint8_t>& b) {
  // The size test comes first so that memcmp stays inside a short file. The S3M mark ends at byte
  // 48, hence the larger minimum there.
  if (b.size() >= 16 && std::memcmp(b.data(), "Extended Module:", 16) == 0) return "XM";
  if (b.size() >= 48 && std::memcmp(b.data() + 44, "SCRM", 4) == 0) return "S3M";
  // The fallback proves nothing about the bytes: a file with neither mark counts as a MOD.
  // FourChannelModIsProTrackerMk looks at the MOD signature itself.
  return "MOD";
}

struct Level {
  double rms = 0.0;
  bool finite = true;
  size_t frames = 0;
};

// Plays on from wherever the module stands, so calls in a row hear consecutive stretches. The
// seconds must not be negative, since they become an unsigned frame count. Twelve seconds are
// 529200 frames: 129 blocks of 4096 and a last one of 816.
Level render(openmpt::module& mod, double seconds) {
  std::vector<float> buffer(2 * 4096);
  Level level;
  double sum = 0.0;
  const size_t wanted = static_cast<size_t>(seconds * kRate);
  while (level.frames < wanted) {
    const size_t n = mod.read_interleaved_stereo(kRate, std::min<size_t>(4096, wanted - level.frames), buffer.data());
    // Zero frames means the song has ended, so frames can stay below what was asked and the caller
    // can tell.
    if (n == 0) break;
    for (size_t i = 0; i < 2 * n; ++i) {
      // Once false it stays false, so a single NaN or infinity anywhere in the stretch shows.
      level.finite = level.finite && std::isfinite(buffer[i]);
      sum += static_cast<double>(buffer[i]) * buffer[i];
    }
    level.frames += n;
  }
  // Two samples per frame, left and right. The zero case avoids dividing by nothing and reads as
  // silence, which fails the loudness checks.
  level.rms = level.frames == 0 ? 0.0 : std::sqrt(sum / (2.0 * static_cast<double>(level.frames)));
  return level;
}

class GeneratedMusic : public ::testing::Test {
protected:
  // Writes the music once for the whole suite and keeps the bytes in memory, so the tests share
  // files_ and must leave it unchanged.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<ScratchDir>("music");
    datagen::writeMusic(dir_->path.string());
    for (const auto& entry : std::filesystem::directory_iterator(dir_->path / "SOUNDS")) {
      files_[entry.path().filename().string()] = readAll(entry.path());
    }
  }
  static void TearDownTestSuite() {
    files_.clear();
    dir_.reset();
  }
  static std::unique_ptr<ScratchDir> dir_;
  static std::map<std::string, std::vector<uint8_t>> files_;
};
std::unique_ptr<ScratchDir> GeneratedMusic::dir_;
std::map<std::string, std::vector<uint8_t>> GeneratedMusic::files_;

TEST_F(GeneratedMusic, HasMenuAndRoundModulesInEveryFormat) {
  int menu = 0;
  int round = 0;
  std::map<std::string, int> formats;
  for (const auto& [name, bytes] : files_) {
    const std::string ext = extensionOf(name);
    ASSERT_TRUE(ext == "MOD" || ext == "S3M" || ext == "XM") << name;
    EXPECT_EQ(name, upper(name)) << "upper-case names, as the game's masks are";
    // Eight letters, a dot and three more make 12.
    EXPECT_LE(name.size(), 12u) << "a DOS 8.3 name";
    EXPECT_EQ(formatBySignature(bytes), ext) << name;
    ++formats[ext];
    (upper(name).rfind("MENU", 0) == 0 ? menu : round) += 1;
  }
  EXPECT_GE(menu, 1);
  EXPECT_GE(round, 3);
  EXPECT_GE(formats["MOD"], 1);
  EXPECT_GE(formats["S3M"], 1);
  EXPECT_GE(formats["XM"], 1);
}

TEST_F(GeneratedMusic, EveryModuleLoadsAsItsFormatAndPlays) {
  const std::map<std::string, std::string> types = {{"MOD", "mod"}, {"S3M", "s3m"}, {"XM", "xm"}};
  for (const auto& [name, bytes] : files_) {
    SCOPED_TRACE(name);
    EXPECT_LT(bytes.size(), 200u * 1024u);
    // The constructor throws on data it cannot load, which fails the test here.
    openmpt::module mod(bytes);
    EXPECT_EQ(mod.get_metadata("type"), types.at(extensionOf(name)));
    EXPECT_GT(mod.get_duration_seconds(), 20.0);
    EXPECT_LT(mod.get_duration_seconds(), 120.0);
    // Twelve seconds stay short of the 20 second minimum above, so the end of the song does not
    // cut the measurement.
    const Level level = render(mod, 12.0);
    EXPECT_TRUE(level.finite);
    EXPECT_GT(level.rms, 0.03) << "audible";
    EXPECT_LT(level.rms, 0.5) << "headroom";
  }
}

TEST_F(GeneratedMusic, FourChannelModIsProTrackerMk) {
  int mods = 0;
  for (const auto& [name, bytes] : files_) {
    if (extensionOf(name) != "MOD") continue;
    ++mods;
    ASSERT_GE(bytes.size(), 1084u);
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    openmpt::module mod(bytes);
    EXPECT_EQ(mod.get_num_channels(), 4);
  }
  EXPECT_GE(mods, 1);
}

TEST_F(GeneratedMusic, LoopsFromTheEndBackToTheStart) {
  for (const auto& [name, bytes] : files_) {
    SCOPED_TRACE(name);
    openmpt::module mod(bytes);
    // -1 repeats without end. Without it the reads would run dry at the seam and the frame count
    // below would fail.
    mod.set_repeat_count(-1);
    const double length = mod.get_duration_seconds();
    // Played up to the seam, not sought: a seek would drop the notes still
    // sounding there.
    render(mod, length - 2.0);
    // No gap at the seam: every twentieth of a second around it sounds.
    for (int window = 0; window < 120; ++window) {
      // The 120 windows cover six seconds, from two before the seam to four after it; window 40 is
      // the first past it.
      const Level w = render(mod, 0.05);
      ASSERT_EQ(w.frames, static_cast<size_t>(0.05 * kRate)) << "stopped at the end";
      EXPECT_TRUE(w.finite);
      EXPECT_GT(w.rms, 0.003) << "silent at " << window * 0.05 - 2.0 << " s from the seam";
    }
    // Now in the first seconds of the second time round.
    EXPECT_EQ(mod.get_current_order(), 0);
    EXPECT_LT(mod.get_current_row(), 48);
    EXPECT_GT(render(mod, 2.0).rms, 0.01);
  }
}

TEST_F(GeneratedMusic, IsTheSameEveryRun) {
  const ScratchDir again("music_again");
  datagen::writeMusic(again.path.string());
  for (const auto& [name, bytes] : files_) {
    // Looks up the names of the first run, so a file missing from the second run fails, while an
    // extra one would go unnoticed.
    EXPECT_EQ(bytes, readAll(again.path / "SOUNDS" / name)) << name;
  }
}

} // namespace
