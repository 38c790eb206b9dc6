/*
 * Shows the list of levels and loops until the user opens one, asks for a new one or leaves. Each
 * pass reads the mouse and the waiting keys, then redraws the whole screen in the back buffer and
 * shows it. Every change of the chosen row goes through choose, which reads and checks that file
 * once; the drawing functions use the kept result, so no frame touches the disk.
 */
#include "editor/level_list_screen.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "assets/graphics.h"
#include "editor/canvas_view.h"
#include "editor/editor_look.h"
#include "editor/level_check.h"
#include "editor/level_saving.h"
#include "input/mouse.h"
#include "levels/level_preview.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

// The menu's places: the list, its arrows, the miniature and the buttons.
constexpr int listX = 251, listY = 58, rowStep = 7, visibleRows = 19;
// Both ends are inclusive: 57 to 189 is 133 pixels, exactly 19 rows of 7, so a click in this area
// always falls on one of the visible rows.
constexpr int listX0 = 250, listX1 = 298, listY0 = 57, listY1 = 189;
constexpr int upArrowY = 56, downArrowY = 180, arrowX = 300;
constexpr int previewX = 203, previewY = 56;
constexpr int selectedColour = 9;
constexpr std::uint8_t enterCode = 13, escCode = 27, upScan = 0x48, downScan = 0x50, pageUpScan = 0x49,
                       pageDownScan = 0x51;

// The edges are inclusive and in picture pixels.
struct Button {
  int x0, x1, y0, y1;
  int textX, textY;
};
// Where the menu shows "Random", "Clear", "Exit game" and "Start game".
constexpr Button newButton{207, 238, 85, 91, 0, 86};
constexpr Button openButton{210, 235, 95, 101, 0, 96};
constexpr Button leaveButton{130, 175, 151, 157, 0, 152};
constexpr Button editButton{127, 178, 163, 169, 0, 164};

// `top` is the list index in the first visible row and `chosen` the selected index, or -1 for
// none. `shown` and `check` describe the chosen level only while shownReadable is true; otherwise
// they may still hold an earlier one.
struct ListScreen {
  FrameBuffer picture; // the menu's picture, and the editor's panel over its left part
  std::int32_t top, chosen;
  bool chosenOpens; // a second click on the chosen row opens it
  LevelDocument shown;
  bool shownReadable;
  std::string shownError;
  LevelCheck check;
};

bool inside(const Button& b, int x, int y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

void buttonText(FrameBuffer& fb, const Button& b, const char* text) {
  // The + 1 turns the inclusive right edge into a width. For "New" between 207 and 238, a text 20
  // wide starts at (446 - 20) / 2 = 213, leaving 6 pixels on either side.
  drawText(fb, (b.x0 + b.x1 + 1 - textWidth(text)) / 2, b.textY, text, plainColour);
}

// The menu's 12 x 11 arrows.
void drawArrow(FrameBuffer& fb, int x, int y, int image) {
  // Images 0 and 1 are the up arrow at the top of the list and with rows above it, 2 and 3 the
  // down arrow at the end and with rows below it.
  const std::uint8_t* pixels = pictures().graphics.arrows.pixels[image];
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 12; ++c) fb.pixels[(y + r) * frameWidth + x + c] = pixels[r * 12 + c];
}

// Clears the readable flag before anything else, so a failed read or a missing choice cannot leave
// the previous level marked as valid. The check runs only on a level that was opened.
void readChosen(ListScreen& screen, const LevelList& levels) {
  screen.shownReadable = false;
  screen.shownError.clear();
  if (screen.chosen < 0 || screen.chosen >= levels.count) return;
  screen.shownReadable = openLevelFile(levels.entries[screen.chosen].fileName, screen.shown, screen.shownError);
  if (screen.shownReadable) checkLevel(screen.shown, screen.check);
}

// Draws the panel's text from top to bottom and stops early when there is no choice or the file
// could not be opened, because the lines further down use `shown` and `check`.
void drawInfo(FrameBuffer& fb, const Editor& editor, const ListScreen& screen, const LevelList& levels) {
  constexpr int x = 8, valueX = 50, width = 84;
  char text[100];
  drawTextOutlined(fb, x, 43, "Level editor", lightColour, lightOutline);
  drawLabel(fb, x, 54, "You");
  fitText(editor.creator[0] != '\0' ? editor.creator : "(no name set)", width, text, sizeof text);
  drawLabel(fb, valueX, 54, text);
  if (screen.chosen < 0 || screen.chosen >= levels.count) {
    drawLabel(fb, x, 68, "Pick a level, or");
    drawLabel(fb, x, 77, "New for an empty one.");
    return;
  }
  drawLabel(fb, x, 63, "Level");
  drawLabel(fb, valueX, 63, levels.entries[screen.chosen].name);
  if (!screen.shownReadable) {
    // The message starts in the left column, so it gets 126 pixels: 8 + 126 ends at 134, as do the
    // values at 50 + 84.
    fitText(screen.shownError.c_str(), 126, text, sizeof text);
    drawTextOutlined(fb, x, 77, "Cannot be opened:", markColours().warning, plainOutline);
    drawLabel(fb, x, 86, text);
    return;
  }
  drawLabel(fb, x, 72, "By");
  fitText(screen.shown.creatorName[0] != '\0' ? screen.shown.creatorName : "nobody", width, text, sizeof text);
  drawLabel(fb, valueX, 72, text);
  drawLabel(fb, x, 81, "Ports");
  std::snprintf(text, sizeof text, "%d paired, %d random", screen.check.pairedCount, screen.check.randomCount);
  drawLabel(fb, valueX, 81, text);
  // Three is tested before two, so the line names the largest number of UFOs that fits.
  drawLabel(fb, x, 90, screen.check.roomForThree ? "Room for 3 UFOs" : screen.check.roomForTwo ? "Room for 2 UFOs only" : "No room for 2 UFOs");
  if (screen.check.unreachableFree > 0)
    std::snprintf(text, sizeof text, "%d tiles shut off", screen.check.unreachableFree);
  else
    std::snprintf(text, sizeof text, "Every tile reachable");
  drawLabel(fb, x, 97, text);
}

void drawMiniature(FrameBuffer& fb, const ListScreen& screen) {
  // After a failed read `shown` may still hold the level chosen before, whose picture would then
  // stand beside the wrong name.
  if (!screen.shownReadable) return;
  // One pixel per tile, taken from the stored tiles, so the outer ring appears as the file has it.
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      fb.pixels[(previewY + r) * frameWidth + previewX + c] = previewColour(screen.shown.tiles[r * mapColumns + c]);
  char by[100];
  fitText(screen.shown.creatorName, 106, by, sizeof by);
  if (by[0] != '\0') drawLabel(fb, 204, 46, by);
}

void drawScreen(FrameBuffer& fb, const Editor& editor, const ListScreen& screen, const LevelList& levels,
                bool canGoBack) {
  // Copies the whole prepared picture, which wipes the previous frame's text, miniature and
  // pointer.
  fb = screen.picture;
  drawInfo(fb, editor, screen, levels);
  for (int row = 0; row < visibleRows; ++row) {
    const std::int32_t i = screen.top + row;
    if (i >= levels.count) break;
    drawTextOutlined(fb, listX, listY + rowStep * row, levels.entries[i].name,
                     i == screen.chosen ? selectedColour : plainColour, plainOutline);
  }
  drawArrow(fb, arrowX, upArrowY, screen.top < 1 ? 0 : 1);
  // With 30 levels the last top row is 30 - 19 = 11. With 19 levels or fewer the difference is 0
  // or negative, so the arrow shows the end of the list at once.
  drawArrow(fb, arrowX, downArrowY, screen.top >= levels.count - visibleRows ? 2 : 3);
  drawMiniature(fb, screen);
  buttonText(fb, newButton, "New");
  buttonText(fb, openButton, "Open");
  buttonText(fb, leaveButton, canGoBack ? "Back" : "Quit");
  buttonText(fb, editButton, "Edit");
}

// The menu picture with the editor's own panel over the match options.
void makePicture(ListScreen& screen) {
  Palette palette{};
  readMenuScreen(screen.picture, palette);
  drawPanel(screen.picture, 4, 39, 135, 104);
}

// Takes any index and clamps it into the list, so the keys can pass a position beyond either end.
// It then scrolls just far enough to show the row and reads the file.
void choose(ListScreen& screen, const LevelList& levels, std::int32_t index) {
  if (levels.count == 0) return;
  if (index < 0) index = 0;
  if (index >= levels.count) index = levels.count - 1;
  // Choosing the same row again does not read the file a second time.
  if (index == screen.chosen) return;
  screen.chosen = index;
  if (screen.chosen < screen.top) screen.top = screen.chosen;
  // Going down, the chosen row becomes the last visible one: index 25 gives top 25 - 19 + 1 = 7,
  // so rows 7 to 25 show.
  if (screen.chosen >= screen.top + visibleRows) screen.top = screen.chosen - visibleRows + 1;
  readChosen(screen, levels);
}

// Needs a valid `chosen`; the callers make sure of it by testing that the level is readable first.
ListChoice opened(const ListScreen& screen, const LevelList& levels) {
  ListChoice choice{ListChoice::open, {}};
  std::snprintf(choice.fileName, sizeof choice.fileName, "%s", levels.entries[screen.chosen].fileName);
  return choice;
}

} // namespace

ListChoice runLevelListScreen(Editor& editor, bool canGoBack) {
  // Built anew on each visit, so levels saved since the last one appear.
  buildLevelList(editor.levels);
  const LevelList& levels = editor.levels;
  auto screen = std::make_unique<ListScreen>();
  // Zero would be a real row, and choose would then take the first level as already chosen and
  // never read it.
  screen->chosen = -1;
  makePicture(*screen);
  // The level being edited is the one pointed at, when it is listed.
  for (std::int32_t i = 0; i < levels.count && editor.doc.named; ++i)
    if (std::strcmp(levels.entries[i].fileName, editor.doc.fileName) == 0) choose(*screen, levels, i);
  FrameBuffer& fb = pictures().back;
  // Starts as if the button were held, so the click that led to this screen does not count here
  // until it is released and pressed again.
  bool wasDown = true;
  const ListChoice back{canGoBack ? ListChoice::back : ListChoice::quit, {}};
  for (;;) {
    readMouse();
    // The mouse counts two steps per picture pixel across and one down, so a mouseX of 500 is
    // column 250.
    const int x = mouse().mouseX >> 1, y = mouse().mouseY;
    const bool pressed = mouse().left != 0 && !wasDown;
    wasDown = mouse().left != 0;
    const bool canOpen = screen->chosen >= 0 && screen->shownReadable;
    if (pressed) {
      if (x >= listX0 && x <= listX1 && y >= listY0 && y <= listY1) {
        // At y 64 this is (64 - 57) / 7 = 1, the second visible row; adding `top` turns it into a
        // list index.
        const std::int32_t i = (y - listY0) / rowStep + screen->top;
        if (i < levels.count) {
          // A second click on the chosen row opens it. When that file is unreadable the click
          // falls through to choose, which does nothing for the same row.
          if (i == screen->chosen && canOpen) return opened(*screen, levels);
          choose(*screen, levels, i);
        }
      } else if (x >= arrowX && x < arrowX + 12 && y >= upArrowY && y < upArrowY + 11) {
        // The arrows move only the view, so the chosen row can scroll out of sight and keeps its
        // information on the panel.
        if (screen->top > 0) --screen->top;
      } else if (x >= arrowX && x < arrowX + 12 && y >= downArrowY && y < downArrowY + 11) {
        if (screen->top < levels.count - visibleRows) ++screen->top;
      } else if (inside(newButton, x, y)) {
        return ListChoice{ListChoice::newLevel, {}};
      } else if ((inside(openButton, x, y) || inside(editButton, x, y)) && canOpen) {
        return opened(*screen, levels);
      } else if (inside(leaveButton, x, y)) {
        return back;
      }
    }
    // Takes all waiting keys before drawing, so held arrow keys do not lag behind the screen.
    while (platform::consoleKeyWaiting()) {
      std::uint8_t key = platform::readConsoleKey();
      // A 0 byte announces a key without a character, and the next byte is its scan code. Both
      // must be read, or the scan code would pass for a typed letter.
      if (key == 0) {
        const std::uint8_t scan = platform::readConsoleKey();
        const std::int32_t from = screen->chosen < 0 ? 0 : screen->chosen;
        // With nothing chosen, up and down both pick the first row instead of stepping from it.
        if (scan == upScan) choose(*screen, levels, screen->chosen < 0 ? 0 : from - 1);
        if (scan == downScan) choose(*screen, levels, screen->chosen < 0 ? 0 : from + 1);
        if (scan == pageUpScan) choose(*screen, levels, from - visibleRows);
        if (scan == pageDownScan) choose(*screen, levels, from + visibleRows);
        continue;
      }
      if (key == escCode) return back;
      if (key == 'n' || key == 'N') return ListChoice{ListChoice::newLevel, {}};
      // Tests the screen again instead of using canOpen, since an arrow key earlier in this same
      // loop may have chosen another file.
      if (key == enterCode && screen->chosen >= 0 && screen->shownReadable) return opened(*screen, levels);
    }
    drawScreen(fb, editor, *screen, levels, canGoBack);
    // Drawn last so that it lies over everything else in the frame.
    drawPointer(fb, x, y);
    waitRetrace();
    showBackBuffer(fb);
  }
}
