// The port's settings applied to the SDL window.
#include "platform/common/text_font.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"
#include "platform/sdl/picture_rect.h"

#include <cstdint>

namespace platform::sdl {
namespace {

Preferences& activePreferences() {
  static Preferences prefs;
  return prefs;
}

void pictureSize(int& w, int& h) {
  const Machine& m = machine();
  w = m.mode == Mode::text ? textPixelWidth : screenWidth;
  h = m.mode == Mode::text ? textPixelHeight : screenHeight;
}

} // namespace

void startExtras() {
  static bool started = false;
  if (started) return;
  started = true;
  activePreferences() = loadPreferences();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, activePreferences().vsync ? "1" : "0");
  openGamepads();
}

const Preferences& preferences() { return activePreferences(); }

void preferredWindowSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1024, 768};
  scaledWindowSize(preferences(), usable.w, usable.h, width, height);
}

Uint32 preferredWindowFlags() { return preferences().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

Uint32 preferredRendererFlags() { return preferences().vsync ? SDL_RENDERER_PRESENTVSYNC : 0; }

Rect outputPictureRect(int outputWidth, int outputHeight) {
  int w = 0, h = 0;
  pictureSize(w, h);
  return pictureRect(outputWidth, outputHeight, w, h, preferences());
}

// On a high-density display the renderer has more pixels than the window has
// points; the rectangle is found in pixels (where integer scaling means
// something) and carried back to points.
Rect windowPictureRect(int windowWidth, int windowHeight) {
  const Machine& m = machine();
  int outW = 0, outH = 0;
  if (m.renderer == nullptr || SDL_GetRendererOutputSize(m.renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0 ||
      (outW == windowWidth && outH == windowHeight))
    return outputPictureRect(windowWidth, windowHeight);
  const Rect r = outputPictureRect(outW, outH);
  auto scaleX = [&](int v) { return static_cast<int>(static_cast<std::int64_t>(v) * windowWidth / outW); };
  auto scaleY = [&](int v) { return static_cast<int>(static_cast<std::int64_t>(v) * windowHeight / outH); };
  return Rect{scaleX(r.x), scaleY(r.y), scaleX(r.w), scaleY(r.h)};
}

} // namespace platform::sdl
