/*
 * Keeps two stacks of whole-level snapshots and moves the document between them: a step saves the
 * current state on one stack and takes the newest from the other. Edits must be bracketed by
 * beginEdit and endEdit.
 */
#include "editor/edit_history.h"

#include <cstring>

namespace {

// A step changes the level, not where it is saved.
void restoreLevel(const LevelDocument& from, LevelDocument& doc) {
  std::memcpy(doc.tiles, from.tiles, sizeof doc.tiles);
  std::memcpy(doc.teleporters, from.teleporters, sizeof doc.teleporters);
  doc.teleporterCount = from.teleporterCount;
  std::memcpy(doc.creatorName, from.creatorName, sizeof doc.creatorName);
  doc.changed = true;
}

bool step(std::vector<LevelDocument>& from, std::vector<LevelDocument>& to, LevelDocument& doc) {
  if (from.empty()) return false;
  // Saved before restoreLevel overwrites doc, so the opposite command can return to it.
  to.push_back(doc);
  restoreLevel(from.back(), doc);
  from.pop_back();
  return true;
}

} // namespace

void clearHistory(EditHistory& history) {
  history.undo.clear();
  history.redo.clear();
}

void beginEdit(EditHistory& history, const LevelDocument& doc) {
  history.undo.push_back(doc);
  history.redo.clear();
}

void endEdit(EditHistory& history, const LevelDocument& doc) {
  // Relies on beginEdit having pushed just before; without that, an older step equal to doc would
  // be removed.
  if (!history.undo.empty() && sameLevel(history.undo.back(), doc)) history.undo.pop_back();
}

bool canUndo(const EditHistory& history) { return !history.undo.empty(); }

bool canRedo(const EditHistory& history) { return !history.redo.empty(); }

bool undo(EditHistory& history, LevelDocument& doc) { return step(history.undo, history.redo, doc); }

bool redo(EditHistory& history, LevelDocument& doc) { return step(history.redo, history.undo, doc); }
