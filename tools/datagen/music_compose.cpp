/*
 * Parses short texts of chords and melodies and writes musical parts into the cells of one
 * pattern. Pitches are MIDI numbers until strike has noteFor turn them into song notes relative to
 * the voice's root. A voice must therefore pass through addVoice first, which stores its
 * instrument and returns the number, root and volume the put functions use. These functions write
 * straight into the song and throw on text they cannot use, so a failed call can leave a pattern
 * partly filled.
 */
#include "music_compose.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace datagen::music {

using module::Cell;
using module::Effect;

namespace {

int pitchClass(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
  case 'C': return 0;
  case 'D': return 2;
  case 'E': return 4;
  case 'F': return 5;
  case 'G': return 7;
  case 'A': return 9;
  case 'B': return 11;
  default: throw std::invalid_argument(std::string("not a note letter: ") + letter);
  }
}

// Letter and optional accidental from the front of `text`.
int takePitchClass(std::string_view& text) {
  // An empty text throws here through at(). The view is shortened as it is read, so the caller
  // goes on with what follows the pitch.
  int pc = pitchClass(text.at(0));
  text.remove_prefix(1);
  if (!text.empty() && text[0] == '#') {
    ++pc;
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == 'b') {
    --pc;
    text.remove_prefix(1);
  }
  // Wraps the accidentals at the octave's edges: Cb is -1 and becomes 11, B# is 12 and becomes 0.
  return (pc + 12) % 12;
}

// Runs of separators count as one, so no empty words come out and bar lines serve only the reader.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '|' && text[i] != '\n') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

Cell& cell(const Target& at, int row) { return module::cellAt(*at.song, at.pattern, row, at.channel); }

int8_t volumeFor(const Placed& voice, int volume) {
  // The instrument's own volume needs no column (and keeps a MOD's one
  // effect slot free).
  return volume == voice.volume ? module::kNoVolume : static_cast<int8_t>(volume);
}

// Sets note, instrument and volume but leaves an effect already in the cell, so effects can be
// added before or after.
void strike(const Target& at, int row, const Placed& voice, int midi, int volume) {
  Cell& c = cell(at, row);
  c.note = noteFor(voice, midi);
  c.instrument = static_cast<uint8_t>(voice.number);
  c.volume = volumeFor(voice, volume);
}

void cut(const Target& at, int row) {
  Cell& c = cell(at, row);
  // Clearing the whole cell first removes an instrument, volume or effect that would otherwise
  // accompany the note-off.
  c = Cell{};
  c.note = module::kNoteOff;
}

int patternRows(const Target& at) { return at.song->patterns.at(at.pattern).rows; }

// One chord lasts a bar, and a short list repeats: with two chords, row 40 is in bar 2 and gets
// chord 0 again.
const Chord& chordOfRow(const std::vector<Chord>& chords, int row) {
  if (chords.empty()) throw std::invalid_argument("no chords");
  return chords[static_cast<size_t>(row / kBarRows) % chords.size()];
}

int third(const Chord& c) { return c.minor ? 3 : 4; }

} // namespace

std::vector<Chord> parseChords(std::string_view text) {
  std::vector<Chord> out;
  for (std::string_view w : words(text)) {
    Chord c;
    // Roots lie in 48..59. "Am" gives 57 and minor, "Bb" gives 58 and major.
    c.root = 48 + takePitchClass(w);
    c.minor = w == "m";
    // takePitchClass has removed the letter and accidental, so only nothing or "m" may remain.
    if (!w.empty() && w != "m") throw std::invalid_argument("unknown chord kind");
    out.push_back(c);
  }
  return out;
}

// A word is a pitch with octave, "r" or "-", then a colon and a length in rows. "C#4:8" has pitch
// class 1 and gives 12 * (4 + 1) + 1 = 61 for 8 rows.
std::vector<Note> parseLine(std::string_view text) {
  std::vector<Note> out;
  for (std::string_view w : words(text)) {
    const size_t colon = w.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("note without a length");
    Note n;
    n.rows = std::stoi(std::string(w.substr(colon + 1)));
    std::string_view head = w.substr(0, colon);
    if (head == "r") {
      n.midi = kRest;
    } else if (head == "-") {
      n.midi = kTie;
    } else {
      const int pc = takePitchClass(head);
      // Exactly one digit may remain after the pitch, so octaves run from 0 to 9.
      if (head.size() != 1 || !std::isdigit(static_cast<unsigned char>(head[0]))) {
        throw std::invalid_argument("bad octave");
      }
      n.midi = 12 * (head[0] - '0' + 1) + pc;
    }
    if (n.rows < 1) throw std::invalid_argument("bad length");
    out.push_back(n);
  }
  return out;
}

int lineRows(const std::vector<Note>& line) {
  int rows = 0;
  for (const Note& n : line) rows += n.rows;
  return rows;
}

// Root and volume are read before the instrument is moved away. The number is the size after the
// push, which makes it 1-based as cells expect.
Placed addVoice(module::Song& song, Voice voice) {
  Placed placed;
  placed.rootMidi = voice.rootMidi;
  placed.volume = voice.instrument.volume;
  song.instruments.push_back(std::move(voice.instrument));
  placed.number = static_cast<int>(song.instruments.size());
  return placed;
}

// A voice played at its root gives note 49, where the sample runs at its own rate. With root 60,
// MIDI 72 gives 61, an octave higher.
uint8_t noteFor(const Placed& placed, int midi) {
  const int note = module::kReferenceNote + midi - placed.rootMidi;
  if (note < 1 || note > module::kHighestNote) throw std::invalid_argument("note out of range");
  return static_cast<uint8_t>(note);
}

void putLine(const Target& at, const Placed& voice, const std::vector<Note>& line, int volume, int vibratoAfter) {
  // Checked before anything is written, so the row counter below cannot leave the pattern.
  if (lineRows(line) > patternRows(at)) throw std::invalid_argument("melody longer than its pattern");
  int row = 0;
  int held = 0; // rows the current note has sounded
  for (const Note& n : line) {
    if (n.midi == kRest) {
      cut(at, row);
      // A negative count marks silence: it does not grow and keeps vibrato off until the next
      // note. A tie changes neither cell nor count, so the old note sounds on and its vibrato
      // arrives on time.
      held = -1;
    } else if (n.midi != kTie) {
      // Notes off the beat a little softer: the line breathes with the beat.
      strike(at, row, voice, n.midi, row % 4 == 0 ? volume : volume * 7 / 8);
      held = 0;
    }
    for (int r = 0; r < n.rows; ++r, ++row) {
      // With vibratoAfter at 6 a note sounds plain for six rows and wavers from the seventh; 0
      // turns vibrato off.
      if (held >= 0 && vibratoAfter > 0 && held >= vibratoAfter) {
        Cell& c = cell(at, row);
        c.effect = Effect::Vibrato;
        c.param = 0x34;
      }
      if (held >= 0) ++held;
    }
  }
}

// Reads the finished cells of another channel, so the source line must be written first. Note-offs
// are copied as well, which ends the echo after the lead's rests.
void putEcho(const Target& at, int from, int delayRows, int volumePercent) {
  const int rows = patternRows(at);
  // Source notes in the last delayRows rows get no echo; nothing carries over into the next
  // pattern.
  for (int row = 0; row + delayRows < rows; ++row) {
    const Cell& source = module::cellAt(*at.song, at.pattern, row, from);
    if (source.note == module::kNoNote) continue;
    Cell& c = cell(at, row + delayRows);
    c = Cell{};
    c.note = source.note;
    c.instrument = source.instrument;
    if (source.note != module::kNoteOff) {
      // A cell without a volume plays at its instrument's default, so that value is looked up and
      // scaled. The echo then carries an explicit volume: 56 at 40 percent gives 22.
      const int base =
          source.volume == module::kNoVolume ? at.song->instruments.at(source.instrument - 1).volume : source.volume;
      c.volume = static_cast<int8_t>(base * volumePercent / 100);
    }
  }
}

void putBass(const Target& at, const Placed& voice, const std::vector<Chord>& chords, std::string_view rhythm,
             int volume) {
  if (rhythm.size() != kBarRows) throw std::invalid_argument("bass rhythm is one bar");
  for (int row = 0; row < patternRows(at); ++row) {
    const Chord& chord = chordOfRow(chords, row);
    // An octave below the chord, which puts the root in 36..47.
    const int root = chord.root - 12;
    int midi = 0;
    switch (rhythm[row % kBarRows]) {
    case 'R': midi = root; break;
    case 'O': midi = root + 12; break;
    case 'F': midi = root + 7; break;
    case 'T': midi = root + third(chord); break;
    // The fifth below the root, or the one above when that would fall under 36: root 45 gives 40,
    // but root 36 gives 43 instead of 31.
    case 'L': midi = root - 5 < 36 ? root + 7 : root - 5; break;
    // Inside the switch, continue moves on to the next row, so a cut or a rest never reaches the
    // strike below.
    case 'x': cut(at, row); continue;
    case '.': continue;
    default: throw std::invalid_argument("unknown bass step");
    }
    // Off-beats a little softer, so the line grooves.
    strike(at, row, voice, midi, row % 4 == 0 ? volume : volume * 7 / 8);
  }
}

void putArpeggio(const Target& at, const Placed& voice, const std::vector<Chord>& chords, std::string_view rhythm,
                 int volume) {
  if (rhythm.size() != kBarRows) throw std::invalid_argument("arpeggio rhythm is one bar");
  for (int row = 0; row < patternRows(at); ++row) {
    const Chord& chord = chordOfRow(chords, row);
    // Third in the high nibble, fifth in the low one: 0x47 for a major chord, 0x37 for a minor
    // one.
    const uint8_t param = static_cast<uint8_t>((third(chord) << 4) | 7);
    const char step = rhythm[row % kBarRows];
    if (step == 'x') {
      cut(at, row);
      continue;
    }
    // A '-' normally keeps the sounding note and only repeats the effect. On a bar's first row it
    // strikes too, since the chord may have changed there.
    if (step == 'N' || (row % kBarRows == 0 && step != '.')) {
      strike(at, row, voice, chord.root + 12, volume);
    }
    if (step == 'N' || step == '-') {
      Cell& c = cell(at, row);
      c.effect = Effect::Arpeggio;
      c.param = param;
    }
  }
}

void putPad(const Target& at, const Placed& voice, const std::vector<Chord>& chords, int tone, int volume) {
  for (int row = 0; row < patternRows(at); row += kBarRows) {
    const Chord& chord = chordOfRow(chords, row);
    const int offsets[] = {0, third(chord), 7, 12};
    // The mask keeps the index within the four offsets. For C minor with root 48, tone 1 gives 48
    // + 12 + 3 = 63.
    strike(at, row, voice, chord.root + 12 + offsets[tone & 3], volume);
  }
}

// A one-bar line repeats through the pattern, while a four-bar line fills its 64 rows once.
// Capital S is a snare at full volume, and g a quiet one at a third of its own.
void putDrums(const Target& at, const DrumKit& kit, std::string_view hits) {
  if (hits.size() != kBarRows && hits.size() != static_cast<size_t>(kBarRows * kBars)) {
    throw std::invalid_argument("drum line is one bar or four");
  }
  for (int row = 0; row < patternRows(at); ++row) {
    const Placed* voice = nullptr;
    int volume = 0;
    switch (hits[static_cast<size_t>(row) % hits.size()]) {
    case 'k':
      voice = &kit.kick;
      volume = kit.kick.volume;
      break;
    case 's':
      voice = &kit.snare;
      volume = kit.snare.volume;
      break;
    case 'S':
      voice = &kit.snare;
      volume = 64;
      break;
    case 'g':
      voice = &kit.snare;
      volume = kit.snare.volume / 3;
      break;
    case 'h':
      voice = &kit.hat;
      volume = row % 4 == 0 ? kit.hat.volume : kit.hat.volume * 3 / 4;
      break;
    case 'o':
      voice = &kit.openHat;
      volume = kit.openHat.volume;
      break;
    case 'c':
      voice = &kit.crash;
      volume = kit.crash.volume;
      break;
    case '.': continue;
    default: throw std::invalid_argument("unknown drum");
    }
    // Number 0 stands for a voice the kit lacks, and its hits are dropped. Real instruments count
    // from 1.
    if (voice->number == 0) continue;
    strike(at, row, *voice, kDrumMidi, volume);
  }
}

} // namespace datagen::music
