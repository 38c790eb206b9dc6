// Helpers that turn short musical texts (chords, melodies, rhythms) into the
// cells of a song's patterns. A pattern is four bars of sixteen rows.
#pragma once
#include <string_view>
#include <vector>

#include "module_song.h"
#include "music_instruments.h"

namespace datagen::music {

constexpr int kBarRows = 16;
constexpr int kBars = 4;

struct Chord {
  int root = 48; // MIDI note in octave 3 (48..59)
  bool minor = false;
};

// "Am F C# Bbm": one chord per bar.
std::vector<Chord> parseChords(std::string_view text);

constexpr int kRest = -1;
constexpr int kTie = -2;
struct Note {
  int midi = kRest; // or kRest / kTie
  int rows = 1;
};

// "A4:4 C#5:2 r:2 -:4 | ...": note name, octave and length in rows; r rests,
// - ties on the previous note; bar lines are for the reader. MIDI 60 = C4.
std::vector<Note> parseLine(std::string_view text);
int lineRows(const std::vector<Note>& line);

// An instrument as placed in a song: its number there, root and volume.
struct Placed {
  int number = 0;
  int rootMidi = 60;
  int volume = 64;
};
Placed addVoice(module::Song& song, Voice voice);
// The cell note that sounds `midi` on this instrument.
uint8_t noteFor(const Placed& placed, int midi);

// Where a pattern is written.
struct Target {
  module::Song* song;
  int pattern;
  int channel;
};

// A melody; notes of `vibratoAfter` rows or longer get vibrato from that row on
// (0: none). Rests cut the note; notes off the beat sound a little softer.
void putLine(const Target& at, const Placed& voice, const std::vector<Note>& line, int volume, int vibratoAfter);
// The notes of channel `from` again on the target, later and quieter.
void putEcho(const Target& at, int from, int delayRows, int volumePercent);
// Bass per bar from a 16-character rhythm: R root, O octave, F fifth, T third,
// L fifth below, x off, . hold.
void putBass(const Target& at, const Placed& voice, const std::vector<Chord>& chords, std::string_view rhythm,
             int volume);
// Arpeggiated chords per bar: N new note, - keep arpeggiating, . plain hold, x off.
void putArpeggio(const Target& at, const Placed& voice, const std::vector<Chord>& chords, std::string_view rhythm,
                 int volume);
// A held chord tone per bar: 0 root, 1 third, 2 fifth, 3 octave, in octave 4.
void putPad(const Target& at, const Placed& voice, const std::vector<Chord>& chords, int tone, int volume);

struct DrumKit {
  Placed kick;
  Placed snare;
  Placed hat;
  Placed openHat;
  Placed crash; // number 0 if the kit has none
};
// Drum hits, 16 characters repeated for each bar or 64 for the whole
// pattern: k kick, s snare, S loud snare, g ghost snare, h hat, o open hat,
// c crash, . nothing.
void putDrums(const Target& at, const DrumKit& kit, std::string_view hits);

} // namespace datagen::music
