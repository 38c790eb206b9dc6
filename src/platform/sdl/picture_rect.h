// The picture's place in the window and the window's size, as the port's
// settings (aspect correction, integer scaling, scale factor) ask.
#pragma once
#include "platform/common/preferences.h"
#include "platform/sdl/display_rect.h"

namespace platform::sdl {

// Where a picture of pictureWidth x pictureHeight goes in an output of the given
// size: 4:3 with aspect correction, else the picture's own shape; with integer
// scaling a whole multiple of that shape (the picture's width, or 320x240 for a
// 320-wide picture), or the plain fit when not even one multiple fits.
Rect pictureRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, const Preferences& prefs);

// The window for a desktop whose usable area is usableWidth x usableHeight:
// `scale` times 320x240 (320x200 without aspect correction), the factor
// lowered until the window takes at most nine tenths of the desktop.
void scaledWindowSize(const Preferences& prefs, int usableWidth, int usableHeight, int& width, int& height);

} // namespace platform::sdl
