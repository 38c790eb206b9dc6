// The end of the X display under a running program. Xlib's answer to a lost
// connection is exit(), whose SDL_Quit then waits forever for the dead server
// to answer; here the loss becomes a quit request instead, so the program's
// normal shutdown runs (without the window) and the process ends.
#include "platform/sdl/machine.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>

namespace platform::sdl {
namespace {

std::atomic<bool> lost{false};
char displayName[64] = "";

#if defined(SDL_VIDEO_DRIVER_X11)

// Called by Xlib for any connection that fails; reports the loss once.
int onConnectionLost(Display*) {
  if (!lost.exchange(true)) {
    std::fprintf(stderr, "Zorblatt: lost the connection to the display %s; leaving as if the window was closed\n",
                 displayName);
    std::fflush(stderr);
  }
  machine().quit = true;
  return 0;
}

// Xlib's own exit handler calls exit(); returning lets the call that met the
// error return (Xlib does nothing more on this connection).
void keepRunning(Display*, void*) {}

void watchX11(Display* display) {
  // SDL has loaded Xlib already; it is looked up rather than linked so that a
  // build without X still works.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setHandler = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<decltype(&XSetIOErrorExitHandler)>(dlsym(xlib, "XSetIOErrorExitHandler"));
  if (setHandler == nullptr) return;
  const char* name = SDL_getenv("DISPLAY");
  std::snprintf(displayName, sizeof displayName, "%s", name != nullptr ? name : "");
  setHandler(onConnectionLost);
  // Before Xlib 1.7 there is no exit handler: the process still ends through
  // exit(), but the exit hook then leaves video alone.
  if (setExitHandler != nullptr) setExitHandler(display, keepRunning, nullptr);
}

#endif

} // namespace

void watchDisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    watchX11(info.info.x11.display);
#else
  (void)window;
#endif
}

bool displayLost() { return lost.load(); }

bool videoUsable() { return machine().videoReady && !displayLost(); }

} // namespace platform::sdl
