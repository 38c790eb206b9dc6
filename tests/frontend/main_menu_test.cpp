// The main menu worked with the mouse and the keyboard; the run ends in the
// menu when the script is used up, and the options, the selection and the
// screen are looked at there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/random.h"
#include "frontend/game.h"
#include "frontend/match_options.h"
#include "frontend/program_runner.h"
#include "levels/level_preview.h"
#include "presentation/text.h"

namespace {

constexpr std::uint8_t enter = 13, esc = 27, backspace = 8;

class MenuRun : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    std::vector<FixtureLevel> levels;
    for (int i = 0; i < 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "L%02d.LVL", i);
      levels.push_back({name, true, i == 0 ? "Maker" : ""});
    }
    writeFixtureGame(levels);
    GameConfig config = defaultGameConfig();
    std::memcpy(config.bytes + cfgPlayerNames + 22, "Keep", 4);
    writeConfigFile(config);
    headless::consoleKey(0, ' ');
  }
  TempDirScope dir;
};

void typeKeys(std::uint32_t at, std::initializer_list<std::uint8_t> keys) {
  for (std::uint8_t key : keys) headless::consoleKey(at++, key);
}

int pixel(const FrameBuffer& fb, int x, int y) { return fb.pixels[y * frameWidth + x]; }

// What the menu should show, drawn here step by step over the flat fixture
// picture: labels, buttons, commands, names, round length, list and arrows,
// an optional preview of an open level without creator, and the pointer.
struct MenuLook {
  int players;
  bool weapons, boxes;
  const char* names[3];
  std::int32_t minutes;
  int top;
  int selectedLevel; // -1: none
  bool preview;
  int pointerX, pointerY;
  bool minutesEdited; // its patch, kept before "MIN" was drawn, went back under the new value
};

std::unique_ptr<FrameBuffer> expectedMenu(const MenuLook& look) {
  auto e = std::make_unique<FrameBuffer>();
  FrameBuffer& fb = *e;
  std::fill(std::begin(fb.pixels), std::end(fb.pixels), menuFill);
  struct Label {
    int x, y;
    const char* text;
  };
  const Label labels[] = {
      {5, 43, "Players"}, {44, 43, "2 3"},    {5, 52, "Player1"},      {45, 52, "name"},   {5, 61, "Player2"},
      {45, 61, "name"},   {5, 70, "Player3"}, {45, 70, "name"},        {5, 79, "Weapons"}, {44, 79, "ON"},
      {58, 79, "OFF"},    {5, 88, "Boxes"},   {5, 97, "Round length"},
  };
  for (const Label& l : labels) drawTextOutlined(fb, l.x, l.y, l.text, 1, 7);
  auto button = [&](int x, int y, const char* text, bool lit) {
    drawTextOutlined(fb, x, y, text, lit ? 11 : 1, lit ? 1 : 7);
  };
  button(44, 43, "2", look.players == 2);
  button(53, 43, "3", look.players == 3);
  button(44, 79, "ON", look.weapons);
  button(58, 79, "OFF", !look.weapons);
  button(34, 88, "ON", look.boxes);
  button(48, 88, "OFF", !look.boxes);
  drawText(fb, 208, 86, "Random", 1);
  drawText(fb, 211, 96, "Clear", 1);
  drawText(fb, 131, 152, "Exit game", 1);
  drawText(fb, 128, 164, "Start game", 1);
  for (int p = 0; p < 3; ++p) drawTextOutlined(fb, 69, 52 + 9 * p, look.names[p], 1, 7);
  drawNumberOutlined(fb, 68, 97, look.minutes, 1, 7);
  drawTextOutlined(fb, 83, 97, "MIN", 1, 7);
  if (look.minutesEdited) {
    for (int y = 96; y < 103; ++y)
      std::fill(fb.pixels + y * frameWidth + 67, fb.pixels + y * frameWidth + 83, menuFill);
    drawNumberOutlined(fb, 68, 97, look.minutes, 1, 7);
  }
  for (int row = 0; row < 19 && look.top + row < 20; ++row) {
    char name[16];
    std::snprintf(name, sizeof name, "L%02d", look.top + row);
    drawTextOutlined(fb, 251, 58 + 7 * row, name, look.top + row == look.selectedLevel ? 9 : 1, 7);
  }
  for (int r = 0; r < 11; ++r)
    for (int col = 0; col < 12; ++col) {
      fb.pixels[(56 + r) * frameWidth + 300 + col] = arrowFill[look.top < 1 ? 0 : 1];
      fb.pixels[(180 + r) * frameWidth + 300 + col] = arrowFill[look.top >= 1 ? 2 : 3];
    }
  if (look.preview)
    for (int r = 0; r < 25; ++r)
      for (int col = 0; col < 40; ++col) fb.pixels[(56 + r) * frameWidth + 203 + col] = previewColour(0);
  const char* pointer[5] = {"XXXX.", "XX...", "X.X..", "X..X.", "....X"};
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 5; ++col) {
      int x = look.pointerX + col, y = look.pointerY + r;
      if (pointer[r][col] == 'X' && x < frameWidth && y < frameHeight) fb.pixels[y * frameWidth + x] = 4;
    }
  return e;
}

// Pixels of the screen that differ from the expected picture, and the first.
std::string screenDifference(const FrameBuffer& expected) {
  auto shown = screenCopy();
  int differing = 0, first = -1;
  for (int i = 0; i < frameBytes; ++i)
    if (shown->pixels[i] != expected.pixels[i] && differing++ == 0) first = i;
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels, first at " + std::to_string(first % frameWidth) + "," +
         std::to_string(first / frameWidth);
}

void writeLookConfig() {
  GameConfig config = defaultGameConfig();
  config.bytes[cfgPlayerCount] = 3;
  config.bytes[cfgBoxesOn] = 0;
  config.bytes[cfgRoundMinutes] = 42;
  std::memcpy(config.bytes + cfgPlayerNames, "Ann", 3);
  std::memcpy(config.bytes + cfgPlayerNames + 11, "Bob 2", 5);
  std::memcpy(config.bytes + cfgPlayerNames + 22, "Cyd", 3);
  writeConfigFile(config);
}

// The menu as first shown, with the pointer where the mouse stands (clipped at
// the screen's edge) and nothing left where it stood before.
TEST_F(MenuRun, EntryScreenHoldsEveryLabelInItsPlaceAndColour) {
  writeLookConfig();
  struct Case {
    int moveToX, moveToY; // screen pixels; -1: the mouse is not moved
    int pointerX, pointerY;
  };
  const Case cases[] = {{-1, -1, 80, 100}, {317, 197, 317, 197}, {319, 199, 319, 199}};
  for (const Case& c : cases) {
    headless::reset();
    headless::consoleKey(0, ' ');
    if (c.moveToX >= 0)
      headless::mouseMove(2500, static_cast<std::uint16_t>(2 * c.moveToX), static_cast<std::uint16_t>(c.moveToY));
    RunResult run = runGame({});
    ASSERT_TRUE(run.exhausted);
    MenuLook look{3, true, false, {"Ann", "Bob 2", "Cyd"}, 42, 0, -1, false, c.pointerX, c.pointerY, false};
    EXPECT_EQ(screenDifference(*expectedMenu(look)), "") << "pointer at " << c.pointerX << "," << c.pointerY;
  }
}

// Edits, a scroll and a preview change their own fields and nothing else: each
// patch is restored under its new value and leaves the labels around it alone.
TEST_F(MenuRun, EditsScrollingAndPreviewChangeOnlyTheirFields) {
  writeLookConfig();
  std::uint32_t t = 2000;
  clickAt(t, 90, 54); // player 1: "Zoe", one erased
  headless::typeText(t + 100, "Zoe\b\r");
  clickAt(t += 600, 90, 63); // player 2: a longer name erased to a shorter one
  headless::typeText(t + 100, "Bobby\b\b\b\r");
  clickAt(t += 600, 75, 99); // round length 42 to 7
  headless::typeText(t + 100, "7\r");
  clickAt(t += 600, 305, 185); // down arrow: top 1
  clickAt(t += 300, 270, 60);  // the row at top: L01, and its preview
  clickAt(t += 300, 270, 60);  // again: unselected, the preview stays
  clickAt(t += 300, 270, 60);  // and selected once more
  headless::mouseMove(t + 300, 2 * 140, 120);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  MenuLook look{3, true, false, {"Zo", "Bo", "Cyd"}, 7, 1, 1, true, 140, 120, true};
  EXPECT_EQ(screenDifference(*expectedMenu(look)), "");
}

// A name from the file that fills its 11-byte field without a zero byte is
// shown whole; an edit clears all of it, also where it ran past the field's
// usual 61 pixels (glyphs 6 wide here: 77 pixels).
TEST_F(MenuRun, ANameFillingItsFieldIsShownWholeAndClearedWholeByAnEdit) {
  GameConfig config = defaultGameConfig();
  config.bytes[cfgPlayerCount] = 3;
  config.bytes[cfgBoxesOn] = 0;
  config.bytes[cfgRoundMinutes] = 42;
  std::memcpy(config.bytes + cfgPlayerNames, "ABCDEFGHIJK", 11);
  std::memcpy(config.bytes + cfgPlayerNames + 11, "Bob 2", 5);
  std::memcpy(config.bytes + cfgPlayerNames + 22, "Cyd", 3);
  writeConfigFile(config);
  writeFixtureFont(6);
  struct Case {
    const char* typed; // null: no edit
    const char* shown;
  };
  for (const Case& c : {Case{nullptr, "ABCDEFGHIJK"}, Case{"Al\r", "Al"}, Case{"\r", "ABCDEFGHIJK"}}) {
    headless::reset();
    headless::consoleKey(0, ' ');
    if (c.typed) {
      clickAt(2000, 90, 54);
      headless::typeText(2100, c.typed);
    }
    headless::mouseMove(2600, 2 * 140, 120);
    RunResult run = runGame({});
    ASSERT_TRUE(run.exhausted);
    EXPECT_STREQ(testGame().options.playerNames[0], c.shown);
    MenuLook look{3, true, false, {c.shown, "Bob 2", "Cyd"}, 42, 0, -1, false, 140, 120, false};
    EXPECT_EQ(screenDifference(*expectedMenu(look)), "") << (c.typed ? c.typed : "no edit");
  }
}

// The menu draws one random number per pass: a run that stays longer in the
// menu has advanced the generator once for every extra frame it spent there.
TEST_F(MenuRun, EachPassDrawsOneRandomNumber) {
  struct Run {
    std::uint32_t seed;
    std::uint64_t retraces;
  };
  auto idle = [](std::uint32_t lastEventMs) {
    headless::reset();
    headless::consoleKey(0, ' ');
    headless::mouseMove(2500, 0, 0);
    headless::mouseMove(lastEventMs, 2, 0); // nowhere near a region
    RunResult run = runGame({});
    EXPECT_TRUE(run.exhausted);
    return Run{randomSeed(), headless::retraceCount()};
  };
  const Run shorter = idle(3000);
  for (std::uint32_t lastEventMs : {3100u, 4000u, 6300u}) {
    const Run longer = idle(lastEventMs);
    ASSERT_GT(longer.retraces, shorter.retraces);
    setRandomSeed(shorter.seed);
    for (std::uint64_t k = 0; k < longer.retraces - shorter.retraces; ++k) nextRandom();
    EXPECT_EQ(randomSeed(), longer.seed) << lastEventMs << " ms, " << longer.retraces - shorter.retraces << " frames";
  }
}

TEST_F(MenuRun, OptionsNamesAndRoundLength) {
  std::uint32_t t = 2000;
  clickAt(t, 54, 45);        // "3"
  clickAt(t += 300, 46, 45); // "2"
  // Held over "2" and dragged to "3": ends with three players.
  holdAt(t += 300, 46, 45, 300);
  headless::mouseMove(t + 150, 2 * 54, 45);
  clickAt(t += 600, 64, 81); // Weapons OFF
  clickAt(t += 300, 54, 90); // Boxes OFF
  clickAt(t += 300, 48, 81); // Weapons ON

  // Player 1: twelve letters keep ten; two erased, one more typed; a dash and
  // an extended key do nothing.
  clickAt(t += 300, 90, 54);
  headless::typeText(t + 100, "Abcdefghijkl");
  typeKeys(t + 200, {backspace, backspace, '-'});
  headless::consoleKey(t + 210, 0x48, true);
  typeKeys(t + 220, {'Z', enter});
  clickAt(t += 600, 90, 63); // player 2: Esc ends only the edit
  headless::typeText(t + 100, "Bo 7");
  headless::consoleKey(t + 200, esc);
  clickAt(t += 600, 90, 72); // player 3: nothing typed keeps the name
  headless::consoleKey(t + 100, enter);

  // "00" and an erased text keep the length; "7" and then "99" set it.
  for (const char* keys : {"00\r", "7\r", "5\b\r", "99\r"}) {
    clickAt(t += 600, 75, 99);
    headless::typeText(t + 100, keys);
  }
  headless::mouseMove(t + 600, 0, 0);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  EXPECT_NE(run.waitedAt.find("after the script ended"), std::string::npos) << run.waitedAt;

  const MatchOptions& options = testGame().options;
  EXPECT_EQ(options.playerCount, 3);
  EXPECT_TRUE(options.weaponsOn);
  EXPECT_FALSE(options.boxesOn);
  EXPECT_STREQ(options.playerNames[0], "AbcdefghZ");
  EXPECT_STREQ(options.playerNames[1], "Bo 7");
  EXPECT_STREQ(options.playerNames[2], "Keep");
  EXPECT_EQ(options.roundMinutes, 99);

  auto fb = screenCopy();
  EXPECT_TRUE(showsOutlined(*fb, 53, 43, "3", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 44, 43, "2", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 44, 79, "ON", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 48, 88, "OFF", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 69, 52, "AbcdefghZ", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 69, 70, "Keep", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 68, 97, "99", 1, 7));
}

TEST_F(MenuRun, LevelListScrollingSelectionAndPreview) {
  std::uint32_t t = 2000;
  holdAt(t, 305, 185, 500);    // down arrow, held: stops at top 1
  clickAt(t += 800, 270, 60);  // the row at top: L01
  clickAt(t += 300, 270, 190); // below the list: nothing
  // Held on rows 2, 4, 6 and 8 (L03, L05, L07, L09) for times less than a
  // pass apart: each is toggled once, however many passes it is held for.
  for (int k = 0; k < 4; ++k) holdAt(t += 800, 270, 72 + 14 * k, 500 + 5 * k);
  clickAt(t += 800, 305, 60); // up arrow: top 0
  clickAt(t += 300, 270, 60); // L00, whose preview names its maker
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);

  const LevelList& list = testGame().levels;
  ASSERT_EQ(list.count, 20);
  for (int i = 0; i < list.count; ++i)
    EXPECT_EQ(list.entries[i].selected, i == 0 || i == 1 || (i >= 3 && i <= 9 && i % 2 == 1)) << i;

  auto fb = screenCopy();
  EXPECT_EQ(pixel(*fb, 300, 56), arrowFill[0]);  // at the top: up arrow dim
  EXPECT_EQ(pixel(*fb, 300, 180), arrowFill[3]); // down arrow lit
  EXPECT_TRUE(showsOutlined(*fb, 251, 58, "L00", 9, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 65, "L01", 9, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 72, "L02", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 184, "L18", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 204, 46, "Maker", 1, 7));
  // The miniature of an open level: floor colour inside, border outside.
  EXPECT_EQ(pixel(*fb, 203 + 20, 56 + 12), 0);
  // The pointer stands at the last click, drawn in colour 4.
  EXPECT_EQ(pixel(*fb, 270, 60), 4);
  EXPECT_EQ(pixel(*fb, 274, 64), 4);
  EXPECT_EQ(pixel(*fb, 274, 60), menuFill);
}

// Level names beyond ASCII (UTF-8, Latin-1, letters the game's character set
// lacks) show the font's glyph for each character, or '?' where the font has
// none; a click on one shows the preview of its own file.
TEST_F(MenuRun, LevelNamesBeyondAsciiShowGlyphsPlainLettersOrTheStandIn) {
  struct Case {
    int fontCodes;
    const char* rows[3];
  } cases[] = {
      {256,
       {"\x90T\x90", "?",
        "\x90T\x90"
        "2"}},
      {128, {"ETE", "?", "ETE2"}},
  };
  for (const Case& c : cases) {
    headless::reset();
    std::filesystem::remove_all("LEVELS");
    writeFixtureGame({{"\xC3\xA9t\xC3\xA9.LVL", true, "Unicode"},
                      {"\xD0\x96.LVL", true, ""},
                      {"\xE9t\xE9"
                       "2.LVL",
                       true, "Latin"}});
    writeFixtureFont(3, c.fontCodes);
    headless::consoleKey(0, ' ');
    clickAt(2000, 270, 60); // row 0
    RunResult run = runGame({});
    ASSERT_TRUE(run.exhausted);
    auto fb = screenCopy();
    EXPECT_TRUE(showsOutlined(*fb, 204, 46, "Unicode", 1, 7)) << c.fontCodes;

    headless::reset();
    headless::consoleKey(0, ' ');
    clickAt(2000, 270, 74); // row 2
    run = runGame({});
    ASSERT_TRUE(run.exhausted);
    fb = screenCopy();
    EXPECT_TRUE(showsOutlined(*fb, 204, 46, "Latin", 1, 7)) << c.fontCodes;
    for (int row = 0; row < 3; ++row)
      EXPECT_TRUE(showsOutlined(*fb, 251, 58 + 7 * row, c.rows[row], row == 2 ? 9 : 1, 7))
          << c.fontCodes << " row " << row;
    EXPECT_EQ(testGame().levels.count, 3);
  }
}

// A pad alone sets up the match: the first pad's stick carries the pointer
// from where the program put it (80,100) onto "3" and its south button clicks
// there; the cursor keys and the Enter the pad also sends change nothing here.
TEST_F(MenuRun, TheFirstPadsStickMovesThePointerAndItsSouthButtonClicks) {
  using platform::PadAxis;
  using platform::PadButton;
  headless::gamepadAttach(0, 9);
  // Full tilt: 200 pixels a second either way.
  headless::gamepadAxis(2000, 9, PadAxis::leftX, -32767);
  headless::gamepadAxis(2130, 9, PadAxis::leftX, 0); // 26 pixels left
  headless::gamepadAxis(2200, 9, PadAxis::leftY, -32768);
  headless::gamepadAxis(2475, 9, PadAxis::leftY, 0); // 55 up
  headless::gamepadButton(2600, 9, PadButton::south, true);
  headless::gamepadButton(2700, 9, PadButton::south, false);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  const Game& game = testGame();
  EXPECT_NEAR(game.menu.x, 54, 3);
  EXPECT_NEAR(game.menu.y, 45, 3);
  EXPECT_EQ(game.options.playerCount, 3);
  auto fb = screenCopy();
  EXPECT_TRUE(showsOutlined(*fb, 44, 43, "2", 1, 7)); // "3" lies under the pointer
  EXPECT_EQ(pixel(*fb, game.menu.x, game.menu.y), 4); // drawn where it went
}

TEST_F(MenuRun, RandomThenClearLeaveNothingSelected) {
  std::uint32_t t = 2000;
  clickAt(t, 220, 88); // Random
  RunResult first = runGame({});
  ASSERT_TRUE(first.exhausted);
  EXPECT_EQ(selectedCount(testGame().levels), 1);

  headless::reset();
  headless::consoleKey(0, ' ');
  clickAt(t, 220, 88);        // Random
  clickAt(t += 300, 270, 60); // L00
  clickAt(t += 300, 222, 98); // Clear
  RunResult second = runGame({});
  ASSERT_TRUE(second.exhausted);
  EXPECT_EQ(selectedCount(testGame().levels), 0);
  auto fb = screenCopy();
  EXPECT_TRUE(showsOutlined(*fb, 251, 58, "L00", 1, 7));
}

} // namespace

// A click on a "PlayerN" label cycles that slot through person, easy, normal
// and hard computer on the press alone; a computer's field shows what plays
// there, takes no typing, and the typed name comes back for a person. The
// choice is kept in ZORBPREF.TXT, shown again at the next start, and leaves
// ZORBLATT.CFG as it was.
TEST_F(MenuRun, PlayerLabelsCycleThroughTheComputerKindsAndAreRemembered) {
  writeLookConfig();
  const std::vector<unsigned char> config = configFileBytes();
  std::uint32_t t = 2000;
  clickAt(t, 20, 63);            // Player2: easy
  holdAt(t += 300, 20, 63, 500); // held: normal, once
  t += 500;
  for (int k = 0; k < 4; ++k) clickAt(t += 300, 40, 76); // Player3 round to a person again
  for (int k = 0; k < 3; ++k) clickAt(t += 300, 5, 50);  // Player1: hard
  clickAt(t += 300, 90, 54);                             // player 1's name field: no edit for a computer
  headless::typeText(t + 100, "Zed\r");
  clickAt(t += 300, 41, 63); // beside the label: nothing
  headless::mouseMove(t + 300, 2 * 140, 120);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  const MatchOptions& options = testGame().options;
  EXPECT_EQ(options.playerKinds[0], 3);
  EXPECT_EQ(options.playerKinds[1], 2);
  EXPECT_EQ(options.playerKinds[2], 0);
  EXPECT_STREQ(options.playerNames[0], "Ann");
  MenuLook look{3, true, false, {"CPU HARD", "CPU NORMAL", "Cyd"}, 42, 0, -1, false, 140, 120, false};
  EXPECT_EQ(screenDifference(*expectedMenu(look)), "");
  const std::vector<unsigned char> prefs = readHostFile("ZORBPREF.TXT");
  const std::string text(prefs.begin(), prefs.end());
  EXPECT_NE(text.find("player1 = hard\n"), std::string::npos) << text;
  EXPECT_NE(text.find("player2 = normal\n"), std::string::npos) << text;
  EXPECT_NE(text.find("player3 = person\n"), std::string::npos) << text;

  // The next start shows the choice; "Exit game" writes ZORBLATT.CFG back unchanged.
  headless::reset();
  headless::consoleKey(0, ' ');
  clickAt(2000, 20, 72); // Player3: easy
  headless::mouseMove(2300, 2 * 140, 120);
  run = runGame({});
  ASSERT_TRUE(run.exhausted);
  look.names[2] = "CPU EASY";
  EXPECT_EQ(screenDifference(*expectedMenu(look)), "");
  headless::reset();
  headless::consoleKey(0, ' ');
  clickAt(2000, 150, 154); // Exit game
  headless::consoleKey(5000, ' ');
  run = runGame({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(testGame().options.playerKinds[2], 1);
  EXPECT_EQ(configFileBytes(), config);
}
