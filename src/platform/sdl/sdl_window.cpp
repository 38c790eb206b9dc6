// The window: SDL video on first use, the picture of the current mode written
// at the size of its rectangle in one pass (see picture_scaler.h) into a
// streaming texture, which the renderer copies 1:1. Only what changed is
// converted.
#include "platform/common/text_font.h"
#include "platform/sdl/display_rect.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"
#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr int textBlinkFrames = 8; // the VGA cursor: on for 8 refreshes, off for 8

[[noreturn]] void failWindow(const char* what) {
  std::fprintf(stderr, "Zorblatt: cannot open the window (%s): %s\n", what, SDL_GetError());
  std::fflush(stderr);
  std::exit(1);
}

// With no display SDL falls back to a driver that draws nowhere, and the program
// would wait for keys no one can press. Those drivers serve only when asked for.
void refuseInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (wanted != nullptr && SDL_strcasestr(wanted, driver) != nullptr) return;
  std::fprintf(stderr, "Zorblatt: cannot open the window: no display (DISPLAY or WAYLAND_DISPLAY is not set)\n");
  std::fflush(stderr);
  std::exit(1);
}

void initVideo() {
  Machine& m = machine();
  if (m.videoReady) return;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0"); // the 70 Hz clock paces the picture, not the monitor
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL would grab the pointer at each button press and let it go at the
  // release, each time waiting for the X server's answer; under a flood of
  // clicks those waits pile up for minutes. X gives the window that took the
  // press the pointer until the release anyway.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  prepareSdl();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) failWindow("video");
  refuseInvisibleDriver();
  startExtras();
  m.videoReady = true;
}

// The size the settings ask for, the same in both modes.
void createWindow() {
  Machine& m = machine();
  applyRendererChoice(preferences().renderer);
  int w = 0, h = 0;
  preferredWindowSize(w, h);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  preferredWindowPosition(x, y);
  m.window = SDL_CreateWindow(windowTitle, x, y, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | preferredWindowFlags());
  if (m.window == nullptr) failWindow("window");
  SDL_SetWindowMinimumSize(m.window, 320, 240);
  noteWindowedPlace();
  m.renderer = SDL_CreateRenderer(m.window, -1, preferredRendererFlags());
  if (m.renderer == nullptr) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (m.renderer == nullptr) failWindow("renderer");
  SDL_RendererInfo info{};
  m.softwareRenderer = SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  watchDisplayConnection(m.window);
  SDL_StartTextInput();
  // Black until the first refresh, rather than whatever the window system left there.
  SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
  SDL_RenderClear(m.renderer);
  SDL_RenderPresent(m.renderer);
  m.windowDirty = true;
}

// The texture the picture is written into at its rectangle's size; false when
// none can be had. A new one has to be drawn whole.
bool ensureTexture(int w, int h, bool& fresh) {
  Machine& m = machine();
  fresh = false;
  if (m.picture != nullptr && m.textureWidth == w && m.textureHeight == h) return true;
  if (m.picture != nullptr) SDL_DestroyTexture(m.picture);
  m.picture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  m.textureWidth = m.picture != nullptr ? w : 0;
  m.textureHeight = m.picture != nullptr ? h : 0;
  if (m.picture == nullptr) return false;
  SDL_SetTextureScaleMode(m.picture, SDL_ScaleModeNearest);
  fresh = true;
  return true;
}

std::uint32_t widen(std::uint8_t v) { return static_cast<std::uint32_t>(((v & 63) << 2) | ((v & 63) >> 4)); }

std::uint32_t xrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (widen(r) << 16) | (widen(g) << 8) | widen(b);
}

// The source rows of the graphics picture: the Screen through the DAC, with
// entry 0 as the beam showed it on each row.
struct GraphicsSource {
  const std::uint8_t* screen;
  std::uint32_t lut[256];
  std::uint32_t rowZero[screenHeight];
};

void graphicsRow(const void* context, int row, std::uint32_t* out) {
  const auto& g = *static_cast<const GraphicsSource*>(context);
  const std::uint8_t* in = g.screen + row * screenWidth;
  const std::uint32_t zero = g.rowZero[row];
  for (int x = 0; x < screenWidth; ++x) out[x] = in[x] != 0 ? g.lut[in[x]] : zero;
}

// The text picture as drawn from the cells (8-bit RGB).
std::uint8_t textRgb[textPixelWidth * textPixelHeight * 3];

void textRow(const void*, int row, std::uint32_t* out) {
  const std::uint8_t* in = textRgb + row * textPixelWidth * 3;
  for (int x = 0; x < textPixelWidth; ++x, in += 3) {
    out[x] = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
  }
}

// The source rows that changed since the picture was last drawn.
struct Change {
  bool whole;
  int first, last; // source rows; first > last when none
};

void addRows(Change& c, int first, int last) {
  c.first = std::min(c.first, first);
  c.last = std::max(c.last, last);
}

Change graphicsChange(bool whole) {
  Machine& m = machine();
  const bool flat = m.raster.count == 0 && std::memcmp(m.raster.startRgb, m.dac, 3) == 0;
  Change c{whole || !flat || !m.shownRasterFlat || std::memcmp(m.shownDac, m.dac, sizeof m.dac) != 0, screenHeight, -1};
  for (int y = 0; y < screenHeight; ++y) {
    const int at = y * screenWidth;
    if (!c.whole && std::memcmp(m.shownScreen + at, m.screen + at, screenWidth) == 0) continue;
    std::memcpy(m.shownScreen + at, m.screen + at, screenWidth);
    addRows(c, y, y);
  }
  if (c.whole) addRows(c, 0, screenHeight - 1);
  std::memcpy(m.shownDac, m.dac, sizeof m.dac);
  m.shownRasterFlat = flat;
  return c;
}

// Redraws the cells that changed (and the cursor's old and new cell) into the
// text picture: a cursor blink costs one cell.
Change textChange(bool whole, bool blinkOn) {
  Machine& m = machine();
  const bool inRange =
      m.cursorColumn >= 0 && m.cursorColumn < textColumns && m.cursorRow >= 0 && m.cursorRow < textRows;
  const bool cursorShows = blinkOn && inRange && (m.cursorShape & 0x2000) == 0;
  const std::uint16_t cursor[3] = {cursorShows ? m.cursorShape : std::uint16_t{0x2000},
                                   static_cast<std::uint16_t>(cursorShows ? m.cursorColumn : 0),
                                   static_cast<std::uint16_t>(cursorShows ? m.cursorRow : 0)};
  Change c{whole || !m.textPictureDrawn, textPixelHeight, -1};
  const bool cursorMoved = std::memcmp(m.shownCursor, cursor, sizeof cursor) != 0;
  auto redraw = [&](int column, int row) {
    renderTextCell(m.cells, column, row, cursor[0], cursor[1], cursor[2], cursorShows, textRgb);
    addRows(c, row * 16, row * 16 + 15);
  };
  if (c.whole) {
    renderTextCells(m.cells, cursor[0], cursor[1], cursor[2], cursorShows, textRgb);
    addRows(c, 0, textPixelHeight - 1);
  } else {
    for (int i = 0; i < textBytes; i += 2) {
      if (m.cells[i] != m.shownCells[i] || m.cells[i + 1] != m.shownCells[i + 1])
        redraw(i / 2 % textColumns, i / 2 / textColumns);
    }
    if (cursorMoved) {
      if (m.shownCursor[0] != 0x2000) redraw(m.shownCursor[1], m.shownCursor[2]);
      if (cursorShows) redraw(cursor[1], cursor[2]);
    }
  }
  std::memcpy(m.shownCells, m.cells, textBytes);
  std::memcpy(m.shownCursor, cursor, sizeof cursor);
  m.shownBlink = blinkOn;
  m.textPictureDrawn = true;
  return c;
}

ScalePlan& scalePlan() {
  static ScalePlan plan{};
  return plan;
}

std::uint32_t scaleScratch[2 * maxScaledSide + textPixelWidth];

// The renderer's queued drawing done now, before the retrace wait, so that at
// the boundary only the present is left (OpenGL would otherwise draw inside it).
void finishDrawing() {
  Machine& m = machine();
  SDL_RenderFlush(m.renderer);
  if (m.softwareRenderer) return;
  using Finish = void (*)();
  static Finish glFinish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  if (glFinish != nullptr && SDL_GL_GetCurrentContext() != nullptr) glFinish();
}

// Writes the changed part of the picture at the rectangle's size into the
// texture and puts it in the window; false when nothing changed.
bool composePicture(bool blinkOn) {
  Machine& m = machine();
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(m.renderer, &outW, &outH) != 0) return false;
  const Rect rect = outputPictureRect(outW, outH);
  if (rect.w <= 0 || rect.h <= 0) return false;
  const bool text = m.mode == Mode::text;
  const int pictureW = text ? textPixelWidth : screenWidth;
  const int pictureH = text ? textPixelHeight : screenHeight;
  // A rectangle beyond what a texture may hold is drawn smaller and stretched by the renderer.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(m.renderer, &info);
  const int maxW = std::min(maxScaledSide, info.max_texture_width > 0 ? info.max_texture_width : maxScaledSide);
  const int maxH = std::min(maxScaledSide, info.max_texture_height > 0 ? info.max_texture_height : maxScaledSide);
  const int texW = std::min(rect.w, maxW), texH = std::min(rect.h, maxH);
  bool fresh = false;
  if (!ensureTexture(texW, texH, fresh)) return false;
  ScalePlan& plan = scalePlan();
  if (fresh || plan.pictureWidth != pictureW || plan.pictureHeight != pictureH || plan.outputWidth != texW ||
      plan.outputHeight != texH) {
    if (!planScale(plan, pictureW, pictureH, texW, texH)) return false;
    fresh = true;
  }
  const bool whole = fresh || m.windowDirty || m.shownMode != m.mode;
  m.shownMode = m.mode;
  m.windowDirty = false;
  const Change change = text ? textChange(whole, blinkOn) : graphicsChange(whole);
  int first = 0, last = texH - 1;
  if (change.first > change.last) return false;
  if (!change.whole && !outputRowsOf(plan, change.first, change.last, first, last)) return false;
  GraphicsSource graphics;
  if (!text) {
    graphics.screen = m.screen;
    for (int i = 0; i < 256; ++i) graphics.lut[i] = xrgb(m.dac[i * 3], m.dac[i * 3 + 1], m.dac[i * 3 + 2]);
    std::uint8_t rowZero[screenHeight][3];
    entryZeroByRow(m.raster, rowZero);
    for (int y = 0; y < screenHeight; ++y) graphics.rowZero[y] = xrgb(rowZero[y][0], rowZero[y][1], rowZero[y][2]);
  }
  const SDL_Rect rows{0, first, texW, last - first + 1};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m.picture, &rows, &pixels, &pitch) != 0) return false;
  scaleRows(plan, text ? textRow : graphicsRow, &graphics, first, last, pixels, pitch, scaleScratch);
  SDL_UnlockTexture(m.picture);
  const bool exact = texW == rect.w && texH == rect.h;
  if (m.softwareRenderer && exact && !change.whole) {
    // The window keeps what was drawn: only the changed rows go there.
    const SDL_Rect to{rect.x, rect.y + first, texW, rows.h};
    SDL_RenderCopy(m.renderer, m.picture, &rows, &to);
  } else {
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    const SDL_Rect to{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(m.renderer, m.picture, nullptr, &to);
  }
  finishDrawing();
  return true;
}

} // namespace

void ensureWindow(Mode) {
  Machine& m = machine();
  if (displayLost()) return; // the shutdown after the loss goes on without a window
  initVideo();
  // Both modes show in a window of the same size, so a switch keeps the window as it is.
  if (m.window == nullptr) createWindow();
  m.windowDirty = true;
}

bool composeWindow(std::int64_t boundaryIndex) {
  Machine& m = machine();
  if (m.window == nullptr || m.mode == Mode::none || displayLost()) return false;
  return composePicture((boundaryIndex / textBlinkFrames) % 2 == 0);
}

void showComposedWindow() {
  if (!displayLost()) SDL_RenderPresent(machine().renderer);
}

void refreshWindow(std::int64_t boundaryIndex) {
  if (composeWindow(boundaryIndex)) showComposedWindow();
}

std::int64_t nextPictureChangeNs(std::int64_t nowNs) {
  const Machine& m = machine();
  if (m.window == nullptr || m.mode != Mode::text || (m.cursorShape & 0x2000) != 0) return -1;
  if (m.cursorColumn < 0 || m.cursorColumn >= textColumns || m.cursorRow < 0 || m.cursorRow >= textRows) return -1;
  const std::int64_t index = boundaryIndexAt(m.clock, nowNs);
  return boundaryTime(m.clock, (index / textBlinkFrames + 1) * textBlinkFrames);
}

void toggleFullscreen() {
  Machine& m = machine();
  if (m.window == nullptr || displayLost()) return;
  const bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  noteWindowedPlace();
  SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  m.windowDirty = true;
}

void showScreenshotTitle(const std::string& fileName, std::int64_t nowNs) {
  Machine& m = machine();
  if (m.window == nullptr || displayLost() || fileName.empty()) return;
  SDL_SetWindowTitle(m.window, (std::string(windowTitle) + " - " + fileName).c_str());
  m.titleUntilNs = nowNs + 2 * nanosPerSecond;
}

void restoreTitleIfDue(std::int64_t nowNs) {
  Machine& m = machine();
  if (m.titleUntilNs == 0 || nowNs < m.titleUntilNs) return;
  m.titleUntilNs = 0;
  if (m.window != nullptr && !displayLost()) SDL_SetWindowTitle(m.window, windowTitle);
}

void windowRect(int& x, int& y, int& w, int& h) {
  Machine& m = machine();
  int winW = 0, winH = 0;
  if (m.window != nullptr && !displayLost()) SDL_GetWindowSize(m.window, &winW, &winH);
  const Rect rect = windowPictureRect(winW, winH);
  x = rect.x;
  y = rect.y;
  w = rect.w;
  h = rect.h;
}

} // namespace platform::sdl
