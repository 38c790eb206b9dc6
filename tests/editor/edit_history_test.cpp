// Undo and redo over whole-level snapshots.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/drawing_tools.h"
#include "editor/edit_history.h"
#include "editor_fixtures.h"

namespace {

using editor_test::freshDocument;
using editor_test::tileAt;

// One undo step: beginEdit has to come before the drawing and endEdit after it, so that the
// history can compare the two states. The stroke is a single tile on row 3.
void stroke(EditHistory& history, LevelDocument& doc, std::uint8_t tile, int col) {
  beginEdit(history, doc);
  applyTool(doc, Tool::pencil, Symmetry::none, tile, col, 3, col, 3);
  endEdit(history, doc);
}

TEST(EditHistory, UndoAndRedoWalkEveryStepBothWays) {
  auto doc = freshDocument();
  EditHistory history;
  EXPECT_FALSE(canUndo(history));
  EXPECT_FALSE(undo(history, *doc));
  EXPECT_FALSE(redo(history, *doc));
  const int steps = 200; // no limit: all of them come back
  // Each stroke must change something or it would leave no step. A column comes round again after
  // 38 strokes with another tile: column 1 gets 1 at first and 19 at i = 38.
  for (int i = 0; i < steps; ++i) stroke(history, *doc, static_cast<std::uint8_t>(1 + i % 20), 1 + i % 38);
  beginEdit(history, *doc);
  placeTeleporter(*doc, TeleporterKind::random, 5, 10);
  endEdit(history, *doc);
  auto last = std::make_unique<LevelDocument>(*doc);

  // Runs to steps inclusive because the teleporter is one step more, 201 in all.
  for (int i = 0; i <= steps; ++i) ASSERT_TRUE(undo(history, *doc)) << i;
  EXPECT_FALSE(canUndo(history));
  EXPECT_TRUE(sameLevel(*doc, *freshDocument()));
  for (int i = 0; i <= steps; ++i) ASSERT_TRUE(redo(history, *doc)) << i;
  EXPECT_FALSE(canRedo(history));
  EXPECT_TRUE(sameLevel(*doc, *last));
}

TEST(EditHistory, ANewEditForgetsWhatWasUndoneAndANoOpLeavesNoStep) {
  auto doc = freshDocument();
  EditHistory history;
  stroke(history, *doc, 1, 4);
  stroke(history, *doc, 2, 5);
  ASSERT_TRUE(undo(history, *doc));
  EXPECT_TRUE(canRedo(history));
  stroke(history, *doc, 3, 6);
  EXPECT_FALSE(canRedo(history));
  EXPECT_EQ(tileAt(*doc, 5, 3), 0);
  EXPECT_EQ(tileAt(*doc, 6, 3), 3);

  stroke(history, *doc, 3, 6); // the same tile again: nothing to undo
  // Takes back the first stroke in column 6, as the repeated one was not recorded.
  ASSERT_TRUE(undo(history, *doc));
  EXPECT_EQ(tileAt(*doc, 6, 3), 0);
  EXPECT_EQ(tileAt(*doc, 4, 3), 1);
}

TEST(EditHistory, UndoKeepsWhereTheLevelIsSaved) {
  auto doc = freshDocument();
  EditHistory history;
  stroke(history, *doc, 1, 4);
  // Acts as a save after the stroke. The earlier state knows nothing of this name, so undo must
  // bring back the level but not these fields, and mark the document changed because it no longer
  // matches what was saved.
  std::strcpy(doc->fileName, "SAVED.LVL");
  doc->named = true;
  doc->changed = false;
  ASSERT_TRUE(undo(history, *doc));
  EXPECT_STREQ(doc->fileName, "SAVED.LVL");
  EXPECT_TRUE(doc->named);
  EXPECT_TRUE(doc->changed);
}

} // namespace
