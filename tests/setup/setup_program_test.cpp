// Whole runs of the setup program on the headless machine.
#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "save_guards.h"
#include "setup/setup_state.h"
#include "special_files.h"

namespace {

namespace fs = std::filesystem;

enum : std::uint8_t { enter = 13, esc = 27, backspace = 8 };
enum : std::uint8_t { upKey = 72, downKey = 80, leftKey = 75, rightKey = 77 };

std::vector<std::uint8_t> defaultBytes() {
  std::vector<std::uint8_t> b(84, 0);
  b[0] = 2;
  b[34] = 1;
  b[35] = 1;
  b[36] = 3;
  const std::uint8_t keys[15] = {0x48, 0x50, 0x4B, 0x4D, 0x36, 0x11, 0x1F, 0x1E,
                                 0x20, 0x0F, 0x17, 0x25, 0x24, 0x26, 0x30};
  std::memcpy(&b[67], keys, 15);
  b[82] = 48;
  b[83] = 64;
  return b;
}

class SetupProgram : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    scratch = std::make_unique<support::ScratchDir>("zorb_setup");
    dir = scratch->path();
  }
  void TearDown() override { scratch.reset(); }

  // Console keys, all waiting in the type-ahead buffer from the start.
  void keys(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t c : codes) headless::consoleKey(0, c);
  }
  // Keys that arrive later, after a screen has emptied the buffer.
  void keysAt(std::uint32_t at, std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t c : codes) headless::consoleKey(at++, c);
  }
  void arrow(std::uint8_t scan, std::uint32_t at = 0) { headless::consoleKey(at, scan, true); }

  std::vector<std::uint8_t> configFile() { return support::readFileBytes(dir / "ZORBLATT.CFG"); }
  void writeConfig(const std::vector<std::uint8_t>& bytes) { support::writeFileBytes(dir / "ZORBLATT.CFG", bytes); }
  std::string creatorName() {
    const auto b = configFile();
    std::string name;
    for (int i = 37; i < 67 && b[i] != 0; ++i) name += static_cast<char>(b[i]);
    return name;
  }
  // Runs until the script is used up while a screen still waits; the text
  // cells then show that screen.
  void runUntilScriptEnds() { EXPECT_THROW(runSetup(), headless::ScriptExhausted); }
  std::uint8_t cellChar(int x, int y) { return platform::textCells()[(y * 80 + x) * 2]; }
  std::uint8_t cellAttr(int x, int y) { return platform::textCells()[(y * 80 + x) * 2 + 1]; }
  std::string cellText(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(cellChar(x + i, y));
    return s;
  }

  std::unique_ptr<support::ScratchDir> scratch;
  fs::path dir;
};

TEST_F(SetupProgram, LeavingAtOnceWithoutAFileWritesTheDefaults) {
  keys({esc});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(configFile(), defaultBytes());
}

TEST_F(SetupProgram, ExitItemSavesToo) {
  keys({'P', 'p', 'P', enter});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(configFile(), defaultBytes());
}

TEST_F(SetupProgram, SelectionDoesNotWrapUpward) {
  // From item 1, H and h stay; P reaches item 2, the name entry.
  keys({'H', 'h', 'P', enter, 'A', enter, esc});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(creatorName(), "A");
}

TEST_F(SetupProgram, SelectionDoesNotWrapDownwardAndArrowsMoveIt) {
  for (int i = 0; i < 6; ++i) arrow(downKey);
  arrow(upKey);
  keys({'h', enter, 'B', enter, esc});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(creatorName(), "B");
}

TEST_F(SetupProgram, SoundSetupMenuReturnsWithItemOneSelected) {
  keys({enter, 'P', 'P', 'P', enter, 'p', enter, 'C', enter, esc});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(creatorName(), "C");
}

TEST_F(SetupProgram, MenuShowsTitleItemsAndSelection) {
  keys({'P'});
  runUntilScriptEnds();
  EXPECT_EQ(cellText(29, 1, 22), "Zorblatt setup program");
  EXPECT_EQ(cellChar(29, 2), 223);
  EXPECT_EQ(cellText(30, 8, 20), "Levels creators name");
  EXPECT_EQ(cellAttr(30, 7), 0x17);  // grey on blue
  EXPECT_EQ(cellAttr(30, 8), 0x1F);  // selected: white on blue
  EXPECT_EQ(cellAttr(31, 11), 0x14); // red on blue
  EXPECT_EQ(cellChar(28, 6), 219);
  EXPECT_EQ(headless::cursorShape(), 0x2000);
}

TEST_F(SetupProgram, MusicVolumeStopsAtZeroAndSixtyFour) {
  keys({enter, 'P', enter});
  for (int i = 0; i < 30; ++i) keys({'K'});
  keys({enter});
  keysAt(100, {'P', enter});
  for (int i = 0; i < 40; ++i) keysAt(200 + i, {'m'});
  keysAt(300, {esc});
  keysAt(400, {esc, esc});
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  EXPECT_EQ(b[82], 0);
  EXPECT_EQ(b[83], 64);
}

TEST_F(SetupProgram, VolumeBlockStandsAtTheEdges) {
  struct Case {
    int presses;
    std::uint8_t key;
    int column;
  };
  const Case cases[] = {{30, 'K', 24}, {20, 'M', 56}};
  for (const Case& c : cases) {
    headless::reset();
    keys({enter, 'P', enter});
    for (int i = 0; i < c.presses; ++i) keys({c.key});
    runUntilScriptEnds();
    EXPECT_EQ(cellChar(c.column, 16), 219) << c.column;
    EXPECT_EQ(cellChar(c.column == 24 ? 25 : 55, 16), '-');
    EXPECT_EQ(cellChar(22, 16), 219); // the box's frame
  }
}

TEST_F(SetupProgram, NameTakesThirtyCharactersAndIgnoresTheRest) {
  keys({'P', enter, backspace});
  for (int i = 0; i < 31; ++i) keys({static_cast<std::uint8_t>('a' + i % 26)});
  keys({'-', '!', enter, esc});
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  EXPECT_EQ(creatorName(), "abcdefghijklmnopqrstuvwxyzabcd");
  EXPECT_EQ(b[67], 0x48); // the keys after the full-length name are intact
}

TEST_F(SetupProgram, CursorKeysTypeTheirScanCodesAsLetters) {
  keys({'P', enter});
  arrow(upKey);
  arrow(downKey);
  arrow(leftKey);
  arrow(rightKey);
  keys({'x', backspace, esc, esc});
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(creatorName(), "HPKM");
}

TEST_F(SetupProgram, ShorterNameLeavesOldBytesAfterItsZero) {
  auto bytes = defaultBytes();
  std::memcpy(&bytes[37], "LONGNAME", 8);
  writeConfig(bytes);
  keys({'P', enter});
  for (int i = 0; i < 6; ++i) keys({backspace});
  keys({enter, esc});
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  EXPECT_EQ(creatorName(), "LO");
  EXPECT_EQ(b[39], 0);
  EXPECT_EQ(b[40], 'G');
}

// Key editor: each case moves the grid cursor, starts a capture with Enter and
// presses keys on the keyboard port while the handler is installed.
struct CaptureCase {
  const char* what;
  int rights, downs;
  std::vector<std::pair<std::uint8_t, bool>> presses; // make code, grey
  int entry;
  std::uint8_t stored;
  int lefts = 0, ups = 0; // pressed after the rights and downs
};

class KeyCapture : public SetupProgram, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(KeyCapture, StoresTheFirstKeyTheHandlerCounts) {
  const CaptureCase& c = GetParam();
  keys({'P', 'P', enter});
  for (int i = 0; i < c.rights; ++i) arrow(rightKey);
  for (int i = 0; i < c.downs; ++i) arrow(downKey);
  for (int i = 0; i < c.lefts; ++i) arrow(leftKey);
  for (int i = 0; i < c.ups; ++i) arrow(upKey);
  keys({enter});
  std::uint32_t t = 100;
  headless::keyRelease(50, 0x1C); // the release of the Enter that started the capture
  for (const auto& [code, grey] : c.presses) {
    headless::keyPress(t, code, grey);
    headless::keyRelease(t + 20, code, grey);
    t += 40;
  }
  headless::consoleKey(t + 100, esc);
  headless::consoleKey(t + 110, esc);
  EXPECT_EQ(runSetup(), 0) << c.what;
  const auto b = configFile();
  EXPECT_EQ(b[67 + c.entry], c.stored) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Editor, KeyCapture,
    ::testing::Values(CaptureCase{"letter", 0, 0, {{0x1E, false}}, 0, 0x1E},
                      CaptureCase{"left shift ignored", 1, 0, {{0x2A, false}, {0x1F, false}}, 5, 0x1F},
                      CaptureCase{"grey arrow as keypad twin", 2, 1, {{0x48, true}}, 11, 0x48},
                      CaptureCase{"right shift", 0, 4, {{0x36, false}}, 4, 0x36},
                      CaptureCase{"cursor stops at the edges", 5, 9, {{0x10, false}}, 14, 0x10},
                      CaptureCase{"cursor stops at the top left", 1, 1, {{0x2C, false}}, 0, 0x2C, 4, 3}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(SetupProgram, KeyWithoutANameShowsAnEmptyCell) {
  keys({'P', 'P', enter, enter});
  headless::keyPress(100, 0x5B, true); // a Windows key
  headless::keyRelease(120, 0x5B, true);
  headless::consoleKey(300, 'x'); // letters do not move the cursor
  runUntilScriptEnds();
  EXPECT_EQ(cellText(23, 18, 12), "            ");
  EXPECT_EQ(cellText(23, 19, 10), "Down Arrow");
  EXPECT_EQ(cellAttr(23, 18), 0x79); // still the cursor cell, light blue on grey
  EXPECT_EQ(cellText(13, 16, 8), " Action ");
  EXPECT_EQ(cellChar(21, 16), 179);
  EXPECT_EQ(cellChar(21, 17), 197);
}

// The system may hand over a short tap's press and release at once, and always
// the Pause key's six bytes: the key tapped is bound, not the one after it.
TEST_F(SetupProgram, KeysTappedWithinOneBatchAreBound) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    TearDown();
    SetUp();
    keys({'P', 'P', enter, enter}); // player 1 up
    for (std::uint8_t b : {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}) headless::keyByte(100, b);
    headless::keyPress(200, 0x1E);
    headless::keyRelease(220, 0x1E);
    arrow(downKey, 300); // player 1 down
    headless::consoleKey(301, enter);
    headless::keyTap(400, 0x19);
    headless::keyPress(500, 0x1F);
    headless::keyRelease(520, 0x1F);
    if (!leave) {
      runUntilScriptEnds();
      EXPECT_EQ(cellText(23, 18, 12), "Num Lock    ");
      EXPECT_EQ(cellText(23, 19, 12), "P           ");
      continue;
    }
    keysAt(600, {esc, esc});
    EXPECT_EQ(runSetup(), 0);
    const auto b = configFile();
    EXPECT_EQ(b[67], 0x45);
    EXPECT_EQ(b[68], 0x19);
  }
}

TEST_F(SetupProgram, DamagedFileLoadsAndUneditedBytesPassThrough) {
  std::vector<std::uint8_t> bytes(100, 0xEE); // long, no zero bytes, key codes >= 128, odd volumes
  bytes[82] = 63;
  bytes[83] = 201;
  writeConfig(bytes);
  keys({'P', 'P', enter, esc});                       // the editor shows the codes
  keys({'h', 'h', enter, 'P', enter, 'K', 'K', esc}); // music volume down twice
  keysAt(100, {esc, esc});
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  ASSERT_EQ(b.size(), 84u);
  for (int i = 0; i < 67; ++i) EXPECT_EQ(b[i], 0xEE) << i;
  EXPECT_EQ(b[82], 59);
  EXPECT_EQ(b[83], 201);
}

TEST_F(SetupProgram, ShortFileReadsAsZerosPastItsEnd) {
  writeConfig({3, 'A', 'B'});
  keys({esc});
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  ASSERT_EQ(b.size(), 84u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 'A');
  for (int i = 3; i < 84; ++i) EXPECT_EQ(b[i], 0) << i;
}

// Something in the file's place that is not a readable regular file is no
// record at all: the defaults stand, as for a missing file (not all zeros, and
// the program does not wait on a named pipe).
TEST_F(SetupProgram, AFileThatCannotBeReadLoadsTheDefaults) {
  for (const specialfiles::Case& c : specialfiles::allCases) {
    headless::reset();
    if (!specialfiles::make((dir / "ZORBLATT.CFG").string(), c.kind)) continue; // mode 000 as root
    keys({'P', 'P', enter});                                                    // the key editor
    runUntilScriptEnds();
    EXPECT_EQ(cellText(23, 18, 8), "Up Arrow") << c.name;
    EXPECT_EQ(cellText(23, 19, 10), "Down Arrow") << c.name;
  }
}

TEST_F(SetupProgram, ClosingTheWindowSaves) {
  keys({'P', enter, 'Z'});
  headless::closeWindow(10);
  EXPECT_EQ(runSetup(), 0);
  EXPECT_EQ(creatorName(), "Z");
}

} // namespace

namespace {

// The highlight in the main menu after a sub-screen: the name entry and the key
// editor keep it, the sound setup menu sets it back to item 1.
TEST_F(SetupProgram, MainMenuSelectionAfterEachSubScreen) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> codes;
    int selected;
  };
  const Case cases[] = {
      {"name entry", {'P', enter, esc}, 2},
      {"key editor", {'P', 'P', enter, esc}, 3},
      {"sound setup menu", {enter, 'P', 'P', esc}, 1},
      {"sound setup menu's Back", {'P', 'p', 'P', 'H', 'h', 'h', enter, 'P', 'P', 'P', enter}, 1},
  };
  for (const Case& c : cases) {
    headless::reset();
    std::uint32_t at = 0;
    for (std::uint8_t code : c.codes) headless::consoleKey(at++, code);
    runUntilScriptEnds();
    EXPECT_EQ(cellText(29, 1, 22), "Zorblatt setup program") << c.what;
    for (int item = 1; item <= 3; ++item)
      EXPECT_EQ(cellAttr(30, 6 + item), item == c.selected ? 0x1F : 0x17) << c.what << ", item " << item;
    EXPECT_EQ(cellAttr(31, 11), 0x14) << c.what;
  }
}

TEST_F(SetupProgram, SoundCardDialogLeftWithEscStillWritesSoundCfg) {
  {
    std::ofstream old(dir / "SOUND.CFG", std::ios::binary);
    old << "an old file of another length";
  }
  keysAt(0, {enter, enter, esc});
  keysAt(100, {'P'});
  runUntilScriptEnds();
  std::error_code ec;
  EXPECT_EQ(fs::file_size(dir / "SOUND.CFG", ec), 28u);
  // Back in the sound setup menu with its own selection moved by the P.
  EXPECT_EQ(cellText(29, 1, 22), "      Sound setup     ");
  EXPECT_EQ(cellAttr(30, 8), 0x1F);
}

TEST_F(SetupProgram, ClosingTheWindowInTheSoundCardDialogStillWritesSoundCfg) {
  keys({enter, enter});
  headless::closeWindow(10);
  EXPECT_EQ(runSetup(), 0);
  std::error_code ec;
  EXPECT_EQ(fs::file_size(dir / "SOUND.CFG", ec), 28u);
  EXPECT_EQ(configFile(), defaultBytes());
}

// In the key editor only extended keys move the cursor: the plain letters
// H, P, K and M (the arrows' scan codes as characters) leave it on UP of player 1.
TEST_F(SetupProgram, KeyEditorCursorIgnoresPlainLetters) {
  keys({'P', 'P', enter, 'M', 'P', 'm', 'p', 'P', 'H', 'K', enter});
  headless::keyPress(100, 0x2C);
  headless::keyRelease(120, 0x2C);
  headless::consoleKey(300, esc);
  headless::consoleKey(310, esc);
  EXPECT_EQ(runSetup(), 0);
  const auto b = configFile();
  EXPECT_EQ(b[67], 0x2C);
  EXPECT_EQ(b[68], 0x50);
  EXPECT_EQ(b[72], 0x11);
}

} // namespace

namespace {

// Entries of the folder other than the given ones, so no temporary file stays.
std::vector<std::string> strayEntries(const fs::path& dir, std::initializer_list<std::string> expected) {
  std::vector<std::string> stray;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
  }
  return stray;
}

// A save that fails names the file and the cause in one line on standard
// error, ends the program with exit code 2 and leaves the old file as it was.
TEST_F(SetupProgram, ASaveThatFailsSaysWhyAndEndsWithCodeTwo) {
  struct Case {
    const char* what;
    bool fullDisk;
    const char* line;
  };
  const Case cases[] = {
      {"read-only folder", false, "Zorblatt: cannot save ZORBLATT.CFG: Read-only file system\n"},
      {"full disk", true, "Zorblatt: cannot save ZORBLATT.CFG: No space left on device\n"},
  };
  auto old = defaultBytes();
  std::memcpy(&old[37], "OLDNAME", 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    std::unique_ptr<saveguard::Mount> mount;
    if (c.fullDisk) {
      mount = std::make_unique<saveguard::Mount>(dir.string(), saveguard::SmallDisk{16});
      if (!mount->ok()) GTEST_SKIP() << "no small disk without privileges: " << mount->why();
      fs::current_path(dir);
      writeConfig(old);
      ASSERT_TRUE(saveguard::fillDisk("filler"));
    } else {
      writeConfig(old);
      mount = std::make_unique<saveguard::Mount>(dir.string(), saveguard::ReadOnly{});
      if (!mount->ok()) GTEST_SKIP() << "no read-only folder without privileges: " << mount->why();
      fs::current_path(dir);
    }
    keys({'P', enter, backspace, 'N', enter, esc});
    ::testing::internal::CaptureStderr();
    const int code = runSetup();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(configFile(), old);
    EXPECT_EQ(strayEntries(dir, {"ZORBLATT.CFG", "filler"}), std::vector<std::string>{});
    mount.reset();
    fs::current_path(dir);
    fs::remove("ZORBLATT.CFG");
  }
}

// A ZORBLATT.CFG of mode 444 that belongs to another user, in a folder anyone
// may write: the rename could replace it, but the user may not write it, so it
// stays. Root may write any file, so the program runs without privileges.
TEST_F(SetupProgram, AConfigurationTheUserMayNotWriteIsNotReplaced) {
  auto old = defaultBytes();
  old[83] = 10;
  writeConfig(old);
  fs::permissions(dir, fs::perms::all);
  fs::permissions(dir / "ZORBLATT.CFG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  keys({enter, 'P', 'P', enter, 'M', enter}); // sound volume up
  keysAt(100, {esc, esc});
  const saveguard::ChildRun run = saveguard::runUnprivileged([] { return runSetup(); });
  if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
  EXPECT_EQ(run.stderrText, "Zorblatt: cannot save ZORBLATT.CFG: Permission denied\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(configFile(), old);
  EXPECT_EQ(strayEntries(dir, {"ZORBLATT.CFG"}), std::vector<std::string>{});
}

// SOUND.CFG that cannot be replaced: the message names it, the old settings
// stay, ZORBLATT.CFG is still saved, and the exit code says something failed.
TEST_F(SetupProgram, ASoundCfgThatCannotBeWrittenSaysWhy) {
  const std::string oldSettings(28, 'S');
  {
    std::ofstream out(dir / "SOUND.CFG", std::ios::binary);
    out << oldSettings;
  }
  saveguard::Mount readOnly((dir / "SOUND.CFG").string(), saveguard::ReadOnly{});
  if (!readOnly.ok()) GTEST_SKIP() << "no read-only file without privileges: " << readOnly.why();
  keysAt(0, {enter, enter, esc});
  keysAt(100, {esc, esc});
  ::testing::internal::CaptureStderr();
  const int code = runSetup();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zorblatt: cannot save SOUND.CFG: Read-only file system\n");
  EXPECT_EQ(code, 2);
  std::ifstream in(dir / "SOUND.CFG", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), oldSettings);
  EXPECT_EQ(configFile(), defaultBytes());
}

} // namespace
