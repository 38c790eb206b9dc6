// The console font reader on arbitrary bytes, then a text screen drawn with
// whatever it accepted.
#include "platform/common/text_font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (!platform::loadConsoleFontData(data, size, "input", error)) return 0;
  static std::vector<std::uint8_t> cells(4000);
  static std::vector<std::uint8_t> rgb(platform::textPixelWidth * platform::textPixelHeight * 3);
  for (int i = 0; i < 4000; ++i) cells[i] = static_cast<std::uint8_t>(i * 7);
  platform::renderTextCells(cells.data(), 0x0607, 79, 24, true, rgb.data());
  return 0;
}
