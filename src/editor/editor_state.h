// The level editor's long-lived objects: the level being edited with its
// history and check, what the user has chosen (tool, tile, symmetry, view),
// and what the game's files said at start-up. Made once by runEditor.
#pragma once
#include <cstdint>
#include <memory>

#include "ai/computer_player.h"
#include "assets/game_config.h"
#include "base/round_state.h"
#include "editor/drawing_tools.h"
#include "editor/edit_history.h"
#include "editor/level_check.h"
#include "editor/level_document.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "levels/level_list.h"

// Everything the user can ask for, by key or by the tool panel.
enum class Command : std::uint8_t {
  none,
  pencil,
  line,
  rectangle,
  filledRectangle,
  fill,
  pairedTeleporter,
  randomTeleporter,
  teleporter, // the teleporter tool, or its other kind when it is already in hand
  symmetryNone,
  symmetryLeftRight,
  symmetryTopBottom,
  symmetryBoth,
  nextSymmetry,
  grid,
  check,
  undo,
  redo,
  previousTile,
  nextTile,
  panel,
  creditMe,
  newLevel,
  open,
  save,
  saveAs,
  testPlay,
  help,
  quit,
};

// The pointer and its buttons as the last pass read them, in screen pixels.
struct Pointer {
  int x, y;
  bool left, right, middle;
};

// A press on the canvas that lasts until its button is let go.
struct Stroke {
  bool active;
  bool erase;                 // the right button: the tool with floor, or a teleporter taken away
  std::int32_t col0, row0;    // where it began
  std::int32_t lastCol, lastRow;
};

struct Editor {
  GameConfig config;      // ZORBLATT.CFG as read (never written), or the setup defaults
  bool configRead;        // false: there was none, the defaults stand in
  MatchOptions options;   // the game's last choices: players, weapons, boxes, minutes, kinds
  char creator[creatorNameSize]; // the setup program's creator name
  LevelList levels;       // LEVELS as the game lists it, read again for each open screen
  MusicList music;

  LevelDocument doc;
  EditHistory history;
  LevelCheck check;
  bool checkStale; // doc changed since check was made

  Tool tool;
  bool teleporterTool; // teleporters instead of tiles
  TeleporterKind teleporterKind;
  Symmetry symmetry;
  std::uint8_t tile;

  bool grid, overlay;
  bool panelOpen, panelAtTop;

  Pointer pointer, previous;
  Stroke stroke;

  char message[100]; // shown on the top edge for messageFrames more frames
  int messageFrames;
  bool leave;        // the user has chosen to end the program

  RoundState round; // test play
  std::unique_ptr<ComputerPlayers> computers;
};

// Frames a message stays (70 a second).
constexpr int messageShowFrames = 3 * 70;

void showMessage(Editor& editor, const char* text);
// The check of the level as it is now (made again after a change).
const LevelCheck& currentCheck(Editor& editor);
// After any change of doc: the check is made again when next needed.
void documentChanged(Editor& editor);
// The name the top edge and the dialogs show: the file's, or "UNNAMED".
void documentTitle(const Editor& editor, char* out, int outBytes);
