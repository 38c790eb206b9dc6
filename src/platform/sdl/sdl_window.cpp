// The window: SDL video on first use, the picture of the current mode drawn
// through an integer pre-scale into a centred 4:3 rectangle.
#include "platform/common/text_font.h"
#include "platform/sdl/display_rect.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr int maxPrescaledSide = 4096;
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
  int w = 0, h = 0;
  preferredWindowSize(w, h);
  m.window = SDL_CreateWindow("Zorblatt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | preferredWindowFlags());
  if (m.window == nullptr) failWindow("window");
  SDL_SetWindowMinimumSize(m.window, 320, 240);
  m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_TARGETTEXTURE | preferredRendererFlags());
  if (m.renderer == nullptr) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (m.renderer == nullptr) failWindow("renderer");
  watchDisplayConnection(m.window);
  SDL_StartTextInput();
  // Black until the first refresh, rather than whatever the window system left there.
  SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
  SDL_RenderClear(m.renderer);
  SDL_RenderPresent(m.renderer);
  m.windowDirty = true;
}


void ensurePicture(int w, int h) {
  Machine& m = machine();
  if (m.picture != nullptr && m.pictureWidth == w && m.pictureHeight == h) return;
  if (m.picture != nullptr) SDL_DestroyTexture(m.picture);
  m.picture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (m.picture == nullptr) failWindow("texture");
  SDL_SetTextureScaleMode(m.picture, SDL_ScaleModeNearest);
  m.pictureWidth = w;
  m.pictureHeight = h;
}

// The target of the pre-scale; null when the renderer cannot draw into textures,
// in which case the picture is scaled in one step.
void ensurePrescaled(int factor) {
  Machine& m = machine();
  const int w = m.pictureWidth * factor;
  const int h = m.pictureHeight * factor;
  if (m.prescaled != nullptr && m.prescaledWidth == w && m.prescaledHeight == h) return;
  if (m.prescaled != nullptr) SDL_DestroyTexture(m.prescaled);
  m.prescaled = nullptr;
  if (SDL_RenderTargetSupported(m.renderer)) {
    m.prescaled = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
  }
  if (m.prescaled != nullptr) SDL_SetTextureScaleMode(m.prescaled, SDL_ScaleModeLinear);
  m.prescaledWidth = w;
  m.prescaledHeight = h;
}

std::uint32_t widen(std::uint8_t v) { return static_cast<std::uint32_t>(((v & 63) << 2) | ((v & 63) >> 4)); }

std::uint32_t xrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (widen(r) << 16) | (widen(g) << 8) | widen(b);
}

void drawGraphicsPicture() {
  Machine& m = machine();
  ensurePicture(screenWidth, screenHeight);
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = xrgb(m.dac[i * 3], m.dac[i * 3 + 1], m.dac[i * 3 + 2]);
  std::uint8_t rowZero[200][3];
  entryZeroByRow(m.raster, rowZero);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m.picture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < screenHeight; ++y) {
    lut[0] = xrgb(rowZero[y][0], rowZero[y][1], rowZero[y][2]);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* in = m.screen + y * screenWidth;
    for (int x = 0; x < screenWidth; ++x) out[x] = lut[in[x]];
  }
  SDL_UnlockTexture(m.picture);
}

void drawTextPicture(bool blinkOn) {
  Machine& m = machine();
  ensurePicture(textPixelWidth, textPixelHeight);
  static std::uint8_t rgb[textPixelWidth * textPixelHeight * 3];
  renderTextCells(m.cells, m.cursorShape, m.cursorColumn, m.cursorRow, blinkOn, rgb);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m.picture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < textPixelHeight; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* in = rgb + y * textPixelWidth * 3;
    for (int x = 0; x < textPixelWidth; ++x, in += 3) {
      out[x] = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
  }
  SDL_UnlockTexture(m.picture);
}

// Compares what would be drawn with what was drawn last and remembers it.
bool pictureChanged(bool blinkOn) {
  Machine& m = machine();
  bool changed = m.windowDirty || m.shownMode != m.mode;
  if (m.mode == Mode::graphics) {
    const bool flat = m.raster.count == 0;
    changed = changed || !flat || !m.shownRasterFlat ||
              std::memcmp(m.shownScreen, m.screen, screenBytes) != 0 ||
              std::memcmp(m.shownDac, m.dac, sizeof m.dac) != 0 ||
              std::memcmp(m.raster.startRgb, m.dac, 3) != 0;
    if (changed) {
      std::memcpy(m.shownScreen, m.screen, screenBytes);
      std::memcpy(m.shownDac, m.dac, sizeof m.dac);
      m.shownRasterFlat = flat && std::memcmp(m.raster.startRgb, m.dac, 3) == 0;
    }
  } else {
    const std::uint16_t cursor[3] = {m.cursorShape, static_cast<std::uint16_t>(m.cursorColumn),
                                     static_cast<std::uint16_t>(m.cursorRow)};
    changed = changed || std::memcmp(m.shownCells, m.cells, textBytes) != 0 ||
              std::memcmp(m.shownCursor, cursor, sizeof cursor) != 0 || m.shownBlink != blinkOn;
    if (changed) {
      std::memcpy(m.shownCells, m.cells, textBytes);
      std::memcpy(m.shownCursor, cursor, sizeof cursor);
      m.shownBlink = blinkOn;
    }
  }
  m.shownMode = m.mode;
  m.windowDirty = false;
  return changed;
}

void composePicture() {
  Machine& m = machine();
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(m.renderer, &outW, &outH) != 0) return;
  const Rect rect = outputPictureRect(outW, outH);
  int factor = prescaleFactor(rect, m.pictureHeight);
  factor = std::min(factor, std::max(1, maxPrescaledSide / m.pictureWidth));
  ensurePrescaled(factor);
  SDL_Texture* source = m.picture;
  if (m.prescaled != nullptr && SDL_SetRenderTarget(m.renderer, m.prescaled) == 0) {
    SDL_RenderCopy(m.renderer, m.picture, nullptr, nullptr);
    SDL_SetRenderTarget(m.renderer, nullptr);
    source = m.prescaled;
  }
  SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
  SDL_RenderClear(m.renderer);
  const SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderCopy(m.renderer, source, nullptr, &dst);
  SDL_RenderFlush(m.renderer); // draw now, not when the picture is shown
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
  const bool blinkOn = (boundaryIndex / textBlinkFrames) % 2 == 0;
  if (!pictureChanged(blinkOn)) return false;
  if (m.mode == Mode::graphics) {
    drawGraphicsPicture();
  } else {
    drawTextPicture(blinkOn);
  }
  composePicture();
  return true;
}

void showComposedWindow() {
  if (!displayLost()) SDL_RenderPresent(machine().renderer);
}

void refreshWindow(std::int64_t boundaryIndex) {
  if (composeWindow(boundaryIndex)) showComposedWindow();
}

void toggleFullscreen() {
  Machine& m = machine();
  if (m.window == nullptr || displayLost()) return;
  const bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  m.windowDirty = true;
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
