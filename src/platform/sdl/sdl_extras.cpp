// The port's settings applied to the SDL window.
#include "platform/common/text_font.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"
#include "platform/sdl/picture_rect.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::sdl {
namespace {

// Holds default-constructed preferences until startExtras loads the saved ones, so an earlier
// reader sees the defaults.
Preferences& activePreferences() {
  static Preferences prefs;
  return prefs;
}

// Follows the current mode, so a rectangle worked out before a mode switch no longer holds after
// it.
void pictureSize(int& w, int& h) {
  const Machine& m = machine();
  w = m.mode == Mode::text ? textPixelWidth : screenWidth;
  h = m.mode == Mode::text ? textPixelHeight : screenHeight;
}

// The setup program and the editor are the ones whose names say so (SETUP,
// zorblatt-setup; editor, zorblatt-editor).
WindowProgram thisProgram() {
  // Case is ignored and setup is tested first, so a name containing both words counts as setup.
  if (SDL_strcasestr(program_invocation_short_name, "setup") != nullptr) return WindowProgram::setup;
  if (SDL_strcasestr(program_invocation_short_name, "editor") != nullptr) return WindowProgram::editor;
  return WindowProgram::game;
}

const WindowPlace& savedPlace() { return preferences().places[static_cast<int>(thisProgram())]; }

// SDL reports a null driver while video is not started, which counts as drawing nowhere.
bool drawsNowhere() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// SDL's desktop flag includes the plain full-screen bit, so either kind of full screen passes this
// test.
bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

} // namespace

void startExtras() {
  static bool started = false;
  if (started) return;
  started = true;
  activePreferences() = loadPreferences();
  // SDL reads this hint when it creates a renderer, so it must be set before then.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, activePreferences().vsync ? "1" : "0");
  openGamepads();
}

const Preferences& preferences() { return activePreferences(); }

void preferredWindowSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1024, 768};
  scaledWindowSize(preferences(), usable.w, usable.h, width, height);
  const WindowPlace& place = savedPlace();
  // Without a saved width, the size scaled from the preferences stands.
  if (place.width <= 0) return;
  // A saved size is cut to the usable area, but the limit never falls below 320 by 240: a saved
  // width of 1600 on a 1280-wide desktop becomes 1280.
  width = std::min(place.width, std::max(usable.w, 320));
  height = std::min(place.height, std::max(usable.h, 240));
}

Uint32 preferredWindowFlags() {
  const int saved = savedPlace().fullscreen;
  // A negative saved state means none is known and the preference decides; a saved 0 keeps the
  // window even when the preference asks for full screen.
  return (saved >= 0 ? saved == 1 : preferences().fullscreen) ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
}

// Wayland never tells a window where it is, nor lets it choose.
bool preferredWindowPosition(int& x, int& y) {
  const WindowPlace& place = savedPlace();
  if (!place.hasPosition) return false;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
    // A window saved at x 1910 on a lone 1920-wide display tests 1926 and is refused, leaving x
    // and y untouched.
    const SDL_Point corner{place.x + 16, place.y + 16}; // some of the window, past its frame
    if (SDL_PointInRect(&corner, &bounds)) {
      x = place.x;
      y = place.y;
      return true;
    }
  }
  return false;
}

// In full screen the last noted values stay, so they describe the window to go back to. They are
// only as fresh as the last call made while windowed.
void noteWindowedPlace() {
  Machine& m = machine();
  if (m.window == nullptr || displayLost() || isFullscreen(m.window)) return;
  SDL_GetWindowSize(m.window, &m.windowedW, &m.windowedH);
  SDL_GetWindowPosition(m.window, &m.windowedX, &m.windowedY);
}

void saveWindowPlaceAtExit() {
  Machine& m = machine();
  // The state is read from the live window, so this must run before the window is destroyed. With
  // no real display, nothing is written and an earlier saved place survives.
  if (m.window == nullptr || displayLost() || drawsNowhere()) return;
  noteWindowedPlace();
  WindowPlace place{};
  place.fullscreen = isFullscreen(m.window) ? 1 : 0;
  // If no windowed size was ever noted, only the full-screen state is filled in.
  if (m.windowedW > 0) {
    place.width = m.windowedW;
    place.height = m.windowedH;
    const char* driver = SDL_GetCurrentVideoDriver();
    place.hasPosition = driver == nullptr || std::strcmp(driver, "wayland") != 0;
    place.x = m.windowedX;
    place.y = m.windowedY;
  }
  saveWindowPlace(preferencesFileName, thisProgram(), place);
}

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
  // Without a usable renderer size, or when pixels and points agree, no conversion is needed.
  if (m.renderer == nullptr || SDL_GetRendererOutputSize(m.renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0 ||
      (outW == windowWidth && outH == windowHeight))
    return outputPictureRect(windowWidth, windowHeight);
  const Rect r = outputPictureRect(outW, outH);
  // With 1600 pixels across 800 points, pixel 200 lands on point 100. The product is taken in 64
  // bits so it cannot overflow, and fractions are dropped.
  auto scaleX = [&](int v) { return static_cast<int>(static_cast<std::int64_t>(v) * windowWidth / outW); };
  auto scaleY = [&](int v) { return static_cast<int>(static_cast<std::int64_t>(v) * windowHeight / outH); };
  return Rect{scaleX(r.x), scaleY(r.y), scaleX(r.w), scaleY(r.h)};
}

} // namespace platform::sdl
