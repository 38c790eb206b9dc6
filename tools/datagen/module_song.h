// A tracker song in memory, neutral between the MOD, S3M and XM writers.
//
// Notes count semitones: 1 is C-0 and 49 (kReferenceNote) plays a sample at
// its `rate`. That is period 428 in a MOD, C-4 at the sample's C2Spd in an
// S3M, and note 49 with the sample's relative note and finetune in an XM.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen::module {

constexpr uint8_t kNoNote = 0;
constexpr uint8_t kReferenceNote = 49;
constexpr uint8_t kHighestNote = 96;
constexpr uint8_t kNoteOff = 97;
constexpr int8_t kNoVolume = -1;
// The notes a four-channel MOD can hold (periods 856 down to 113).
constexpr uint8_t kModLowestNote = 37;
constexpr uint8_t kModHighestNote = 72;
constexpr double kModRate = 8363.0; // what a MOD sample plays at on note 49

enum class Effect : uint8_t {
  None,
  Arpeggio, // param xy: semitones above the note on ticks 1 and 2
  PortaUp,  // param: slide speed
  PortaDown,
  Vibrato,     // param xy: speed x, depth y
  VolumeSlide, // param x0 up by x, 0y down by y, per tick
  NoteCut,     // param: tick at which the note stops
  SetSpeed,    // param: ticks per row (1..31)
  SetTempo,    // param: beats per minute (32..255)
};

struct Cell {
  uint8_t note = kNoNote;
  uint8_t instrument = 0;    // 1-based; 0 keeps the channel's instrument
  int8_t volume = kNoVolume; // 0..64, or kNoVolume
  Effect effect = Effect::None;
  uint8_t param = 0;
};

struct Pattern {
  int rows = 64;
  std::vector<Cell> cells; // row-major: cells[row * channels + channel]
};

struct Instrument {
  std::string name;
  std::vector<int16_t> data; // full 16-bit scale; 8-bit writers keep the top byte
  bool sixteenBit = false;   // an XM stores 16 bits when set; MOD and S3M keep 8
  int loopStart = 0;         // in sample frames
  int loopLength = 0;        // 0: not looped
  int volume = 64;           // default volume 0..64
  double rate = kModRate;    // sample rate heard on kReferenceNote
  int panning = 128;         // XM only, 0 left .. 255 right: XM pans by instrument,
                             // the others by channel
};

struct Song {
  std::string name;
  int channels = 4;
  int speed = 6;   // ticks per row at the start
  int tempo = 125; // beats per minute at the start
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<uint8_t> order; // pattern indices; playing repeats from the first
  std::vector<int> panning;   // per channel, 0 (left) .. 255 (right); empty: alternate
};

Pattern makePattern(int channels, int rows = 64);
Cell& cellAt(Song& song, int pattern, int row, int channel);
const Cell& cellAt(const Song& song, int pattern, int row, int channel);
int channelPanning(const Song& song, int channel);

} // namespace datagen::module
