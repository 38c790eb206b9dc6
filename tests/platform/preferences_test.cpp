// The port's settings file: defaults written on first start, a round trip of
// every setting, and damaged lines ignored with a warning naming file and line.
#include "platform/common/preferences.h"
#include "special_files.h"
#include "temp_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Preferences;

// The window places are not compared, so a test that uses this says nothing about them; the window
// tests check those fields one by one. A new setting has to be added here, or the round trip will
// not notice its loss.
bool same(const Preferences& a, const Preferences& b) {
  return a.scale == b.scale && a.fullscreen == b.fullscreen && a.aspect == b.aspect && a.integer == b.integer &&
         a.vsync == b.vsync && a.deadZone == b.deadZone && a.renderer == b.renderer &&
         a.screenshotKey == b.screenshotKey && a.pauseOnFocusLoss == b.pauseOnFocusLoss &&
         a.playerKinds[0] == b.playerKinds[0] && a.playerKinds[1] == b.playerKinds[1] &&
         a.playerKinds[2] == b.playerKinds[2] && a.netPasswordFile == b.netPasswordFile &&
         a.netInputDelay == b.netInputDelay;
}

class PreferencesFile : public TempDirTest {};

TEST_F(PreferencesFile, MissingFileIsWrittenWithTheDefaults) {
  std::string messages;
  // Reading is also what creates the file: the name is missing, so the defaults are returned and
  // written out, without a message.
  const Preferences p = platform::readPreferencesFile("ZORBPREF.TXT", messages);
  EXPECT_TRUE(same(p, Preferences{}));
  EXPECT_EQ(messages, "");
  ASSERT_TRUE(std::filesystem::exists("ZORBPREF.TXT"));
  const std::string text = readFile("ZORBPREF.TXT");
  for (const char* line : {"scale = 3\n", "fullscreen = off\n", "aspect = on\n", "integer = off\n", "vsync = off\n",
                           "deadzone = 8000\n", "renderer = auto\n", "pauseonfocusloss = off\n", "netinputdelay = 2\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Every setting has its comment above it.
  EXPECT_NE(text.find("#", text.find("aspect = on")), std::string::npos);
  // Read again: the same settings, nothing to warn about, the file unchanged.
  const Preferences again = platform::readPreferencesFile("zorbpref.txt", messages);
  // The second read asks for the name in lower case and must find the upper-case file. The
  // messages were not cleared in between, so the check below covers both reads.
  EXPECT_TRUE(same(again, Preferences{}));
  EXPECT_EQ(messages, "");
  EXPECT_EQ(readFile("ZORBPREF.TXT"), text);
}

// Something there that cannot be read is neither waited on nor replaced: the
// defaults hold for this run, and one message says why.
TEST_F(PreferencesFile, AFileThatCannotBeReadGivesTheDefaultsAndStays) {
  for (const specialfiles::Case& c : specialfiles::allCases) {
    // A kind that could not be made here is passed over rather than counted as a failure.
    if (!specialfiles::make("zorbpref.txt", c.kind)) continue;
    struct stat before;
    // lstat looks at the entry itself and not at what a link leads to. The same inode before and
    // after shows that the entry was not replaced by a fresh file.
    ASSERT_EQ(lstat("zorbpref.txt", &before), 0);
    std::string messages;
    EXPECT_TRUE(same(platform::readPreferencesFile("ZORBPREF.TXT", messages), Preferences{})) << c.name;
    // The file is asked for in upper case, but the message has to give the name as it stands in
    // the folder.
    EXPECT_EQ(messages, std::string("Zorblatt: zorbpref.txt: ") + c.described + "; the default settings are used\n");
    struct stat after;
    ASSERT_EQ(lstat("zorbpref.txt", &after), 0) << c.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_FALSE(std::filesystem::exists("ZORBPREF.TXT")) << c.name;
  }
}

TEST_F(PreferencesFile, EverySettingSurvivesARoundTrip) {
  // The rows hold the ends of the ranges, such as scale 1 and 8 or dead zone 0 and 32767, and both
  // states of each switch. The last row leaves out the input delay, which then has its default of
  // 2, and its path must come back with the space and the ~ as written.
  const Preferences choices[] = {
      {1, true, false, true, true, 0, platform::RendererChoice::gpu, 0, {}, {3, 0, 1}, true, "", 0},
      {8, false, true, false, false, 32767, platform::RendererChoice::software, 1, {}, {0, 2, 0}, false, "", 3},
      {5, true, true, true, false, 12345, platform::RendererChoice::automatic, 12, {}, {1, 3, 2}, false, "", 1},
      {2, false, true, false, false, 100, platform::RendererChoice::gpu, 5, {}, {0, 0, 0}, true, "~/My Files/Zorb.pw"},
  };
  for (const Preferences& want : choices) {
    makeFile("ZORBPREF.TXT", platform::preferencesText(want));
    std::string messages;
    const Preferences got = platform::readPreferencesFile("ZORBPREF.TXT", messages);
    EXPECT_TRUE(same(got, want)) << platform::preferencesText(want);
    EXPECT_EQ(messages, "");
  }
}

TEST_F(PreferencesFile, DamagedLineIsIgnoredAndTheOthersStillCount) {
  // Only the second line is damaged. The third shows that a # after a value starts a comment, so
  // the value read is just "on".
  makeFile("ZORBPREF.TXT", "scale = 5\n"
                           "integer = maybe\n"
                           "vsync = on   # a comment after the value\n");
  std::string messages;
  const Preferences p = platform::readPreferencesFile("ZORBPREF.TXT", messages);
  EXPECT_EQ(p.scale, 5);
  EXPECT_TRUE(p.vsync);
  // An ignored line leaves its setting at the default, which is off for integer.
  EXPECT_FALSE(p.integer);
  EXPECT_EQ(messages, "Zorblatt: ZORBPREF.TXT line 2: integer must be on or off; line ignored\n");
  // At start the same message goes to standard error.
  testing::internal::CaptureStderr();
  // loadPreferences takes no name and finds the same file in the working directory. Capturing has
  // to start before the call, or its warning would go to the real standard error.
  EXPECT_EQ(platform::loadPreferences().scale, 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), messages);
}

TEST_F(PreferencesFile, WarningNamesTheFileAsItIsSpelled) {
  makeFile("zorbpref.txt", "scale = 2\nwobble = 3\n");
  std::string messages;
  EXPECT_EQ(platform::readPreferencesFile("ZORBPREF.TXT", messages).scale, 2);
  EXPECT_EQ(messages, "Zorblatt: zorbpref.txt line 2: unknown setting 'wobble'; line ignored\n");
  EXPECT_FALSE(std::filesystem::exists("ZORBPREF.TXT")); // the file there is read, not a second one written
}

// The reason is the bare text from the parser. The file name, the line number and "; line ignored"
// are added only when a file is read, so they do not belong in these tables.
struct BadLine {
  const char* line;
  const char* reason;
};

TEST(PreferencesText, EachKindOfBadLineHasItsReason) {
  // The dead zone of twenty nines does not fit in 64 bits; it must get the range message and not
  // wrap round to some accepted number. In the last row the control character is shown as '?', so
  // a damaged file cannot send it on to the terminal.
  const BadLine cases[] = {
      {"scale = 0", "scale must be a whole number from 1 to 8"},
      {"scale = 9", "scale must be a whole number from 1 to 8"},
      {"scale = -2", "scale must be a whole number from 1 to 8"},
      {"scale = 3x", "scale must be a whole number from 1 to 8"},
      {"scale =", "scale must be a whole number from 1 to 8"},
      {"deadzone = 32768", "deadzone must be a whole number from 0 to 32767"},
      {"deadzone = 99999999999999999999", "deadzone must be a whole number from 0 to 32767"},
      {"fullscreen = yes", "fullscreen must be on or off"},
      {"pauseonfocusloss = 1", "pauseonfocusloss must be on or off"},
      {"renderer = opengl", "renderer must be auto, gpu or software"},
      {"renderer =", "renderer must be auto, gpu or software"},
      {"screenshotkey = F13", "screenshotkey must be F1 to F12 or none"},
      {"screenshotkey = F0", "screenshotkey must be F1 to F12 or none"},
      {"screenshotkey = F", "screenshotkey must be F1 to F12 or none"},
      {"screenshotkey = PrintScreen", "screenshotkey must be F1 to F12 or none"},
      {"netinputdelay = 4", "netinputdelay must be a whole number from 0 to 3"},
      {"netinputdelay = -1", "netinputdelay must be a whole number from 0 to 3"},
      {"netpasswordfile = a\x01b", "netpasswordfile must be a path without control characters"},
      {"aspect", "expected key = value"},
      {"= on", "no setting name before '='"},
      {"colour = red", "unknown setting 'colour'"},
      {"sc\x01le = 2", "unknown setting 'sc?le'"},
  };
  for (const BadLine& c : cases) {
    std::vector<platform::PreferenceWarning> warnings;
    // A comment and an empty line come first, which puts the bad line at 3: lines without a
    // setting are counted too.
    const std::string text = std::string("# settings\n\n") + c.line + "\nscale = 2\n";
    const Preferences p = platform::parsePreferences(text, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.line;
    EXPECT_EQ(warnings[0].line, 3) << c.line;
    EXPECT_EQ(warnings[0].reason, c.reason) << c.line;
    EXPECT_EQ(p.scale, 2) << c.line; // the line after it still counts
  }
}

TEST(PreferencesText, LinesForgiveCaseSpacesAndLineEnds) {
  std::vector<platform::PreferenceWarning> warnings;
  // The text mixes both kinds of line end and has none after the last line, which still counts.
  // Leading zeros do not make a number octal: 00042 is 42.
  const Preferences p = platform::parsePreferences(
      "  SCALE=7\r\n\tFullScreen =  ON \r\naspect=off\r\ndeadzone = 00042\nRenderer = SoftWare\nscale = 6", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(p.scale, 6); // the later line wins
  EXPECT_TRUE(p.fullscreen);
  EXPECT_FALSE(p.aspect);
  EXPECT_EQ(p.deadZone, 42);
  EXPECT_EQ(p.renderer, platform::RendererChoice::software);
}

} // namespace

namespace {

// The window's place written back: comments, blank lines, other settings and
// the other program's keys stay byte for byte; a second save changes the
// lines in place rather than adding more.
TEST_F(PreferencesFile, WindowPlaceIsWrittenBackKeepingTheFile) {
  // The last line has no line end, so the writer must add one before it can append keys.
  // GameWindow is spelled unlike the program's own key and has to be changed in place, while
  // setupwindow belongs to another program and must stay.
  const std::string before = "# my own note\r\nscale = 2   # small\r\n\n# setup's\nsetupwindow = 700x500\n"
                             "GameWindow = 400x300 # was\nvsync = on";
  makeFile("ZORBPREF.TXT", before);
  platform::WindowPlace place{};
  place.width = 1000;
  place.height = 750;
  place.hasPosition = true;
  place.x = -20;
  place.y = 40;
  // A number and not a bool, because there are three states: 1 is on, 0 is off, and -1 means that
  // the file has no such line, as the setup window shows below.
  place.fullscreen = 1;
  ASSERT_TRUE(platform::saveWindowPlace("ZORBPREF.TXT", platform::WindowProgram::game, place));
  std::string messages;
  Preferences p = platform::readPreferencesFile("ZORBPREF.TXT", messages);
  EXPECT_EQ(messages, "");
  const std::string once = readFile("ZORBPREF.TXT");
  // Everything before the changed line must be the same byte for byte, including the \r\n and the
  // spaces before a comment.
  EXPECT_EQ(once.substr(0, once.find("GameWindow")), before.substr(0, before.find("GameWindow")));
  EXPECT_NE(once.find("GameWindow = 1000x750 # was\nvsync = on\n"), std::string::npos) << once;
  // The places are indexed by program: 0 is the game, 1 setup and 2 the editor.
  const platform::WindowPlace& game = p.places[0];
  EXPECT_EQ(game.width, 1000);
  EXPECT_EQ(game.height, 750);
  EXPECT_TRUE(game.hasPosition);
  EXPECT_EQ(game.x, -20);
  EXPECT_EQ(game.y, 40);
  EXPECT_EQ(game.fullscreen, 1);
  EXPECT_EQ(p.places[1].width, 700);
  EXPECT_EQ(p.places[1].fullscreen, -1);
  EXPECT_EQ(p.scale, 2);
  EXPECT_TRUE(p.vsync);

  place.fullscreen = 0;
  place.width = 800;
  place.height = 600;
  ASSERT_TRUE(platform::saveWindowPlace("ZORBPREF.TXT", platform::WindowProgram::game, place));
  const std::string twice = readFile("ZORBPREF.TXT");
  EXPECT_EQ(twice.size(), once.size()); // 1000x750 -> 800x600 one shorter, "on" -> "off" one longer
  // First and last match are the same place, so the second save added no further line for this
  // key.
  EXPECT_EQ(twice.find("gamefullscreen"), twice.rfind("gamefullscreen")) << twice;
  p = platform::readPreferencesFile("ZORBPREF.TXT", messages);
  EXPECT_EQ(p.places[0].width, 800);
  EXPECT_EQ(p.places[0].fullscreen, 0);
  EXPECT_EQ(messages, "");

  // The editor's window has keys of its own; the game's stay as they are.
  platform::WindowPlace editorPlace{};
  // Only a size is given. The file has no editor keys yet, so the new line goes to the end and the
  // file must still begin with all of its earlier text.
  editorPlace.width = 640;
  editorPlace.height = 480;
  ASSERT_TRUE(platform::saveWindowPlace("ZORBPREF.TXT", platform::WindowProgram::editor, editorPlace));
  const std::string third = readFile("ZORBPREF.TXT");
  EXPECT_EQ(third.substr(0, twice.size()), twice);
  EXPECT_NE(third.find("editorwindow = 640x480"), std::string::npos) << third;
  p = platform::readPreferencesFile("ZORBPREF.TXT", messages);
  EXPECT_EQ(p.places[2].width, 640);
  EXPECT_EQ(p.places[0].width, 800);
  EXPECT_EQ(messages, "");

  // No file: nothing is made.
  std::filesystem::remove("ZORBPREF.TXT");
  // Unlike writePreferenceSetting, which makes a missing file, saving a window place only updates
  // one that exists.
  EXPECT_FALSE(platform::saveWindowPlace("ZORBPREF.TXT", platform::WindowProgram::game, place));
  EXPECT_FALSE(std::filesystem::exists("ZORBPREF.TXT"));
}

TEST(PreferencesText, BadWindowPlaceLinesHaveTheirReasons) {
  const BadLine cases[] = {
      {"gamewindow = 100x100", "gamewindow must be a size such as 960x720 (at least 320x240)"},
      {"setupwindow = 960", "setupwindow must be a size such as 960x720 (at least 320x240)"},
      {"gameposition = 1;2", "gameposition must be a position such as 100,50"},
      {"setupfullscreen = 2", "setupfullscreen must be on or off"},
  };
  for (const BadLine& c : cases) {
    std::vector<platform::PreferenceWarning> warnings;
    const Preferences p = platform::parsePreferences(c.line, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.line;
    EXPECT_EQ(warnings[0].reason, c.reason) << c.line;
    // A refused line leaves the width at 0, the value of a place with no size.
    EXPECT_EQ(p.places[0].width, 0) << c.line;
  }
}

} // namespace
// The menu's choice of who flies each UFO: read from its lines, a bad word
// warned about, and one setting changed in a file without touching the rest.
TEST(PreferencesText, PlayerKindsAreReadAndOneSettingChangesAlone) {
  std::vector<platform::PreferenceWarning> warnings;
  // The words stand for numbers: person 0, easy 1, normal 2, hard 3. The array counts from 0, so
  // player2 is at index 1, and the refused "robot" leaves player1 at 0.
  Preferences p = platform::parsePreferences("player2 = HARD\nplayer3=easy\nplayer1 = robot\n", warnings);
  EXPECT_EQ(p.playerKinds[0], 0);
  EXPECT_EQ(p.playerKinds[1], 3);
  EXPECT_EQ(p.playerKinds[2], 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 3);
  EXPECT_EQ(warnings[0].reason, "player1 must be person, easy, normal or hard");

  const std::string text = "# mine\nscale = 5 # big\nPlayer2 = easy\nbogus line\nplayer2 = hard";
  EXPECT_EQ(platform::withSetting(text, "player2", "normal"),
            "# mine\nscale = 5 # big\nPlayer2 = normal\nbogus line\nplayer2 = hard");
  // A key that is not there is appended. The old last line gets the line end it lacked, so the two
  // do not run together, and an empty text gets no blank line in front.
  EXPECT_EQ(platform::withSetting("scale = 5", "player1", "hard"), "scale = 5\nplayer1 = hard\n");
  EXPECT_EQ(platform::withSetting("", "player1", "hard"), "player1 = hard\n");
}

// Both writers edit a line alike: the key as spelled, the new value, then the
// old line's comment and line end; a key inside a comment is no setting.
TEST(PreferencesText, AChangedLineKeepsItsCommentAndLineEnd) {
  // The new value follows the '=' after one space, even where there was none, and one space stands
  // before the comment however many there were. In the last row the key occurs only inside a
  // comment, so a new line is appended.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"player1 = easy   # the kid's\r\nscale = 2\r\n", "player1 = hard # the kid's\r\nscale = 2\r\n"},
      {"# player1 = easy\nPLAYER1=normal\r\n", "# player1 = easy\nPLAYER1= hard\r\n"},
      {"scale = 2 # player1 = easy", "scale = 2 # player1 = easy\nplayer1 = hard\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::withSetting(c.before, "player1", "hard"), c.after) << c.before;
  // The window's writer the same way.
  platform::WindowPlace place{};
  // With only this field set, no line for size or position is written; the width of 0 counts as no
  // size.
  place.fullscreen = 1;
  EXPECT_EQ(platform::withWindowPlace("setupfullscreen = off # mine\r\n", platform::WindowProgram::setup, place),
            "setupfullscreen = on # mine\r\n");
}

TEST_F(PreferencesFile, ASettingIsWrittenIntoTheFileOrAFreshOne) {
  ASSERT_TRUE(platform::writePreferenceSetting("ZORBPREF.TXT", "player3", "normal"));
  Preferences p = platform::peekPreferencesFile("ZORBPREF.TXT");
  EXPECT_EQ(p.playerKinds[2], 2);
  // The new file must leave the other settings at their defaults, not only hold the one asked for.
  EXPECT_EQ(p.scale, Preferences{}.scale);
  ASSERT_TRUE(platform::writePreferenceSetting("ZORBPREF.TXT", "player3", "person"));
  EXPECT_EQ(platform::peekPreferencesFile("ZORBPREF.TXT").playerKinds[2], 0);
  // Peeking at a missing file gives the defaults but does not write them, which is where it
  // differs from readPreferencesFile.
  EXPECT_TRUE(same(platform::peekPreferencesFile("NOSUCH.TXT"), Preferences{}));
  EXPECT_FALSE(std::filesystem::exists("NOSUCH.TXT"));
}

// The settings are read up to 64 KiB: a larger file is never rewritten from
// its first part, by either of the two writers.
TEST_F(PreferencesFile, AFileBeyondTheReadLimitIsNotCutShort) {
  // This comes to 71,691 bytes, over the limit of 65,536. The only setting is within the part that
  // would be read, so a writer that did not check the length would seem to succeed while losing
  // the end.
  const std::string big = "scale = 2\n" + std::string(70 * 1024, '#') + "\n";
  makeFile("ZORBPREF.TXT", big);
  EXPECT_FALSE(platform::writePreferenceSetting("ZORBPREF.TXT", "player3", "normal"));
  platform::WindowPlace place{};
  // A full size is given, so there is something to write and the refusal can only come from the
  // file's length.
  place.width = 800;
  place.height = 600;
  EXPECT_FALSE(platform::saveWindowPlace("ZORBPREF.TXT", platform::WindowProgram::game, place));
  EXPECT_EQ(readFile("ZORBPREF.TXT"), big);
}
