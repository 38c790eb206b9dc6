// The layer order of src/: every quoted include is checked against it, so an
// include that goes up the order (or across to a sibling the order does not
// allow) fails here with the file and the include named. The same order is
// written into src/CMakeLists.txt as the libraries each layer links, and
// explained in HACKING.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom up. A folder may include its own headers and those of every folder
// below it; frontend and setup are the two programs on top and do not see each
// other.
struct Layer {
  const char* folder;
  int level;
};

const std::vector<Layer>& layers() {
  static const std::vector<Layer> order = {
      {"platform", 0}, {"base", 1},  {"input", 2}, {"sound", 3},    {"assets", 4}, {"presentation", 5},
      {"levels", 6},   {"arena", 7}, {"ai", 8},    {"online", 9}, {"frontend", 10}, {"setup", 10},
  };
  return order;
}

const Layer* layerOf(const std::string& folder) {
  for (const Layer& l : layers())
    if (folder == l.folder) return &l;
  return nullptr;
}

// "arena/boxes.h" -> "arena"; "" for an include without a folder.
std::string folderOf(const std::string& include) {
  const auto slash = include.find('/');
  return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

// Inside platform/ the backends stay apart: common sees neither, each backend
// sees common but not the other one.
bool platformIncludeAllowed(const std::string& fromPath, const std::string& include) {
  const std::string fromPart = folderOf(fromPath.substr(std::string("platform/").size()));
  const std::string toPart = folderOf(include.substr(std::string("platform/").size()));
  if (toPart.empty() || toPart == fromPart) return true;
  if (toPart == "common") return true;
  // The backends' own entry points and demo live at the top or in their backend.
  return fromPart.empty() && fromPath == "platform/demo_main.cpp" && toPart == "sdl";
}

// Why an include of `fromPath` (relative to src/) breaks the order, or "" when
// it keeps it.
std::string includeFault(const std::string& fromPath, const std::string& include) {
  const std::string from = folderOf(fromPath);
  const std::string to = folderOf(include);
  if (to.empty()) return "";
  const Layer* target = layerOf(to);
  if (target == nullptr) return ""; // a system or tool header with a slash
  if (from == "platform") {
    if (to != "platform") return "platform includes " + to;
    return platformIncludeAllowed(fromPath, include) ? "" : "one platform backend includes another";
  }
  if (to == "platform") {
    const std::string part = folderOf(include.substr(std::string("platform/").size()));
    if (part == "sdl" || part == "headless")
      return "the layers above see the platform declarations and platform/common, not a backend's own headers";
  }
  if (to == from) return "";
  const Layer* source = layerOf(from);
  if (source == nullptr) return "";
  if (target->level < source->level) return "";
  return from + " may not include " + to + (target->level == source->level ? " (a sibling)" : " (a higher layer)");
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
    const auto open = line.find('"', start);
    if (open == std::string::npos) continue;
    const auto close = line.find('"', open + 1);
    if (close != std::string::npos) found.push_back(line.substr(open + 1, close - open - 1));
  }
  return found;
}

} // namespace

TEST(IncludeOrder, RulesOfTheTable) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"arena/pause.cpp", "sound/music_player.h", true},
      {"arena/pause.cpp", "frontend/music.h", false},
      {"presentation/tile_drawing.cpp", "arena/boxes.h", false},
      {"presentation/tile_drawing.cpp", "base/round_state.h", true},
      {"sound/dialog_screen.cpp", "setup/text_screen.h", false},
      {"assets/graphics.cpp", "presentation/frame_buffer.h", false},
      {"setup/setup_menus.cpp", "frontend/match.h", false},
      {"frontend/match.cpp", "setup/setup_state.h", false},
      {"levels/level_file.cpp", "arena/round_loop.h", false},
      {"levels/level_file.cpp", "base/round_state.h", true},
      {"frontend/program.cpp", "platform/display.h", true},
      {"frontend/program.cpp", "platform/sdl/machine.h", false},
      {"levels/level_name.cpp", "platform/common/cp437.h", true},
      {"arena/round_loop.cpp", "platform/headless/headless.h", false},
      {"platform/sdl/sdl_display.cpp", "platform/common/text_font.h", true},
      {"platform/headless/machine.cpp", "platform/sdl/machine.h", false},
      {"platform/common/files.cpp", "base/random.h", false},
      {"base/random.cpp", "base/random.h", true},
      {"ai/computer_player.cpp", "arena/round_loop.h", true},
      {"arena/round_loop.cpp", "ai/computer_player.h", false},
      {"ai/computer_player.cpp", "frontend/match.h", false},
      {"frontend/match.cpp", "ai/computer_player.h", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(includeFault(c.file, c.include).empty(), c.allowed) << c.file << " -> " << c.include;
}

TEST(IncludeOrder, EveryIncludeOfSrcKeepsTheOrder) {
  const fs::path src = fs::path(ZORB_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    if (layerOf(folderOf(rel)) == nullptr) {
      ADD_FAILURE() << "src/" << rel << ": folder not in the layer order";
      continue;
    }
    for (const std::string& include : quotedIncludes(entry.path())) {
      const std::string fault = includeFault(rel, include);
      if (!fault.empty()) ADD_FAILURE() << "src/" << rel << ": #include \"" << include << "\": " << fault;
    }
  }
  EXPECT_GT(files, 100);
}
