#include "levels/level_name.h"

#include "platform/common/cp437.h"

namespace {

// The names handled here are shorter than 64 bytes, so as many code points.
constexpr std::size_t maxPoints = 64;

// A continuation byte's six bits, or -1 when b is not one.
int continuation(unsigned char b) { return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1; }

// Decodes the whole of s as UTF-8; false at the first malformed, overlong,
// surrogate or cut-off sequence, or at a point beyond U+10FFFF.
bool decodeUtf8(const unsigned char* s, std::size_t n, char32_t* points, std::size_t& count) {
  count = 0;
  for (std::size_t i = 0; i < n && count < maxPoints;) {
    const unsigned char lead = s[i];
    int extra;
    char32_t point;
    char32_t least;
    if (lead < 0x80)
      extra = 0, point = lead, least = 0;
    else if ((lead & 0xE0) == 0xC0)
      extra = 1, point = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2, point = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3, point = lead & 0x07, least = 0x10000;
    else
      return false;
    if (i + 1 + std::size_t(extra) > n) return false;
    for (int k = 1; k <= extra; ++k) {
      const int bits = continuation(s[i + std::size_t(k)]);
      if (bits < 0) return false;
      point = (point << 6) | char32_t(bits);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    points[count++] = point;
    i += 1 + std::size_t(extra);
  }
  return true;
}

// Upper case for ASCII and the Latin-1 letters; others stay as they are.
char32_t upperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

// The upper-case form's code, else the character's own (code page 437 has
// some accented letters only in lower case), else the stand-in.
char gameCharacter(char32_t c) {
  int code = platform::unicodeToCp437(upperCase(c));
  if (code < 0) code = platform::unicodeToCp437(c);
  if (code < 0) return levelNameStandIn;
  return static_cast<char>(static_cast<unsigned char>(code));
}

} // namespace

void shownLevelName(const char* name, std::size_t length, char* out, int maxChars) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  if (length > maxPoints) length = maxPoints;
  char32_t points[maxPoints];
  std::size_t count = 0;
  if (!decodeUtf8(bytes, length, points, count)) {
    for (std::size_t i = 0; i < length; ++i) points[i] = bytes[i];
    count = length;
  }
  int shown = 0;
  for (std::size_t i = 0; i < count && shown < maxChars; ++i) out[shown++] = gameCharacter(points[i]);
  out[shown] = '\0';
}

char plainLetterOf(unsigned char code) {
  // Code page 437 from 80h to A5h: its accented Latin letters, '\0' where a
  // code is a ligature, a currency sign or a symbol.
  static constexpr char plain[] = "CUEAAAACEEEIIIAAE\0\0OOOUUYOU\0\0\0\0\0AIOUNN";
  if (code < 0x80 || code > 0xA5) return 0;
  return plain[code - 0x80];
}
