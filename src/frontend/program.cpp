// Start-up in its fixed order behind the loading screen, the program loop,
// and the shutdown with the write-back of the match options.
#include "frontend/program.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "arena/pause.h"
#include "base/random.h"
#include "assets/data_error.h"
#include "assets/graphics.h"
#include "presentation/frame_buffer.h"
#include "frontend/screens.h"
#include "assets/sound_effects.h"
#include "frontend/fatal_exit.h"
#include "frontend/hidden_options.h"
#include "frontend/main_menu.h"
#include "frontend/match.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "sound/music_player.h"
#include "frontend/game.h"
#include "frontend/player_kinds.h"
#include "input/key_table.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/keyboard_port.h"
#include "platform/quit.h"
#include "presentation/text.h"
#include "presentation/pictures.h"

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

void programLoop(Game& game) {
  while (runMainMenu(game) == MenuResult::start) playMatch(game);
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

int runStages(Game& game, Progress& progress, int argc, const char* const* argv) {
  if (resetMouse() == 0) {
    platform::setTextMode();
    platform::printText("\nERROR: Mouse-driver needed.\n");
    return 0;
  }
  loadEverything(progress);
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
  game.hidden = parseHiddenOptions(argc, argv);
  leaveLoadingScreen();
  programLoop(game);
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
