// Which of SDL's renderers draws the window. OpenGL on a software rasteriser
// costs several times what SDL's software renderer on the window's own surface
// does for the same picture, so the automatic choice avoids it.
#pragma once
#include "platform/common/preferences.h"

namespace platform::sdl {

// An OpenGL renderer string that names a software rasteriser (Mesa's
// llvmpipe, softpipe, swrast, or the "Software Rasterizer" of older Mesa).
bool isSoftwareRasteriser(const char* glRenderer);

// Whether the software renderer should draw: the setting, or for `automatic`
// what the machine has (no GPU device, no OpenGL, or a software rasteriser).
// Needs SDL video started, and no window of ours yet.
bool wantSoftwareRenderer(RendererChoice choice);

// Sets SDL's hints for the choice; before the window is created.
void applyRendererChoice(RendererChoice choice);

} // namespace platform::sdl
