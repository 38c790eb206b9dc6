/*
 * Plays a loaded replay through the ordinary match code and stops at the first departure from the
 * recording. playReplay puts the recorded start into the game, hooks three callbacks into the
 * match feed and runs playMatch: recordedLevel supplies a round's level and points the input
 * decoder at its keys, playRecorded feeds those keys in, and compareRound checks the result and
 * steps to the next record. They share one Player, whose round index moves only in compareRound.
 * An early end is thrown as a ReplayStop, which playReplay turns into its report.
 */
#include "frontend/replay_playback.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/random.h"
#include "base/rules_version.h"
#include "frontend/game.h"
#include "frontend/match.h"
#include "input/key_table.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard_port.h"
#include "sound/music_player.h"

namespace {

// The first three index the keyboard table during a round; escCode is the character the console
// gives for Esc between rounds.
constexpr std::uint8_t spaceScan = 0x39;
constexpr std::uint8_t fScan = 0x21;
constexpr std::uint8_t escScan = 0x01;
constexpr std::uint8_t escCode = 27;
// How long a table stays up in the window before the recorded key moves on.
constexpr int tableHoldFrames = 105;

// Thrown out of the match to stop the playback.
struct ReplayStop {
  ReplayOutcome outcome;
  std::string text;
};

// The callbacks get this as their context pointer. The file and the keyboard table are borrowed,
// so both must outlive the match.
struct Player {
  const ReplayFile* file;
  std::size_t round; // the record of the round under way
  InputDecoder decoder;
  int roundsSame;
  bool viewer;
  bool paused, fast;
  bool spaceWas, fWas, escWas;
  KeyTable* keyboard; // the viewer's keys while a round runs
  LevelSource levels;
};

std::string roundText(std::size_t round) { return "round " + std::to_string(round + 1); }

// Running past the last record stops the playback as `same`, since no recorded round was
// contradicted. With three records, asking for index 3 reports "the recording ends after round 3".
const ReplayRound& currentRound(Player& p) {
  if (p.round >= p.file->rounds.size())
    throw ReplayStop{ReplayOutcome::same, p.round == 0 ? std::string("the recording holds no whole round")
                                                       : "the recording ends after " + roundText(p.round - 1)};
  return p.file->rounds[p.round];
}

void toggleFast(Player& p) {
  p.fast = !p.fast;
  platform::setUnpacedRetrace(p.fast);
}

// The viewer's keys: in a round from the keyboard handler's table, between
// rounds from the console.
void readRoundControls(Player& p) {
  // True only on the change from up to down since the last look, so a held key toggles once: down,
  // down, up, down gives presses at the first and fourth looks.
  auto edge = [&](std::uint8_t code, bool& was) {
    const bool now = p.keyboard->down[code].load(std::memory_order_relaxed) != 0;
    const bool pressed = now && !was;
    was = now;
    return pressed;
  };
  if (edge(escScan, p.escWas)) throw ReplayStop{ReplayOutcome::left, "left by the viewer"};
  if (edge(spaceScan, p.spaceWas)) p.paused = !p.paused;
  if (edge(fScan, p.fWas)) toggleFast(p);
}

void readConsoleControls(Player& p) {
  while (platform::consoleKeyWaiting()) {
    const std::uint8_t key = platform::readConsoleKey();
    if (key == escCode) throw ReplayStop{ReplayOutcome::left, "left by the viewer"};
    if (key == ' ') p.paused = !p.paused;
    if (key == 'f' || key == 'F') toggleFast(p);
    // A zero announces a two-byte key. Its second byte is swallowed here, or a value of 32 would
    // pass for Space on the next turn.
    if (key == 0 && platform::consoleKeyWaiting()) platform::readConsoleKey();
  }
}

// Reads the controls at least once even when not paused, so this is also where F and Esc are
// noticed. While paused it looks again after each retrace, and Esc still leaves by throwing.
void holdWhilePaused(Player& p, bool inRound) {
  for (;;) {
    if (inRound)
      readRoundControls(p);
    else
      readConsoleControls(p);
    if (!p.paused) return;
    platform::waitVerticalRetrace();
  }
}

// The match's input source. In a round it overwrites the sample's flags with the decoded ones, and
// a match that wants more samples than were recorded has differed. At a table it supplies the
// recorded console key instead.
void playRecorded(void* context, InputMoment moment, FrameInput& input) {
  Player& p = *static_cast<Player*>(context);
  if (isRoundSample(moment)) {
    if (p.viewer) holdWhilePaused(p, true);
    if (!decodeInputSample(p.decoder, input.down))
      throw ReplayStop{ReplayOutcome::differs, roundText(p.round) + " differs: it runs longer than recorded"};
    return;
  }
  if (p.viewer)
    for (int f = 0; f < tableHoldFrames && !p.fast; ++f) {
      // Paused time does not count toward the 105 frames, because this returns only once the pause
      // is over. Switching to fast ends the hold at the loop's next check.
      holdWhilePaused(p, false);
      platform::waitVerticalRetrace();
    }
  if (moment == InputMoment::tableKey) {
    input.consoleKey = currentRound(p).tableKey;
  } else {
    if (!p.file->standingsShown)
      throw ReplayStop{ReplayOutcome::differs, "the match shows its final standings, which the recording does not"};
    input.consoleKey = p.file->standingsKey;
  }
}

// The index is compared first, so a wrong random choice is reported as such and not as a later
// checksum mismatch. Empty recorded bytes return false, repeating the read failure of the recorded
// match.
bool recordedLevel(void* context, const LevelList&, std::int32_t index, std::vector<std::uint8_t>& bytes) {
  Player& p = *static_cast<Player*>(context);
  const ReplayRound& round = currentRound(p);
  if (index != round.levelIndex)
    throw ReplayStop{ReplayOutcome::differs, roundText(p.round) + " differs: it chose level " +
                                                 std::to_string(index + 1) + ", the recording level " +
                                                 std::to_string(round.levelIndex + 1)};
  beginInputDecoding(p.decoder, round);
  bytes = round.levelBytes;
  return !bytes.empty();
}

// Checks from the coarsest sign to the finest detail: sample count, checksum, then scores. A round
// that stopped early leaves decoder.sample below the recorded count, which the decoder itself
// cannot notice. Only a full match advances to the next record.
void compareRound(void* context, const Game& game, std::uint64_t checksum) {
  Player& p = *static_cast<Player*>(context);
  const ReplayRound& round = currentRound(p);
  char text[160];
  if (p.decoder.sample != round.samples) {
    std::snprintf(text, sizeof text, "%s differs: %u input samples, the recording %u", roundText(p.round).c_str(),
                  p.decoder.sample, round.samples);
    throw ReplayStop{ReplayOutcome::differs, text};
  }
  if (checksum != round.checksum) {
    std::snprintf(text, sizeof text, "%s differs: checksum %016llx, the recording %016llx", roundText(p.round).c_str(),
                  static_cast<unsigned long long>(checksum), static_cast<unsigned long long>(round.checksum));
    throw ReplayStop{ReplayOutcome::differs, text};
  }
  for (int i = 0; i < 3; ++i)
    if (game.match.roundScore[i] != round.roundScore[i] || game.match.totalScore[i] != round.totalScore[i]) {
      std::snprintf(text, sizeof text, "%s differs: player %d scores %d (total %d), the recording %d (total %d)",
                    roundText(p.round).c_str(), i + 1, game.match.roundScore[i], game.match.totalScore[i],
                    round.roundScore[i], round.totalScore[i]);
      throw ReplayStop{ReplayOutcome::differs, text};
    }
  ++p.roundsSame;
  ++p.round;
}

} // namespace

// The local music list only decides what is heard, the recorded fact whether
// a module is drawn for.
void takeRecordedMatch(Game& game, const ReplayHeader& h) {
  game.options = h.options;
  game.hidden = h.hidden;
  std::memcpy(game.config.bytes + cfgKeys, h.keys, sizeof h.keys);
  game.levels.count = h.levelCount;
  // The entries are placeholders named by number, entry 0 being "1"; level data comes from
  // recordedLevel during playback. Each is cleared first, so no local selection survives beside
  // the recorded one.
  for (std::int32_t i = 0; i < h.levelCount; ++i) {
    LevelEntry& e = game.levels.entries[i];
    e = LevelEntry{};
    std::snprintf(e.name, sizeof e.name, "%.8s", std::to_string(i + 1).c_str());
  }
  for (std::int32_t i : h.selectedLevels) game.levels.entries[i].selected = true;
  if (!h.roundMusic) {
    // Nothing to draw for: the menu modules stay, the round ones go.
    const int menu = game.music.menuCount;
    // Round modules come first in the list and menu modules after them. With 2 round and 3 menu
    // names, entries 2 to 4 move to 0 to 2; the ranges overlap, hence memmove.
    std::memmove(game.music.names, game.music.names[game.music.gameCount], sizeof game.music.names[0] * menu);
    game.music.gameCount = 0;
  } else if (game.music.gameCount == 0) {
    // A module that does not load plays nothing, but is drawn for all the same.
    std::memmove(game.music.names[1], game.music.names[0], sizeof game.music.names[0] * game.music.menuCount);
    // Slot 0 was freed by moving the menu names up one, keeping round modules ahead of them.
    std::snprintf(game.music.names[0], sizeof game.music.names[0], "NOTHERE.MOD");
    game.music.gameCount = 1;
  }
  // Nothing may draw a random number between this and the match's start, or every later draw
  // shifts.
  setRandomSeed(h.seed);
}

bool loadReplay(const char* hostPath, ReplayFile& file, std::string& problem) {
  // Read as given: a replay is named on the command line, not found in a game folder.
  std::FILE* f = std::fopen(hostPath, "rb");
  if (f == nullptr) {
    problem = std::string(hostPath) + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  bool tooLarge = false, failed = false;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    // Checked before the chunk is added, so the buffer never grows past the limit.
    if (bytes.size() + got > replayMaxFileBytes) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means end of file or an error, and ferror tells which. A file of exactly 65536
    // bytes needs a second read, which gets 0.
    if (got < sizeof chunk) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(f);
  if (tooLarge || failed) {
    problem = std::string(hostPath) + ": " + (tooLarge ? "larger than any replay file" : std::strerror(error));
    return false;
  }
  std::string why;
  if (!decodeReplay(bytes.data(), bytes.size(), file, why)) {
    problem = std::string(hostPath) + ": " + why;
    return false;
  }
  // Only an equal version will do, older or newer: other rules could turn the same keys into a
  // different match.
  if (file.header.rulesVersion != rulesVersion) {
    problem = std::string(hostPath) + ": recorded with rules version " + std::to_string(file.header.rulesVersion) +
              " (" + file.header.programVersion + "), this program plays rules version " + std::to_string(rulesVersion);
    return false;
  }
  return true;
}

ReplayReport playReplay(Game& game, const ReplayFile& file, bool viewer) {
  // make_unique zeroes the plain members, so the round index, the counter and the pause and key
  // flags need no setting below.
  auto player = std::make_unique<Player>();
  Player& p = *player;
  p.file = &file;
  p.viewer = viewer;
  auto live = std::make_unique<LiveFeed>();
  // Must come before the assignments below, which replace parts of the feed it sets up.
  makeLiveFeed(*live);
  p.keyboard = &live->keyboard.keys;
  live->path.source = InputStage{playRecorded, &p};
  p.levels = LevelSource{recordedLevel, &p};
  MatchFeed& feed = live->feed;
  feed.levels = &p.levels;
  feed.roundEnded = compareRound;
  feed.context = &p;
  takeRecordedMatch(game, file.header);

  ReplayReport report{ReplayOutcome::same, 0, ""};
  try {
    playMatch(game, feed);
    // The match finished on its own with records left over, so it was shorter than the recorded
    // one.
    if (p.round < file.rounds.size())
      throw ReplayStop{ReplayOutcome::differs, "the match ends after " + roundText(p.round - 1) +
                                                   ", the recording has " + std::to_string(file.rounds.size()) +
                                                   " rounds"};
    // A recorded end without standings is accepted only if this match was aborted or has tieRound
    // set.
    if (file.ended && !file.standingsShown && !(game.match.aborted || game.match.tieRound))
      throw ReplayStop{ReplayOutcome::differs, "the match ends otherwise than recorded"};
    report.text = std::to_string(p.roundsSame) + " rounds played the same";
  } catch (const ReplayStop& stop) {
    report.outcome = stop.outcome;
    report.text = stop.text;
    // Stopped inside a round: the keyboard and the music as after one.
    restoreKeyboard();
    if (musicPlayer().module != 0) stopMusic(musicPlayer());
  }
  // Done on both paths, since the viewer may have left fast mode on.
  platform::setUnpacedRetrace(false);
  report.roundsSame = p.roundsSame;
  if (report.outcome == ReplayOutcome::same && p.round >= file.rounds.size() && !file.ended)
    report.text += " (the recording ends there)";
  return report;
}
