#include "editor/canvas_screen.h"

#include "editor/canvas_view.h"
#include "editor/drawing_tools.h"
#include "editor/edit_history.h"
#include "editor/editor_commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_look.h"
#include "editor/tool_panel.h"
#include "input/mouse.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

namespace {

bool pointerTile(const Editor& editor, std::int32_t& col, std::int32_t& row) {
  return canvasTileAt(editor.pointer.x, editor.pointer.y, col, row);
}

bool dragsShape(const Editor& editor) {
  return !editor.teleporterTool &&
         (editor.tool == Tool::line || editor.tool == Tool::rectangle || editor.tool == Tool::filledRectangle);
}

std::uint8_t strokeTile(const Editor& editor) { return editor.stroke.erase ? 0 : editor.tile; }

// Teleporters go on the tile and its mirror images; the first refusal is said.
void placeTeleporters(Editor& editor, std::int32_t col, std::int32_t row) {
  const MirroredCells cells = mirroredCells(editor.symmetry, col, row);
  const char* refused = nullptr;
  for (std::int32_t i = 0; i < cells.count; ++i) {
    if (editor.stroke.erase) {
      removeTeleporter(editor.doc, cells.col[i], cells.row[i]);
      continue;
    }
    const TeleporterPlacing result = placeTeleporter(editor.doc, editor.teleporterKind, cells.col[i], cells.row[i]);
    if (refused == nullptr) refused = teleporterPlacingMessage(result);
  }
  if (refused != nullptr) showMessage(editor, refused);
}

void beginStroke(Editor& editor, bool erase) {
  std::int32_t col = 0, row = 0;
  if (!pointerTile(editor, col, row)) return;
  Stroke& s = editor.stroke;
  s = Stroke{true, erase, col, row, col, row};
  beginEdit(editor.history, editor.doc);
  if (editor.teleporterTool) {
    placeTeleporters(editor, col, row);
  } else if (editor.tool == Tool::pencil || editor.tool == Tool::fill) {
    applyTool(editor.doc, editor.tool, editor.symmetry, strokeTile(editor), col, row, col, row);
  }
  documentChanged(editor);
}

void continueStroke(Editor& editor) {
  Stroke& s = editor.stroke;
  std::int32_t col = s.lastCol, row = s.lastRow;
  pointerTile(editor, col, row);
  if (col == s.lastCol && row == s.lastRow) return;
  // The pencil joins the tiles a quick move skipped.
  if (!editor.teleporterTool && editor.tool == Tool::pencil) {
    applyTool(editor.doc, Tool::pencil, editor.symmetry, strokeTile(editor), s.lastCol, s.lastRow, col, row);
    documentChanged(editor);
  }
  s.lastCol = col;
  s.lastRow = row;
}

void endStroke(Editor& editor) {
  Stroke& s = editor.stroke;
  if (dragsShape(editor))
    applyTool(editor.doc, editor.tool, editor.symmetry, strokeTile(editor), s.col0, s.row0, s.lastCol, s.lastRow);
  endEdit(editor.history, editor.doc);
  documentChanged(editor);
  s.active = false;
}

void readPointer(Editor& editor) {
  readMouse();
  editor.previous = editor.pointer;
  editor.pointer = Pointer{mouse().mouseX >> 1, mouse().mouseY, mouse().left != 0, mouse().right != 0,
                           mouse().middle != 0};
}

void handleMouse(Editor& editor) {
  const Pointer& now = editor.pointer;
  const Pointer& before = editor.previous;
  Stroke& s = editor.stroke;
  if (s.active) {
    continueStroke(editor);
    if (!(s.erase ? now.right : now.left)) endStroke(editor);
    return;
  }
  const bool leftPressed = now.left && !before.left, rightPressed = now.right && !before.right;
  if (onPanel(editor, now.x, now.y)) {
    if (!leftPressed) return;
    std::uint8_t tile = 0;
    bool picked = false;
    const Command command = panelClick(editor, now.x, now.y, tile, picked);
    if (picked) {
      editor.tile = tile;
      editor.teleporterTool = false;
    }
    runCommand(editor, command);
    return;
  }
  if (now.middle && !before.middle) {
    std::int32_t col = 0, row = 0;
    if (pointerTile(editor, col, row) && isPaletteTile(editor.doc.tiles[row * mapColumns + col])) {
      editor.tile = editor.doc.tiles[row * mapColumns + col];
      editor.teleporterTool = false;
    }
    return;
  }
  if (leftPressed) beginStroke(editor, false);
  else if (rightPressed) beginStroke(editor, true);
}

void handleKeys(Editor& editor) {
  while (platform::consoleKeyWaiting()) {
    std::uint8_t key = platform::readConsoleKey();
    bool extended = false;
    if (key == 0) {
      key = platform::readConsoleKey();
      extended = true;
    }
    // Esc first hides the panel; a key in the middle of a stroke waits for its end.
    if (!extended && key == 27 && editor.panelOpen) {
      editor.panelOpen = false;
      continue;
    }
    if (editor.stroke.active) continue;
    runCommand(editor, commandForKey(key, extended));
    if (editor.leave) return;
  }
}

} // namespace

void drawEditingScreen(Editor& editor, std::uint32_t frame) {
  FrameBuffer& fb = pictures().back;
  const bool onCanvas = !onPanel(editor, editor.pointer.x, editor.pointer.y);
  if (editor.stroke.active && dragsShape(editor)) {
    // The shape as it would be drawn now, on a copy.
    LevelDocument preview = editor.doc;
    const Stroke& s = editor.stroke;
    applyTool(preview, editor.tool, editor.symmetry, strokeTile(editor), s.col0, s.row0, s.lastCol, s.lastRow);
    drawCanvas(fb, editor, preview, frame, onCanvas);
  } else {
    drawCanvas(fb, editor, editor.doc, frame, onCanvas);
  }
  drawToolPanel(fb, editor);
}

void canvasPass(Editor& editor, std::uint32_t frame) {
  readPointer(editor);
  handleMouse(editor);
  handleKeys(editor);
  if (editor.leave) return;
  if (editor.messageFrames > 0) --editor.messageFrames;
  drawEditingScreen(editor, frame);
  drawPointer(pictures().back, editor.pointer.x, editor.pointer.y);
  waitRetrace();
  showBackBuffer(pictures().back);
}

void settlePointer(Editor& editor) {
  readPointer(editor);
  editor.previous = editor.pointer;
}

void runCanvas(Editor& editor) {
  settlePointer(editor);
  std::uint32_t frame = 0;
  while (!editor.leave) canvasPass(editor, frame++);
}
