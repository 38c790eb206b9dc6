/*
 * Draws the page of keys over the editing screen and holds it there until a key or a left or right
 * click. The picture is composed once in the back buffer, and the loop then only shows it again
 * and polls the mouse and the keyboard. On the way out the buttons' state goes into
 * editor.pointer.
 */
#include "editor/editor_help.h"

#include "editor/canvas_screen.h"
#include "editor/editor_look.h"
#include "input/mouse.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int left = 14, keyColumn = 92, lineStep = 8;

struct HelpLine {
  const char* keys; // null: a heading in `text`
  const char* text;
};

const HelpLine lines[] = {
    {nullptr, "Drawing"},
    {"Left button", "draw with the tool and the tile in hand"},
    {"Right button", "draw floor, or take a teleporter away"},
    {"Middle button", "take the tile under the pointer"},
    {"Tab  Space", "the tool panel: tools, all tiles, files"},
    {"P L R B F", "pencil, line, box, filled box, fill"},
    {"T", "teleporter; again: paired or random"},
    {"M", "mirror: off, left-right, top-bottom, both"},
    {", .", "previous or next tile"},
    {"Z  Ctrl+Z", "undo          Y  Ctrl+Y   redo"},
    {"G  C", "grid; check (start tiles, reach, spots)"},
    {nullptr, "The check"},
    {"Red hatching", "floor that no UFO can reach"},
    {"Dots", "green: box spots, blue: teleport targets"},
    {nullptr, "Files and play"},
    {"N  O", "new level; open one of LEVELS (F4)"},
    {"S  A", "save (F2); save under a new name (F3)"},
    {"Enter  F5", "test-play one round (Esc ends it)"},
    {"Esc", "leave (asks first when not saved)"},
};

} // namespace

void drawEditorHelp(FrameBuffer& fb) {
  drawPanel(fb, 6, 6, 313, 193);
  // The 19 entries take 8 pixels each, and the second and third headings 3 more: 10 + 152 + 6 ends
  // at 168. The closing line stands at 183, so one more entry fits and a second would run into it.
  int y = 10;
  for (const HelpLine& line : lines) {
    if (line.keys == nullptr) {
      if (y > 10) y += 3;
      drawTextOutlined(fb, left, y, line.text, lightColour, lightOutline);
    } else {
      drawLabel(fb, left + 4, y, line.keys);
      drawLabel(fb, keyColumn, y, line.text);
    }
    y += lineStep;
  }
  drawTextOutlined(fb, left, 193 - 10, "Press any key to go back to the level", lightColour, lightOutline);
}

void showEditorHelp(Editor& editor) {
  drawEditingScreen(editor, 0);
  FrameBuffer& fb = pictures().back;
  drawEditorHelp(fb);
  // Taken as down at first, so a button still held from opening the page does not close it: it
  // must be let go and pressed again.
  bool wasDown = true;
  for (;;) {
    waitRetrace();
    showBackBuffer(fb);
    readMouse();
    const bool down = mouse().left != 0 || mouse().right != 0;
    if (down && !wasDown) break;
    wasDown = down;
    if (platform::consoleKeyWaiting()) {
      // An extended key comes as 0 and then its scan code. The second read takes the scan code,
      // which would otherwise stay behind and pass for a key of its own.
      if (platform::readConsoleKey() == 0) platform::readConsoleKey();
      break;
    }
  }
  // The press that closed the page does not also draw.
  readMouse();
  editor.pointer.left = mouse().left != 0;
  editor.pointer.right = mouse().right != 0;
}
