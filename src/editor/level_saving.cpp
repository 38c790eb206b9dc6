/*
 * Checks level names, reads level files into documents and writes documents back to LEVELS. Names
 * go two ways: a typed name is tested and turned into an upper-case file name, while a file name
 * passes fileNameProblem before any path is built from it. Opening and saving both change the
 * caller's document only as their last step, so an error leaves it as it was and puts the reason
 * in `error`.
 */
#include "editor/level_saving.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/ascii.h"
#include "platform/files.h"

namespace {

constexpr char levelFolder[] = "LEVELS";
constexpr char levelExtension[] = ".LVL";
// Without the terminating zero that sizeof counts, so 4.
constexpr std::size_t extensionLength = sizeof levelExtension - 1;

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool sameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (lowerAscii(*a) != lowerAscii(*b)) return false;
  // The loop ends with the shorter string; the two are equal only if both ended there, so "A.LV"
  // does not match "A.LVL".
  return *a == *b;
}

std::string levelPath(const char* fileName) { return std::string(levelFolder) + "\\" + fileName; }

std::string baseName(const std::string& hostPath) {
  // Looks for '/' because it is given a resolved host path, unlike levelPath, which joins with a
  // backslash.
  const std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// A file the game would list under its own name: "*.LVL" in LEVELS itself,
// not hidden, shorter than the list's 64 bytes.
const char* fileNameProblem(const char* fileName) {
  // The length is capped at levelFileNameSize, so a name without a terminator inside that size is
  // measured as too long, and null as empty.
  const std::size_t length = fileName == nullptr ? 0 : strnlen(fileName, levelFileNameSize);
  // At least one character must precede ".LVL". This has to come first: the extension test further
  // down steps back 4 characters from the end.
  if (length <= extensionLength || length >= static_cast<std::size_t>(levelFileNameSize))
    return "A level file is named NAME.LVL.";
  if (fileName[0] == '.') return "A file name starting with a dot is hidden from the game.";
  if (std::strchr(fileName, '/') != nullptr || std::strchr(fileName, '\\') != nullptr)
    return "A level file lies in LEVELS itself.";
  if (!sameIgnoringCase(fileName + length - extensionLength, levelExtension)) return "A level file ends in .LVL.";
  return nullptr;
}

// The level files there are: the list's, and those on the disk now, listed
// or not (a version below 4 or a cut-off file is a file of the user's too).
std::vector<std::string> levelFiles(const LevelList& existing) {
  // A file can appear twice, from the disk and from the list; that does no harm, as the callers
  // only look for a match.
  std::vector<std::string> names = platform::findFiles("LEVELS\\*.LVL");
  for (std::int32_t i = 0; i < existing.count && i < maxLevels; ++i)
    names.emplace_back(existing.entries[i].fileName, strnlen(existing.entries[i].fileName, levelFileNameSize));
  return names;
}

// Zeroes the whole field and copies at most levelFileNameSize - 1 characters, so the result is
// always terminated.
void copyName(char (&to)[levelFileNameSize], const char* from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, strnlen(from, levelFileNameSize - 1));
}

} // namespace

const char* levelNameProblem(const char* name, const LevelList& existing) {
  // Looking one character past the limit is enough to tell a name that is too long from one of
  // exactly 8.
  const std::size_t length = name == nullptr ? 0 : strnlen(name, maxLevelNameChars + 1);
  if (length == 0) return "Type a name for the level.";
  if (length > static_cast<std::size_t>(maxLevelNameChars)) return "A level name has at most 8 characters.";
  for (std::size_t i = 0; i < length; ++i)
    if (!isNameChar(name[i])) return "A level name holds only letters A-Z, digits, _ and -.";
  char fileName[levelFileNameSize];
  levelFileNameFor(name, fileName);
  // Typed "arena" becomes "ARENA.LVL": a file "Arena.lvl" is refused here, while an exact
  // "ARENA.LVL" passes and is left to levelNameTaken.
  for (const std::string& other : levelFiles(existing))
    if (sameIgnoringCase(other.c_str(), fileName) && other != fileName)
      return "Another level's file has that name in other letter case.";
  return nullptr;
}

// Stops after 8 characters, so with the extension at most 12 are written and the zeroed rest
// terminates them. It does not test the characters; levelNameProblem does.
void levelFileNameFor(const char* name, char (&fileName)[levelFileNameSize]) {
  std::memset(fileName, 0, sizeof fileName);
  std::size_t n = 0;
  for (; name != nullptr && name[n] != '\0' && n < static_cast<std::size_t>(maxLevelNameChars); ++n)
    fileName[n] = upperAscii(name[n]);
  std::memcpy(fileName + n, levelExtension, extensionLength);
}

bool levelNameTaken(const char* name, const LevelList& existing) {
  char fileName[levelFileNameSize];
  levelFileNameFor(name, fileName);
  // Compares exactly, letter case included, because only an identical name is the file that saving
  // replaces.
  for (const std::string& other : levelFiles(existing))
    if (other == fileName) return true;
  return false;
}

bool openLevelFile(const char* fileName, LevelDocument& doc, std::string& error) {
  error.clear();
  if (const char* problem = fileNameProblem(fileName)) {
    error = std::string(fileName == nullptr ? "" : fileName) + ": " + problem;
    return false;
  }
  const std::string path = levelPath(fileName);
  std::vector<std::uint8_t> bytes;
  platform::FileError fileError;
  if (!platform::readWholeFile(path.c_str(), maxLevelFileBytes, platform::OverLimit::cut, bytes, fileError)) {
    error = path + ": " + platform::describeFileError(fileError);
    return false;
  }
  // Decoded into a separate document, since openLevelDocument resets its target even when it fails
  // and would wipe the level being edited.
  auto opened = std::make_unique<LevelDocument>();
  if (!openLevelDocument(bytes.data(), bytes.size(), *opened)) {
    error = path + ": too short for a level (" + std::to_string(bytes.size()) + " bytes, a level has at least " +
            std::to_string(levelMinimumSize) + ")";
    return false;
  }
  // Set after decoding, because openLevelDocument leaves the document unnamed.
  copyName(opened->fileName, fileName);
  opened->named = true;
  doc = *opened;
  return true;
}

// The steps run from harmless to lasting: test the name, make the folder, look for a clash of
// letter case, encode, and only then replace the file. The document is named and marked unchanged
// after the write has succeeded, so a failed save still counts as unsaved.
bool saveLevelDocument(LevelDocument& doc, const char* fileName, std::string& error) {
  error.clear();
  if (const char* problem = fileNameProblem(fileName)) {
    error = std::string(fileName == nullptr ? "" : fileName) + ": " + problem;
    return false;
  }
  const std::string path = levelPath(fileName);
  if (!platform::makeDirectory(levelFolder)) {
    error = std::string("cannot make the folder ") + levelFolder + ": " + std::strerror(errno);
    return false;
  }
  // Names are matched without regard to case, so "ARENA.LVL" would land on an
  // "arena.lvl" already there: another level, which must not be lost.
  const std::string existing = baseName(platform::resolvePathForWriting(path.c_str()));
  // An equal name covers both a new file and one to be replaced; whether to replace is asked
  // before this call.
  if (existing != fileName) {
    error = path + ": " + existing + " is there already, a name that differs only in letter case";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  encodeLevelDocument(doc, bytes);
  if (!platform::replaceFile(path.c_str(), bytes.data(), bytes.size())) {
    error = "cannot save " + path + ": " + std::strerror(errno);
    return false;
  }
  copyName(doc.fileName, fileName);
  doc.named = true;
  doc.changed = false;
  return true;
}

void configCreatorName(const GameConfig& config, char (&name)[creatorNameSize]) {
  std::memset(name, 0, sizeof name);
  readConfigText(config, cfgLevelCreatorName, creatorNameBytes, creatorNameBytes, name);
}

void readConfigCreatorName(char (&name)[creatorNameSize]) {
  GameConfig config;
  // A failed read may have filled part of the structure, so it is reset to zeros before the name
  // is taken from it.
  if (!readGameConfigForGame(config)) config = GameConfig{};
  configCreatorName(config, name);
}

void replaceCreator(LevelDocument& doc, const char* creator) {
  // Returns early for an equal name, so the level is not marked as changed when nothing would
  // change.
  if (!creatorDiffers(doc, creator)) return;
  std::memset(doc.creatorName, 0, sizeof doc.creatorName);
  if (creator != nullptr) std::memcpy(doc.creatorName, creator, strnlen(creator, creatorNameSize - 1));
  doc.changed = true;
}

// Compares only the characters a document can hold and treats null as an empty name, so a longer
// name whose stored part is equal does not count as different.
bool creatorDiffers(const LevelDocument& doc, const char* creator) {
  return strncmp(doc.creatorName, creator == nullptr ? "" : creator, creatorNameSize - 1) != 0;
}
