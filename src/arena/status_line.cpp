#include "arena/status_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "presentation/text_glyphs.h"

namespace {

constexpr int playerColours[maxPlayers] = {36, 100, 146};

// The characters the status line draws, and room for their glyphs; a font
// whose glyphs need more is drawn every frame.
constexpr char statusCodes[] = "0123456789H:%";
constexpr std::size_t maxGlyphBytes = 1024;

// Everything the drawn status line depends on: when it and the pixels there
// are as last drawn, drawing again would give the same bytes.
struct StatusLook {
  std::uint8_t edge[64];
  bool statistics;
  int players;
  int order[maxPlayers];
  std::int32_t percent[maxPlayers];
  bool percents;
  std::int32_t minutes, seconds;
  bool lastTenSeconds, visible;
  int fontHeight;
  char notice[48];
  int widths[sizeof statusCodes];
  std::size_t glyphBytes;
  std::uint8_t glyphs[maxGlyphBytes];
};

// False when the font's glyphs do not fit the record.
bool lookOf(const RoundState& state, const RoundScreen& screen, StatusLook& look) {
  std::memset(&look, 0, sizeof look); // padding too: the record is compared whole
  std::memcpy(look.edge, &screen.graphics.tiles.pixels[66 * 64], 64);
  look.statistics = state.setup.statistics;
  if (look.statistics) {
    look.players = state.setup.numPlayers;
    statisticsOrder(state, look.order);
    look.percents = state.totalHeldFrames > 0;
    for (int i = 0; i < look.players && look.percents; ++i)
      look.percent[i] = heldShare(state.ufos[look.order[i]].heldFrames, state.totalHeldFrames);
  }
  if (screen.notice != nullptr) std::snprintf(look.notice, sizeof look.notice, "%s", screen.notice);
  const ClockReading c = clockReading(state);
  look.minutes = c.minutes;
  look.seconds = c.seconds;
  look.lastTenSeconds = c.lastTenSeconds;
  look.visible = c.visible;
  const Font& font = pictures().font; // the text drawing's font
  look.fontHeight = font.height;
  for (std::size_t i = 0; statusCodes[i] != 0; ++i) {
    const Glyph g = glyphOf(font, static_cast<std::uint8_t>(statusCodes[i]));
    look.widths[i] = g.width;
    const std::size_t bytes = static_cast<std::size_t>(g.width) * static_cast<std::size_t>(font.height);
    if (look.glyphBytes + bytes > maxGlyphBytes) return false;
    if (bytes > 0) std::memcpy(look.glyphs + look.glyphBytes, g.pixels, bytes);
    look.glyphBytes += bytes;
  }
  return true;
}

} // namespace

void repaintStatusLine(RoundScreen& screen) {
  FrameBuffer& fb = screen.back;
  const std::uint8_t* edge = &screen.graphics.tiles.pixels[66 * 64];
  // Later pixels of a tile row overwrite the earlier ones' runs, as each run is 304 wide.
  for (int j = 0; j < 8; ++j) {
    for (int k = 0; k < 8; ++k) {
      const std::uint8_t c = edge[j * 8 + k];
      if (c != 0) std::memset(&fb.pixels[j * frameWidth + 8 + k], c, 304);
    }
  }
}

void statisticsOrder(const RoundState& state, int order[maxPlayers]) {
  for (int p = 0; p < maxPlayers; ++p) order[p] = p;
  // Insertion sort keeps equal held times in player order.
  for (int i = 1; i < state.setup.numPlayers; ++i) {
    for (int j = i; j > 0 && state.ufos[order[j]].heldFrames < state.ufos[order[j - 1]].heldFrames; --j) {
      const int t = order[j];
      order[j] = order[j - 1];
      order[j - 1] = t;
    }
  }
}

std::int32_t heldShare(std::int32_t held, std::int32_t total) {
  return static_cast<std::int32_t>(static_cast<double>(held) * 100.0 / total + 0.5);
}

void drawStatistics(const RoundState& state, RoundScreen& screen) {
  FrameBuffer& fb = screen.back;
  int order[maxPlayers];
  statisticsOrder(state, order);
  const int n = state.setup.numPlayers;
  for (int i = 0; i < n; ++i) {
    const int p = order[i];
    const int x = 9 + 30 * i;
    drawText(fb, x, 1, "H:", playerColours[p]);
    if (state.totalHeldFrames <= 0) continue;
    const std::int32_t percent = heldShare(state.ufos[p].heldFrames, state.totalHeldFrames);
    const int after = x + textWidth("H:");
    drawNumber(fb, after, 1, percent, 15);
    drawText(fb, after + numberWidth(percent), 1, "%", 15);
  }
}

ClockReading clockReading(const RoundState& state) {
  const std::int32_t remaining = state.setup.roundMinutes * framesPerMinute - state.frame;
  ClockReading c{};
  c.minutes = remaining / framesPerMinute;
  c.seconds = (remaining / framesPerSecond) % 60;
  c.lastTenSeconds = !(c.minutes > 0 || c.seconds >= 10);
  const std::int32_t phase = state.frame % framesPerSecond;
  c.visible = !c.lastTenSeconds || phase < 35;
  c.tick = c.lastTenSeconds && phase == 0;
  return c;
}

void drawClock(const RoundState& state, RoundScreen& screen) {
  FrameBuffer& fb = screen.back;
  const ClockReading c = clockReading(state);
  if (!c.lastTenSeconds) {
    drawNumber(fb, 158 - numberWidth(c.minutes), 1, c.minutes, 15);
    drawText(fb, 158, 1, ":", 15);
    drawNumber2(fb, 160, 1, c.seconds, 15);
    return;
  }
  if (c.visible) drawNumber(fb, 158, 1, c.seconds, 15);
  if (c.tick) playEffect(SoundEffect::tick);
}

// The line changes about once a second: in the other frames its 64 runs and
// its text are not drawn again (the tick is still played).
void drawStatusLine(const RoundState& state, RoundScreen& screen) {
  static StatusLook shown;
  static std::uint8_t shownPixels[frameBytes];
  static bool drawn = false;
  static StatusLook look;
  FrameBuffer& fb = screen.back;
  const bool keep = lookOf(state, screen, look);
  const int rows = std::min(frameHeight, std::max(8, 1 + look.fontHeight));
  const std::size_t bytes = static_cast<std::size_t>(rows) * frameWidth;
  if (keep && drawn && std::memcmp(&look, &shown, sizeof look) == 0 &&
      std::memcmp(fb.pixels, shownPixels, bytes) == 0) {
    if (clockReading(state).tick) playEffect(SoundEffect::tick);
    return;
  }
  repaintStatusLine(screen);
  if (state.setup.statistics) drawStatistics(state, screen);
  drawClock(state, screen);
  if (look.notice[0] != '\0') drawText(fb, 180, 1, look.notice, 15);
  drawn = keep;
  if (!keep) return;
  std::memcpy(shownPixels, fb.pixels, bytes);
  std::memcpy(&shown, &look, sizeof look);
}
