// The command line's online words, and the menu message a joiner draws: it
// round-trips, and the decoder refuses every damaged or hostile form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/rules_version.h"
#include "frontend/online_args.h"
#include "frontend/online_match_start.h"
#include "frontend/online_menu_state.h"
#include "frontend/player_kinds.h"

namespace {

// The program name goes in at index 0, where argv holds it, so the test's own words start at index
// 1. The vector is taken by value, so the insertion leaves the caller's list alone.
OnlineArgs parse(std::vector<const char*> words) {
  words.insert(words.begin(), "zorblatt");
  return parseOnlineArgs(static_cast<int>(words.size()), words.data());
}

TEST(OnlineArgs, HostAndJoinWords) {
  OnlineArgs a = parse({"hurry"});
  EXPECT_EQ(a.role, OnlineRole::offline);
  EXPECT_TRUE(a.problem.empty());
  a = parse({"--host"});
  EXPECT_EQ(a.role, OnlineRole::host);
  EXPECT_EQ(a.port, 0);
  a = parse({"--host", "5000", "hurry"});
  EXPECT_EQ(a.port, 5000);
  EXPECT_TRUE(a.problem.empty());
  a = parse({"--host", "hurry"}); // the port is optional: a word is not taken for it
  EXPECT_EQ(a.port, 0);
  EXPECT_TRUE(a.problem.empty());
  a = parse({"--join", "[::1]:5000"});
  EXPECT_EQ(a.role, OnlineRole::join);
  EXPECT_EQ(a.address, "[::1]:5000");
}

// Ports at both ends are refused: 0, 65536 (one more than 16 bits hold) and a number too large for
// 32 bits. The other lists have a join without an address, an option where the address belongs,
// two roles at once, and a replay combined with hosting.
TEST(OnlineArgs, Problems) {
  for (const auto& words : std::vector<std::vector<const char*>>{{"--host", "0"},
                                                                  {"--host", "65536"},
                                                                  {"--host", "99999999999"},
                                                                  {"--join"},
                                                                  {"--join", "--host"},
                                                                  {"--host", "--join", "a"},
                                                                  {"--replay", "x.zrp", "--host"}}) {
    const OnlineArgs a = parse(words);
    EXPECT_FALSE(a.problem.empty()) << words[0] << " " << (words.size() > 1 ? words[1] : "");
  }
}

// Joiner machine 1 sits in slot 0, a computer in slot 1 and the host, machine 0, in slot 2. The
// name lengths matter: RefusesDamagedMessages computes its byte offsets from the 10 characters of
// "Joiner One" and the 8 of "CPU HARD".
OnlineMenuState sampleState() {
  OnlineMenuState s{};
  s.playerCount = 3;
  s.weaponsOn = true;
  s.roundMinutes = 255;
  const std::int8_t machines[3] = {1, computerSlot, 0};
  const std::uint8_t kinds[3] = {0, static_cast<std::uint8_t>(PlayerKind::hard), 0};
  const char* names[3] = {"Joiner One", "CPU HARD", "host"};
  for (int p = 0; p < 3; ++p) {
    s.machine[p] = machines[p];
    s.kinds[p] = kinds[p];
    std::strcpy(s.names[p], names[p]);
  }
  s.levelCount = 45;
  s.top = 26;
  // One bit per level, lowest bit first: 0x81 sets bits 0 and 7, so levels 0 and 7 are selected.
  s.selected[0] = 0x81;
  s.selected[5] = 0x10; // level 44, the last
  for (int row = 0; row < visibleListRows; ++row) std::snprintf(s.rowNames[row], levelNameSize, "LEV%02d\x82", row);
  return s;
}

TEST(OnlineMenuState, RoundTrips) {
  const OnlineMenuState s = sampleState();
  std::vector<std::uint8_t> bytes;
  encodeMenuState(s, bytes);
  OnlineMenuState back;
  std::string problem;
  ASSERT_TRUE(decodeMenuState(bytes.data(), bytes.size(), back, problem)) << problem;
  // The comparison covers whole arrays, including the bytes after each name's terminator, so the
  // decoder has to leave those zero as the sample does.
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
  EXPECT_TRUE(levelSelected(back, 0) && levelSelected(back, 7) && levelSelected(back, 44));
  // Level 1 is in the list but unselected; 45 and -1 lie just outside it and must read as
  // unselected too.
  EXPECT_FALSE(levelSelected(back, 1) || levelSelected(back, 45) || levelSelected(back, -1));
  // The largest message (500 levels, full names) fits the packet's limit.
  OnlineMenuState big = s;
  big.levelCount = maxLevels;
  // This is the furthest scroll the decoder accepts; RefusesDamagedMessages shows that one row
  // more is refused.
  big.top = maxLevels - visibleListRows;
  for (auto& name : big.names) std::strcpy(name, "ABCDEFGHIJ");
  for (auto& row : big.rowNames) std::strcpy(row, "ABCDEFGH");
  encodeMenuState(big, bytes);
  EXPECT_LE(bytes.size(), menuStateMaxBytes);
  EXPECT_TRUE(decodeMenuState(bytes.data(), bytes.size(), back, problem)) << problem;
}

TEST(OnlineMenuState, RefusesDamagedMessages) {
  std::vector<std::uint8_t> good;
  encodeMenuState(sampleState(), good);
  OnlineMenuState s;
  std::string problem;
  // Every proper prefix must fail, from the empty message to the one lacking just its last byte.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(decodeMenuState(good.data(), cut, s, problem)) << "cut at " << cut;
  // Offsets: 0 tag, 2 players, 3..4 switches, 6.. slots (machine, kind, name).
  const std::size_t slot1 = 6 + 2 + 1 + 10, slot2 = slot1 + 2 + 1 + 8;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // A slot is packed as machine, kind, name length and the name's characters without padding. Slot
  // 0 starts at 6, slot 1 at 6 + 2 + 1 + 10 = 19 and slot 2 at 19 + 2 + 1 + 8 = 30. "machine
  // twice" therefore writes 1 at byte 30, repeating the joiner already in slot 0, and "name
  // length" writes 11 at byte 8, one over the limit.
  const Case cases[] = {
      {"tag", 0, 'X'},
      {"players", 2, 4},
      {"switch", 3, 2},
      {"machine out of range", 6, 3},
      {"machine twice", slot2, 1},
      {"machine named a computer", 7, 2},
      {"computer without a kind", slot1 + 1, 0},
      {"unknown kind", slot1 + 1, 9},
      {"name character", 6 + 3, '!'},
      {"name length", 6 + 2, 11},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one damaged byte from hiding the effect of the next.
    std::vector<std::uint8_t> bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(decodeMenuState(bad.data(), bad.size(), s, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(decodeMenuState(longer.data(), longer.size(), s, problem));

  // From here the state is altered before encoding, so these cases need no offsets into the packed
  // message.
  OnlineMenuState state = sampleState();
  state.top = state.levelCount - visibleListRows + 1;
  std::vector<std::uint8_t> bytes;
  encodeMenuState(state, bytes);
  EXPECT_FALSE(decodeMenuState(bytes.data(), bytes.size(), s, problem)) << "scrolled past the end";
  state = sampleState();
  // Bit 5 of byte 5 is level 5 * 8 + 5 = 45, while a list of 45 levels ends at 44.
  state.selected[5] = 0x20; // level 45 of 45
  encodeMenuState(state, bytes);
  EXPECT_FALSE(decodeMenuState(bytes.data(), bytes.size(), s, problem)) << "selected past the list";
  state = sampleState();
  state.rowNames[3][1] = '\x07';
  encodeMenuState(state, bytes);
  EXPECT_FALSE(decodeMenuState(bytes.data(), bytes.size(), s, problem)) << "control character";
}

TEST(OnlineMenuState, NamesFitTheRules) {
  char out[playerNameBytes];
  // The literal is split because f is a hex digit and would otherwise be read as part of the \x01
  // escape. The '!' and the control character are dropped, the space stays, and the rest is cut to
  // 10 characters, losing "jkl".
  fitNameRules("Ab!c de\x01" "fghijkl", out);
  EXPECT_STREQ(out, "Abc defghi");
  EXPECT_TRUE(passesNameRules(out));
  EXPECT_FALSE(passesNameRules("abcdefghijk"));
  EXPECT_FALSE(passesNameRules("a-b"));
  EXPECT_TRUE(passesNameRules(""));
}

} // namespace

namespace {

// The host plays slot 0, a computer slot 1 and machine 2 slot 2, so machine 1 has no slot; the
// decoder must accept such a gap.
OnlineMatchStart sampleStart() {
  OnlineMatchStart s{};
  ReplayHeader& h = s.header;
  h.rulesVersion = rulesVersion;
  h.programVersion = replayProgramVersion;
  h.seed = 0x12345678;
  h.options.playerCount = 3;
  h.options.roundMinutes = 2;
  std::strcpy(h.options.playerNames[0], "Host");
  std::strcpy(h.options.playerNames[1], "CPU EASY");
  std::strcpy(h.options.playerNames[2], "Joiner");
  for (int k = 0; k < 15; ++k) h.keys[k] = static_cast<std::uint8_t>(0x10 + k);
  h.levelCount = 3;
  h.selectedLevels = {0, 2};
  h.roundMusic = true;
  const std::int8_t machines[3] = {0, computerSlot, 2};
  for (int p = 0; p < 3; ++p) s.machine[p] = machines[p];
  s.kinds[1] = static_cast<std::uint8_t>(PlayerKind::easy);
  s.inputDelay = 2;
  return s;
}

TEST(OnlineMatchStart, RoundTripsAndRefuses) {
  std::vector<std::uint8_t> good;
  encodeMatchStart(sampleStart(), good);
  OnlineMatchStart back;
  std::string problem;
  ASSERT_TRUE(decodeMatchStart(good.data(), good.size(), back, problem)) << problem;
  EXPECT_EQ(back.header.seed, 0x12345678u);
  EXPECT_EQ(back.header.selectedLevels, (std::vector<std::int32_t>{0, 2}));
  EXPECT_STREQ(back.header.options.playerNames[2], "Joiner");
  EXPECT_EQ(back.machine[2], 2);
  EXPECT_EQ(back.kinds[1], static_cast<std::uint8_t>(PlayerKind::easy));
  EXPECT_EQ(back.inputDelay, 2);
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(decodeMatchStart(good.data(), cut, back, problem)) << "cut at " << cut;
  // The message ends with a machine and kind pair for each of three slots, then the input delay: 3
  // * 2 + 1 = 7 bytes. Counting from the end avoids depending on the header's length.
  const std::size_t extras = good.size() - 7;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Offset 4 is slot 2's machine, so 0 there repeats the host; offset 3 is the computer's kind,
  // and 0 marks a person. Overwriting offset 0 with 1 leaves no slot for machine 0.
  const Case cases[] = {{"machine twice", extras + 4, 0},     {"host in no slot", extras, 1},
                        {"computer as a person", extras + 3, 0}, {"machine out of range", extras + 4, 3},
                        {"input delay", extras + 6, 4}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(decodeMatchStart(bad.data(), bad.size(), back, problem)) << c.what;
  }
  OnlineMatchStart other = sampleStart();
  other.header.rulesVersion = static_cast<std::uint16_t>(rulesVersion + 1);
  std::vector<std::uint8_t> bytes;
  encodeMatchStart(other, bytes);
  EXPECT_FALSE(decodeMatchStart(bytes.data(), bytes.size(), back, problem));
  // The text must name the rules version, so that this refusal can be told from the others.
  EXPECT_NE(problem.find("rules version"), std::string::npos) << problem;
  other = sampleStart();
  std::strcpy(other.header.options.playerNames[0], "H@st");
  encodeMatchStart(other, bytes);
  EXPECT_FALSE(decodeMatchStart(bytes.data(), bytes.size(), back, problem)) << "a name against the rules";
  bytes = good;
  bytes.push_back(0);
  EXPECT_FALSE(decodeMatchStart(bytes.data(), bytes.size(), back, problem)) << "trailing byte";
}

} // namespace
