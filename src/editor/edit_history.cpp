#include "editor/edit_history.h"

void clearHistory(EditHistory& history) {
  history.undo.clear();
  history.redo.clear();
}

void beginEdit(EditHistory& history, const LevelDocument& doc) { (void)history, (void)doc; }

void endEdit(EditHistory& history, const LevelDocument& doc) { (void)history, (void)doc; }

bool canUndo(const EditHistory& history) { return !history.undo.empty(); }

bool canRedo(const EditHistory& history) { return !history.redo.empty(); }

bool undo(EditHistory& history, LevelDocument& doc) {
  (void)history, (void)doc;
  return false;
}

bool redo(EditHistory& history, LevelDocument& doc) {
  (void)history, (void)doc;
  return false;
}
