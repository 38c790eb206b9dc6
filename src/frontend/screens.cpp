#include "frontend/screens.h"

#include "assets/graphics.h"
#include "presentation/frame_buffer.h"

void showLoadingScreen() {
  readLoadingScreen(backBuffer());
  currentPalette() = loadingPalette();
  setPalette(currentPalette());
}

void showMenuScreen() {
  readMenuScreen(backBuffer(), currentPalette());
  showBackBuffer(backBuffer());
  for (int n = 32; n >= 0; --n) {
    fadeToWhite(currentPalette(), n, 32);
    waitRetrace();
  }
}
