// PNG output of 8-bit RGB pictures (screenshots, previews, test captures).
#pragma once
#include <cstdint>

namespace platform {

// rgb holds width*height*3 bytes, row-major. Returns false when the file cannot be written.
bool writePng(const char* hostPath, int width, int height, const std::uint8_t* rgb);

// The Screen through a 6-bit DAC (each component widened to 8 bits by bit
// replication, (v << 2) | (v >> 4): 0 -> 0, 63 -> 255, never more than one step
// from v*255/63) into rgb (320*200*3 bytes).
void screenToRgb(const std::uint8_t* screen, const std::uint8_t* dac6, std::uint8_t* rgb);

} // namespace platform
