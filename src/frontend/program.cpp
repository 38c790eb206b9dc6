// Start-up in its fixed order behind the loading screen, the program loop,
// and the shutdown with the write-back of the match options.
#include "frontend/program.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "arena/pause.h"
#include "assets/data_error.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "frontend/fatal_exit.h"
#include "frontend/game.h"
#include "frontend/hidden_options.h"
#include "frontend/main_menu.h"
#include "frontend/match.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "frontend/online_args.h"
#include "frontend/online_match.h"
#include "frontend/online_menu.h"
#include "frontend/online_session.h"
#include "frontend/player_kinds.h"
#include "frontend/replay_playback.h"
#include "frontend/replay_recorder.h"
#include "frontend/screens.h"
#include "input/key_table.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/common/preferences.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/keyboard_port.h"
#include "platform/quit.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "sound/music_player.h"

namespace {

constexpr int loadingColour = 4;
constexpr int brightColour = 15;

// How far start-up got, so that every way out undoes exactly what was done.
struct Progress {
  bool soundStarted;
  bool configLoaded;
};

void present() { showBackBuffer(pictures().back); }

void loadingText(int x, int y, const char* text, int colour) { drawText(pictures().back, x, y, text, colour); }

// Everything loaded behind the loading screen, up to the seed and the mouse.
void loadEverything(Progress& progress) {
  platform::setGraphicsMode();
  std::memset(pictures().back.pixels, 0, frameBytes);
  loadFont("DATA\\FONT5.FNT");
  showLoadingScreen();
  loadingText(270, 13, "v2.1", brightColour);
  loadingText(1, 65, "Loading - Please wait...", loadingColour);
  loadingText(1, 77, "Loading graphics . . . . . . . . . . . . . . . . . . . . . . . .", loadingColour);
  present();
  loadTileGraphics(pictures().graphics);
  loadingText(197, 77, "Done", loadingColour);
  loadingText(1, 83, "Loading sounds . . . . . . . . . . . . . . . . . . . . . . . . .", loadingColour);
  present();
  progress.soundStarted = true;
  loadSoundEffects();
  loadingText(197, 83, "Done", loadingColour);
  loadingText(1, 89, "Initializing other stuff . . . . . . . . . . . . . . . . . .", loadingColour);
  present();
  setRandomSeed(platform::millisecondsSinceStart());
  setMouseRange(0, 0, 639, 199);
  setMousePosition(160, 100);
}

// The record just read: the options and volumes in use (the keys stay in it).
void takeConfiguration(Game& game) {
  const GameConfig& config = game.config;
  takeMatchOptions(config, game.options);
  loadPlayerKinds(game.options);
  musicPlayer().volume = clampedVolume(config.bytes[cfgMusicVolume]);
  setEffectVolume(clampedVolume(config.bytes[cfgSoundVolume]));
}

// The key wait and the fade to white that end the loading screen.
void leaveLoadingScreen() {
  loadingText(197, 89, "Done", loadingColour);
  loadingText(40, 180, "Press any key to continue", brightColour);
  present();
  platform::readConsoleKey();
  for (int s = 0; s <= 32; ++s) {
    fadeToWhite(pictures().graphics.loadingPalette, s, 32);
    waitRetrace();
  }
}

// An online match from the menu's start: the host's own, or the one whose
// start a joiner received. A session that ends leaves the machine offline.
void playSessionMatch(Game& game, OnlineSession& session) {
  std::string message;
  if (session.role == OnlineRole::host) {
    playOnlineMatch(game, session, hostMatchStart(game, session), message);
  } else {
    OnlineMatchStart start;
    if (decodeMatchStart(session.matchStartBytes.data(), session.matchStartBytes.size(), start, message))
      playOnlineMatch(game, session, start, message);
    else
      session.ended = true;
  }
  if (!message.empty()) {
    session.status = message;
    std::fprintf(stderr, "Zorblatt: %s\n", message.c_str());
    std::fflush(stderr);
  }
  if (message.rfind("The host left", 0) == 0) session.ended = true;
  if (session.ended) {
    closeOnlineSession(session, "left");
    game.online = nullptr;
  }
  std::snprintf(game.menu.statusText, sizeof game.menu.statusText, "%s", session.status.c_str());
}

// Every match is recorded as it runs (REPLAYS\LAST.ZRP and a numbered copy).
// A lost window focus pauses its rounds when ZORBPREF.TXT asks for it.
void programLoop(Game& game, OnlineSession* session) {
  auto live = std::make_unique<LiveFeed>();
  auto recorder = std::make_unique<ReplayRecorder>();
  while (runMainMenu(game) == MenuResult::start) {
    if (game.online != nullptr) {
      playSessionMatch(game, *session);
      continue;
    }
    makeLiveFeed(*live);
    beginLiveMatch(live->keyboard, platform::peekPreferencesFile(platform::preferencesFileName).pauseOnFocusLoss);
    beginRecording(*recorder, replayHeaderOf(game), nextReplayPaths(), game.levels, live->feed);
    playMatch(game, live->feed);
    endRecording(*recorder);
  }
}

// A module left playing when the window was closed mid-menu or mid-round.
// Only one module plays at a time; whichever list it came from, stopping it
// through that list also forgets its handles.
void stopAnyMusic(const MusicList& music) {
  if (musicPlayer().module != 0) stopMenuMusic(music);
  if (musicPlayer().module != 0) stopRoundMusic(music);
}

int shutdown(Game& game, const Progress& progress) {
  if (progress.soundStarted) freeSoundEffects();
  platform::setGraphicsMode();
  std::memset(pictures().back.pixels, 0, frameBytes);
  platform::setTextMode();
  if (progress.configLoaded) {
    putMatchOptions(game.options, game.config);
    // Reported, but the exit code stays that of a normal run.
    if (!writeBackGameConfig(game.config)) platform::reportSaveFailure("ZORBLATT.CFG", errno);
  }
  platform::printText(creditsText());
  return 0;
}

// Text mode, the message, the sound kit down when it was started.
int fatalExit(const Progress& progress, const char* message, int code) {
  platform::setTextMode();
  platform::printText(message);
  if (progress.soundStarted) freeSoundEffects();
  return code;
}

// "--replay FILE" anywhere on the command line; null without it. The file
// name is never taken for a mode word, since a replay's modes are its own.
const char* replayArgument(int argc, const char* const* argv, bool& missingName) {
  missingName = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replay") != 0) continue;
    if (i + 1 < argc) return argv[i + 1];
    missingName = true;
  }
  return nullptr;
}

// A recorded match in the window; the configuration is not written back.
int runReplay(Game& game, Progress& progress, const char* path) {
  auto file = std::make_unique<ReplayFile>();
  std::string problem;
  if (!loadReplay(path, *file, problem))
    return fatalExit(progress, ("Cannot play the replay " + problem + "\n").c_str(), 2);
  loadingText(197, 89, "Done", loadingColour);
  present();
  for (int s = 0; s <= 32; ++s) {
    fadeToWhite(pictures().graphics.loadingPalette, s, 32);
    waitRetrace();
  }
  const ReplayReport report = playReplay(game, *file, true);
  progress.configLoaded = false;
  const int code = shutdown(game, progress);
  if (report.outcome == ReplayOutcome::differs) {
    std::fprintf(stderr, "Zorblatt: the replay %s plays otherwise: %s\n", path, report.text.c_str());
    return 4;
  }
  return code;
}

// An installed copy started from the desktop has had no setup run before it:
// it starts from the setup program's defaults, and says so. A game directory
// keeps the message that asks for the setup program.
void writeDefaultConfigWhenInstalled() {
  if (!platform::hasPlayerFolder()) return;
  platform::FileError error{};
  if (std::FILE* file = platform::openFileForReading("ZORBLATT.CFG", error)) {
    std::fclose(file);
    return;
  }
  if (!platform::isMissing(error)) return; // the usual message names the cause
  const GameConfig defaults = defaultGameConfig();
  if (!platform::replaceFile("ZORBLATT.CFG", defaults.bytes, sizeof defaults.bytes)) {
    platform::reportSaveFailure("ZORBLATT.CFG", errno);
    return;
  }
  std::fprintf(stderr, "Zorblatt: wrote the setup program's defaults into %s (zorblatt-setup changes them)\n",
               platform::resolvePathForWriting("ZORBLATT.CFG").c_str());
  std::fflush(stderr);
}

int runStages(Game& game, Progress& progress, int argc, const char* const* argv) {
  if (resetMouse() == 0) {
    platform::setTextMode();
    platform::printText("\nERROR: Mouse-driver needed.\n");
    return 0;
  }
  loadEverything(progress);
  writeDefaultConfigWhenInstalled();
  std::string problem;
  if (!readGameConfigForGame(game.config, &problem)) {
    // Anything but a plain missing file gets its real cause on a second line.
    std::string message = "ZORBLATT.CFG not found - Run SETUP.EXE";
    if (!problem.empty()) message += "\nCannot read ZORBLATT.CFG: " + problem + "\n";
    return fatalExit(progress, message.c_str(), 1);
  }
  progress.configLoaded = true;
  takeConfiguration(game);
  platform::setGamepadKeys(game.config.bytes + cfgKeys); // pads play as these keys
  buildLevelList(game.levels);
  buildMusicList(game.music);
  bool missingName = false;
  if (const char* replay = replayArgument(argc, argv, missingName)) return runReplay(game, progress, replay);
  if (missingName) return fatalExit(progress, "--replay needs the name of a replay file\n", 2);
  game.hidden = parseHiddenOptions(argc, argv);
  const OnlineArgs online = parseOnlineArgs(argc, argv);
  if (!online.problem.empty()) return fatalExit(progress, (online.problem + "\n").c_str(), 2);
  auto session = std::make_unique<OnlineSession>();
  if (online.role != OnlineRole::offline) {
    std::string problem;
    if (!openOnlineSession(*session, online, game, problem))
      return fatalExit(progress, ("Cannot " + std::string(online.role == OnlineRole::host ? "host" : "join") +
                                  ": " + problem + "\n").c_str(), 2);
    game.online = session.get();
  }
  leaveLoadingScreen();
  try {
    programLoop(game, session.get());
  } catch (...) {
    closeOnlineSession(*session, "the game ended");
    throw;
  }
  closeOnlineSession(*session, "the game ended");
  game.online = nullptr;
  return shutdown(game, progress);
}

} // namespace

void resetGame(Game& game) { game = Game{}; }

int runZorblatt(Game& game, int argc, const char* const* argv) {
  // A second run in the same process begins like the first.
  resetGame(game);
  resetPictures();
  Progress progress{};
  try {
    return runStages(game, progress, argc, argv);
  } catch (const FatalExit& fatal) {
    // A level without room: the configuration is not written.
    return fatalExit(progress, fatal.message, fatal.exitCode);
  } catch (const DataFileError& error) {
    std::string message = std::string(error.what()) + "\n";
    return fatalExit(progress, message.c_str(), 3);
  } catch (const platform::QuitRequest&) {
    // Closing the window is leaving the game.
    restoreKeyboard();
    if (progress.soundStarted) stopAnyMusic(game.music);
    return shutdown(game, progress);
  }
}
