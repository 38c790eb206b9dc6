/*
 * Packs the host's menu into one message and unpacks it on a joiner under strict checks. The
 * fields have no labels, so the encoder and the readers must keep the same order: tag, version,
 * options, slots, level count and top, selection bits, then the visible row names. All reads go
 * through one cursor that stops at the end of the message and remembers the first problem. The
 * name rules are here too, as the decoder refuses names that break them and the host fits its
 * names to them before sending.
 */
#include "frontend/online_menu_state.h"

#include <cstring>

#include "frontend/player_kinds.h"

namespace {

constexpr std::uint8_t tag = 'M';
constexpr std::uint8_t formatVersion = 1;

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// Writes a length byte and then the characters without a terminator, so the limit must fit in a
// byte. "Ann" becomes 3, 'A', 'n', 'n'.
void putText(std::vector<std::uint8_t>& out, const char* text, std::size_t limit) {
  const std::size_t n = strnlen(text, limit);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), text, text + n);
}

struct Reader {
  const std::uint8_t* bytes;
  std::size_t size, pos;
  const char* problem;

  bool fail(const char* why) {
    // The first problem is kept, so a later failure cannot hide the cause.
    if (problem == nullptr) problem = why;
    return false;
  }
  bool get8(std::uint32_t& v) {
    if (pos >= size) return fail("the menu message is cut short");
    v = bytes[pos++];
    return true;
  }
  bool get16(std::uint32_t& v) {
    std::uint32_t lo, hi;
    if (!get8(lo) || !get8(hi)) return false;
    // The low byte comes first: 0x2C then 0x01 gives 44 + 256 = 300.
    v = lo | (hi << 8);
    return true;
  }
  bool getText(char* out, std::size_t limit) {
    std::uint32_t n;
    if (!get8(n)) return false;
    if (n > limit) return fail("a name longer than its field");
    // pos never passes size, so this subtraction cannot wrap. The limit check above guards the
    // output buffer, this one the input, and the buffer needs one byte beyond the limit for the
    // terminator.
    if (size - pos < n) return fail("the menu message is cut short");
    std::memcpy(out, bytes + pos, n);
    out[n] = '\0';
    pos += n;
    return true;
  }
};

// The encoder and the decoder both count the row names with this, so the message carries no count
// of its own. levelCount and top must be set first.
std::int32_t visibleRows(const OnlineMenuState& s) {
  const std::int32_t rows = s.levelCount - s.top;
  return rows < visibleListRows ? rows : visibleListRows;
}

bool readSlots(Reader& r, OnlineMenuState& s) {
  // Marks the machines already seen, so that one claiming a second slot is refused.
  bool played[onlineMachines] = {false, false, false};
  for (int p = 0; p < 3; ++p) {
    std::uint32_t machine, kind;
    if (!r.get8(machine) || !r.get8(kind) || !r.getText(s.names[p], playerNameLength)) return false;
    if (kind > static_cast<std::uint32_t>(PlayerKind::hard)) return r.fail("an unknown player kind");
    if (machine == 0xFF) {
      if (!isComputer(static_cast<std::uint8_t>(kind))) return r.fail("a slot without a player");
      s.machine[p] = computerSlot;
    } else {
      if (machine >= onlineMachines || played[machine]) return r.fail("a machine in no slot or in two");
      if (isComputer(static_cast<std::uint8_t>(kind))) return r.fail("a machine's slot named a computer");
      played[machine] = true;
      s.machine[p] = static_cast<std::int8_t>(machine);
    }
    s.kinds[p] = static_cast<std::uint8_t>(kind);
    if (!passesNameRules(s.names[p])) return r.fail("a name the menu would not take");
  }
  return true;
}

bool readLevels(Reader& r, OnlineMenuState& s) {
  std::uint32_t count, top;
  if (!r.get16(count) || !r.get16(top)) return false;
  if (count > static_cast<std::uint32_t>(maxLevels)) return r.fail("more levels than a list holds");
  // The furthest scroll that still fills the list; a list that fits on the screen must have top 0.
  // Three levels more than the visible rows allow a top of 0 to 3.
  const std::uint32_t lastTop = count > visibleListRows ? count - visibleListRows : 0;
  if (top > lastTop) return r.fail("the list scrolled past its end");
  s.levelCount = static_cast<std::int32_t>(count);
  s.top = static_cast<std::int32_t>(top);
  const std::uint32_t bitmapBytes = (count + 7) / 8;
  for (std::uint32_t i = 0; i < bitmapBytes; ++i) {
    std::uint32_t v;
    if (!r.get8(v)) return false;
    s.selected[i] = static_cast<std::uint8_t>(v);
  }
  // With 10 levels the bitmap has 2 bytes and the second uses only bits 0 and 1, so shifting it
  // right by 2 must leave zero.
  if (count % 8 != 0 && (s.selected[count / 8] >> (count % 8)) != 0) return r.fail("a level selected past the list");
  for (std::int32_t row = 0; row < visibleRows(s); ++row) {
    if (!r.getText(s.rowNames[row], levelNameSize - 1)) return false;
    for (const char* c = s.rowNames[row]; *c != '\0'; ++c)
      if (static_cast<unsigned char>(*c) < 0x20) return r.fail("a level name with a control character");
  }
  return true;
}

} // namespace

bool passesNameRules(const char* name) {
  // The bounded length lets a field without a terminator be refused rather than read past its end.
  // An empty name passes.
  const std::size_t n = strnlen(name, playerNameBytes);
  if (n > static_cast<std::size_t>(playerNameLength)) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!isNameCharacter(name[i])) return false;
  return true;
}

// Unfit characters are dropped, not replaced: "Jo-hn_1" becomes "John1". The result can be empty,
// which the rules accept.
void fitNameRules(const char* name, char out[playerNameBytes]) {
  int n = 0;
  for (int i = 0; i < playerNameBytes && name[i] != '\0' && n < playerNameLength; ++i)
    if (isNameCharacter(name[i])) out[n++] = name[i];
  out[n] = '\0';
}

bool levelSelected(const OnlineMenuState& s, std::int32_t index) {
  // The range is tested before the bitmap is touched. Index 10 is bit 2 of byte 1.
  return index >= 0 && index < s.levelCount && ((s.selected[index / 8] >> (index % 8)) & 1) != 0;
}

void encodeMenuState(const OnlineMenuState& s, std::vector<std::uint8_t>& out) {
  out.clear();
  out.push_back(tag);
  out.push_back(formatVersion);
  out.push_back(static_cast<std::uint8_t>(s.playerCount));
  out.push_back(s.weaponsOn ? 1 : 0);
  out.push_back(s.boxesOn ? 1 : 0);
  out.push_back(static_cast<std::uint8_t>(s.roundMinutes));
  for (int p = 0; p < 3; ++p) {
    out.push_back(s.machine[p] == computerSlot ? 0xFF : static_cast<std::uint8_t>(s.machine[p]));
    out.push_back(s.kinds[p]);
    putText(out, s.names[p], playerNameLength);
  }
  for (std::uint32_t v : {static_cast<std::uint32_t>(s.levelCount), static_cast<std::uint32_t>(s.top)}) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  out.insert(out.end(), s.selected, s.selected + (s.levelCount + 7) / 8);
  for (std::int32_t row = 0; row < visibleRows(s); ++row) putText(out, s.rowNames[row], levelNameSize - 1);
}

bool decodeMenuState(const std::uint8_t* bytes, std::size_t size, OnlineMenuState& s, std::string& problem) {
  // Cleared first, then filled as the fields are read, so after a failure it can hold part of a
  // message and must not be used.
  s = OnlineMenuState{};
  Reader r{bytes, size, 0, nullptr};
  std::uint32_t t, version, players, weapons, boxes, minutes;
  // Once ok is false, the && chains skip the remaining reads, so the locals above are tested only
  // after they were filled.
  bool ok = size <= menuStateMaxBytes ? true : r.fail("a menu message larger than any");
  ok = ok && r.get8(t) && r.get8(version);
  if (ok && (t != tag || version != formatVersion)) ok = r.fail("not a menu message of this program");
  ok = ok && r.get8(players) && r.get8(weapons) && r.get8(boxes) && r.get8(minutes);
  if (ok && players != 2 && players != 3) ok = r.fail("a player count other than 2 or 3");
  if (ok && (weapons > 1 || boxes > 1)) ok = r.fail("a switch that is neither on nor off");
  if (ok) {
    s.playerCount = static_cast<std::int32_t>(players);
    s.weaponsOn = weapons != 0;
    s.boxesOn = boxes != 0;
    s.roundMinutes = static_cast<std::int32_t>(minutes);
  }
  ok = ok && readSlots(r, s) && readLevels(r, s);
  if (ok && r.pos != size) ok = r.fail("bytes after the menu message");
  if (!ok) problem = r.problem;
  return ok;
}
