#include "platform/sdl/renderer_choice.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cstring>

namespace platform::sdl {
namespace {

bool driverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

// A render node (Mesa's drivers) or NVIDIA's device: without one, OpenGL can
// only be a software rasteriser, and there is no need to ask it.
bool hasGpuDevice() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;
  DIR* dir = opendir("/dev/dri");
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* e = readdir(dir)) {
    if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0) found = true;
  }
  closedir(dir);
  return found;
}

// Asks OpenGL itself, through a hidden window of its own.
bool openGlIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return true;
  bool software = true;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned glRendererEnum = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererEnum) : nullptr;
    software = name == nullptr || isSoftwareRasteriser(reinterpret_cast<const char*>(name));
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return software;
}

} // namespace

bool isSoftwareRasteriser(const char* glRenderer) {
  if (glRenderer == nullptr) return true;
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (SDL_strcasestr(glRenderer, word) != nullptr) return true;
  }
  return false;
}

bool wantSoftwareRenderer(RendererChoice choice) {
  if (choice != RendererChoice::automatic) return choice == RendererChoice::software;
  if (driverIs("dummy") || driverIs("offscreen")) return true; // a surface in memory, no GPU behind it
  // Elsewhere (Wayland) SDL's software renderer still goes through OpenGL:
  // leave SDL its own choice.
  if (!driverIs("x11")) return false;
  return !hasGpuDevice() || openGlIsSoftware();
}

void applyRendererChoice(RendererChoice choice) {
  if (!wantSoftwareRenderer(choice)) return;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Without this SDL would hand the software renderer's window surface to
  // OpenGL as a texture; X11 and the memory drivers have a surface of their own.
  if (driverIs("x11") || driverIs("dummy") || driverIs("offscreen"))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace platform::sdl
