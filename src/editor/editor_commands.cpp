/*
 * Carries out one editor command at a time, whatever it came from: runCommand either changes the
 * editor's settings directly or passes the work to the file, history, help or test code. The
 * teleporter mode is a flag beside the drawing tool, so choosing a tool or stepping to a tile has
 * to clear it. Where the document itself is changed here, documentChanged is called afterwards.
 */
#include "editor/editor_commands.h"

#include "editor/drawing_tools.h"
#include "editor/edit_history.h"
#include "editor/editor_help.h"
#include "editor/file_commands.h"
#include "editor/level_saving.h"
#include "editor/test_play.h"

namespace {

void chooseTool(Editor& editor, Tool tool) {
  editor.tool = tool;
  editor.teleporterTool = false;
}

// editor.tool is left alone, so the drawing tool is still remembered while teleporters are being
// placed.
void chooseTeleporter(Editor& editor, TeleporterKind kind) {
  editor.teleporterTool = true;
  editor.teleporterKind = kind;
}

// The next or previous tile of the palette's order.
void stepTile(Editor& editor, int step) {
  TileChoices choices{};
  paletteTiles(choices);
  if (choices.count == 0) return;
  // A tile that is not in the palette counts as the first one.
  int at = 0;
  for (int i = 0; i < choices.count; ++i)
    if (choices.codes[i] == editor.tile) at = i;
  // Adding count keeps the sum from going negative, as % would then give a negative index. With 89
  // tiles, one step back from 0 gives 88, the last.
  at = (at + step + choices.count) % choices.count;
  editor.tile = choices.codes[at];
  editor.teleporterTool = false;
}

void undoStep(Editor& editor, bool forward) {
  const bool done = forward ? redo(editor.history, editor.doc) : undo(editor.history, editor.doc);
  // With no step to take the document is untouched, so only a message is due.
  if (done)
    documentChanged(editor);
  else
    showMessage(editor, forward ? "Nothing to redo" : "Nothing to undo");
}

void creditMe(Editor& editor) {
  if (editor.creator[0] == '\0') {
    showMessage(editor, "No creator name: type it in the setup program");
    return;
  }
  // The snapshot must be taken before the name is replaced, so that undo can bring the old credit
  // back; endEdit drops it again if the level came out the same.
  beginEdit(editor.history, editor.doc);
  replaceCreator(editor.doc, editor.creator);
  endEdit(editor.history, editor.doc);
  documentChanged(editor);
  showMessage(editor, "The level now credits you");
}

// Indexed by the value of Symmetry, so the order must match the enum.
const char* const symmetryMessages[] = {"No mirror", "Mirror left-right", "Mirror top-bottom", "Mirror both ways"};

void setSymmetry(Editor& editor, Symmetry symmetry) {
  editor.symmetry = symmetry;
  showMessage(editor, symmetryMessages[static_cast<int>(symmetry)]);
}

} // namespace

void runCommand(Editor& editor, Command command) {
  switch (command) {
  case Command::none: break;
  case Command::pencil: chooseTool(editor, Tool::pencil); break;
  case Command::line: chooseTool(editor, Tool::line); break;
  case Command::rectangle: chooseTool(editor, Tool::rectangle); break;
  case Command::filledRectangle: chooseTool(editor, Tool::filledRectangle); break;
  case Command::fill: chooseTool(editor, Tool::fill); break;
  case Command::pairedTeleporter: chooseTeleporter(editor, TeleporterKind::paired); break;
  case Command::randomTeleporter: chooseTeleporter(editor, TeleporterKind::random); break;
  case Command::teleporter:
    // The first use only enters teleporter mode and keeps the last kind; using it again switches
    // between paired and random.
    if (!editor.teleporterTool)
      editor.teleporterTool = true;
    else
      editor.teleporterKind =
          editor.teleporterKind == TeleporterKind::paired ? TeleporterKind::random : TeleporterKind::paired;
    break;
  case Command::symmetryNone: setSymmetry(editor, Symmetry::none); break;
  case Command::symmetryLeftRight: setSymmetry(editor, Symmetry::leftRight); break;
  case Command::symmetryTopBottom: setSymmetry(editor, Symmetry::topBottom); break;
  case Command::symmetryBoth: setSymmetry(editor, Symmetry::both); break;
  // Steps through the four values in enum order, and from both (3) back to none (0).
  case Command::nextSymmetry: setSymmetry(editor, static_cast<Symmetry>((static_cast<int>(editor.symmetry) + 1) % 4)); break;
  case Command::grid: editor.grid = !editor.grid; break;
  case Command::check: editor.overlay = !editor.overlay; break;
  case Command::undo: undoStep(editor, false); break;
  case Command::redo: undoStep(editor, true); break;
  case Command::previousTile: stepTile(editor, -1); break;
  case Command::nextTile: stepTile(editor, 1); break;
  case Command::panel:
    // The side is picked only on opening, so the panel does not jump while the pointer moves: a
    // pointer at y = 150 puts it at the top, one at y = 40 does not.
    editor.panelOpen = !editor.panelOpen;
    // Away from the pointer, so the place being worked on stays in sight.
    if (editor.panelOpen) editor.panelAtTop = editor.pointer.y >= 100;
    break;
  case Command::creditMe: creditMe(editor); break;
  case Command::newLevel: newLevel(editor); break;
  case Command::open: openLevel(editor); break;
  case Command::save: saveLevel(editor); break;
  case Command::saveAs: saveLevelAs(editor); break;
  case Command::testPlay: testPlay(editor); break;
  case Command::help: showEditorHelp(editor); break;
  case Command::quit: quitEditor(editor); break;
  }
}
