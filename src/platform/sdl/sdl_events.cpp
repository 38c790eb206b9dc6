// The event pump and the time base of the SDL machine.
#include "platform/quit.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"
#include "platform/window_focus.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace platform::sdl {

Machine& machine() {
  static Machine m;
  return m;
}

std::int64_t nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * nanosPerSecond + ts.tv_nsec;
}

// An absolute sleep: the kernel wakes us at the deadline (within its timer
// slack), with no busy waiting and no drift from repeated relative sleeps.
void sleepUntilNs(std::int64_t deadlineNs) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadlineNs / nanosPerSecond);
  ts.tv_nsec = static_cast<long>(deadlineNs % nanosPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// The kernel may wake a long sleeper a millisecond or more late (an idle CPU
// sinks into deep sleep, a virtual one is halted), which would show as an uneven
// frame. The retrace wait therefore sleeps to 2 ms before its boundary, then in
// steps of 0.2 ms, which keep the CPU shallow, and spins only the last 0.1 ms.
void sleepUntilBoundaryNs(std::int64_t deadlineNs) {
  constexpr std::int64_t stepFromNs = 2000000;
  constexpr std::int64_t stepNs = 200000;
  constexpr std::int64_t spinNs = 100000;
  if (deadlineNs - nowNs() > stepFromNs) sleepUntilNs(deadlineNs - stepFromNs);
  for (std::int64_t now = nowNs(); now < deadlineNs - spinNs; now = nowNs()) {
    sleepUntilNs(std::min(deadlineNs - spinNs, now + stepNs));
  }
  while (nowNs() < deadlineNs) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

void ensureClock() {
  Machine& m = machine();
  if (m.clockStarted) return;
  m.clock = startRetraceClock(nowNs());
  m.clockStarted = true;
  m.frameStartNs = m.clock.startNs;
  m.lastRefreshIndex = -1;
}

void throwIfQuit() {
  noteQuitSignal();
  if (machine().quit) throw QuitRequest{};
}

void processEvents() {
  Machine& m = machine();
  if (!videoUsable()) return;
  m.lastPollNs = nowNs();
  // One pump per pass: SDL_PollEvent pumps again for every event, so a flood
  // arriving as fast as it is read would keep the pass going for good.
  SDL_PumpEvents();
  if (displayLost()) return;
  SDL_Event e;
  while (!displayLost() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    switch (e.type) {
    case SDL_QUIT: m.quit = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: m.quit = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        ++m.focusLosses;
        releaseAllKeys();
        releaseGamepads();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: windowFocusGained(); break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN: m.windowDirty = true; break;
      case SDL_WINDOWEVENT_LEAVE:
        SDL_ShowCursor(SDL_ENABLE);
        m.cursorVisible = true;
        break;
      default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyEvent(e.key); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: gamepadEvent(e); break;
    case SDL_TEXTINPUT: textEvent(e.text); break;
    case SDL_MOUSEMOTION: mouseMotionEvent(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseMotionEvent(e.button.x, e.button.y);
      mouseButtonEvent(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default: break;
    }
  }
}

void refreshIfDue() {
  Machine& m = machine();
  ensureClock();
  const std::int64_t now = nowNs();
  const std::int64_t index = boundaryIndexAt(m.clock, now);
  if (index <= m.lastRefreshIndex) return;
  m.lastRefreshIndex = index;
  restoreTitleIfDue(now);
  refreshWindow(index);
  beginRasterFrame(m.raster, m.dac);
  m.frameStartNs = nowNs();
}

} // namespace platform::sdl

std::uint32_t platform::windowFocusLosses() { return sdl::machine().focusLosses; }
