/*
 * Checks the step from written music text to pattern cells, and then the finished songs. Text is
 * parsed into notes and chords, the put functions write these into the cells of a small empty
 * song, and the tests read single cells back by pattern, row and channel. The later tests take
 * what composeSongs() returns, encode it, and count notes, tempo and length from the song's own
 * patterns and order list. Nothing is shared between tests; each one that needs a song builds its
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "music_compose.h"
#include "music_songs.h"

namespace {

using namespace datagen::music;
using datagen::module::Cell;
using datagen::module::Effect;

// The expected numbers are MIDI notes, 12 * (octave + 1) plus the semitone above C: Bb3 is 12 * 4
// + 10 = 58. The bar line yields no entry, while rests and ties do, and their rows count towards
// the total of 13.
TEST(ComposeText, MelodyTokensGiveNotesRestsAndTies) {
  const std::vector<Note> line = parseLine("A4:4 C#5:2 | Bb3:1 r:3 -:2 C0:1");
  ASSERT_EQ(line.size(), 6u);
  const int midi[] = {69, 73, 58, kRest, kTie, 12};
  const int rows[] = {4, 2, 1, 3, 2, 1};
  for (size_t i = 0; i < line.size(); ++i) {
    EXPECT_EQ(line[i].midi, midi[i]) << i;
    EXPECT_EQ(line[i].rows, rows[i]) << i;
  }
  EXPECT_EQ(lineRows(line), 13);
}

// The flat or sharp is read before the minor sign, so Bbm is B flat minor with root 58, one below
// B at 59.
TEST(ComposeText, ChordNamesGiveRootsInOctaveThree) {
  const std::vector<Chord> chords = parseChords("Am F C# Bbm B");
  ASSERT_EQ(chords.size(), 5u);
  const int roots[] = {57, 53, 49, 58, 59};
  const bool minor[] = {true, false, false, true, false};
  for (size_t i = 0; i < chords.size(); ++i) {
    EXPECT_EQ(chords[i].root, roots[i]) << i;
    EXPECT_EQ(chords[i].minor, minor[i]) << i;
  }
}

TEST(ComposeText, MalformedTextIsRefused) {
  // In turn: no length, an unknown letter, no octave, a length of zero, a letter for the octave,
  // and two octave digits.
  for (const char* bad : {"A4", "H4:2", "A:2", "A4:0", "Ax:2", "A44:2"}) {
    EXPECT_THROW(parseLine(bad), std::invalid_argument) << bad;
  }
  for (const char* bad : {"Amaj", "X", "Cm7"}) {
    EXPECT_THROW(parseChords(bad), std::invalid_argument) << bad;
  }
}

// The smallest song the put functions can write to: one blank pattern, played once.
datagen::module::Song emptySong(int channels) {
  datagen::module::Song song;
  song.channels = channels;
  song.patterns.push_back(datagen::module::makePattern(channels));
  song.order = {0};
  return song;
}

TEST(ComposeCells, MelodyCutsOnRestsAndSwingsOnLongNotes) {
  datagen::module::Song song = emptySong(2);
  const Placed lead{1, 60, 48};
  // The line fills rows 0 to 17: C5 at 0, the rest at 8, E5 at 10 and its tie from 12. Vibrato
  // sets in six rows after a strike, so at 6 and 16. C5 is MIDI 72, twelve above the 60 in lead,
  // which gives the +12 below.
  putLine(Target{&song, 0, 1}, lead, parseLine("C5:8 r:2 E5:2 -:6"), 40, 6);
  const Cell& first = cellAt(song, 0, 0, 1);
  EXPECT_EQ(first.note, datagen::module::kReferenceNote + 12);
  EXPECT_EQ(first.volume, 40);
  EXPECT_EQ(cellAt(song, 0, 5, 1).effect, Effect::None);
  EXPECT_EQ(cellAt(song, 0, 6, 1).effect, Effect::Vibrato);
  EXPECT_EQ(cellAt(song, 0, 8, 1).note, datagen::module::kNoteOff);
  EXPECT_EQ(cellAt(song, 0, 9, 1).effect, Effect::None) << "no vibrato on a rest";
  EXPECT_EQ(cellAt(song, 0, 10, 1).note, datagen::module::kReferenceNote + 16);
  // 40 * 7 / 8 = 35. Row 10 is not on a beat of four rows.
  EXPECT_EQ(cellAt(song, 0, 10, 1).volume, 35) << "off the beat, seven eighths";
  EXPECT_EQ(cellAt(song, 0, 12, 1).note, datagen::module::kNoNote) << "a tie strikes nothing";
  EXPECT_EQ(cellAt(song, 0, 15, 1).effect, Effect::None) << "counted from the strike, not the tie";
  EXPECT_EQ(cellAt(song, 0, 16, 1).effect, Effect::Vibrato);
}

TEST(ComposeCells, DefaultVolumeLeavesTheVolumeColumnFree) {
  datagen::module::Song song = emptySong(1);
  const Placed bass{2, 48, 64};
  // One letter per row: R strikes the root, O the octave above, x cuts the note. The chord root of
  // Am is 57, yet R plays 45, an octave lower, so O lands on 57 itself. The volume 64 equals the
  // one in bass, so nothing is written at row 0, while the softened 64 * 7 / 8 = 56 must be.
  putBass(Target{&song, 0, 0}, bass, parseChords("Am"), "R.O.x...........", 64);
  EXPECT_EQ(cellAt(song, 0, 0, 0).volume, datagen::module::kNoVolume);
  EXPECT_EQ(cellAt(song, 0, 0, 0).note, datagen::module::kReferenceNote + 45 - 48);
  EXPECT_EQ(cellAt(song, 0, 2, 0).note, datagen::module::kReferenceNote + 57 - 48);
  EXPECT_EQ(cellAt(song, 0, 2, 0).volume, 56) << "off-beats softer";
  EXPECT_EQ(cellAt(song, 0, 3, 0).note, datagen::module::kNoNote);
  EXPECT_EQ(cellAt(song, 0, 4, 0).note, datagen::module::kNoteOff);
}

TEST(ComposeCells, ArpeggioFollowsTheChordQuality) {
  datagen::module::Song song = emptySong(1);
  // The 16 letters span one chord, so C takes over at row 16. The parameter holds two semitone
  // offsets, one per hex digit: 3 and 7 for minor, 4 and 7 for major.
  putArpeggio(Target{&song, 0, 0}, Placed{1, 60, 30}, parseChords("Am C"), "N-..N-..N-..N-..", 30);
  EXPECT_EQ(cellAt(song, 0, 1, 0).param, 0x37) << "minor third and fifth";
  EXPECT_EQ(cellAt(song, 0, 2, 0).effect, Effect::None);
  EXPECT_EQ(cellAt(song, 0, 16, 0).param, 0x47) << "major third and fifth";
}

TEST(ComposedSongs, EveryMelodyIsFourBarsAndEverySongEncodes) {
  // composeSongs refuses a melody of the wrong length, encode a note a
  // format cannot hold.
  const std::vector<ComposedSong> songs = composeSongs();
  ASSERT_GE(songs.size(), 4u);
  for (const ComposedSong& s : songs) {
    EXPECT_NO_THROW(encode(s)) << s.fileName;
    EXPECT_EQ(s.song.order.front(), 0) << "starts on its first section";
  }
}

// Notes struck per instrument over a song's order list.
std::vector<int> strikesPerInstrument(const datagen::module::Song& song) {
  // Instrument numbers in cells start at 1, so slot 0 takes notes that name no instrument. A
  // pattern counts as often as the order list plays it.
  std::vector<int> strikes(song.instruments.size() + 1, 0);
  for (uint8_t p : song.order) {
    for (const Cell& c : song.patterns[p].cells) {
      if (c.note != datagen::module::kNoNote && c.note != datagen::module::kNoteOff) {
        ++strikes.at(c.instrument);
      }
    }
  }
  return strikes;
}

// Gives the number as cells use it, counted from 1, or 0 when no instrument has that name.
int instrumentNamed(const datagen::module::Song& song, const std::string& name) {
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    if (song.instruments[i].name == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

TEST(ComposedSongs, HaveMelodyBassAndDrumsAtAnArcadeTempo) {
  for (const ComposedSong& s : composeSongs()) {
    SCOPED_TRACE(s.fileName);
    const std::vector<int> strikes = strikesPerInstrument(s.song);
    // Either name may carry the tune. With both present the one later in the list is counted; with
    // neither the result is 0 and the next line stops the test.
    const int melody = std::max(instrumentNamed(s.song, "lead"), instrumentNamed(s.song, "bell"));
    ASSERT_GT(melody, 0);
    EXPECT_GE(strikes[melody], 40);
    for (const char* part : {"bass", "kick", "snare", "hat"}) {
      EXPECT_GE(strikes[instrumentNamed(s.song, part)], 20) << part;
    }
    // Four rows to the beat: beats per minute = 6 * tempo / speed.
    const int bpm = 6 * s.song.tempo / s.song.speed;
    const bool menu = s.fileName.rfind("MENU", 0) == 0;
    // Whole-number division drops the fraction. Tempo 150 at speed 6 gives 150 beats per minute,
    // fast enough for a round.
    EXPECT_GE(bpm, menu ? 110 : 140);
    EXPECT_LE(bpm, 190);
  }
}

TEST(ComposedSongs, LengthsAddUpToMinutesOfMusic) {
  double unique = 0.0;
  for (const ComposedSong& s : composeSongs()) {
    // A row lasts speed ticks of 2.5 / tempo seconds. At speed 6 and tempo 125 that is 0.12 s, so
    // a pattern of 64 rows lasts 7.68 s. Patterns are counted once however often the order list
    // repeats them, so this measures different music, not playing time.
    const double rowSeconds = s.song.speed * 2.5 / s.song.tempo;
    unique += static_cast<double>(s.song.patterns.size()) * 64 * rowSeconds;
  }
  EXPECT_GE(unique, 120.0);
  EXPECT_LE(unique, 240.0);
}

} // namespace
