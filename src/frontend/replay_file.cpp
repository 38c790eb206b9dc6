/*
 * Turns a recorded match into bytes and back: a header, then a tagged record for each round, then
 * an end record, with fixed-size numbers stored low byte first. A round's input is kept as key
 * changes rather than full samples, written by the input encoder and replayed by the input
 * decoder. Reading goes through Reader, which checks the remaining length and keeps the first
 * fault as the message. Each round's input is decoded once while loading, with the same decoder
 * that playback uses, so the two agree on what is valid. Writers and readers must keep the same
 * field order.
 */
#include "frontend/replay_file.h"

#include <cstring>
#include <initializer_list>

#include "levels/level_file.h"
#include "levels/level_list.h"

namespace {

constexpr std::uint8_t magic[4] = {'Z', 'R', 'P', 0x1A};
constexpr std::uint8_t roundTag = 'R';
constexpr std::uint8_t endTag = 'E';

// --- Writing ---------------------------------------------------------------

void put8(std::vector<std::uint8_t>& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
// Low byte first whatever the machine's own order: 0x1234 becomes 0x34, 0x12. The wider writers
// build on this, and put8 drops the higher bits.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put8(out, v);
  put8(out, v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v);
  put16(out, v >> 16);
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  put32(out, static_cast<std::uint32_t>(v));
  put32(out, static_cast<std::uint32_t>(v >> 32));
}
// The length takes one byte, so limit must not exceed 255. Text longer than limit is cut, and a
// field filled to its end without a terminator is still read within bounds.
void putText(std::vector<std::uint8_t>& out, const char* text, std::size_t limit) {
  const std::size_t n = strnlen(text, limit);
  put8(out, static_cast<std::uint32_t>(n));
  out.insert(out.end(), text, text + n);
}
// The length goes first in four bytes, so an empty block is four zero bytes and can be told from a
// missing one.
void putBlock(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  put32(out, static_cast<std::uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}
// Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC,
// 0x02. Gaps below 128 samples thus cost one byte.
void putLeb(std::vector<std::uint8_t>& out, std::uint32_t v) {
  while (v >= 0x80) {
    put8(out, (v & 0x7F) | 0x80);
    v >>= 7;
  }
  put8(out, v);
}

// The bit order is part of the file format; readHeader takes the same bits apart.
std::uint8_t hiddenBits(const HiddenOptions& h) {
  return static_cast<std::uint8_t>((h.hurry ? 1 : 0) | (h.machinegun ? 2 : 0) | (h.showthatredthing ? 4 : 0) |
                                   (h.lotsofbox ? 8 : 0) | (h.statistics ? 16 : 0));
}

// --- Reading: every read checks what is left ---------------------------------

struct Reader {
  const std::uint8_t* bytes;
  // pos never passes size, because each read calls has before it advances; the subtraction in has
  // relies on that.
  std::size_t size, pos;
  const char* problem; // the first thing found wrong

  bool fail(const char* why) {
    // Later failures do not replace the first reason, so callers may add a general message after a
    // more exact one.
    if (problem == nullptr) problem = why;
    return false;
  }
  // Compares with what is left instead of adding n to pos, so a huge length from a damaged file
  // cannot wrap around.
  bool has(std::size_t n) { return size - pos >= n ? true : fail("the file ends inside a record"); }
  bool get8(std::uint32_t& v) {
    if (!has(1)) return false;
    v = bytes[pos++];
    return true;
  }
  bool get16(std::uint32_t& v) {
    if (!has(2)) return false;
    v = bytes[pos] | (static_cast<std::uint32_t>(bytes[pos + 1]) << 8);
    pos += 2;
    return true;
  }
  bool get32(std::uint32_t& v) {
    std::uint32_t lo, hi;
    if (!get16(lo) || !get16(hi)) return false;
    v = lo | (hi << 16);
    return true;
  }
  bool get64(std::uint64_t& v) {
    std::uint32_t lo, hi;
    if (!get32(lo) || !get32(hi)) return false;
    v = lo | (static_cast<std::uint64_t>(hi) << 32);
    return true;
  }
  bool getText(char* out, std::size_t capacity, std::size_t limit) {
    std::uint32_t n;
    if (!get8(n)) return false;
    // n equal to capacity is refused too, as the terminator needs a byte of its own.
    if (n > limit || n >= capacity) return fail("a name is longer than its field");
    if (!has(n)) return false;
    std::memcpy(out, bytes + pos, n);
    out[n] = '\0';
    pos += n;
    return true;
  }
  bool getBlock(std::vector<std::uint8_t>& out) {
    std::uint32_t n;
    // The length is checked against the remaining bytes before anything is allocated, so a damaged
    // count cannot ask for more memory than the file's own size.
    if (!get32(n) || !has(n)) return false;
    out.assign(bytes + pos, bytes + pos + n);
    pos += n;
    return true;
  }
};

// Reverse of putLeb. False when the bytes run out or the number does not fit 32 bits; pos may have
// moved by then, so the caller must set it itself.
bool readLeb(const std::uint8_t* bytes, std::size_t size, std::size_t& pos, std::uint32_t& v) {
  v = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (pos >= size) return false;
    const std::uint8_t b = bytes[pos++];
    // Four bytes supply 28 bits, so the fifth may add only four. The mask covers its continuation
    // bit as well, which rules out a sixth byte.
    if (shift == 28 && (b & 0xF0) != 0) return false; // more than 32 bits
    v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// Reads the fields in the order encodeReplayHeader writes them and leaves pos on the first byte
// after the header. On failure h may be partly filled.
bool readHeader(Reader& r, ReplayHeader& h) {
  if (!r.has(4) || std::memcmp(r.bytes, magic, 4) != 0) return r.fail("not a replay file");
  r.pos = 4;
  std::uint32_t format, rules, v;
  if (!r.get16(format)) return false;
  if (format != replayFormatVersion) return r.fail("a replay format this program does not know");
  if (!r.get16(rules)) return false;
  h.rulesVersion = static_cast<std::uint16_t>(rules);
  char version[256];
  if (!r.getText(version, sizeof version, 255)) return false;
  h.programVersion = version;
  if (!r.get32(h.seed)) return false;
  std::uint32_t players, weapons, boxes, hidden, minutes;
  if (!r.get8(players) || !r.get8(weapons) || !r.get8(boxes) || !r.get8(hidden) || !r.get32(minutes)) return false;
  if (players != 2 && players != 3) return r.fail("a player count other than 2 or 3");
  // Five switches fill bits 0 to 4, so 31 is the highest valid value.
  if (weapons > 1 || boxes > 1 || hidden > 31) return r.fail("a switch that is neither on nor off");
  if (minutes > 255) return r.fail("a round length beyond 255 minutes");
  h.options = MatchOptions{};
  h.options.playerCount = static_cast<std::int32_t>(players);
  h.options.weaponsOn = weapons != 0;
  h.options.boxesOn = boxes != 0;
  h.options.roundMinutes = static_cast<std::int32_t>(minutes);
  h.hidden =
      HiddenOptions{(hidden & 1) != 0, (hidden & 2) != 0, (hidden & 4) != 0, (hidden & 8) != 0, (hidden & 16) != 0};
  for (auto& name : h.options.playerNames)
    if (!r.getText(name, playerNameBytes, nameFieldBytes)) return false;
  for (std::uint8_t& key : h.keys) {
    if (!r.get8(v)) return false;
    key = static_cast<std::uint8_t>(v);
  }
  std::uint32_t count, selected, music;
  if (!r.get16(count) || !r.get16(selected)) return false;
  if (count > static_cast<std::uint32_t>(maxLevels)) return r.fail("more levels than a level list holds");
  if (selected > count) return r.fail("more levels selected than listed");
  h.levelCount = static_cast<std::int32_t>(count);
  h.selectedLevels.clear();
  for (std::uint32_t i = 0; i < selected; ++i) {
    if (!r.get16(v)) return false;
    // Indices must rise strictly, which also rules out duplicates: 2, 5 passes, while 5, 2 and 5,
    // 5 fail.
    if (v >= count || (!h.selectedLevels.empty() && static_cast<std::int32_t>(v) <= h.selectedLevels.back()))
      return r.fail("a selected level outside the list or out of order");
    h.selectedLevels.push_back(static_cast<std::int32_t>(v));
  }
  if (!r.get8(music)) return false;
  if (music > 1) return r.fail("a switch that is neither on nor off");
  h.roundMusic = music != 0;
  return true;
}

// Walks the encoded changes once, so that playback never meets a bad byte.
bool inputDecodes(const ReplayRound& round) {
  // Jumps from change to change instead of stepping through the samples, so a long round with few
  // changes is checked quickly.
  InputDecoder d;
  beginInputDecoding(d, round);
  std::uint8_t down[frameInputKeys];
  std::size_t guard = 0;
  while (d.changesLeft && guard++ <= round.samples) {
    if (d.nextChange >= round.samples) return false;
    const std::uint32_t at = d.nextChange;
    // decodeInputSample applies a change only when sample equals nextChange, so the position is
    // set by hand here.
    d.sample = at;
    if (!decodeInputSample(d, down)) return false;
    // A gap of zero would put a second change on the same sample; playback has already moved past
    // it and would never apply it.
    if (d.changesLeft && d.nextChange <= at) return false;
  }
  // The input must end exactly after the last change. This refuses leftover bytes as well as the
  // size + 1 mark of a cut number; empty input passes, as a round without key changes.
  return !d.changesLeft && d.pos == d.size;
}

bool readRound(Reader& r, ReplayRound& round, std::int32_t levelCount) {
  std::uint32_t index, samples, key;
  if (!r.get16(index)) return false;
  if (static_cast<std::int32_t>(index) >= levelCount) return r.fail("a round's level is not in the list");
  round.levelIndex = static_cast<std::int32_t>(index);
  char name[levelNameSize];
  if (!r.getText(name, sizeof name, levelNameSize - 1)) return false;
  round.levelName = name;
  if (!r.getBlock(round.levelBytes)) return false;
  // An empty block is accepted and skips the level checks.
  if (!round.levelBytes.empty() && levelBytesProblem(round.levelBytes.data(), round.levelBytes.size()) != nullptr)
    return r.fail("a round's level does not pass the level checks");
  if (!r.get32(samples)) return false;
  if (samples > replayMaxSamples) return r.fail("a round longer than any match plays");
  // Set before the input is checked, because inputDecodes measures every change against it.
  round.samples = samples;
  if (!r.getBlock(round.input)) return false;
  if (!inputDecodes(round)) return r.fail("a round's input does not decode");
  if (!r.get8(key)) return false;
  round.tableKey = static_cast<std::uint8_t>(key);
  if (!r.get64(round.checksum)) return false;
  // Three round scores come first, then three totals, as encodeReplayRound writes them.
  for (std::int32_t* scores : {round.roundScore, round.totalScore})
    for (int p = 0; p < 3; ++p) {
      std::uint32_t v;
      if (!r.get32(v)) return false;
      scores[p] = static_cast<std::int32_t>(v);
    }
  return true;
}

} // namespace

// Appends to out without clearing it, as the round and end encoders do, so calling them in file
// order builds the whole replay in one buffer.
void encodeReplayHeader(const ReplayHeader& h, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), magic, magic + 4);
  put16(out, replayFormatVersion);
  put16(out, h.rulesVersion);
  putText(out, h.programVersion.c_str(), 255);
  put32(out, h.seed);
  put8(out, static_cast<std::uint32_t>(h.options.playerCount));
  put8(out, h.options.weaponsOn ? 1 : 0);
  put8(out, h.options.boxesOn ? 1 : 0);
  put8(out, hiddenBits(h.hidden));
  put32(out, static_cast<std::uint32_t>(h.options.roundMinutes));
  for (const auto& name : h.options.playerNames) putText(out, name, nameFieldBytes);
  for (std::uint8_t key : h.keys) put8(out, key);
  put16(out, static_cast<std::uint32_t>(h.levelCount));
  put16(out, static_cast<std::uint32_t>(h.selectedLevels.size()));
  for (std::int32_t i : h.selectedLevels) put16(out, static_cast<std::uint32_t>(i));
  put8(out, h.roundMusic ? 1 : 0);
}

void encodeReplayRound(const ReplayRound& round, std::vector<std::uint8_t>& out) {
  put8(out, roundTag);
  put16(out, static_cast<std::uint32_t>(round.levelIndex));
  putText(out, round.levelName.c_str(), levelNameSize - 1);
  putBlock(out, round.levelBytes);
  put32(out, round.samples);
  putBlock(out, round.input);
  put8(out, round.tableKey);
  put64(out, round.checksum);
  for (const std::int32_t* scores : {round.roundScore, round.totalScore})
    for (int p = 0; p < 3; ++p) put32(out, static_cast<std::uint32_t>(scores[p]));
}

void encodeReplayEnd(bool standingsShown, std::uint8_t standingsKey, std::vector<std::uint8_t>& out) {
  put8(out, endTag);
  put8(out, standingsShown ? 1 : 0);
  put8(out, standingsKey);
}

// The file must start with a valid header; records follow until the bytes run out. Running out
// right after a whole round is not an error, so a recording without its end record still loads,
// and ended is set only by that record. On failure file keeps what was read so far, and problem is
// written only then.
bool decodeReplay(const std::uint8_t* bytes, std::size_t size, ReplayFile& file, std::string& problem) {
  file = ReplayFile{};
  Reader r{bytes, size, 0, nullptr};
  if (size > replayMaxFileBytes) r.fail("larger than any replay file");
  bool ok = r.problem == nullptr && readHeader(r, file.header);
  while (ok && r.pos < size) {
    std::uint32_t tag;
    ok = r.get8(tag);
    if (!ok) break;
    if (tag == roundTag) {
      if (file.rounds.size() >= replayMaxRounds)
        ok = r.fail("more rounds than any match plays");
      else {
        file.rounds.emplace_back();
        ok = readRound(r, file.rounds.back(), file.header.levelCount);
      }
    } else if (tag == endTag) {
      std::uint32_t shown = 0, key = 0;
      ok = r.get8(shown) && r.get8(key);
      if (ok && shown > 1) ok = r.fail("a switch that is neither on nor off");
      // An end record must be the last thing in the file, so nothing can follow it, not even
      // another round.
      if (ok && r.pos != size) ok = r.fail("bytes after the end of the match");
      file.ended = ok;
      file.standingsShown = shown == 1;
      file.standingsKey = static_cast<std::uint8_t>(key);
    } else {
      ok = r.fail("an unknown record");
    }
  }
  if (!ok) problem = r.problem != nullptr ? r.problem : "damaged";
  return ok;
}

// Reads the header alone and allows anything after it. used receives the header's length, where
// the first record would begin, and is left alone on failure.
bool decodeReplayHeader(const std::uint8_t* bytes, std::size_t size, ReplayHeader& header, std::size_t& used,
                        std::string& problem) {
  header = ReplayHeader{};
  Reader r{bytes, size, 0, nullptr};
  if (!readHeader(r, header)) {
    problem = r.problem != nullptr ? r.problem : "damaged";
    return false;
  }
  used = r.pos;
  return true;
}

// Starts from all keys up, as beginInputDecoding does. The encoder keeps a pointer to out, so the
// vector must outlive it, and whatever it held is dropped.
void beginInputEncoding(InputEncoder& e, std::vector<std::uint8_t>& out) {
  std::memset(e.last, 0, sizeof e.last);
  e.samples = 0;
  e.lastChange = 0;
  e.out = &out;
  out.clear();
}

// Call once per sample, changed or not, since gaps are counted in calls. A change is written as
// the gap since the last one, then the changed keys, with the high bit on all but the last. Keys 3
// and 5 going down at sample 10 give 10, 0x83, 0x05; key 3 going up at sample 12 adds 2, 0x03.
void encodeInputSample(InputEncoder& e, const std::uint8_t down[frameInputKeys]) {
  // Most samples change nothing: one comparison, as cheap as it gets.
  if (std::memcmp(e.last, down, frameInputKeys) == 0) {
    ++e.samples;
    return;
  }
  int changed[frameInputKeys];
  int n = 0;
  for (int k = 0; k < frameInputKeys; ++k) {
    // Any nonzero value counts as down. A key held with a value other than 1 fails the quick
    // comparison above, but is not recorded as a change.
    const std::uint8_t v = down[k] != 0 ? 1 : 0;
    if (v != e.last[k]) changed[n++] = k;
    e.last[k] = v;
  }
  if (n > 0) {
    putLeb(*e.out, e.samples - e.lastChange);
    for (int i = 0; i < n; ++i) put8(*e.out, static_cast<std::uint32_t>(changed[i] | (i + 1 < n ? 0x80 : 0)));
    e.lastChange = e.samples;
  }
  ++e.samples;
}

namespace {

// A bad or cut number leaves pos past the end, which the validation refuses.
void readNextChange(InputDecoder& d, std::uint32_t from) {
  d.changesLeft = false;
  // Ending here is the normal close of the input: pos equals size, which inputDecodes accepts.
  if (d.pos >= d.size) return;
  std::uint32_t delta;
  if (!readLeb(d.bytes, d.size, d.pos, delta)) {
    d.pos = d.size + 1;
    return;
  }
  d.changesLeft = true;
  // Past the round's samples it can never be reached; the validation sees that.
  d.nextChange = delta > replayMaxSamples ? replayMaxSamples + 1 : from + delta;
}

} // namespace

// The decoder points into round.input, so the round must stay alive and unchanged while decoding
// runs. The first gap counts from sample 0.
void beginInputDecoding(InputDecoder& d, const ReplayRound& round) {
  d.bytes = round.input.data();
  d.size = round.input.size();
  d.pos = 0;
  d.samples = round.samples;
  d.sample = 0;
  std::memset(d.down, 0, sizeof d.down);
  readNextChange(d, 0);
}

// Gives the key state of the next sample and moves on by one. False once all samples are handed
// out, or when a change is cut short.
bool decodeInputSample(InputDecoder& d, std::uint8_t down[frameInputKeys]) {
  if (d.sample >= d.samples) return false;
  if (d.changesLeft && d.sample == d.nextChange) {
    bool more = true;
    while (more) {
      if (d.pos >= d.size) {
        d.changesLeft = false;
        d.pos = d.size + 1; // cut inside a sample's keys
        return false;
      }
      const std::uint8_t b = d.bytes[d.pos++];
      // Entries carry no direction: a press and a release look the same and flip the key, so one
      // skipped change would leave that key inverted from then on.
      d.down[b & 0x7F] ^= 1;
      more = (b & 0x80) != 0;
    }
    // Must run before sample advances, because the encoder counts the next gap from this change's
    // own sample.
    readNextChange(d, d.sample);
  }
  std::memcpy(down, d.down, sizeof d.down);
  ++d.sample;
  return true;
}
