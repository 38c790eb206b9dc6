// Any bytes as "DATA\FONT5.FNT": a font that parses, of any height up to 255 rows,
// is drawn in every style over the screen's edges; one that does not must be
// reported, never read past its end.
#include <cstdint>
#include <string>

#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "presentation/text_glyphs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FrameBuffer fb;
  if (parseFont(data, size, pictures().font) != nullptr) return 0;
  std::string text;
  for (int k = 1; k < 256; k += 3) text += char(k);
  drawText(fb, -3, -2, text.c_str(), 7);
  drawTextOutlined(fb, 250, 195, text.c_str(), 1, 7);
  drawTextEmbossed(fb, 0, 193, text.c_str(), 230, 6);
  drawNumberEmbossed(fb, 310, -1, -2147483647 - 1, 38, 6);
  textWidth(text.c_str());
  return 0;
}
