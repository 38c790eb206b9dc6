/*
 * Runs modal boxes as polling loops that return only when the user has chosen. Each loop first
 * copies the back buffer, then repeatedly reads the mouse and the waiting keys, puts the saved
 * picture back, draws the box and the pointer over it and presents the result. The text is wrapped
 * before the layout, since its line count sets the box's height and so the place of the buttons.
 * Hit testing and drawing both take the button positions from layButtons, so they agree. On return
 * the saved picture is back in the back buffer but has not been presented.
 */
#include "editor/dialogs.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/editor_look.h"
#include "input/mouse.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int boxLeft = 16, boxRight = 303;
constexpr int textLeft = boxLeft + 8, textRight = boxRight - 8;
constexpr int lineStep = 9;
constexpr std::uint8_t enterCode = 13, escCode = 27, backspaceCode = 8;
constexpr int maxNameChars = 8;

// The text's lines, each wrapped at spaces to the box's width.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets an empty text, or the part after a final newline, pass through once; the empty
  // lines this leaves at the end are dropped below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string rest = text.substr(start, end - start);
    while (textWidth(rest.c_str()) > textRight - textLeft) {
      // Walks back from the end to the last space whose left part fits. The first test reads
      // rest[size()], which std::string defines as '\0', so it never counts as a space.
      std::size_t cut = rest.size();
      while (cut > 0 && (rest[cut] != ' ' || textWidth(rest.substr(0, cut).c_str()) > textRight - textLeft)) --cut;
      if (cut == 0) break; // one long word: the font's clipping shows what fits
      lines.push_back(rest.substr(0, cut));
      // Drops the space at the cut, so the next line does not begin with it.
      rest = rest.substr(cut + 1);
    }
    lines.push_back(rest);
    start = end + 1;
    if (end == text.size()) break;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct DialogBox {
  int top, bottom;
  int buttonsY;
};

// Adds up the title, the text, the name field if there is one, the buttons and the gaps. Two lines
// without a field give 8 + 9 + 4 + 18 + 6 + 9 + 4 = 58 pixels; a field adds 15.
DialogBox boxFor(int lineCount, bool field) {
  const int height = 8 + lineStep + 4 + lineStep * lineCount + (field ? lineStep + 6 : 0) + 6 + lineStep + 4;
  DialogBox box{};
  box.top = (frameHeight - height) / 2;
  box.bottom = box.top + height - 1;
  box.buttonsY = box.bottom - 4 - lineStep + 2;
  return box;
}

// The buttons right-aligned on the box's last row; each one's box in x0/x1.
void layButtons(const Choice* choices, int count, int* x0, int* x1) {
  // Works from the last button back, leaving 10 pixels between them: a last button 40 wide spans
  // 255 to 295, and the one before it ends at 245.
  int x = textRight;
  for (int i = count - 1; i >= 0; --i) {
    x1[i] = x;
    x0[i] = x - textWidth(choices[i].text);
    x = x0[i] - 10;
  }
}

int buttonUnderPointer(const Choice* choices, int count, const DialogBox& box) {
  // Room for four buttons, so count must not exceed 4; drawBox has the same limit.
  int x0[4], x1[4];
  layButtons(choices, count, x0, x1);
  // mouseX is halved to get picture pixels, just as where the pointer is drawn.
  const int px = mouse().mouseX >> 1, py = mouse().mouseY;
  for (int i = 0; i < count; ++i)
    if (px >= x0[i] - 3 && px <= x1[i] + 2 && py >= box.buttonsY - 2 && py <= box.buttonsY + 7) return i;
  return -1;
}

void drawBox(FrameBuffer& fb, const DialogBox& box, const char* title, const std::vector<std::string>& lines,
             const Choice* choices, int count, int hover) {
  drawPanel(fb, boxLeft, box.top, boxRight, box.bottom);
  frameBox(fb, boxLeft + 2, box.top + 2, boxRight - 2, box.bottom - 2, plainOutline);
  drawTextOutlined(fb, textLeft, box.top + 6, title, lightColour, lightOutline);
  int y = box.top + 6 + lineStep + 4;
  for (const std::string& line : lines) {
    drawLabel(fb, textLeft, y, line.c_str());
    y += lineStep;
  }
  int x0[4], x1[4];
  layButtons(choices, count, x0, x1);
  for (int i = 0; i < count; ++i) {
    if (i == hover) frameBox(fb, x0[i] - 3, box.buttonsY - 2, x1[i] + 2, box.buttonsY + 7, plainColour);
    drawOption(fb, x0[i], box.buttonsY, choices[i].text, i == 0);
  }
}

void present(const FrameBuffer& fb) {
  waitRetrace();
  showBackBuffer(fb);
}

// One console key: a character, or 0 for an extended key (both codes taken).
bool nextKey(std::uint8_t& key) {
  if (!platform::consoleKeyWaiting()) return false;
  key = platform::readConsoleKey();
  // The second code must be taken here, or the next call would return it as a typed character. The
  // key stays 0, which matches no button and is no name character.
  if (key == 0) platform::readConsoleKey();
  return true;
}

int choiceForKey(const Choice* choices, int count, std::uint8_t key) {
  if (key == enterCode) return 0;
  // With a single button this is 0 too, so Esc and Enter do the same.
  if (key == escCode) return count - 1;
  for (int i = 0; i < count; ++i) {
    const char k = choices[i].key;
    // A button whose key is 0 has no shortcut; without the first test an extended key would choose
    // it.
    if (k != 0 && (key == static_cast<std::uint8_t>(k) || (k >= 'a' && k <= 'z' && key == k - 'a' + 'A'))) return i;
  }
  return -1;
}

bool isNameCharacter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

int askChoice(Editor& editor, const char* title, const std::string& text, const Choice* choices, int count) {
  (void)editor;
  FrameBuffer& fb = pictures().back;
  const FrameBuffer behind = fb;
  const std::vector<std::string> lines = wrapped(text);
  const DialogBox box = boxFor(static_cast<int>(lines.size()), false);
  bool wasDown = true; // a press that opened the box is not a choice
  for (;;) {
    readMouse();
    const int hover = buttonUnderPointer(choices, count, box);
    const bool down = mouse().left != 0;
    // Only the change from up to down chooses, so holding the button and sliding onto a choice
    // does nothing.
    if (down && !wasDown && hover >= 0) {
      fb = behind;
      return hover;
    }
    wasDown = down;
    std::uint8_t key = 0;
    // Takes the waiting keys in one pass; those after the choosing key stay waiting for whoever
    // reads next.
    while (nextKey(key)) {
      const int chosen = choiceForKey(choices, count, key);
      if (chosen >= 0) {
        fb = behind;
        return chosen;
      }
    }
    // Wipes the box and pointer of the previous pass before they are drawn again.
    fb = behind;
    drawBox(fb, box, title, lines, choices, count, hover);
    drawPointer(fb, mouse().mouseX >> 1, mouse().mouseY);
    present(fb);
  }
}

void tellUser(Editor& editor, const char* title, const std::string& text) {
  const Choice ok[] = {{"OK", 'o'}};
  askChoice(editor, title, text, ok, 1);
}

bool askLevelName(Editor& editor, const char* title, char* name, NameProblem problem) {
  FrameBuffer& fb = pictures().back;
  const FrameBuffer behind = fb;
  // No shortcut keys here, since letters belong to the name; Enter and Esc are handled in the
  // loop.
  const Choice choices[] = {{"Save", 0}, {"Cancel", 0}};
  char typed[maxNameChars + 1];
  std::strncpy(typed, name, maxNameChars);
  // strncpy writes no terminator when the name fills all 8 characters.
  typed[maxNameChars] = '\0';
  std::string said = "Up to 8 letters, digits, _ and -.";
  bool fault = false;
  bool wasDown = true;
  std::uint32_t frame = 0;
  for (;;) {
    // Laid out anew on each pass, because a refusal may wrap to a different number of lines than
    // the hint.
    const std::vector<std::string> lines = wrapped(said);
    const DialogBox box = boxFor(static_cast<int>(lines.size()), true);
    readMouse();
    const int hover = buttonUnderPointer(choices, 2, box);
    const bool down = mouse().left != 0;
    int chosen = down && !wasDown ? hover : -1;
    wasDown = down;
    std::uint8_t key = 0;
    while (chosen < 0 && nextKey(key)) {
      const std::size_t length = std::strlen(typed);
      if (key == enterCode) chosen = 0;
      else if (key == escCode) chosen = 1;
      else if (key == backspaceCode && length > 0) typed[length - 1] = '\0';
      else if (isNameCharacter(key) && length < maxNameChars) {
        typed[length] = static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
        typed[length + 1] = '\0';
      }
    }
    if (chosen == 1) {
      fb = behind;
      return false;
    }
    if (chosen == 0) {
      // An empty name is refused here, so problem is asked only about names of at least one
      // character.
      const char* wrong = typed[0] == '\0' ? "Type a name first." : problem(editor, typed);
      if (wrong == nullptr) {
        std::strcpy(name, typed);
        fb = behind;
        return true;
      }
      said = wrong;
      fault = true;
      // Nothing is drawn on this pass; the next one sizes the box for the new message. wasDown is
      // already updated, so a button still held does not ask again.
      continue;
    }
    fb = behind;
    drawBox(fb, box, title, {}, choices, 2, hover);
    int y = box.top + 6 + lineStep + 4;
    for (const std::string& line : lines) {
      if (fault)
        drawTextOutlined(fb, textLeft, y, line.c_str(), markColours().warning, plainOutline);
      else
        drawLabel(fb, textLeft, y, line.c_str());
      y += lineStep;
    }
    // The field: a dark strip with the name and a blinking bar after it.
    frameBox(fb, textLeft - 1, y, textLeft + 61, y + 10, plainColour);
    const int end = drawLabel(fb, textLeft + 2, y + 2, typed);
    // Shown on frames 1 to 19, hidden on 20 to 39, shown again from 40.
    if ((++frame / 20) % 2 == 0) fillBox(fb, textLeft + 3 + end, y + 2, textLeft + 3 + end, y + 7, lightColour);
    drawTextOutlined(fb, textLeft + 66, y + 2, ".LVL", plainColour, plainOutline);
    drawPointer(fb, mouse().mouseX >> 1, mouse().mouseY);
    present(fb);
  }
}
