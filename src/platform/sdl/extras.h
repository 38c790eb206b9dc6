// The port's additions to the SDL machine: its settings file, gamepads and
// screenshots. Called from the window, event and key code of this backend.
#pragma once
#include "platform/common/gamepad_map.h"
#include "platform/common/preferences.h"
#include "platform/sdl/display_rect.h"

#include <SDL.h>

namespace platform::sdl {

// Once, when SDL video has started: reads the settings (writing the file with
// its defaults when missing), sets the vsync hint and opens the game
// controllers (those plugged in already arrive as added devices).
void startExtras();
const Preferences& preferences();
// Opens the game controller subsystem (from startExtras).
void openGamepads();

// The window's size for the settings, and its flags at creation.
void preferredWindowSize(int& width, int& height);
Uint32 preferredWindowFlags();
// The saved position when it lies on a display now; false: centred.
bool preferredWindowPosition(int& x, int& y);
// Notes the window's size and position while it is not full screen, so that
// what is saved at exit is the windowed place even from full screen.
void noteWindowedPlace();
// At exit: the window's place written back into ZORBPREF.TXT (not for the
// drivers that draw nowhere).
void saveWindowPlaceAtExit();
Uint32 preferredRendererFlags();

// The picture's rectangle in renderer output pixels, and in window coordinates
// (the mouse maps through the latter).
Rect outputPictureRect(int outputWidth, int outputHeight);
Rect windowPictureRect(int windowWidth, int windowHeight);

// A game controller event (added, removed, axis, button).
void gamepadEvent(const SDL_Event& event);
// The window lost the keyboard: what the pads hold is let go.
void releaseGamepads();
// The pads as they stand (the mouse driver reads the first one outside rounds).
const GamepadSet& gamepads();

// Print Screen: the picture as it is shown now, as the next ZORBnnnn.PNG.
void takeScreenshot();

} // namespace platform::sdl
