// Scream Tracker 3 module: a 96-byte header with "SCRM" at 44, orders,
// parapointers (offset / 16) to 80-byte sample headers and packed patterns,
// unsigned 8-bit sample data.
#include <cmath>
#include <stdexcept>

#include "module_bytes.h"
#include "module_writers.h"

namespace datagen::module {

namespace {

constexpr int kMaxChannels = 16;
constexpr uint8_t kEmptyNote = 255;
constexpr uint8_t kNoteCut = 254;
constexpr uint8_t kEndOfOrders = 255;

// Effect letters as the format numbers them: A = 1, B = 2, ...
constexpr uint8_t letter(char c) { return static_cast<uint8_t>(c - 'A' + 1); }

struct S3mEffect {
  uint8_t command = 0;
  uint8_t param = 0;
};

// Parameters pass through unchanged except for NoteCut, which S3M keeps under the shared S
// command: the high nibble 0xC picks the cut and the low one holds the tick, so tick 3 becomes
// 0xC3. The mask keeps a larger tick from altering the high nibble. The return after the switch
// covers a value outside the enum.
S3mEffect s3mEffect(const Cell& cell) {
  switch (cell.effect) {
  case Effect::None: return {};
  case Effect::Arpeggio: return {letter('J'), cell.param};
  case Effect::PortaUp: return {letter('F'), cell.param};
  case Effect::PortaDown: return {letter('E'), cell.param};
  case Effect::Vibrato: return {letter('H'), cell.param};
  case Effect::VolumeSlide: return {letter('D'), cell.param};
  case Effect::NoteCut: return {letter('S'), static_cast<uint8_t>(0xC0 | (cell.param & 0x0F))};
  case Effect::SetSpeed: return {letter('A'), cell.param};
  case Effect::SetTempo: return {letter('T'), cell.param};
  }
  return {};
}

// Puts the octave in the high nibble and the semitone in the low one. Note 49 gives n = 48 and
// 0x40; note 96 gives n = 95 and 0x7B. The note-off test must come before the range check, because
// kNoteOff (97) lies above kHighestNote.
uint8_t s3mNote(uint8_t note) {
  if (note == kNoNote) return kEmptyNote;
  if (note == kNoteOff) return kNoteCut;
  if (note > kHighestNote) throw std::invalid_argument("note outside the S3M range");
  const int n = note - 1;
  return static_cast<uint8_t>(((n / 12) << 4) | (n % 12));
}

// Packed rows: per event a channel byte with flags for what follows, 0 ends a row.
Bytes packPattern(const Song& song, int pattern) {
  Bytes data;
  putU16le(data, 0); // length, filled in below
  for (int row = 0; row < 64; ++row) {
    for (int ch = 0; ch < song.channels; ++ch) {
      const Cell& cell = cellAt(song, pattern, row, ch);
      // Note and instrument share one flag, so an instrument alone also sets it and s3mNote then
      // supplies 255 as the empty note.
      const bool hasNote = cell.note != kNoNote || cell.instrument != 0;
      const bool hasVolume = cell.volume != kNoVolume;
      const bool hasEffect = cell.effect != Effect::None;
      // An empty cell takes no bytes at all, which works because each event names its own channel.
      if (!hasNote && !hasVolume && !hasEffect) continue;
      // checkShape caps the channels at 16, so the number stays clear of the flag bits. Channel 3
      // with a note and an effect gives 3 | 0x20 | 0x80 = 0xA3. The parts must follow in the order
      // note, instrument, volume, command, parameter.
      putU8(data, static_cast<unsigned>(ch) | (hasNote ? 0x20 : 0) | (hasVolume ? 0x40 : 0) | (hasEffect ? 0x80 : 0));
      if (hasNote) {
        putU8(data, s3mNote(cell.note));
        putU8(data, cell.instrument);
      }
      if (hasVolume) putU8(data, static_cast<unsigned>(cell.volume));
      if (hasEffect) {
        const S3mEffect fx = s3mEffect(cell);
        putU8(data, fx.command);
        putU8(data, fx.param);
      }
    }
    // The terminator cannot be mistaken for an event on channel 0, since an event that gets
    // written has at least one flag bit set.
    putU8(data, 0);
  }
  // The length includes its own two bytes: a pattern without events is 2 + 64 = 66. The largest,
  // 16 channels with 6 bytes per event, is 6210 and fits the field.
  setU16le(data, 0, static_cast<unsigned>(data.size()));
  return data;
}

// Runs before any byte is written, and the later narrowing casts and fixed 64-row loop lean on its
// limits. Note range is not tested here; s3mNote throws for that while packing.
void checkShape(const Song& song) {
  if (song.channels < 1 || song.channels > kMaxChannels) throw std::invalid_argument("S3M channel count");
  if (song.instruments.size() > 99) throw std::invalid_argument("too many S3M instruments");
  if (song.patterns.empty() || song.patterns.size() > 100) throw std::invalid_argument("S3M pattern count");
  // 254 orders plus the end marker and one byte of padding make 256 at most.
  if (song.order.empty() || song.order.size() > 254) throw std::invalid_argument("S3M order length");
  for (const Pattern& p : song.patterns) {
    if (p.rows != 64) throw std::invalid_argument("S3M patterns have 64 rows");
  }
  // With at most 100 patterns, an order that passes this test can never equal the end marker 255.
  for (uint8_t o : song.order) {
    if (o >= song.patterns.size()) throw std::invalid_argument("order names a missing pattern");
  }
  for (const Instrument& ins : song.instruments) {
    if (ins.rate < 1000.0 || ins.rate > 65535.0) throw std::invalid_argument("S3M sample rate");
  }
}

// Throws instead of rounding, so callers have to pad to 16 before they take an offset. Offset
// 0x1230 becomes 0x123; the upper bound is what the 24-bit sample pointer can hold.
uint32_t paragraph(size_t offset) {
  if (offset % 16 != 0 || offset / 16 > 0xFFFFFF) throw std::invalid_argument("S3M offset");
  return static_cast<uint32_t>(offset / 16);
}

// The fields add up to exactly 80 bytes, the size of the slot writeS3m reserves for each header.
// Changing a width here means changing that stride too.
void putSampleHeader(Bytes& out, const Instrument& ins, size_t dataOffset) {
  const uint32_t pointer = paragraph(dataOffset);
  putU8(out, 1); // a sample
  putText(out, "", 12);
  // The 24-bit pointer is stored top byte first, then the low 16 bits little-endian: 0x012345
  // becomes 01 45 23.
  putU8(out, pointer >> 16);
  putU16le(out, pointer & 0xFFFF);
  putU32le(out, static_cast<uint32_t>(ins.data.size()));
  putU32le(out, static_cast<uint32_t>(ins.loopStart));
  // The loop end is exclusive: start 100 and length 50 give 150. Without a loop the end is 0 and
  // the loop flag below stays clear.
  putU32le(out, static_cast<uint32_t>(ins.loopLength > 0 ? ins.loopStart + ins.loopLength : 0));
  putU8(out, static_cast<unsigned>(ins.volume));
  putU8(out, 0);
  putU8(out, 0); // not packed
  putU8(out, ins.loopLength > 0 ? 1 : 0);
  putU32le(out, static_cast<uint32_t>(std::lround(ins.rate)));
  putText(out, "", 12);
  putText(out, ins.name, 28);
  putText(out, "SCRS", 4);
}

} // namespace

// Pointers and sample headers precede the data they refer to, so their space is reserved first and
// filled in as each block finds its place.
std::vector<uint8_t> writeS3m(const Song& song) {
  checkShape(song);
  // Four orders become 4 + 1 + 1 = 6 entries, five become 5 + 1 + 0 = 6.
  const size_t orderCount = song.order.size() + 1 + (song.order.size() + 1) % 2; // even, ends with 255
  const size_t insCount = song.instruments.size();
  const size_t patCount = song.patterns.size();

  Bytes out;
  putText(out, song.name, 28);
  putU8(out, 0x1A);
  putU8(out, 16); // module
  putU16le(out, 0);
  putU16le(out, static_cast<unsigned>(orderCount));
  putU16le(out, static_cast<unsigned>(insCount));
  putU16le(out, static_cast<unsigned>(patCount));
  putU16le(out, 0);      // flags
  putU16le(out, 0x1320); // made with version 3.20
  putU16le(out, 2);      // unsigned samples
  putText(out, "SCRM", 4);
  putU8(out, 64); // global volume
  putU8(out, static_cast<unsigned>(song.speed));
  putU8(out, static_cast<unsigned>(song.tempo));
  putU8(out, 0x80 | 48); // stereo, master volume
  putU8(out, 16);        // click removal channels
  putU8(out, 252);       // panning table follows
  putText(out, "", 10);
  // Channels 0-7 are left, 8-15 right; the panning table refines them.
  int left = 0;
  int right = 8;
  // All 32 slots are written, with 255 for a channel not in use. Four channels with the default
  // panning 64, 192, 192, 64 get the numbers 0, 8, 9, 1.
  for (int ch = 0; ch < 32; ++ch) {
    if (ch >= song.channels) {
      putU8(out, 255);
    } else if (channelPanning(song, ch) < 128) {
      putU8(out, static_cast<unsigned>(left++));
    } else {
      putU8(out, static_cast<unsigned>(right++));
    }
  }
  for (size_t i = 0; i < orderCount; ++i) {
    putU8(out, i < song.order.size() ? song.order[i] : kEndOfOrders);
  }
  // Instrument pointers come first and pattern pointers after them, two bytes each; both loops
  // below index the table in that order.
  const size_t pointerAt = out.size();
  out.resize(out.size() + 2 * (insCount + patCount), 0);
  for (int ch = 0; ch < 32; ++ch) {
    // 0x20 marks the entry as holding a position, and the shift reduces 0..255 to 0..15: panning
    // 192 gives 0x2C.
    putU8(out, ch < song.channels ? 0x20 | (channelPanning(song, ch) >> 4) : 0);
  }
  padTo(out, 16);

  // Sample headers come first, then patterns, then sample data; the data
  // offsets are known once the patterns are laid out.
  const size_t headersAt = out.size();
  out.resize(out.size() + 80 * insCount, 0);
  for (size_t p = 0; p < patCount; ++p) {
    // The pointer has to be taken before the pattern is appended, while the size of out is still
    // its start.
    setU16le(out, pointerAt + 2 * (insCount + p), paragraph(out.size()));
    const Bytes packed = packPattern(song, static_cast<int>(p));
    out.insert(out.end(), packed.begin(), packed.end());
    padTo(out, 16);
  }
  for (size_t i = 0; i < insCount; ++i) {
    const Instrument& ins = song.instruments[i];
    // Built in its own buffer because its slot lies in the middle of out. At this moment
    // out.size() is where this sample's data will begin, so the header must be made before the
    // data is appended.
    Bytes header;
    putSampleHeader(header, ins, out.size());
    std::copy(header.begin(), header.end(), out.begin() + static_cast<std::ptrdiff_t>(headersAt + 80 * i));
    setU16le(out, pointerAt + 2 * i, paragraph(headersAt + 80 * i));
    for (int16_t v : ins.data) {
      // Adding 128 moves silence from 0 to 128, matching the unsigned format declared in the
      // header.
      putU8(out, static_cast<uint8_t>(to8(v) + 128));
    }
    // Without this padding the next sample's data offset could be refused by paragraph.
    padTo(out, 16);
  }
  return out;
}

} // namespace datagen::module
