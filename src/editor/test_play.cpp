/*
 * Plays the level being edited as a single round and returns to the editing screen. testPlay
 * encodes the document to file bytes and builds the round from them, so unsaved edits are played
 * without writing a file. A local LiveFeed carries keyboard and computer input through the round,
 * the explosion and the scoring table, and has to live until all three are over. Only editor.round
 * and the computer players are kept in the editor.
 */
#include "editor/test_play.h"

#include <cstring>
#include <memory>
#include <vector>

#include "ai/computer_keys.h"
#include "arena/explosion.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/status_line.h"
#include "arena/ufo_looks.h"
#include "base/random.h"
#include "editor/canvas_screen.h"
#include "editor/dialogs.h"
#include "editor/level_document.h"
#include "frontend/match.h"
#include "frontend/player_kinds.h"
#include "input/key_table.h"
#include "presentation/arena_drawing.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "sound/music_player.h"

namespace {

bool anyComputer(const MatchOptions& options) {
  for (int p = 0; p < options.playerCount; ++p)
    if (isComputer(options.playerKinds[p])) return true;
  return false;
}

// Takes 33 steps, from 32 down to 0, each held for one retrace, which sets the speed of the fade.
void fadeEditorOut() {
  for (int s = 32; s >= 0; --s) {
    fadeToBlack(pictures().palette, s, 32);
    waitRetrace();
  }
}


// Does nothing without a computer player, and the feed then keeps no player stage. Otherwise the
// feed is given a stage made from `stage`, which is why the caller owns that object and keeps it
// for the whole round.
void computersFor(Editor& editor, RoundState& state, LiveFeed& live, ComputerStage& stage) {
  const MatchOptions& options = editor.options;
  if (!anyComputer(options)) return;
  // Made at the first test that needs them and kept in the editor for later ones.
  if (editor.computers == nullptr) editor.computers = std::make_unique<ComputerPlayers>();
  // Sets every slot, not just those playing, so a computer player from an earlier test with more
  // players is switched off.
  for (int p = 0; p < maxPlayers; ++p)
    setComputerPlayer(*editor.computers, p, p < options.playerCount && isComputer(options.playerKinds[p]),
                      kindSkill(options.playerKinds[p]));
  startComputerRound(*editor.computers, state, randomSeed(), 0);
  stage = ComputerStage{editor.computers.get(), &state};
  live.path.players = computerPlayersStage(stage);
}

// The table the match shows after a round, here as a single round's.
void scoreRound(const Editor& editor, const RoundState& state, InputPath& input) {
  auto match = std::make_unique<MatchState>();
  match->randomLevels = true; // "Scoring:", as a single round match has it
  match->roundCount = 1;
  // Players who do not take part keep 0 held frames, but all three names are filled in.
  std::int32_t held[3] = {0, 0, 0};
  char names[3][playerNameBytes];
  for (int p = 0; p < 3; ++p) {
    if (p < editor.options.playerCount) held[p] = state.ufos[p].heldFrames;
    std::strncpy(names[p], shownPlayerName(editor.options, p), playerNameBytes - 1);
    // strncpy adds no terminator when the name fills the space.
    names[p][playerNameBytes - 1] = 0;
  }
  drawScoringTable(*match, held, editor.options.playerCount, names);
  runScoringTable(*match, input);
}

// Back to the editing screen from the table's white or black.
void fadeEditorIn(Editor& editor) {
  // The finished screen is put up first and the palette then raised from 0 to 32, so the drawing
  // itself is not seen.
  drawEditingScreen(editor, 0);
  showBackBuffer(pictures().back);
  for (int s = 0; s <= 32; ++s) {
    fadeToBlack(pictures().palette, s, 32);
    waitRetrace();
  }
}

} // namespace

// Takes the match options as they stand in the editor and unpacks the keys of all players, also of
// those not taking part.
RoundSetup testRoundSetup(const Editor& editor) {
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(editor.options.playerCount);
  setup.weapons = editor.options.weaponsOn;
  setup.boxesOn = editor.options.boxesOn;
  setup.roundMinutes = editor.options.roundMinutes;
  for (int p = 0; p < maxPlayers; ++p) unpackPlayerKeys(editor.config, p, setup.keys[p]);
  return setup;
}

void testPlay(Editor& editor) {
  std::vector<std::uint8_t> bytes;
  encodeLevelDocument(editor.doc, bytes);
  RoundState& state = editor.round;
  const StartResult result = buildRound(levelFileBytes(bytes.data(), bytes.size()), testRoundSetup(editor), state);
  // Tested before the fade and before the keyboard is taken over, so a level that cannot start
  // needs nothing undone except redrawing the editing screen.
  if (result != StartResult::ok) {
    drawEditingScreen(editor, 0);
    tellUser(editor, "Cannot test-play", startFailureMessage(result));
    return;
  }
  fadeEditorOut();
  drawArenaTiles(pictures().back, pictures().graphics.tiles, state, false);
  auto live = std::make_unique<LiveFeed>();
  makeLiveFeed(*live);
  RoundScreen screen = programRoundScreen();
  // The round reads its input from this feed instead of the one programRoundScreen supplied.
  screen.input = live->feed.input;
  installKeyboard(live->keyboard.keys);
  startRoundMusic(editor.music);
  // Escape is cleared in both key tables, so a press left over from the editor does not carry into
  // the round.
  live->keyboard.keys.down[escapeKey].store(0);
  keyTable().down[escapeKey].store(0);
  ComputerStage stage{nullptr, nullptr};
  computersFor(editor, state, *live, stage);
  showRoundArena(state, screen, state.setup.numPlayers);
  runRound(state, screen);
  // The computer players are detached once the round is over, so they give no input during the
  // explosion or the scoring table, which still reads live->path.
  live->path.players = InputStage{nullptr, nullptr};
  explodeArena(state, screen); // restores the keyboard, stops the music
  scoreRound(editor, state, live->path);
  clearKeyTable(live->keyboard.keys);
  fadeEditorIn(editor);
}
