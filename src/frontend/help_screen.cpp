/*
 * Paints a page of help over the menu picture, waits for a key and puts the picture back.
 * showHelpScreen does the keeping and waiting, drawHelpScreen the painting, with key labels read
 * from the configuration's bytes. The sections share one running y, so a line added to one pushes
 * those below it down, while the closing line stays fixed to the panel's bottom.
 */
#include "frontend/help_screen.h"

#include <cstdio>
#include <cstring>

#include "input/key_names.h"
#include "platform/common/preferences.h"
#include "platform/keyboard_port.h"
#include "presentation/frame_buffer.h"
#include "presentation/text.h"

namespace {

// A dark panel over most of the menu picture, framed in the text colour.
constexpr int panelX0 = 6, panelY0 = 6, panelX1 = 313, panelY1 = 193;
constexpr int panelColour = 7, frameColour = 1;
constexpr int textColour = 1, headingColour = 11, outlineColour = 7;
constexpr int lineStep = 8;
// The players' columns start at 62, 144 and 226; the third ends before 308, inside the panel's
// right edge at 313.
constexpr int actionX = 14, firstPlayerX = 62, playerStep = 82;

const char* const actionNames[5] = {"Up", "Down", "Left", "Right", "Shoot"};

const char* const goalLines[] = {
    "One UFO always has the bomb, or the bomb is on its way to one.",
    "Touch another UFO to pass the bomb on to it.",
    "When the time is up, the bomb goes off: hold it as little",
    "as you can. The least time held wins the round.",
    "In a round: P pauses, Esc ends the round.",
};

const char* const ownKeyLines[] = {
    "Alt+Enter: full screen or window",
    nullptr, // the screenshot keys, as set
    "F1: this help",
};

void fillPanel(FrameBuffer& fb) {
  for (int y = panelY0; y <= panelY1; ++y)
    for (int x = panelX0; x <= panelX1; ++x) {
      const bool edge = y == panelY0 || y == panelY1 || x == panelX0 || x == panelX1;
      fb.pixels[y * frameWidth + x] = static_cast<std::uint8_t>(edge ? frameColour : panelColour);
    }
}

// The cast matters where char is signed: codes above 127 would otherwise be negative. An empty
// text passes, so helpKeyLabel tests for that itself.
bool fontDrawsAll(const char* text) {
  for (; *text; ++text)
    if (!fontHasGlyph(static_cast<std::uint8_t>(*text))) return false;
  return true;
}

} // namespace

void screenshotKeysLine(int screenshotKey, char* out, int outBytes) {
  const auto bytes = static_cast<std::size_t>(outBytes);
  if (screenshotKey >= 1 && screenshotKey <= 12)
    std::snprintf(out, bytes, "Print Screen or F%d: screenshot (ZORBnnnn.PNG)", screenshotKey);
  else
    std::snprintf(out, bytes, "Print Screen: screenshot (ZORBnnnn.PNG)");
}

void helpKeyLabel(const GameConfig& config, int player, int action, char* out, int outBytes) {
  // Five bytes per player: player 2, action 3 reads cfgKeys + 13. Neither index is checked, so
  // they must stay within 0..2 and 0..4.
  const std::uint8_t code = config.bytes[cfgKeys + 5 * player + action];
  const char* name = keyName(code);
  if (name[0] != '\0' && fontDrawsAll(name))
    std::snprintf(out, static_cast<std::size_t>(outBytes), "%s", name);
  else
    std::snprintf(out, static_cast<std::size_t>(outBytes), "Key %02Xh", code);
}

void drawHelpScreen(FrameBuffer& fb, const GameConfig& config, const MatchOptions& options, int screenshotKey) {
  fillPanel(fb);
  int y = 11;
  drawTextOutlined(fb, actionX, y, "How to play", headingColour, outlineColour);
  // y moves before each line is drawn, so it ends on the last line (11 + 5 * 8 = 51) and the next
  // heading goes to 63.
  for (const char* line : goalLines) drawText(fb, actionX, y += lineStep, line, textColour);

  y += lineStep + 4;
  drawTextOutlined(fb, actionX, y, "Keys", headingColour, outlineColour);
  // All three players, so a third player sees their keys before "3" is clicked.
  for (int p = 0; p < 3; ++p) {
    char heading[16];
    std::snprintf(heading, sizeof heading, "Player%d", p + 1);
    const char* name = options.playerNames[p][0] ? options.playerNames[p] : heading;
    drawTextOutlined(fb, firstPlayerX + playerStep * p, y, name, headingColour, outlineColour);
  }
  for (int a = 0; a < 5; ++a) {
    y += lineStep;
    drawText(fb, actionX, y, actionNames[a], textColour);
    for (int p = 0; p < 3; ++p) {
      char label[16];
      helpKeyLabel(config, p, a, label, sizeof label);
      drawText(fb, firstPlayerX + playerStep * p, y, label, textColour);
    }
  }

  y += lineStep + 4;
  drawTextOutlined(fb, actionX, y, "Anywhere", headingColour, outlineColour);
  char screenshotLine[64];
  screenshotKeysLine(screenshotKey, screenshotLine, sizeof screenshotLine);
  for (const char* line : ownKeyLines) drawText(fb, actionX, y += lineStep, line ? line : screenshotLine, textColour);
  drawTextOutlined(fb, actionX, panelY1 - 11, "Press any key to go back to the menu", headingColour, outlineColour);
}

void showHelpScreen(FrameBuffer& fb, const GameConfig& config, const MatchOptions& options) {
  // The copy includes the menu's pointer. The menu later puts back the pixels it kept from under
  // that pointer, which fits only if the picture returns unchanged.
  const FrameBuffer menuPicture = fb;
  // The key as ZORBPREF.TXT names it (the window read the same file at its start).
  drawHelpScreen(fb, config, options, platform::peekPreferencesFile(platform::preferencesFileName).screenshotKey);
  waitRetrace();
  showBackBuffer(fb);
  // A first code of 0 announces a second one. Left unread, it would reach the menu loop as a key
  // of its own.
  if (platform::readConsoleKey() == 0) platform::readConsoleKey();
  fb = menuPicture;
  waitRetrace();
  showBackBuffer(fb);
}
