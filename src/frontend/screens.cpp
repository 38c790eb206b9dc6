/*
 * Fills the back buffer and the current palette from the graphics archive; the menu is presented
 * before its fade starts, so the picture emerges from white.
 */
#include "frontend/screens.h"

#include "assets/graphics.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

void showLoadingScreen() {
  readLoadingScreen(pictures().graphics, pictures().back);
  pictures().palette = pictures().graphics.loadingPalette;
  setPalette(pictures().palette);
}

void showMenuScreen() {
  readMenuScreen(pictures().back, pictures().palette);
  showBackBuffer(pictures().back);
  for (int n = 32; n >= 0; --n) {
    fadeToWhite(pictures().palette, n, 32);
    waitRetrace();
  }
}
