// The replay file: what is written reads back, the input keeps only changes,
// and every kind of bad file is refused with a message instead of misread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/rules_version.h"
#include "frontend/replay_file.h"
#include "frontend/replay_playback.h"
#include "levels/level_file.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

std::vector<std::uint8_t> golden(const char* name) {
  return support::readFileBytes(std::string(ZORB_SOURCE_DIR) + "/tests/replays/" + name + ".zrp");
}

// The damage test patches bytes at positions counted from this header, so a programVersion of
// another length moves them. Index 299 is the last one a list of 300 levels has.
ReplayHeader sampleHeader() {
  ReplayHeader h{};
  h.rulesVersion = rulesVersion;
  h.programVersion = "test";
  h.seed = 0xDEADBEEF;
  h.options.playerCount = 3;
  h.options.weaponsOn = true;
  h.options.roundMinutes = 200;
  std::strcpy(h.options.playerNames[0], "Ann");
  std::strcpy(h.options.playerNames[2], "Elevenchars");
  h.hidden.lotsofbox = true;
  h.hidden.statistics = true;
  for (int i = 0; i < 15; ++i) h.keys[i] = static_cast<std::uint8_t>(i + 16);
  h.levelCount = 300;
  h.selectedLevels = {0, 7, 299};
  h.roundMusic = true;
  return h;
}

// Builds the input through the real encoder: key 30 goes down at sample 0, up at 3 and down again
// at 300, together with key 127.
ReplayRound sampleRound() {
  ReplayRound r{};
  r.levelIndex = 7;
  r.levelName = "CIRCUIT";
  r.levelBytes.assign(levelMinimumSize, 0);
  r.levelBytes[0] = 4;
  InputEncoder e;
  beginInputEncoding(e, r.input);
  std::uint8_t down[frameInputKeys] = {};
  for (int s = 0; s < 500; ++s) {
    if (s == 0 || s == 3 || s == 300) down[30] ^= 1;
    if (s == 300) down[127] = 1;
    encodeInputSample(e, down);
  }
  // The input bytes end with the change at sample 300, so this count alone tells that the round
  // lasts 500 samples.
  r.samples = e.samples;
  r.tableKey = 27;
  r.checksum = 0x0123456789ABCDEFull;
  r.roundScore[1] = 5;
  r.totalScore[2] = -1;
  return r;
}

// The encoders append to one vector, so the order of the calls is the order in the file: header,
// round, end record.
std::vector<std::uint8_t> sampleFile(bool withEnd) {
  std::vector<std::uint8_t> bytes;
  encodeReplayHeader(sampleHeader(), bytes);
  encodeReplayRound(sampleRound(), bytes);
  if (withEnd) encodeReplayEnd(true, ' ', bytes);
  return bytes;
}

TEST(ReplayFile, WhatIsWrittenReadsBack) {
  const std::vector<std::uint8_t> bytes = sampleFile(true);
  ReplayFile file;
  std::string problem;
  ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), file, problem)) << problem;
  const ReplayHeader& h = file.header;
  EXPECT_EQ(h.seed, 0xDEADBEEFu);
  EXPECT_EQ(h.options.playerCount, 3);
  EXPECT_TRUE(h.options.weaponsOn);
  EXPECT_FALSE(h.options.boxesOn);
  EXPECT_EQ(h.options.roundMinutes, 200);
  EXPECT_STREQ(h.options.playerNames[2], "Elevenchars");
  EXPECT_TRUE(h.hidden.lotsofbox && h.hidden.statistics && !h.hidden.hurry);
  EXPECT_EQ(h.keys[14], 30);
  EXPECT_EQ(h.levelCount, 300);
  EXPECT_EQ(h.selectedLevels, (std::vector<std::int32_t>{0, 7, 299}));
  ASSERT_EQ(file.rounds.size(), 1u);
  const ReplayRound& r = file.rounds[0];
  EXPECT_EQ(r.levelName, "CIRCUIT");
  EXPECT_EQ(r.samples, 500u);
  EXPECT_EQ(r.checksum, 0x0123456789ABCDEFull);
  EXPECT_EQ(r.totalScore[2], -1);
  EXPECT_TRUE(file.ended && file.standingsShown);
}

// A delta counts samples since the previous change, seven bits to a byte, with the high bit set
// when more follow: 297 = 2 * 128 + 41 takes two bytes, while 0 and 3 take one each.
TEST(ReplayFile, InputKeepsOnlyChangesAndDecodesEverySample) {
  const ReplayRound r = sampleRound();
  // Three changes: deltas 0, 3, 297 and four key bytes.
  EXPECT_EQ(r.input.size(), 1u + 1 + 1 + 1 + 2 + 2);
  InputDecoder d;
  beginInputDecoding(d, r);
  // Left uninitialised: the check of key 127 at sample 0 needs decodeInputSample to write keys
  // that have not changed as well.
  std::uint8_t down[frameInputKeys];
  for (int s = 0; s < 500; ++s) {
    ASSERT_TRUE(decodeInputSample(d, down)) << s;
    EXPECT_EQ(down[30], (s < 3 || s >= 300) ? 1 : 0) << s;
    EXPECT_EQ(down[127], s >= 300 ? 1 : 0) << s;
  }
  EXPECT_FALSE(decodeInputSample(d, down)); // no sample beyond the recorded ones
}

TEST(ReplayFile, CutFilesAreRefusedOrEndAtTheirLastWholeRound) {
  const std::vector<std::uint8_t> bytes = golden("trio");
  ASSERT_FALSE(bytes.empty());
  ReplayFile whole;
  std::string problem;
  ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), whole, problem)) << problem;
  // A shortened file may still decode, but then without its end record, so ended must be false,
  // and it cannot hold more rounds than the whole file.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ReplayFile file;
    if (decodeReplay(bytes.data(), n, file, problem)) {
      EXPECT_FALSE(file.ended) << n;
      EXPECT_LE(file.rounds.size(), whole.rounds.size()) << n;
    } else {
      EXPECT_FALSE(problem.empty()) << n;
    }
  }
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good = sampleFile(true);
  // The length of the header alone is the position of the round's type byte, so the offsets built
  // on it follow when the header grows.
  const std::size_t headerEnd = [] {
    std::vector<std::uint8_t> h;
    encodeReplayHeader(sampleHeader(), h);
    return h.size();
  }();
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    const char* problem;
  };
  // This comes to 13. Four bytes of seed follow, which puts the player count at 17 and the weapons
  // switch at 18.
  const std::size_t afterVersion = 4 + 2 + 2 + 1 + 4; // magic, format, rules, "test"
  // After headerEnd come the type byte, two bytes of level index, eight for "CIRCUIT" and four
  // more before the level's first byte, which is 4 in the good file. The index is stored low byte
  // first, so 0xFF in its second byte turns 7 into 0xFF07, far beyond 300 levels.
  const Case cases[] = {
      {"magic", 0, 'X', "not a replay file"},
      {"format", 4, 9, "format"},
      {"player count", afterVersion + 4, 4, "player count"},
      {"weapons switch", afterVersion + 5, 2, "neither on nor off"},
      {"unknown record", headerEnd, 'Q', "unknown record"},
      {"level index outside the list", headerEnd + 2, 0xFF, "not in the list"},
      {"level version", headerEnd + 1 + 2 + 8 + 4, 3, "level checks"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    bytes[c.at] = c.value;
    ReplayFile file;
    std::string problem;
    EXPECT_FALSE(decodeReplay(bytes.data(), bytes.size(), file, problem)) << c.what;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
  // One byte after the end record is enough to refuse an otherwise intact file.
  std::vector<std::uint8_t> extra = good;
  extra.push_back(0);
  ReplayFile file;
  std::string problem;
  EXPECT_FALSE(decodeReplay(extra.data(), extra.size(), file, problem));
}

TEST(ReplayFile, InputThatDoesNotDecodeIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> input;
  };
  // 0x90 0x03 is 16 + 3 * 128 = 400. The high bit in 0x9E, over key 30, announces another key.
  // Delta 0 is valid for the first change only; after sample 1 it would name that sample twice.
  // Four 0xFF bytes carry 28 bits and 0x7F adds seven, 35 in all.
  const Case cases[] = {
      {"a change after the last sample", {0x90, 0x03, 30}}, // sample 400 of 10
      {"keys cut off", {0x00, 0x9E}},
      {"a number cut off", {0x80}},
      {"a second change in the same sample", {0x01, 30, 0x00, 31}},
      {"a number beyond 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 30}},
  };
  for (const Case& c : cases) {
    ReplayRound r = sampleRound();
    r.samples = 10;
    // encodeReplayRound takes these bytes as they are, so the refusal has to come from
    // decodeReplay.
    r.input = c.input;
    std::vector<std::uint8_t> bytes;
    encodeReplayHeader(sampleHeader(), bytes);
    encodeReplayRound(r, bytes);
    ReplayFile file;
    std::string problem;
    EXPECT_FALSE(decodeReplay(bytes.data(), bytes.size(), file, problem)) << c.what;
    EXPECT_NE(problem.find("input"), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(ReplayFile, OtherRulesAreRefusedNamingBothVersions) {
  support::ScratchDir dir;
  ReplayHeader h = sampleHeader();
  h.rulesVersion = static_cast<std::uint16_t>(rulesVersion + 1);
  std::vector<std::uint8_t> bytes;
  // A header without rounds is enough here, because the expected message is about the version and
  // not about what is absent.
  encodeReplayHeader(h, bytes);
  support::writeFileBytes("other.zrp", bytes);
  ReplayFile file;
  std::string problem;
  EXPECT_FALSE(loadReplay("other.zrp", file, problem));
  EXPECT_NE(problem.find("rules version " + std::to_string(rulesVersion + 1)), std::string::npos) << problem;
  EXPECT_NE(problem.find("rules version " + std::to_string(rulesVersion)), std::string::npos) << problem;
  // problem still holds the previous refusal, so finding this file name in it shows that
  // loadReplay wrote a new message.
  EXPECT_FALSE(loadReplay("missing.zrp", file, problem));
  EXPECT_NE(problem.find("missing.zrp"), std::string::npos) << problem;
}

} // namespace
