// Unlimited undo and redo: a snapshot of the whole level before each edit.
#pragma once
#include <vector>

#include "editor/level_document.h"

struct EditHistory {
  std::vector<LevelDocument> undo; // oldest first
  std::vector<LevelDocument> redo; // the most recently undone last
};

void clearHistory(EditHistory& history);

// Before an edit (a stroke, a fill, a teleporter): keeps the document as it is
// and forgets what was undone.
void beginEdit(EditHistory& history, const LevelDocument& doc);
// After it: an edit that changed nothing leaves no step to undo.
void endEdit(EditHistory& history, const LevelDocument& doc);

bool canUndo(const EditHistory& history);
bool canRedo(const EditHistory& history);
// Put the level back one step (or forward again). The file name stays, since
// undoing does not unsave; the document counts as changed. False when there is
// no step.
bool undo(EditHistory& history, LevelDocument& doc);
bool redo(EditHistory& history, LevelDocument& doc);
