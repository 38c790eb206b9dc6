/*
 * Records a match as it is played by listening at three points of the match feed. beginRecording
 * writes the header and installs the hooks; from then on readAndKeep copies the level, record
 * encodes the input, and roundEnded appends the finished round to the bytes in memory and rewrites
 * the files. endRecording adds the closing record. The hooks hold pointers to the ReplayRecorder,
 * so it must stay in place until the match is over.
 */
#include "frontend/replay_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/random.h"
#include "base/rules_version.h"
#include "frontend/game.h"
#include "levels/level_file.h"
#include "platform/files.h"

namespace {

constexpr char replayFolder[] = "REPLAYS";

// Writes the whole recording so far to each path. The first failure sets `failed`, which turns
// later calls into no-ops, so the message appears once per match.
void writeFiles(ReplayRecorder& r) {
  if (!r.recording || r.failed) return;
  for (const std::string& path : r.paths) {
    if (platform::replaceFile(path.c_str(), r.bytes.data(), r.bytes.size())) continue;
    const int error = errno;
    std::fprintf(stderr, "Zorblatt: cannot save %s: %s; this match is not recorded\n", path.c_str(),
                 std::strerror(error));
    std::fflush(stderr);
    r.failed = true;
    return;
  }
}

// Only reads the input and changes nothing in it. Keys go to the round under way, while the
// standings key belongs to the match and waits for endRecording.
void record(void* context, InputMoment moment, FrameInput& input) {
  ReplayRecorder& r = *static_cast<ReplayRecorder*>(context);
  if (isRoundSample(moment))
    encodeInputSample(r.encoder, input.down);
  else if (moment == InputMoment::tableKey)
    r.round.tableKey = input.consoleKey;
  else {
    r.standingsShown = true;
    r.standingsKey = input.consoleKey;
  }
}

// Reads the chosen level as a round would and keeps a copy for the file.
bool readAndKeep(void* context, const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes) {
  // A failed read is kept as empty bytes, which playback turns back into a failed read.
  ReplayRecorder& r = *static_cast<ReplayRecorder*>(context);
  const bool ok = readLevelBytes(list, index, bytes);
  r.round.levelIndex = index;
  r.round.levelName = index >= 0 && index < list.count ? std::string(list.entries[index].name) : std::string();
  r.round.levelBytes = ok ? bytes : std::vector<std::uint8_t>{};
  return ok;
}

// The round is cleared before the encoder is attached, because the encoder writes into this
// round's input buffer.
void startRound(ReplayRecorder& r) {
  r.round = ReplayRound{};
  beginInputEncoding(r.encoder, r.round.input);
}

// The sample count must be taken from the encoder before startRound resets it. A round left midway
// never gets here and so is not in the file.
void roundEnded(void* context, const Game& game, std::uint64_t checksum) {
  ReplayRecorder& r = *static_cast<ReplayRecorder*>(context);
  r.round.samples = r.encoder.samples;
  r.round.checksum = checksum;
  for (int p = 0; p < 3; ++p) {
    r.round.roundScore[p] = game.match.roundScore[p];
    r.round.totalScore[p] = game.match.totalScore[p];
  }
  encodeReplayRound(r.round, r.bytes);
  writeFiles(r);
  startRound(r);
}

} // namespace

// The counterpart of takeRecordedMatch. Call it before the match draws any random number, as the
// seed is read at this moment.
ReplayHeader replayHeaderOf(const Game& game) {
  ReplayHeader h{};
  h.rulesVersion = rulesVersion;
  h.programVersion = replayProgramVersion;
  h.seed = randomSeed();
  h.options = game.options;
  h.hidden = game.hidden;
  std::memcpy(h.keys, game.config.bytes + cfgKeys, sizeof h.keys);
  h.levelCount = game.levels.count;
  for (std::int32_t i = 0; i < game.levels.count; ++i)
    if (game.levels.entries[i].selected) h.selectedLevels.push_back(i);
  h.roundMusic = game.music.gameCount >= 1;
  return h;
}

// The loop reads the five digits and the mask checks the letters and extension around them. Five
// digits stop at 99999, so `n` cannot overflow.
int replayNumber(const std::string& name) {
  if (name.size() != 12 || (name[0] != 'Z' && name[0] != 'z')) return 0;
  int n = 0;
  for (int i = 3; i < 8; ++i) {
    if (name[static_cast<std::size_t>(i)] < '0' || name[static_cast<std::size_t>(i)] > '9') return 0;
    n = n * 10 + (name[static_cast<std::size_t>(i)] - '0');
  }
  return platform::matchesMask(name.c_str(), "ZRP?????.ZRP") ? n : 0;
}

std::vector<std::string> nextReplayPaths() {
  if (!platform::makeDirectory(replayFolder)) {
    const int error = errno;
    std::fprintf(stderr, "Zorblatt: cannot make %s: %s; this match is not recorded\n", replayFolder,
                 std::strerror(error));
    std::fflush(stderr);
    return {};
  }
  std::vector<int> numbers;
  // The search pattern also lets through names without five digits; those give 0 and are neither
  // counted nor removed.
  for (const std::string& name : platform::findFiles("REPLAYS\\ZRP*.ZRP"))
    if (const int n = replayNumber(name); n > 0) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  const int next = numbers.empty() || numbers.back() >= 99999 ? 1 : numbers.back() + 1;
  // The newest 49 stay beside the new one.
  char name[32];
  // Sorted ascending, so the lowest numbers go first. With 60 files, indices 0 to 10 are removed
  // and 49 stay.
  for (std::size_t i = 0; i + (replaysKept - 1) < numbers.size(); ++i) {
    std::snprintf(name, sizeof name, "REPLAYS\\ZRP%05d.ZRP", numbers[i]);
    platform::removeFile(name);
  }
  std::snprintf(name, sizeof name, "REPLAYS\\ZRP%05d.ZRP", next);
  return {"REPLAYS\\LAST.ZRP", name};
}

void beginRecording(ReplayRecorder& r, const ReplayHeader& header, std::vector<std::string> paths,
                    const LevelList& levels, MatchFeed& feed) {
  // Must be read before `paths` is moved from. With no paths the feed is left untouched and the
  // match plays unrecorded.
  r.recording = !paths.empty();
  r.failed = false;
  r.paths = std::move(paths);
  r.bytes.clear();
  r.standingsShown = false;
  r.standingsKey = 0;
  r.levels = &levels;
  startRound(r);
  if (!r.recording) return;
  encodeReplayHeader(header, r.bytes);
  writeFiles(r);
  feed.input->recorder = InputStage{record, &r};
  r.levelSource = LevelSource{readAndKeep, &r};
  feed.levels = &r.levelSource;
  feed.roundEnded = roundEnded;
  feed.context = &r;
}

// Clearing `recording` makes a second call do nothing, so the end is not appended twice.
void endRecording(ReplayRecorder& r) {
  if (!r.recording) return;
  encodeReplayEnd(r.standingsShown, r.standingsKey, r.bytes);
  writeFiles(r);
  r.recording = false;
}
