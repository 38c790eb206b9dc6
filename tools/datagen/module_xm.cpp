// FastTracker 2 extended module, version 1.04: header, packed patterns, then
// per instrument its header, one sample header and delta-coded sample data.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "module_bytes.h"
#include "module_writers.h"

namespace datagen::module {

namespace {

constexpr uint32_t kHeaderSize = 276;     // counted from offset 60
constexpr uint32_t kInstrumentSize = 263; // instrument header with samples
constexpr uint32_t kSampleHeaderSize = 40;

// Each cell is packed: a flag byte with bit 7 set, then only the parts present.
void putCell(Bytes& out, const Cell& cell) {
  // Notes are stored unchanged, since the song's numbering, with 97 as note-off, is also that of
  // XM.
  if (cell.note > kNoteOff) throw std::invalid_argument("note outside the XM range");
  const TrackerEffect fx = trackerEffect(cell, "XM");
  const bool hasEffect = cell.effect != Effect::None;
  uint8_t flags = 0x80;
  if (cell.note != kNoNote) flags |= 0x01;
  if (cell.instrument != 0) flags |= 0x02;
  if (cell.volume != kNoVolume) flags |= 0x04;
  // Command and parameter have separate flags, and a zero is left out because an absent part reads
  // as 0. An effect with command 0 and a nonzero parameter thus sets 0x10 without 0x08.
  if (hasEffect && fx.command != 0) flags |= 0x08;
  if (hasEffect && fx.param != 0) flags |= 0x10;
  // An empty cell still costs this one byte, 0x80: cells carry no channel number, so their
  // position alone tells the channel.
  putU8(out, flags);
  if (flags & 0x01) putU8(out, cell.note);
  if (flags & 0x02) putU8(out, cell.instrument);
  // Volumes 0..64 become 0x10..0x50, which keeps volume 0 distinct from a cell without one.
  if (flags & 0x04) putU8(out, 0x10 + static_cast<unsigned>(cell.volume));
  if (flags & 0x08) putU8(out, fx.command);
  if (flags & 0x10) putU8(out, fx.param);
}

// Cells are packed into a separate buffer because their total size goes in front of them. At most
// 256 rows of 32 channels with 6 bytes each make 49152, which fits the 16-bit field.
void putPattern(Bytes& out, const Song& song, int pattern) {
  Bytes data;
  const int rows = song.patterns[pattern].rows;
  for (int row = 0; row < rows; ++row) {
    for (int ch = 0; ch < song.channels; ++ch) {
      putCell(data, cellAt(song, pattern, row, ch));
    }
  }
  // The length of this pattern header, counting itself: 4 + 1 + 2 + 2.
  putU32le(out, 9);
  putU8(out, 0);
  putU16le(out, static_cast<unsigned>(rows));
  putU16le(out, static_cast<unsigned>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

// Pitch relative to 8363 Hz on note 49, in semitones and 1/128 semitones.
struct Tuning {
  int relativeNote;
  int finetune;
};

// Rounds once to 1/128 semitones and then splits that total, so the two parts add up exactly.
// Double the base rate gives 1536, or 12 and 0; a total of 96 rounds up to semitone 1 with
// finetune 96 - 128 = -32. The finetune stays within -64..64, so it fits a signed byte.
Tuning tuningOf(double rate) {
  const long total = std::lround(12.0 * 128.0 * std::log2(rate / kModRate));
  const int relative = static_cast<int>(std::lround(static_cast<double>(total) / 128.0));
  const int fine = static_cast<int>(total - relative * 128L);
  if (relative < -96 || relative > 95) throw std::invalid_argument("XM sample rate");
  return Tuning{relative, fine};
}

// The fields before the tuning add up to kInstrumentSize and those from there to the second name
// to kSampleHeaderSize. A reader skips by these sizes, so a changed width must be matched in the
// constants.
void putInstrument(Bytes& out, const Instrument& ins) {
  const int width = ins.sixteenBit ? 2 : 1;
  putU32le(out, kInstrumentSize);
  putText(out, ins.name, 22);
  putU8(out, 0);
  putU16le(out, 1);
  putU32le(out, kSampleHeaderSize);
  putText(out, "", 96);     // every note plays sample 1
  putText(out, "", 48 * 2); // envelope points, unused
  putText(out, "", 8);      // point counts, sustain and loop points
  putU8(out, 0);            // volume envelope off
  putU8(out, 0);            // panning envelope off
  putText(out, "", 4);      // auto-vibrato off
  putU16le(out, 0);         // fade-out
  putText(out, "", 22);     // reserved up to the header size

  const Tuning tuning = tuningOf(ins.rate);
  // Length and loop are counted in bytes here, not frames: 1000 frames of 16-bit data give 2000.
  putU32le(out, static_cast<uint32_t>(ins.data.size() * width));
  putU32le(out, static_cast<uint32_t>(ins.loopStart * width));
  putU32le(out, static_cast<uint32_t>(ins.loopLength * width));
  putU8(out, static_cast<unsigned>(ins.volume));
  // Going through int8_t stores a negative value in two's complement: -32 is written as 0xE0.
  putU8(out, static_cast<uint8_t>(static_cast<int8_t>(tuning.finetune)));
  putU8(out, (ins.loopLength > 0 ? 1 : 0) | (ins.sixteenBit ? 0x10 : 0));
  putU8(out, static_cast<unsigned>(std::clamp(ins.panning, 0, 255)));
  putU8(out, static_cast<uint8_t>(static_cast<int8_t>(tuning.relativeNote)));
  putU8(out, 0);
  putText(out, ins.name, 22);

  // Sample data as differences from the previous value.
  int previous = 0;
  for (int16_t v : ins.data) {
    const int value = ins.sixteenBit ? v : to8(v);
    const int delta = value - previous;
    previous = value;
    if (ins.sixteenBit) {
      // The mask lets large steps wrap, and a reader adding in 16 bits gets the value back: from
      // 30000 to -30000 the delta -60000 is stored as 5536, and 30000 + 5536 wraps to -30000.
      putU16le(out, static_cast<unsigned>(delta) & 0xFFFF);
    } else {
      putU8(out, static_cast<unsigned>(delta) & 0xFF);
    }
  }
}

// Covers the counts and sizes that the header fields depend on. Notes, effects and sample rates
// are tested later while writing; a throw there loses only the local buffer, so no partial file is
// returned.
void checkShape(const Song& song) {
  if (song.channels < 1 || song.channels > 32) throw std::invalid_argument("XM channel count");
  if (song.instruments.size() > 128) throw std::invalid_argument("too many XM instruments");
  if (song.patterns.empty() || song.patterns.size() > 256) throw std::invalid_argument("XM pattern count");
  if (song.order.empty() || song.order.size() > 256) throw std::invalid_argument("XM order length");
  for (const Pattern& p : song.patterns) {
    if (p.rows < 1 || p.rows > 256) throw std::invalid_argument("XM pattern rows");
  }
  for (uint8_t o : song.order) {
    if (o >= song.patterns.size()) throw std::invalid_argument("order names a missing pattern");
  }
}

} // namespace

std::vector<uint8_t> writeXm(const Song& song) {
  checkShape(song);
  Bytes out;
  // The texts and the version up to the header size field fill exactly 60 bytes, the offset
  // kHeaderSize is counted from. From there, 4 + 8 * 2 + 256 bytes make 276.
  putText(out, "Extended Module: ", 17);
  putText(out, song.name, 20);
  putU8(out, 0x1A);
  putText(out, "Zorblatt datagen", 20);
  putU16le(out, 0x0104);
  putU32le(out, kHeaderSize);
  putU16le(out, static_cast<unsigned>(song.order.size()));
  putU16le(out, 0); // restart from the first order
  putU16le(out, static_cast<unsigned>(song.channels));
  putU16le(out, static_cast<unsigned>(song.patterns.size()));
  putU16le(out, static_cast<unsigned>(song.instruments.size()));
  putU16le(out, 1); // linear frequency table
  putU16le(out, static_cast<unsigned>(song.speed));
  putU16le(out, static_cast<unsigned>(song.tempo));
  // The table has 256 entries whatever the song's length; the order count above tells how many are
  // played.
  for (size_t i = 0; i < 256; ++i) {
    putU8(out, i < song.order.size() ? song.order[i] : 0);
  }
  // There are no pointers to patterns or instruments. A reader finds each block by adding up the
  // sizes before it, so the blocks must stay in this order.
  for (size_t p = 0; p < song.patterns.size(); ++p) {
    putPattern(out, song, static_cast<int>(p));
  }
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    putInstrument(out, song.instruments[i]);
  }
  return out;
}

} // namespace datagen::module
