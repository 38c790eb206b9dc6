/*
 * Takes the editor from start-up to exit: resources and configuration are loaded, a blank level is
 * made, and then a rescued level, one named on the command line or one from the list may replace
 * it before the canvas runs. The stages share the Editor and run in a fixed order, since each uses
 * what the earlier ones filled in. Leaving the canvas, closing the window and a bad data file all
 * end in runEditor, which cleans up for each.
 */
#include "editor/editor_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/data_error.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "editor/canvas_screen.h"
#include "editor/dialogs.h"
#include "editor/edit_history.h"
#include "editor/editor_look.h"
#include "editor/editor_state.h"
#include "editor/file_commands.h"
#include "editor/level_list_screen.h"
#include "editor/level_saving.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "frontend/player_kinds.h"
#include "input/key_table.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/quit.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "sound/music_player.h"

namespace {

// The game's choices for test play, and the creator's name. Without the file
// the setup program's defaults stand in; the file is never written.
void readConfiguration(Editor& editor) {
  // configRead keeps the outcome, because runStages can tell the user about it only once the
  // screen is ready.
  editor.configRead = readGameConfigForGame(editor.config);
  if (!editor.configRead) editor.config = defaultGameConfig();
  takeMatchOptions(editor.config, editor.options);
  loadPlayerKinds(editor.options);
  configCreatorName(editor.config, editor.creator);
  musicPlayer().volume = clampedVolume(editor.config.bytes[cfgMusicVolume]);
  setEffectVolume(clampedVolume(editor.config.bytes[cfgSoundVolume]));
}

void loadEverything(Editor& editor, bool& soundStarted) {
  platform::setGraphicsMode();
  std::memset(pictures().back.pixels, 0, frameBytes);
  loadFont("DATA\\FONT5.FNT");
  loadTileGraphics(pictures().graphics);
  // Set before the loading starts, so that freeSoundEffects also runs when loadSoundEffects throws
  // halfway.
  soundStarted = true;
  loadSoundEffects();
  setRandomSeed(platform::millisecondsSinceStart());
  setMouseRange(0, 0, 639, 199);
  setMousePosition(320, 100);
  readConfiguration(editor);
  buildMusicList(editor.music);
  // The arena's palette is the menu's, as in the game.
  FrameBuffer menu{};
  // Only the palette is kept; the menu picture is read into a local buffer and dropped.
  readMenuScreen(menu, pictures().palette);
  setPalette(pictures().palette);
  // The marks are indexes into this palette, so they must be chosen again if another one is ever
  // set.
  chooseMarkColours(pictures().palette);
}

// Runs after readConfiguration, because the new level takes its credit from editor.creator.
void startState(Editor& editor) {
  editor.tool = Tool::pencil;
  editor.teleporterKind = TeleporterKind::paired;
  editor.symmetry = Symmetry::none;
  editor.tile = 1;
  editor.grid = true;
  newLevelDocument(editor.doc, editor.creator);
  clearHistory(editor.history);
  documentChanged(editor);
}

// A level the window's closing left unsaved: offered back, then removed.
void offerRescue(Editor& editor) {
  std::vector<std::uint8_t> bytes;
  platform::FileError error{};
  if (!platform::readWholeFile(rescueFileName, maxLevelFileBytes, platform::OverLimit::cut, bytes, error)) return;
  drawEditingScreen(editor, 0);
  const Choice choices[] = {{"Restore", 'r'}, {"Discard", 'd'}};
  // The file is opened as a level only after the answer Restore; any other answer counts as
  // Discard.
  if (askChoice(editor, "Unsaved level", "The window was closed on a level that was not saved. Restore it?",
                choices, 2) == 0 &&
      openLevelDocument(bytes.data(), bytes.size(), editor.doc)) {
    // Marks the level as unsaved again. This makes runStages skip the open screen, makes the
    // editor ask before dropping the level, and lets keepUnsaved write it out if the window is
    // closed once more.
    editor.doc.changed = true;
    documentChanged(editor);
    showMessage(editor, "Restored: save it with S");
  }
  // Removed after either answer, and also when the bytes do not open as a level, so the question
  // comes only once. If the window is closed during the question, the exception passes this line
  // and the file stays.
  platform::removeFile(rescueFileName);
}

// Runs while the closing of the window is handled, so it reports on stderr and asks nothing. With
// no changes it returns at once and leaves an earlier rescue file as it is.
void keepUnsaved(const Editor& editor) {
  if (!editor.doc.changed) return;
  std::vector<std::uint8_t> bytes;
  encodeLevelDocument(editor.doc, bytes);
  if (!platform::replaceFile(rescueFileName, bytes.data(), bytes.size())) {
    // errno is read right after the failed call, before another call can change it.
    platform::reportSaveFailure(rescueFileName, errno);
    return;
  }
  std::fprintf(stderr, "Zorblatt editor: the unsaved level is kept in %s and offered at the next start\n",
               platform::resolvePathForWriting(rescueFileName).c_str());
}

// A level named on the command line ("NAME" or "NAME.LVL") is opened at once.
bool openFromCommandLine(Editor& editor, int argc, const char* const* argv) {
  // The first argument without a leading '-' decides; later ones are not looked at. False means
  // that the open screen is still wanted: no level was named, or the named one could not be
  // opened.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::string name = argv[i];
    const std::size_t dot = name.find('.');
    // "ARENA" becomes "ARENA.LVL", while a name with a dot is taken as typed.
    if (dot == std::string::npos) name += ".LVL";
    buildLevelList(editor.levels);
    for (std::int32_t k = 0; k < editor.levels.count; ++k) {
      const char* file = editor.levels.entries[k].fileName;
      // Case is ignored in the search, but the file is opened under its listed spelling, so
      // "arena" finds "ARENA.LVL".
      if (strcasecmp(file, name.c_str()) == 0) return openLevelNamed(editor, file);
    }
    drawEditingScreen(editor, 0);
    tellUser(editor, "No such level", name + " is not in LEVELS: a new level starts instead.");
    // True although nothing was opened: the blank level from startState stands, and the open
    // screen is skipped.
    return true;
  }
  return false;
}

void runStages(Editor& editor, bool& soundStarted, int argc, const char* const* argv) {
  loadEverything(editor, soundStarted);
  startState(editor);
  if (!editor.configRead) showMessage(editor, "No ZORBLATT.CFG: the setup program's keys and no creator name");
  offerRescue(editor);
  // A restored level counts as changed, so neither the command line nor the list may replace it.
  if (!editor.doc.changed && !openFromCommandLine(editor, argc, argv)) {
    const ListChoice choice = runLevelListScreen(editor, false);
    // Quitting here returns before the canvas runs. A choice of a new level needs no branch, as
    // startState has already made one.
    if (choice.kind == ListChoice::quit) return;
    if (choice.kind == ListChoice::open) openLevelNamed(editor, choice.fileName);
  }
  runCanvas(editor);
}

void shutdown(bool soundStarted) {
  if (soundStarted) freeSoundEffects();
  platform::setTextMode();
}

} // namespace

int runEditor(Editor& editor, int argc, const char* const* argv) {
  resetPictures();
  bool soundStarted = false;
  if (resetMouse() == 0) {
    platform::setTextMode();
    platform::printText("\nERROR: Mouse-driver needed.\n");
    return 0;
  }
  try {
    runStages(editor, soundStarted, argc, argv);
  } catch (const DataFileError& error) {
    // Text mode comes first, so that the message is printed on the text screen and not lost with
    // the graphics.
    platform::setTextMode();
    platform::printText((std::string(error.what()) + "\n").c_str());
    if (soundStarted) freeSoundEffects();
    return 3;
  } catch (const platform::QuitRequest&) {
    // Closing the window cannot be asked about: the unsaved level is kept.
    restoreKeyboard();
    // A nonzero module means that music is loaded, as when the window is closed during a test
    // round.
    if (soundStarted && musicPlayer().module != 0) stopRoundMusic(editor.music);
    keepUnsaved(editor);
  }
  shutdown(soundStarted);
  return 0;
}
