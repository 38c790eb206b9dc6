// The shipped levels: text maps from data/levels turned into LEVELS/*.LVL,
// each checked by the game's own rules before it is written.
#include "levels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/random.h"
#include "datagen.h"
#include "levels/level_file.h"
#include "levels/level_preview.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"
#include "palettes.h"
#include "platform/png_writer.h"

namespace fs = std::filesystem;

namespace datagen {

namespace {

// Cell (col, row) sits at row * columns + col. levels.h repeats 25 * 40 for the tile array and the
// error texts below spell both numbers out, so they change together.
constexpr int columns = 40, rows = 25;
constexpr std::size_t maxCreatorLength = 30; // what the setup program records
constexpr std::size_t maxNameLength = 8;
constexpr std::size_t maxTeleporters = 50;

struct LegendEntry {
  std::uint8_t code;
  std::uint8_t teleporter; // 0 none, 1 paired, 2 random
};

[[noreturn]] void fail(const std::string& where, int line, const std::string& what) {
  throw std::runtime_error(where + ":" + std::to_string(line) + ": " + what);
}

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool validNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "legend: X CODE [paired|random]"
void parseLegend(const std::string& value, std::map<char, LegendEntry>& legend, const std::string& where, int line) {
  std::istringstream in(value);
  std::string symbol, kind;
  int code = -1;
  // The range is tested while code is still an int, since 256 would become 0 in the entry's byte.
  // The >> skips blanks, so a space can never be a legend character.
  if (!(in >> symbol >> code) || symbol.size() != 1 || code < 0 || code > 255)
    fail(where, line, "legend needs one character and a tile code 0..255");
  LegendEntry entry{static_cast<std::uint8_t>(code), 0};
  if (in >> kind) {
    if (kind == "paired")
      entry.teleporter = 1;
    else if (kind == "random")
      entry.teleporter = 2;
    else
      fail(where, line, "a legend entry ends with paired, random or nothing, not '" + kind + "'");
    if (code >= 1 && code <= 127) fail(where, line, "a teleporter needs a free tile under it");
  }
  // '.' is preset to floor by parseLevelSource, so a source may give it another meaning without
  // this counting as a repeat.
  if (legend.count(symbol[0]) != 0 && symbol[0] != '.') fail(where, line, "legend character given twice");
  legend[symbol[0]] = entry;
}

} // namespace

// mapRow is the parser's state: -1 while header lines are read, 0 to 24 for the next map row, 25
// when only blank and comment lines may follow.
LevelSource parseLevelSource(const std::string& text, const std::string& where) {
  LevelSource source;
  std::memset(source.tiles, 0, sizeof source.tiles);
  std::map<char, LegendEntry> legend;
  legend['.'] = LegendEntry{0, 0};
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  int mapRow = -1; // -1 before "map:"
  while (std::getline(in, raw)) {
    ++line;
    // A CR left by CRLF line ends would make each map row 41 characters long.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Map rows are taken before trimming and before the comment test, so a row starting with '#'
    // is map data and not a comment, and a blank line inside the map is an error.
    if (mapRow >= 0 && mapRow < rows) {
      if (raw.size() != static_cast<std::size_t>(columns))
        fail(where, line,
             "map row " + std::to_string(mapRow) + " has " + std::to_string(raw.size()) + " characters, not 40");
      for (int c = 0; c < columns; ++c) {
        // Characters resolve as their row is read, so legend lines have to come before 'map:'.
        const auto it = legend.find(raw[c]);
        if (it == legend.end()) fail(where, line, std::string("character '") + raw[c] + "' is not in the legend");
        source.tiles[mapRow * columns + c] = it->second.code;
        if (it->second.teleporter != 0) {
          // writeBorder overwrites the ring at the end, which leaves columns 1 to 38 and rows 1 to
          // 23 for teleporters.
          if (c == 0 || c == columns - 1 || mapRow == 0 || mapRow == rows - 1)
            fail(where, line, "a teleporter on the outer ring");
          source.teleporters.push_back(
              SourceTeleporter{it->second.teleporter, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(mapRow)});
        }
      }
      ++mapRow;
      continue;
    }
    const std::string content = trim(raw);
    if (content.empty() || content[0] == '#') continue;
    if (mapRow >= rows) fail(where, line, "text after the 25 map rows");
    // Only the first colon splits, so a value may hold more: 'legend: : 5' gives the key 'legend'
    // and the value ': 5', making ':' a map character.
    const std::size_t colon = content.find(':');
    if (colon == std::string::npos) fail(where, line, "expected 'key: value'");
    const std::string key = trim(content.substr(0, colon));
    const std::string value = trim(content.substr(colon + 1));
    if (key == "name") {
      source.name = upper(value);
      if (source.name.empty() || source.name.size() > maxNameLength ||
          !std::all_of(source.name.begin(), source.name.end(), validNameChar))
        fail(where, line, "a name is 1 to 8 of A-Z, 0-9, _ and -");
    } else if (key == "creator") {
      if (value.size() > maxCreatorLength) fail(where, line, "a creator name has at most 30 characters");
      source.creator = value;
    } else if (key == "legend") {
      parseLegend(value, legend, where, line);
    } else if (key == "map") {
      mapRow = 0;
    } else {
      fail(where, line, "unknown key '" + key + "'");
    }
  }
  // Also catches a text with no 'map:' at all, where mapRow is still -1. The line reported here
  // and below is the last one read.
  if (mapRow < rows) fail(where, line, "the map needs 25 rows of 40 characters after 'map:'");
  if (source.name.empty()) fail(where, line, "no 'name:' line");
  if (source.creator.empty()) fail(where, line, "no 'creator:' line");
  if (source.teleporters.size() > maxTeleporters) fail(where, line, "more than 50 teleporters");
  // Comes last, replacing whatever the map's outer characters stood for; those still had to be in
  // the legend.
  writeBorder(source.tiles);
  return source;
}

// One version byte, 1000 tiles, three bytes per teleporter, the list's end byte, the creator's
// length and its text: two teleporters and a creator of five letters make 1 + 1000 + 6 + 1 + 1 + 5
// = 1014 bytes.
std::vector<std::uint8_t> levelFileBytes(const LevelSource& source) {
  std::vector<std::uint8_t> bytes;
  bytes.push_back(4);
  bytes.insert(bytes.end(), source.tiles, source.tiles + rows * columns);
  // A type is 1 or 2, so the 0 pushed next cannot pass for another teleporter.
  for (const SourceTeleporter& t : source.teleporters) bytes.insert(bytes.end(), {t.type, t.col, t.row});
  bytes.push_back(0);
  bytes.push_back(static_cast<std::uint8_t>(source.creator.size()));
  bytes.insert(bytes.end(), source.creator.begin(), source.creator.end());
  return bytes;
}

std::string levelProblem(const std::vector<std::uint8_t>& fileBytes) {
  const std::uint32_t seed = randomSeed(); // the check must not disturb anyone's sequence
  auto level = std::make_unique<LevelData>();
  auto state = std::make_unique<RoundState>();
  std::memset(state.get(), 0, sizeof *state);
  std::string problem;
  if (!parseLevel(fileBytes.data(), fileBytes.size(), *level)) {
    problem = "the file is too short";
  } else {
    applyLevel(*level, *state);
    ReachMap reach;
    buildReachLists(*state, reach);
    StartTiles tiles;
    if (findStartTiles(*state, 3, tiles) != StartResult::ok) {
      problem = "no room for three UFOs";
    } else {
      for (int p = 0; p < 3 && problem.empty(); ++p) {
        const StartTile& t = tiles.players[p];
        if (reach.cells[t.row * columns + t.col] != reachReached)
          problem = "player " + std::to_string(p + 1) + " starts where player 1 cannot go";
      }
      if (problem.empty() && state->boxSpots.count == 0) problem = "no tile for a box";
      if (problem.empty() && state->teleportTargets.count == 0)
        problem = "no tile for a random teleporter to send a UFO to";
    }
  }
  // The branches above set problem instead of returning, so that they all pass through here and
  // the caller's sequence continues where it was.
  setRandomSeed(seed);
  return problem;
}

namespace {

// Characters for the legend, the usual ones first; never '.' (floor) or a space.
constexpr char legendPool[] =
    "#=o%*+@&$ABCDEFGHIJKLMNOQSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"'()+,-/:;<>?[]^_`{|}~";

// One kind of map cell. The same tile code with and without a teleporter makes two kinds, and each
// takes its own character.
struct Symbol {
  std::uint8_t code;
  std::uint8_t teleporter; // 0 none, 1 paired, 2 random
  bool operator<(const Symbol& o) const { return code != o.code ? code < o.code : teleporter < o.teleporter; }
};

// Hands out characters in the order the map first needs them and remembers which were used. Call
// charFor for the whole map first and lines() afterwards, or the legend will lack entries.
class Legend {
public:
  // Fixed characters; P and R stand for teleporters over tile 0, while one over another tile takes
  // a character from the pool.
  Legend() {
    chars_[Symbol{0, 0}] = '.';
    chars_[Symbol{1, 0}] = '#'; // the ring is written with it
    chars_[Symbol{0, 1}] = 'P';
    chars_[Symbol{0, 2}] = 'R';
  }
  // A kind seen before keeps its character. A new one takes the first free in the pool: '#'
  // already means tile 1, so the first new kind gets '=' and the second 'o'.
  char charFor(const Symbol& s, const std::string& where) {
    const auto it = chars_.find(s);
    if (it != chars_.end()) {
      used_[it->second] = s;
      return it->second;
    }
    for (const char* c = legendPool; *c != '\0'; ++c) {
      if (taken(*c)) continue;
      chars_[s] = *c;
      used_[*c] = s;
      return *c;
    }
    throw std::runtime_error(where + ": more kinds of tile than the legend has characters");
  }
  // The legend lines of the characters the map uses, '#' always (the ring).
  std::string lines() const {
    // Walks used_, not chars_, so that the fixed P and R get a line only when the map holds them.
    std::string text;
    for (const auto& [c, s] : used_) {
      if (c == '.' && s.teleporter == 0) continue;
      text += std::string("legend: ") + c + " " + std::to_string(s.code);
      if (s.teleporter != 0) text += s.teleporter == 1 ? " paired" : " random";
      text += '\n';
    }
    return text;
  }

private:
  bool taken(char c) const {
    if (c == 'P' || c == 'R') return true;
    for (const auto& [symbol, ch] : chars_)
      if (ch == c) return true;
    return false;
  }
  std::map<Symbol, char> chars_;
  std::map<char, Symbol> used_;
};

} // namespace

std::string levelSourceText(const std::vector<std::uint8_t>& fileBytes, const std::string& name, bool* reordered) {
  const std::string where = name + ".LVL";
  const std::uint32_t seed = randomSeed();
  auto level = std::make_unique<LevelData>();
  const bool ok = parseLevel(fileBytes.data(), fileBytes.size(), *level);
  // Put back before ok is looked at, so the throw leaves the sequence as it was too.
  setRandomSeed(seed);
  if (!ok) throw std::runtime_error(where + ": too short for a level");
  const std::string upperName = upper(name);
  if (upperName.empty() || upperName.size() > maxNameLength ||
      !std::all_of(upperName.begin(), upperName.end(), validNameChar))
    throw std::runtime_error(where + ": a level's name is 1 to 8 of A-Z, 0-9, _ and -");
  const std::string creator = level->creatorName;
  if (creator.empty()) throw std::runtime_error(where + ": the level credits no creator");
  if (creator.size() > maxCreatorLength) throw std::runtime_error(where + ": a creator name has at most 30 characters");
  // parseLevelSource trims values and reads line by line, so outer spaces would be lost and a line
  // break would split the name. The cast lets bytes from 128 up through where char is signed.
  if (trim(creator) != creator ||
      std::any_of(creator.begin(), creator.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
    throw std::runtime_error(where + ": the creator name starts or ends with a space or holds a control character");

  std::uint8_t teleporterAt[rows * columns] = {};
  for (std::int32_t i = 0; i < level->teleporterCount; ++i) {
    const Teleporter& t = level->teleporters[i];
    const int cell = t.row * columns + t.col;
    if (teleporterAt[cell] != 0) throw std::runtime_error(where + ": two teleporters on one tile");
    if (isSolid(level->tiles[cell])) throw std::runtime_error(where + ": a teleporter on a solid tile");
    // Kinds up to 4 are paired and higher ones random, folded to the 1 and 2 of the source form.
    teleporterAt[cell] = t.kind <= 4 ? 1 : 2;
  }
  if (reordered != nullptr) {
    *reordered = false;
    // Comparing neighbours is enough to find a list out of order. Column 5, row 3 is cell 125;
    // followed by column 30, row 2, cell 110, it sets the flag.
    for (std::int32_t i = 1; i < level->teleporterCount; ++i) {
      const Teleporter &a = level->teleporters[i - 1], &b = level->teleporters[i];
      if (a.row * columns + a.col > b.row * columns + b.col) *reordered = true;
    }
  }

  Legend legend;
  std::string map;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int cell = r * columns + c;
      // The ring is '#' whatever codes the file has there, because parseLevelSource redraws it;
      // the stored codes then use up no legend characters.
      const bool ring = r == 0 || r == rows - 1 || c == 0 || c == columns - 1;
      map += ring ? legend.charFor(Symbol{1, 0}, where)
                  : legend.charFor(Symbol{level->tiles[cell], teleporterAt[cell]}, where);
    }
    map += '\n';
  }
  return "# Made by datagen --to-text from " + where + ".\nname: " + upperName + "\ncreator: " + creator + "\n" +
         legend.lines() + "map:\n" + map;
}

int levelToText(const char* path, const char* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string(path) + ": cannot be read");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool reordered = false;
  const std::string text = levelSourceText(bytes, fs::path(path).stem().string(), &reordered);
  if (reordered)
    std::fprintf(stderr,
                 "datagen: %s: its teleporters are listed in another order than the map's; the level made "
                 "from the text lists them row by row\n",
                 path);
  if (out == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // stdout is buffered, so a failed write may show only when it is flushed.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes, so the test below sees a write that fails only then.
  file.close();
  if (!file) throw std::runtime_error(std::string("cannot write ") + out);
  return 0;
}

// Levels are parsed, checked and written one at a time, so a fault in one stops the run with the
// earlier files already in place.
void writeLevels(const std::string& gameDir, const std::string& levelSourceDir) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(levelSourceDir))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
  // directory_iterator gives no fixed order; sorting makes runs, and the fault reported first,
  // repeatable.
  std::sort(sources.begin(), sources.end());
  const fs::path out = fs::path(gameDir) / "LEVELS";
  fs::create_directories(out);
  std::map<std::string, std::string> seen;
  for (const fs::path& path : sources) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const LevelSource source = parseLevelSource(text.str(), path.string());
    // Names are upper case by now, so 'arena' and 'ARENA' collide here instead of the second
    // overwriting the first's file.
    if (seen.count(source.name) != 0)
      throw std::runtime_error(path.string() + ": the name " + source.name + " is also used by " + seen[source.name]);
    seen[source.name] = path.string();
    const std::vector<std::uint8_t> bytes = levelFileBytes(source);
    const std::string problem = levelProblem(bytes);
    if (!problem.empty()) throw std::runtime_error(path.string() + ": level " + source.name + ": " + problem);
    std::ofstream file(out / (source.name + ".LVL"), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + (out / (source.name + ".LVL")).string());
  }
}

} // namespace datagen
