// The two pictures the game shows from the graphics archive on its own: the
// loading screen and the menu's background.
#pragma once

// Palette 0 of the palette file onto the DAC, the loading picture into the back
// buffer (the caller draws the messages and presents it).
void showLoadingScreen();
// The menu's picture shown with the archive palette, faded in from white over
// 33 retraces.
void showMenuScreen();
