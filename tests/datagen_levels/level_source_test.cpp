/*
 * Checks the way from a hand-written text map to a level file the game can load. Text goes through
 * parseLevelSource to a LevelSource, levelFileBytes turns that into the file's bytes, and
 * levelProblem reads such bytes and returns a reason when a round could not be played on them.
 * writeLevels does the whole job for a folder of sources. Faults in a source arrive as
 * std::runtime_error, and the tests look inside the message, because it has to lead a level's
 * author to the right file and line.
 */
#include "levels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datagen.h"
#include "levels/level_file.h"

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

// A source with an open map inside a wall ring; rows can be replaced before joining.
struct Source {
  std::string header = "name: test\ncreator: Tess\nlegend: # 3\nlegend: P 0 paired\nlegend: R 130 random\n";
  std::vector<std::string> rows;
  Source() {
    rows.assign(25, "#" + std::string(38, '.') + "#");
    rows[0] = rows[24] = std::string(40, '#');
  }
  // Takes the column first, while rows is indexed by row first. Nothing checks the range, and
  // since one character replaces another the row keeps its 40 characters.
  Source& at(int col, int row, char c) {
    rows[row][col] = c;
    return *this;
  }
  std::string text() const {
    std::string t = header + "map:\n";
    for (const std::string& r : rows) t += r + "\n";
    return t;
  }
};

TEST(LevelSource, MapLegendAndTeleportersInMapOrder) {
  Source s;
  // The marks are set out of map order on purpose. The list must come back sorted by row and then
  // by column: (20, 2), (3, 5), (10, 5).
  s.at(10, 5, 'R').at(3, 5, 'P').at(20, 2, 'P').at(7, 7, '#');
  const datagen::LevelSource level = datagen::parseLevelSource(s.text(), "t.txt");
  EXPECT_EQ(level.name, "TEST");
  EXPECT_EQ(level.creator, "Tess");
  EXPECT_EQ(level.tiles[7 * 40 + 7], 3);
  EXPECT_EQ(level.tiles[5 * 40 + 10], 130);
  EXPECT_EQ(level.tiles[5 * 40 + 3], 0);
  ASSERT_EQ(level.teleporters.size(), 3u);
  const datagen::SourceTeleporter expected[] = {{1, 20, 2}, {1, 3, 5}, {2, 10, 5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(level.teleporters[i].type, expected[i].type) << i;
    EXPECT_EQ(level.teleporters[i].col, expected[i].col) << i;
    EXPECT_EQ(level.teleporters[i].row, expected[i].row) << i;
  }
  // The ring holds the border whatever the map drew there.
  EXPECT_EQ(level.tiles[0], 69);
  // The map has '#' here, which the legend makes 3, yet the tile is the border's own code:
  // corners, top edge and left edge each have a different one.
  EXPECT_EQ(level.tiles[20], 66);
  EXPECT_EQ(level.tiles[24 * 40 + 39], 71);
  EXPECT_EQ(level.tiles[12 * 40], 65);
}

TEST(LevelSource, FaultsNameTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* line; // ":N:" expected in the message
  };
  Source base;
  std::vector<Case> cases;
  // Puts in a whole row, so its length can be wrong, which at() cannot do.
  auto withRow = [&](int row, const std::string& r) {
    Source s;
    s.rows[row] = r;
    return s.text();
  };
  auto withHeader = [&](const std::string& h) {
    Source s;
    s.header = h;
    return s.text();
  };
  cases.push_back({"short row", withRow(3, "#..#"), ":10:"});
  cases.push_back({"long row", withRow(3, std::string(41, '.')), ":10:"});
  // Source(base) is a temporary copy, so the change does not reach the cases after it.
  cases.push_back({"unknown character", Source(base).at(5, 5, 'x').text(), ":12:"});
  cases.push_back({"teleporter on the ring", Source(base).at(0, 5, 'P').text(), ":12:"});
  cases.push_back({"no name", withHeader("creator: A\nlegend: # 3\n"), ":28:"});
  cases.push_back({"no creator", withHeader("name: A\nlegend: # 3\n"), ":28:"});
  cases.push_back({"long name", withHeader("name: ABCDEFGHI\ncreator: A\n"), ":1:"});
  cases.push_back({"bad name", withHeader("name: A.B\ncreator: A\n"), ":1:"});
  cases.push_back({"long creator", withHeader("name: A\ncreator: " + std::string(31, 'c') + "\n"), ":2:"});
  cases.push_back({"teleporter on a wall code", withHeader("name: A\ncreator: A\nlegend: P 5 paired\n"), ":3:"});
  cases.push_back({"bad teleporter word", withHeader("name: A\ncreator: A\nlegend: P 0 twin\n"), ":3:"});
  cases.push_back({"code out of range", withHeader("name: A\ncreator: A\nlegend: x 256\n"), ":3:"});
  cases.push_back({"legend twice", withHeader("name: A\ncreator: A\nlegend: x 1\nlegend: x 2\n"), ":4:"});
  cases.push_back({"unknown key", withHeader("name: A\ncreator: A\nsize: 3\n"), ":3:"});
  cases.push_back({"too few rows", "name: A\ncreator: A\nmap:\n" + std::string(40, '.') + "\n", ":4:"});
  cases.push_back({"text after the map", Source(base).text() + "legend: y 1\n", ":32:"});
  for (const Case& c : cases) {
    try {
      datagen::parseLevelSource(c.text, "bad.txt");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // File and line are searched for as one piece, such as "bad.txt:10:", so the right line with
      // the wrong file name fails too.
      EXPECT_NE(message.find(std::string("bad.txt") + c.line), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(LevelSource, MoreThanFiftyTeleportersRefused) {
  Source s;
  // Columns run from 1 to 38 to stay off the ring: 38 teleporters fill row 2 and the other 13 go
  // on row 4, which makes 51, one too many.
  for (int i = 0; i < 51; ++i) s.at(1 + i % 38, 2 + 2 * (i / 38), 'P');
  EXPECT_THROW(datagen::parseLevelSource(s.text(), "many.txt"), std::runtime_error);
}

TEST(LevelFileBytes, VersionFourWithListEndAndNameReadBackByTheGame) {
  Source s;
  s.at(5, 6, 'P').at(30, 20, 'R').at(12, 12, '#');
  const datagen::LevelSource source = datagen::parseLevelSource(s.text(), "t.txt");
  const std::vector<std::uint8_t> bytes = datagen::levelFileBytes(source);
  // One version byte and 1000 tiles, two records of three bytes, the zero that ends the list, the
  // length of the creator's name and its four letters: 1013 bytes.
  ASSERT_EQ(bytes.size(), 1001u + 2 * 3 + 1 + 1 + 4);
  EXPECT_EQ(bytes[0], 4);
  const std::vector<std::uint8_t> tail(bytes.begin() + 1001, bytes.end());
  // A record is type, column, row.
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{1, 5, 6, 2, 30, 20, 0, 4, 'T', 'e', 's', 's'}));
  LevelData level;
  ASSERT_TRUE(parseLevel(bytes.data(), bytes.size(), level));
  EXPECT_EQ(std::memcmp(level.tiles, source.tiles, sizeof level.tiles), 0);
  ASSERT_EQ(level.teleporterCount, 2);
  EXPECT_EQ(level.teleporters[1].col, 30);
  // The file says type 2 for a random teleporter, but the loaded level has a kind of its own
  // numbering, 5 or above.
  EXPECT_GE(level.teleporters[1].kind, 5);
  EXPECT_STREQ(level.creatorName, "Tess");
}

TEST(LevelProblem, RefusesLevelsARoundCouldNotUse) {
  struct Case {
    const char* what;
    Source source;
    const char* problem; // a piece of the reason, or "" when fine
  };
  Source open;
  Source walled; // everything wall but one 3 x 3 room
  for (int r = 1; r < 24; ++r) walled.rows[r] = std::string(40, '#');
  for (int r = 1; r <= 3; ++r) walled.rows[r].replace(1, 3, "...");
  Source split; // a wall from top to bottom shuts players 2 and 3 away
  // Column 20 is closed from row 1 to row 23, so no gap is left beside the ring.
  for (int r = 1; r < 24; ++r) split.at(20, r, '#');
  Source joined = split; // paired teleporters on either side join the halves
  joined.at(10, 10, 'P').at(30, 10, 'P');
  Case cases[] = {
      {"open", open, ""}, {"one room", walled, "three UFOs"}, {"split", split, "player 2"}, {"joined", joined, ""}};
  for (const Case& c : cases) {
    const auto bytes = datagen::levelFileBytes(datagen::parseLevelSource(c.source.text(), c.what));
    const std::string problem = datagen::levelProblem(bytes);
    // Searching for an empty piece succeeds in any text, so a level that should be fine needs the
    // exact comparison.
    if (std::string(c.problem).empty())
      EXPECT_EQ(problem, "") << c.what;
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
}

class WriteLevels : public support::ScratchDirTest {
protected:
  void SetUp() override {
    // The base goes first because the next line builds on its dir_.
    support::ScratchDirTest::SetUp();
    std::filesystem::create_directories(dir_ / "src");
  }
  void source(const std::string& file, const std::string& text) { support::writeFileText(dir_ / "src" / file, text); }
};

TEST_F(WriteLevels, OneFilePerSourceByName) {
  Source a;
  Source b;
  // The file name comes from this line and not from b.txt. The legends for P and R can go, as the
  // map does not use them.
  b.header = "name: Other\ncreator: Olga\nlegend: # 7\n";
  source("a.txt", a.text());
  source("b.txt", b.text());
  source("notes.md", "not a level");
  datagen::writeLevels((dir_ / "game").string(), (dir_ / "src").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "game" / "LEVELS" / "TEST.LVL"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "game" / "LEVELS" / "OTHER.LVL"));
  // Exactly two entries means notes.md was passed over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "game" / "LEVELS"), {}), 2);
}

TEST_F(WriteLevels, DuplicateNamesAndUnusableLevelsStopTheBuildNamingTheFile) {
  Source walled;
  for (int r = 1; r < 24; ++r) walled.rows[r] = std::string(40, '#');
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* named;
  } cases[] = {
      {"duplicate", {{"a.txt", Source().text()}, {"b.txt", Source().text()}}, "b.txt"},
      {"no room", {{"closed.txt", walled.text()}}, "closed.txt"},
  };
  for (const Case& c : cases) {
    // Without a clean folder the duplicates of the first case would still be there and could stop
    // the second one for the wrong reason.
    std::filesystem::remove_all(dir_ / "src");
    std::filesystem::create_directories(dir_ / "src");
    for (const auto& [file, text] : c.files) source(file, text);
    try {
      datagen::writeLevels((dir_ / "game").string(), (dir_ / "src").string());
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

} // namespace
