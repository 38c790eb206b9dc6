// Each drawing tool on small fixtures, the symmetry modes, the border rule,
// teleporters and the palette.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/drawing_tools.h"
#include "editor_fixtures.h"

namespace {

using editor_test::drawRows;
using editor_test::freshDocument;
using editor_test::readRows;
using editor_test::tileAt;

using Rows = std::vector<std::string>;

// Every case works on the window of 8 x 5 tiles from (1, 1).
struct ToolCase {
  const char* what;
  // One character a tile: '.' is floor, '#' is 1, 'x' is 9 and 'o' is 140.
  Rows before;
  Tool tool;
  std::uint8_t tile;
  // Where the stroke starts and ends, in grid coordinates and not window ones: (3, 2) is the third
  // character of the second string.
  int col0, row0, col1, row1;
  Rows after;
};

TEST(DrawingTools, EachToolDrawsTheTilesItShould) {
  const Rows floor = {"........", "........", "........", "........", "........"};
  const Rows box = {"........", ".####...", ".#..#...", ".####...", "........"};
  // The numbers after the tool are the tile, then column and row of the start, then column and row
  // of the end. The sloping line shows the rounding: from (1, 1) to (6, 4) it takes one tile per
  // column, with columns 2 and 3 on row 2 and columns 4 and 5 on row 3.
  const ToolCase cases[] = {
      {"pencil, one tile",
       floor,
       Tool::pencil,
       1,
       3,
       2,
       3,
       2,
       {"........", "..#.....", "........", "........", "........"}},
      {"pencil between two samples leaves no gap",
       floor,
       Tool::pencil,
       1,
       1,
       1,
       4,
       1,
       {"####....", "........", "........", "........", "........"}},
      {"line, both ends included",
       floor,
       Tool::line,
       1,
       1,
       1,
       6,
       4,
       {"#.......", ".##.....", "...##...", ".....#..", "........"}},
      {"rectangle outline",
       floor,
       Tool::rectangle,
       1,
       2,
       1,
       5,
       4,
       {".####...", ".#..#...", ".#..#...", ".####...", "........"}},
      {"filled rectangle from either corner",
       floor,
       Tool::filledRectangle,
       1,
       5,
       4,
       2,
       1,
       {".####...", ".####...", ".####...", ".####...", "........"}},
      {"decoration over a wall",
       box,
       Tool::pencil,
       140,
       2,
       2,
       3,
       2,
       {"........", ".oo##...", ".#..#...", ".####...", "........"}},
      {"fill inside a closed box",
       box,
       Tool::fill,
       9,
       3,
       3,
       3,
       3,
       {"........", ".####...", ".#xx#...", ".####...", "........"}},
      {"fill of a wall replaces the connected wall",
       box,
       Tool::fill,
       140,
       2,
       2,
       2,
       2,
       {"........", ".oooo...", ".o..o...", ".oooo...", "........"}},
      {"fill with the tile already there changes nothing", box, Tool::fill, 1, 2, 2, 2, 2, box},
  };
  for (const ToolCase& c : cases) {
    auto doc = freshDocument();
    drawRows(*doc, 1, 1, c.before);
    const bool changed = applyTool(*doc, c.tool, Symmetry::none, c.tile, c.col0, c.row0, c.col1, c.row1);
    EXPECT_EQ(readRows(*doc, 1, 1, 8, 5), c.after) << c.what;
    // The return value must tell whether a tile really became different, not whether a tool ran.
    // The last case draws the tile already there and must give false.
    EXPECT_EQ(changed, c.after != c.before) << c.what;
    // This also needs drawRows to leave the flag clear, or the case without a change would fail.
    EXPECT_EQ(doc->changed, changed) << c.what;
  }
}

TEST(DrawingTools, FillCoversTheWholeOpenFloorButNoMore) {
  auto doc = freshDocument();
  drawRows(*doc, 1, 1, {"........", ".####...", ".#..#...", ".####..."});
  // Starts far from the box, so the fill has to flow around it to reach the tiles at its sides.
  applyTool(*doc, Tool::fill, Symmetry::none, 9, 20, 12, 20, 12);
  int filled = 0;
  for (int r = 1; r <= 23; ++r)
    for (int c = 1; c <= 38; ++c) filled += tileAt(*doc, c, r) == 9;
  // The box is 4 by 3 tiles: 10 of wall and the 2 of floor they close in, so 874 - 12 = 862 are
  // filled.
  EXPECT_EQ(filled, 38 * 23 - 12); // all but the box and what it holds
  EXPECT_EQ(readRows(*doc, 1, 1, 6, 4), (Rows{"xxxxxx", "x####x", "x#..#x", "x####x"}));
}

TEST(DrawingTools, TheBorderRingNeverChanges) {
  auto doc = freshDocument();
  std::uint8_t ring[1000];
  // Copies the whole grid, though only the ring is compared later.
  std::memcpy(ring, doc->tiles, sizeof ring);
  // An ASSERT inside a lambda leaves only the lambda, so after a failure the test goes on; the
  // text passed in tells which step broke the ring.
  const auto ringKept = [&](const char* what) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 40; ++c)
        if (r == 0 || r == 24 || c == 0 || c == 39) {
          ASSERT_EQ(tileAt(*doc, c, r), ring[r * 40 + c]) << what;
        }
  };
  // The mirror images of a corner are the other three corners, so no tile is left to draw and the
  // result must be false.
  EXPECT_FALSE(applyTool(*doc, Tool::pencil, Symmetry::both, 1, 0, 0, 0, 0));
  ringKept("pencil on a corner");
  // The two ends lie on the ring and are dropped, while columns 1 to 38 are still drawn.
  applyTool(*doc, Tool::line, Symmetry::both, 1, 0, 5, 39, 5);
  EXPECT_EQ(tileAt(*doc, 1, 5), 1);
  EXPECT_EQ(tileAt(*doc, 38, 5), 1);
  ringKept("line across the arena");
  // The corners may lie far outside the grid; the rectangle is cut to the inner tiles, which now
  // all hold 140.
  applyTool(*doc, Tool::filledRectangle, Symmetry::none, 140, -1000, -1000, 100000, 100000);
  EXPECT_EQ(tileAt(*doc, 1, 1), 140);
  ringKept("rectangle far past the grid");
  // A start on the ring must not spill inwards, so (1, 1) keeps its 140.
  applyTool(*doc, Tool::fill, Symmetry::none, 2, 0, 0, 0, 0);
  EXPECT_EQ(tileAt(*doc, 1, 1), 140);
  ringKept("fill started on the ring");
  // The inside is one connected area of 140 by now, so the fill must get as far as the opposite
  // corner (38, 23).
  applyTool(*doc, Tool::fill, Symmetry::none, 2, 10, 10, 10, 10);
  EXPECT_EQ(tileAt(*doc, 38, 23), 2);
  ringKept("fill of the whole inside");
}

TEST(DrawingTools, SymmetryMirrorsEveryTool) {
  struct Case {
    Symmetry symmetry;
    int col, row;
    std::vector<std::pair<int, int>> cells;
  };
  // Column c mirrors to 39 - c and row r to 24 - r, so (3, 2) gives 36 and 22. In the last case
  // row 12 mirrors to itself and column 19 to 20, so four images shrink to two tiles.
  const Case cases[] = {
      {Symmetry::none, 3, 2, {{3, 2}}},
      {Symmetry::leftRight, 3, 2, {{3, 2}, {36, 2}}},
      {Symmetry::topBottom, 3, 2, {{3, 2}, {3, 22}}},
      {Symmetry::both, 3, 2, {{3, 2}, {36, 2}, {3, 22}, {36, 22}}},
      {Symmetry::topBottom, 5, 12, {{5, 12}}}, // the middle row is its own mirror image
      {Symmetry::both, 19, 12, {{19, 12}, {20, 12}}},
  };
  for (const Case& c : cases) {
    auto doc = freshDocument();
    applyTool(*doc, Tool::pencil, c.symmetry, 1, c.col, c.row, c.col, c.row);
    int walls = 0;
    // Counts over the whole grid, so a stray tile is noticed as well as a missing one.
    for (int i = 0; i < 1000; ++i) walls += doc->tiles[i] == 1;
    EXPECT_EQ(walls, static_cast<int>(c.cells.size())) << c.col << "," << c.row;
    for (const auto& [col, row] : c.cells) EXPECT_EQ(tileAt(*doc, col, row), 1) << col << "," << row;
    // The list of mirrored cells must hold no cell twice, even on the middle row.
    EXPECT_EQ(mirroredCells(c.symmetry, c.col, c.row).count, static_cast<int>(c.cells.size()));
  }

  // A fill mirrored: two walls split the arena; filling the left third fills
  // the right third as well, and not the middle.
  auto doc = freshDocument();
  // The mirrored wall stands in column 39 - 10 = 29. That leaves columns 1 to 9, 11 to 28 and 30
  // to 38 as separate areas, and the fill starts at both (4, 4) and (35, 4).
  applyTool(*doc, Tool::line, Symmetry::leftRight, 1, 10, 1, 10, 23);
  applyTool(*doc, Tool::fill, Symmetry::leftRight, 9, 4, 4, 4, 4);
  EXPECT_EQ(tileAt(*doc, 1, 1), 9);
  EXPECT_EQ(tileAt(*doc, 38, 23), 9);
  EXPECT_EQ(tileAt(*doc, 20, 12), 0);
  // A rectangle mirrored top-bottom.
  applyTool(*doc, Tool::rectangle, Symmetry::topBottom, 140, 12, 2, 14, 3);
  // Rows 2 and 3 mirror to 22 and 21, so the picture is turned over and not just moved.
  EXPECT_EQ(tileAt(*doc, 12, 21), 140);
  EXPECT_EQ(tileAt(*doc, 14, 22), 140);
}

TEST(DrawingTools, TeleportersStandOnFreeInnerTilesUpToWhatARoundHolds) {
  auto doc = freshDocument();
  // Written straight into the tiles and not with a tool, so the document's changed flag stays
  // clear for the check below. Tile 1 is a wall; 150 is a decoration, on which a teleporter may
  // stand.
  doc->tiles[5 * 40 + 5] = 1;
  doc->tiles[6 * 40 + 6] = 150;
  // Four ways not to be free: a wall, the left ring column, the bottom ring row and a place
  // outside the grid.
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::paired, 5, 5), TeleporterPlacing::notFree);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::paired, 0, 5), TeleporterPlacing::notFree);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::paired, 20, 24), TeleporterPlacing::notFree);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::paired, -3, 400), TeleporterPlacing::notFree);
  EXPECT_FALSE(doc->changed);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::random, 6, 6), TeleporterPlacing::placed);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::random, 6, 6), TeleporterPlacing::same);
  // Another kind on the same tile replaces the teleporter there, so the count stays at 1.
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::paired, 6, 6), TeleporterPlacing::changed);
  EXPECT_EQ(doc->teleporterCount, 1);
  EXPECT_EQ(doc->teleporters[0].kind, documentPairedKind);
  EXPECT_NE(teleporterPlacingMessage(TeleporterPlacing::notFree), nullptr);

  // Starts at 1 because (6, 6) already uses one slot. The tiles differ for each i, such as (2, 10)
  // for 1 and (1, 11) for 38, so each call adds a teleporter.
  for (int i = 1; i < teleporterSlots; ++i)
    ASSERT_EQ(placeTeleporter(*doc, TeleporterKind::random, 1 + i % 38, 10 + i / 38), TeleporterPlacing::placed);
  EXPECT_EQ(placeTeleporter(*doc, TeleporterKind::random, 30, 20), TeleporterPlacing::full);
  EXPECT_EQ(doc->teleporterCount, teleporterSlots);

  // Taking one away keeps the order of the rest (the file's order).
  const Teleporter third = doc->teleporters[3];
  // Entry 2 goes and entry 3 must move down into its place; filling the gap with the last entry
  // would break the order.
  EXPECT_TRUE(removeTeleporter(*doc, doc->teleporters[2].col, doc->teleporters[2].row));
  // Also shows that the placing refused as full left nothing behind on (30, 20).
  EXPECT_FALSE(removeTeleporter(*doc, 30, 20));
  EXPECT_EQ(doc->teleporterCount, teleporterSlots - 1);
  EXPECT_EQ(doc->teleporters[2].col, third.col);
  EXPECT_EQ(doc->teleporters[2].row, third.row);
}

TEST(DrawingTools, AWallDrawnOverATeleporterTakesItAway) {
  auto doc = freshDocument();
  placeTeleporter(*doc, TeleporterKind::paired, 4, 4);
  placeTeleporter(*doc, TeleporterKind::random, 8, 4);
  applyTool(*doc, Tool::line, Symmetry::none, 140, 1, 4, 10, 4); // a decoration keeps both
  EXPECT_EQ(doc->teleporterCount, 2);
  // Tile 3 is solid, so the teleporter under it goes and the one at (8, 4) moves up to index 0.
  applyTool(*doc, Tool::pencil, Symmetry::none, 3, 4, 4, 4, 4);
  ASSERT_EQ(doc->teleporterCount, 1);
  EXPECT_EQ(doc->teleporters[0].col, 8);
  EXPECT_EQ(teleporterAt(*doc, 4, 4), -1);
  EXPECT_EQ(teleporterAt(*doc, 8, 4), 0);
}

TEST(DrawingTools, ThePaletteOffersTheLevelTilesAndNotTheBorderOrPictures) {
  TileChoices choices;
  paletteTiles(choices);
  // With exactly 89 entries and the 89 expected codes each found below, no code can be listed
  // twice.
  EXPECT_EQ(choices.count, 64 + 25); // floor, 1..63, the decorations 128..152
  // Goes through all byte values to hold the list and isPaletteTile to the same answer.
  for (int code = 0; code < 256; ++code) {
    bool offered = false;
    for (int i = 0; i < choices.count; ++i) offered = offered || choices.codes[i] == code;
    EXPECT_EQ(offered, isPaletteTile(static_cast<std::uint8_t>(code))) << code;
    const bool expected = code <= 63 || (code >= 128 && code <= 152);
    EXPECT_EQ(offered, expected) << code;
  }
}

} // namespace
