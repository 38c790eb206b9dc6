// Four-channel ProTracker module ("M.K."): 31 sample slots, 64-row patterns
// of 4-byte cells, big-endian word lengths, signed 8-bit sample data.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "module_bytes.h"
#include "module_writers.h"

namespace datagen::module {

namespace {

constexpr int kSampleSlots = 31;
constexpr int kMaxPatterns = 64;
constexpr int kMaxOrders = 128;

// The Amiga periods of the three ProTracker octaves, C-1 to B-3.
constexpr uint16_t kPeriods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// A MOD cell has one effect slot: the volume becomes command C, a note-off a
// cut to volume 0; either needs the slot free.
TrackerEffect combined(const Cell& cell) {
  TrackerEffect fx = trackerEffect(cell, "MOD");
  const bool hasEffect = cell.effect != Effect::None;
  if (cell.note == kNoteOff || cell.volume != kNoVolume) {
    if (hasEffect) {
      throw std::invalid_argument("MOD cell with a volume and an effect");
    }
    fx.command = 0xC;
    fx.param = cell.note == kNoteOff ? 0 : static_cast<uint8_t>(cell.volume);
  }
  return fx;
}

uint16_t periodOf(uint8_t note) {
  if (note == kNoNote || note == kNoteOff) {
    return 0;
  }
  if (note < kModLowestNote || note > kModHighestNote) {
    throw std::invalid_argument("note outside the MOD range");
  }
  return kPeriods[note - kModLowestNote];
}

void putCell(Bytes& out, const Cell& cell) {
  const uint16_t period = periodOf(cell.note);
  const TrackerEffect fx = combined(cell);
  putU8(out, (cell.instrument & 0xF0) | ((period >> 8) & 0x0F));
  putU8(out, period & 0xFF);
  putU8(out, ((cell.instrument & 0x0F) << 4) | fx.command);
  putU8(out, fx.param);
}

// Byte length of a sample as stored: even, because lengths are in words.
size_t storedLength(const Instrument& ins) { return (ins.data.size() + 1) & ~static_cast<size_t>(1); }

void putSampleHeader(Bytes& out, const Instrument* ins) {
  if (ins == nullptr) {
    putText(out, "", 22);
    putU16be(out, 0);
    putU8(out, 0);
    putU8(out, 0);
    putU16be(out, 0);
    putU16be(out, 1);
    return;
  }
  if (std::fabs(ins->rate - kModRate) > 1.0) {
    throw std::invalid_argument("MOD samples play at 8363 Hz");
  }
  const size_t length = storedLength(*ins);
  if (length > 0x1FFFE || ins->loopStart % 2 != 0 || ins->loopLength % 2 != 0 ||
      static_cast<size_t>(ins->loopStart + ins->loopLength) > length) {
    throw std::invalid_argument("MOD sample length or loop");
  }
  putText(out, ins->name, 22);
  putU16be(out, static_cast<unsigned>(length / 2));
  putU8(out, 0); // finetune
  putU8(out, static_cast<unsigned>(ins->volume));
  if (ins->loopLength > 0) {
    putU16be(out, static_cast<unsigned>(ins->loopStart / 2));
    putU16be(out, static_cast<unsigned>(ins->loopLength / 2));
  } else {
    putU16be(out, 0);
    putU16be(out, 1);
  }
}

void checkShape(const Song& song) {
  if (song.channels != 4) throw std::invalid_argument("a MOD has four channels");
  if (song.instruments.size() > kSampleSlots) throw std::invalid_argument("too many MOD samples");
  if (song.patterns.empty() || song.patterns.size() > kMaxPatterns) throw std::invalid_argument("MOD pattern count");
  if (song.order.empty() || song.order.size() > kMaxOrders) throw std::invalid_argument("MOD order length");
  for (const Pattern& p : song.patterns) {
    if (p.rows != 64) throw std::invalid_argument("MOD patterns have 64 rows");
  }
  for (uint8_t o : song.order) {
    if (o >= song.patterns.size()) throw std::invalid_argument("order names a missing pattern");
  }
}

// A MOD has no initial speed or tempo in its header: they go into free effect
// slots on the first row played.
Song withStartTempo(const Song& song) {
  Song copy = song;
  Pattern& first = copy.patterns[copy.order[0]];
  auto place = [&](Effect effect, int param) {
    for (int ch = 0; ch < copy.channels; ++ch) {
      Cell& cell = first.cells[ch];
      if (cell.effect == effect) return;
    }
    for (int ch = 0; ch < copy.channels; ++ch) {
      Cell& cell = first.cells[ch];
      if (cell.effect == Effect::None && cell.volume == kNoVolume && cell.note != kNoteOff) {
        cell.effect = effect;
        cell.param = static_cast<uint8_t>(param);
        return;
      }
    }
    throw std::invalid_argument("no free effect slot for the MOD's start tempo");
  };
  place(Effect::SetSpeed, song.speed);
  place(Effect::SetTempo, song.tempo);
  return copy;
}

} // namespace

std::vector<uint8_t> writeMod(const Song& original) {
  checkShape(original);
  const Song song = withStartTempo(original);
  Bytes out;
  putText(out, song.name, 20);
  for (int i = 0; i < kSampleSlots; ++i) {
    putSampleHeader(out, i < static_cast<int>(song.instruments.size()) ? &song.instruments[i] : nullptr);
  }
  putU8(out, static_cast<unsigned>(song.order.size()));
  putU8(out, 127); // ProTracker's value; the song restarts from its first position
  uint8_t highest = 0;
  for (int i = 0; i < kMaxOrders; ++i) {
    const uint8_t o = i < static_cast<int>(song.order.size()) ? song.order[i] : 0;
    highest = std::max(highest, o);
    putU8(out, o);
  }
  putText(out, "M.K.", 4);
  // Every pattern up to the highest one the order table names is stored.
  for (int p = 0; p <= highest; ++p) {
    for (int row = 0; row < 64; ++row) {
      for (int ch = 0; ch < 4; ++ch) {
        putCell(out, cellAt(song, p, row, ch));
      }
    }
  }
  for (const Instrument& ins : song.instruments) {
    for (int16_t v : ins.data) {
      putU8(out, static_cast<uint8_t>(to8(v)));
    }
    if (ins.data.size() % 2 != 0) {
      putU8(out, 0);
    }
  }
  return out;
}

} // namespace datagen::module
