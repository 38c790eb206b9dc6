// What the main menu draws over its picture.
#include <cstdint>
#include <cstring>

#include "assets/graphics.h"
#include "frontend/menu_parts.h"
#include "levels/level_name.h"
#include "levels/level_preview.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int plainColour = 1;
constexpr int plainOutline = 7;
constexpr int lightColour = 11;
constexpr int lightOutline = 1;
constexpr int selectedColour = 9;

void label(int x, int y, const char* text) { drawTextOutlined(pictures().back, x, y, text, plainColour, plainOutline); }

void option(int x, int y, const char* text, bool lit) {
  drawTextOutlined(pictures().back, x, y, text, lit ? lightColour : plainColour, lit ? lightOutline : plainOutline);
}

// What the font can show of a name's character: its glyph, else the plain
// letter of an accented one, else the stand-in, so a name in letters the font
// lacks stays readable and as long as it is.
char shownCharacter(char c) {
  // char may be signed, and an accented letter would then reach the font lookup as a negative
  // number.
  const auto code = static_cast<std::uint8_t>(c);
  if (fontHasGlyph(code)) return c;
  const char plain = plainLetterOf(code);
  if (plain != 0 && fontHasGlyph(static_cast<std::uint8_t>(plain))) return plain;
  return levelNameStandIn;
}

void drawLevelName(int row, const char* name, int colour) {
  char shown[levelNameSize];
  int n = 0;
  // Stops one short of the buffer, so the zero byte below still fits after the longest name.
  for (; n < levelNameSize - 1 && name[n] != '\0'; ++n) shown[n] = shownCharacter(name[n]);
  shown[n] = '\0';
  drawTextOutlined(pictures().back, 251, 58 + 7 * row, shown, colour, plainOutline);
}

// A 12x11 arrow image, every pixel drawn.
void drawArrow(int x, int y, int image) {
  // Nothing is clipped here, so the whole image must fit the frame at x, y.
  FrameBuffer& fb = pictures().back;
  const std::uint8_t* pixels = pictures().graphics.arrows.pixels[image];
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 12; ++c) fb.pixels[(y + r) * frameWidth + x + c] = pixels[r * 12 + c];
}

} // namespace

// Erases by copying the kept picture back row by row. Text is drawn over what is already there, so
// a shorter or changed value needs this first. The rectangle is not clipped and must lie inside
// the frame.
void restorePatch(const MenuState& menu, int x, int y, int width, int height) {
  FrameBuffer& fb = pictures().back;
  for (int r = y; r < y + height; ++r)
    std::memcpy(fb.pixels + r * frameWidth + x, menu.background.pixels + r * frameWidth + x, width);
}

void drawMenuLabels() {
  label(5, 43, "Players");
  label(44, 43, "2 3");
  const char* playerLabels[3] = {"Player1", "Player2", "Player3"};
  for (int p = 0; p < 3; ++p) {
    label(5, 52 + 9 * p, playerLabels[p]);
    label(45, 52 + 9 * p, "name");
  }
  label(5, 79, "Weapons");
  label(44, 79, "ON");
  label(58, 79, "OFF");
  // The ON and OFF of this row are left to drawBoxesButtons.
  label(5, 88, "Boxes");
  label(5, 97, "Round length");
}

// Both digits are redrawn on each call, so the one that was lit goes back to plain. Any count but
// 3 lights the 2, the same choice takeMatchOptions makes.
void drawPlayerDigits(int playerCount) {
  option(44, 43, "2", playerCount != 3);
  option(53, 43, "3", playerCount == 3);
}

void drawWeaponsButtons(bool on) {
  option(44, 79, "ON", on);
  option(58, 79, "OFF", !on);
}

void drawBoxesButtons(bool on) {
  option(34, 88, "ON", on);
  option(48, 88, "OFF", !on);
}

void drawMenuCommands() {
  FrameBuffer& fb = pictures().back;
  drawText(fb, 208, 86, "Random", plainColour);
  drawText(fb, 211, 96, "Clear", plainColour);
  drawText(fb, 131, 152, "Exit game", plainColour);
  drawText(fb, 128, 164, "Start game", plainColour);
}

void drawPlayerName(int player, const char* name) { label(69, 52 + 9 * player, name); }

void drawRoundMinutes(std::int32_t minutes) {
  drawNumberOutlined(pictures().back, 68, 97, minutes, plainColour, plainOutline);
}

void drawListRows(const MenuState& menu, const LevelList& list) {
  for (int row = 0; row < visibleListRows; ++row) {
    std::int32_t i = menu.top + row;
    // A list shorter than the window leaves its lower rows undrawn: with 5 levels and top 0, rows
    // 5 to 18 are skipped.
    if (i < 0 || i >= list.count) continue;
    const LevelEntry& entry = list.entries[i];
    drawLevelName(row, entry.name, entry.selected ? selectedColour : plainColour);
  }
}

void drawListAndArrows(const MenuState& menu, const LevelList& list) {
  drawListRows(menu, list);
  drawArrow(300, 56, menu.top < 1 ? 0 : 1);
  // The last page starts at count - 19: with 30 levels, top 11 shows levels 11 to 29 and picks
  // image 2. With 19 levels or fewer, top 0 already picks it.
  drawArrow(300, 180, menu.top >= list.count - visibleListRows ? 2 : 3);
}

void showLevelPreview(const MenuState& menu, const LevelList& list, std::int32_t index) {
  LevelPreview preview;
  loadLevel(list, index, preview);
  FrameBuffer& fb = pictures().back;
  for (int r = 0; r < mapRows; ++r)
    std::memcpy(fb.pixels + (56 + r) * frameWidth + 203, preview.miniature + r * mapColumns, mapColumns);
  // Cleared even when the new level names no creator, or the previous level's name would stay. The
  // patch starts one pixel left of and above the text to take its outline too.
  restorePatch(menu, 203, 45, 109, 7);
  if (preview.creatorName[0] != '\0') label(204, 46, preview.creatorName);
}
