// How the programs are asked to end (the window's close request, SIGTERM,
// SIGINT) and what SDL does at exit.
#include "platform/quit.h"
#include "platform/sdl/machine.h"

#include <csignal>
#include <cstdlib>

namespace platform {
namespace sdl {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int signal) { quitSignal = signal; }

// SDL's own handlers only queue an event, which waits behind everything queued
// before it and is never read once the display is gone; a flag that every
// blocking call looks at is seen within a frame. A second signal ends the
// program at once (SA_RESETHAND). A signal ignored when the program started
// (a background job's SIGINT) stays ignored.
void catchQuitSignal(int signal) {
  struct sigaction old {};
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(signal, &action, nullptr);
}

// Quitting video talks to the display; with the connection lost that call
// would wait for an answer that never comes. The audio device is still closed
// before the mixer's objects go away.
void quitSdlAtExit() {
  if (displayLost()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_Quit();
}

} // namespace

void prepareSdl() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catchQuitSignal(SIGTERM);
  catchQuitSignal(SIGINT);
  std::atexit(quitSdlAtExit);
}

void noteQuitSignal() {
  if (quitSignal == 0) return;
  quitSignal = 0;
  machine().quit = true;
}

} // namespace sdl

bool quitRequested() {
  sdl::noteQuitSignal();
  return sdl::machine().quit;
}

} // namespace platform
