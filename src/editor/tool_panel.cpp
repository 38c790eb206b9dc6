/*
 * Lays out, draws and hit-tests the editor's tool panel from the same tables, so a button is
 * clicked where it was drawn. The button rows go through layRow, which hands each box to a
 * visitor: drawRow paints it, hitRow compares it with a click. The tile palette shares tileBox in
 * the same way. The editor is only read here; panelClick returns a command or a tile code for its
 * caller to carry out. Heights are offsets from panelTop, so the whole panel can sit at either
 * edge of the frame.
 */
#include "editor/tool_panel.h"

#include "editor/drawing_tools.h"
#include "editor/editor_look.h"
#include "editor/level_saving.h"
#include "presentation/text.h"

namespace {

// Three palette rows of 9 pixels fit between rowTiles and rowFiles (22 + 27 = 49), room for 96
// tiles; a fourth row would run into the file commands at 52.
constexpr int rowTools = 3, rowView = 12, rowTiles = 22, rowFiles = 52;
constexpr int paletteLeft = 16, paletteStep = 9, paletteColumns = 32;
constexpr int buttonGap = 6, groupGap = 14;

struct Button {
  const char* text;
  Command command; // none: a label
  int group;       // a wider gap before a new group
};

const Button toolRow[] = {
    {"Draw", Command::none, 0},         {"Pencil", Command::pencil, 0},
    {"Line", Command::line, 0},         {"Box", Command::rectangle, 0},
    {"Filled", Command::filledRectangle, 0}, {"Fill", Command::fill, 0},
    {"Teleporter", Command::none, 1},   {"Paired", Command::pairedTeleporter, 1},
    {"Random", Command::randomTeleporter, 1},
};
const Button viewRow[] = {
    {"Mirror", Command::none, 0},     {"Off", Command::symmetryNone, 0},  {"L-R", Command::symmetryLeftRight, 0},
    {"T-B", Command::symmetryTopBottom, 0}, {"Both", Command::symmetryBoth, 0}, {"Grid", Command::grid, 1},
    {"Check", Command::check, 1},     {"Undo", Command::undo, 2},         {"Redo", Command::redo, 2},
};
const Button fileRow[] = {
    {"New", Command::newLevel, 0}, {"Open", Command::open, 0},     {"Save", Command::save, 0},
    {"Save as", Command::saveAs, 0}, {"Play", Command::testPlay, 1}, {"Help", Command::help, 1},
    {"Quit", Command::quit, 1},
};

// teleporterTool decides which group may light, so a drawing tool and a teleporter kind are never
// lit together. One-shot commands such as undo or save reach the default and stay unlit.
bool isLit(const Editor& editor, Command command) {
  const bool tiles = !editor.teleporterTool;
  switch (command) {
  case Command::pencil: return tiles && editor.tool == Tool::pencil;
  case Command::line: return tiles && editor.tool == Tool::line;
  case Command::rectangle: return tiles && editor.tool == Tool::rectangle;
  case Command::filledRectangle: return tiles && editor.tool == Tool::filledRectangle;
  case Command::fill: return tiles && editor.tool == Tool::fill;
  case Command::pairedTeleporter: return !tiles && editor.teleporterKind == TeleporterKind::paired;
  case Command::randomTeleporter: return !tiles && editor.teleporterKind == TeleporterKind::random;
  case Command::symmetryNone: return editor.symmetry == Symmetry::none;
  case Command::symmetryLeftRight: return editor.symmetry == Symmetry::leftRight;
  case Command::symmetryTopBottom: return editor.symmetry == Symmetry::topBottom;
  case Command::symmetryBoth: return editor.symmetry == Symmetry::both;
  case Command::grid: return editor.grid;
  case Command::check: return editor.overlay;
  default: return false;
  }
}

// Walks a row's buttons left to right; `visit` gets each one's box.
template <typename Visit> void layRow(const Button* row, int count, int y, Visit visit) {
  int x = 6;
  int group = 0;
  for (int i = 0; i < count; ++i) {
    // Neighbours are already buttonGap apart, so a new group adds only the difference: 6 + 8 gives
    // the 14 of groupGap. A row has to begin with group 0 to start at x = 6.
    if (row[i].group != group) {
      x += groupGap - buttonGap;
      group = row[i].group;
    }
    const int width = textWidth(row[i].text);
    visit(row[i], x, y, x + width, y + 6);
    x += width + buttonGap;
  }
}

template <int N> void drawRow(FrameBuffer& fb, const Editor& editor, const Button (&row)[N], int y) {
  layRow(row, N, y, [&](const Button& b, int x0, int y0, int, int) {
    if (b.command == Command::none)
      drawHeading(fb, x0, y0, b.text);
    else
      drawOption(fb, x0, y0, b.text, isLit(editor, b.command));
  });
}

template <int N> Command hitRow(const Button (&row)[N], int y, int px, int py) {
  Command hit = Command::none;
  layRow(row, N, y, [&](const Button& b, int x0, int y0, int x1, int y1) {
    // The margins keep neighbours apart: one button takes clicks up to x1 + 1, the next from x1 +
    // 4. A label yields Command::none, the same as a miss.
    if (px >= x0 - 2 && px <= x1 + 1 && py >= y0 - 1 && py <= y1 + 1) hit = b.command;
  });
  return hit;
}

TileChoices& choices() {
  static TileChoices tiles{};
  // Filled on first use and then shared by drawing and clicking; a list that is still empty is
  // asked for again on the next call.
  if (tiles.count == 0) paletteTiles(tiles);
  return tiles;
}

// Tile 35 lands in column 3 of the second row: x = 16 + 27 = 43, y = top + 22 + 9.
void tileBox(int top, int i, int& x, int& y) {
  x = paletteLeft + (i % paletteColumns) * paletteStep;
  y = top + rowTiles + (i / paletteColumns) * paletteStep;
}

} // namespace

int panelTop(const Editor& editor) { return editor.panelAtTop ? 0 : frameHeight - panelHeight; }

// The x has no name because the panel spans the full frame width; the row alone decides.
bool onPanel(const Editor& editor, int, int y) {
  const int top = panelTop(editor);
  return editor.panelOpen && y >= top && y < top + panelHeight;
}

void drawToolPanel(FrameBuffer& fb, const Editor& editor) {
  if (!editor.panelOpen) return;
  const int top = panelTop(editor);
  drawPanel(fb, 0, top, frameWidth - 1, top + panelHeight - 1);
  drawRow(fb, editor, toolRow, top + rowTools);
  drawRow(fb, editor, viewRow, top + rowView);
  drawRow(fb, editor, fileRow, top + rowFiles);
  const TileChoices& tiles = choices();
  for (int i = 0; i < tiles.count; ++i) {
    int x = 0, y = 0;
    tileBox(top, i, x, y);
    drawTileAt(fb, x, y, tiles.codes[i]);
    // The mark shows only while a tile tool is active. It reaches to x + 8, just short of the next
    // tile at x + 9.
    if (tiles.codes[i] == editor.tile && !editor.teleporterTool) {
      frameBox(fb, x - 1, y - 1, x + 8, y + 8, markColours().cursor);
    }
  }
  // Who the level credits, and the offer to credit the configured name instead.
  char by[120];
  // The name is right-aligned, so the offer's place depends on the width of the fitted name.
  // panelClick repeats this calculation; change both together.
  fitText(editor.doc.creatorName[0] != '\0' ? editor.doc.creatorName : "nobody", 80, by, sizeof by);
  int x = frameWidth - 6 - textWidth(by);
  drawLabel(fb, x, top + rowFiles, by);
  if (editor.creator[0] != '\0' && creatorDiffers(editor.doc, editor.creator))
    drawOption(fb, x - 6 - textWidth("Credit me"), top + rowFiles, "Credit me", true);
  else
    drawHeading(fb, x - 4 - textWidth("By"), top + rowFiles, "By");
}

// Does not test panelOpen, so ask onPanel before calling. `tile` is written only when `picked`
// becomes true.
Command panelClick(const Editor& editor, int x, int y, std::uint8_t& tile, bool& picked) {
  picked = false;
  const int top = panelTop(editor);
  const TileChoices& tiles = choices();
  for (int i = 0; i < tiles.count; ++i) {
    int tx = 0, ty = 0;
    tileBox(top, i, tx, ty);
    // The whole 9-pixel cell counts, which leaves no dead gaps between tiles.
    if (x >= tx && x < tx + paletteStep && y >= ty && y < ty + paletteStep) {
      tile = tiles.codes[i];
      picked = true;
      return Command::none;
    }
  }
  Command c = hitRow(toolRow, top + rowTools, x, y);
  if (c == Command::none) c = hitRow(viewRow, top + rowView, x, y);
  if (c == Command::none) c = hitRow(fileRow, top + rowFiles, x, y);
  if (c == Command::none && y >= top + rowFiles - 1 && y <= top + rowFiles + 7 && editor.creator[0] != '\0' &&
      creatorDiffers(editor.doc, editor.creator)) {
    char by[120];
    fitText(editor.doc.creatorName[0] != '\0' ? editor.doc.creatorName : "nobody", 80, by, sizeof by);
    // The right end of the offer's text: 6 pixels left of the name, as drawn. The margins around
    // it match hitRow's.
    const int x1 = frameWidth - 6 - textWidth(by) - 6;
    if (x >= x1 - textWidth("Credit me") - 2 && x <= x1 + 1) c = Command::creditMe;
  }
  return c;
}
