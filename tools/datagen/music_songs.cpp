// The songs. Each is a few four-bar sections (one pattern each) written as
// chords, a melody and rhythms, arranged by an order list that the player
// repeats from the top.
#include "music_songs.h"

#include <stdexcept>
#include <string>

#include "module_writers.h"
#include "music_arrange.h"

namespace datagen::music {

namespace {

// Rhythms shared by the songs.
constexpr const char* kBeat = "k...s...k...s...";
// The extra kick on row 11 falls one row before the snare on row 12 and pushes the beat forward.
// With sixteen characters, the rhythm repeats in all four bars.
constexpr const char* kBeatPush = "k...s...k..ks...";
// Sixty-four characters cover the whole pattern instead of repeating per bar: three bars of kBeat
// (48 rows), then a 16-row fill. The length decides how the text is read, so an edit must keep it
// at 16 or 64.
constexpr const char* kBeatFill = "k...s...k...s...k...s...k...s...k...s...k...s...k.s.k.s.k.sgS.SS";
// Hats have a string of their own because a rhythm holds one character per row, and row 0 needs
// both a kick and a hat.
constexpr const char* kEighthHats = "h.h.h.h.h.h.h.h.";
// The open hat on row 15 leads into the next bar; the rest is kEighthHats.
constexpr const char* kOpenHats = "h.h.h.h.h.h.h.ho";

// A minor, four channels: the classic Amiga line-up.
Plan rushPlan() {
  const char* verse = "Am F C G";
  // The plain E is a major chord. Its third is G#, so the bridge melodies use G# in bar 4 although
  // the key of A minor has G.
  const char* bridge = "Dm Am F E";
  const char* pump = "R.O.R.O.R.O.R.O.";
  const char* arp = "N---N---N---N---";
  // Section values go by position: chords, melody, drums, hats, bass, arpeggio. All are strings,
  // so two swapped ones still compile. Bar lines in a melody do not align anything; the lengths
  // must add up to 16 per bar, as in 2+2+2+4+2+2+2, or all later notes shift. The Amiga lead has
  // its root at C5 (8363 / 16 = 522.7 Hz), in the middle of the MOD's three octaves, so melodies
  // must stay within C4..B6; these run from G4 to F6.
  return Plan{
      "ZORBRUSH.MOD",
      "zorb rush",
      Format::Mod,
      6,
      150,
      Lead::Square,
      {
          {verse, nullptr, kBeat, kEighthHats, pump, arp, false},
          {verse,
           "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 | F5:4 E5:2 D5:2 C5:4 A4:4 |"
           " G4:2 C5:2 E5:2 G5:4 E5:2 G5:2 C6:2 | B5:4 A5:2 G5:2 D5:8",
           kBeat, kEighthHats, pump, arp, false},
          {verse,
           "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 | F5:4 E5:2 D5:2 C5:4 A4:4 |"
           " G4:2 C5:2 E5:2 G5:4 A5:2 B5:2 C6:2 | D6:4 B5:4 G5:2 A5:2 B5:4",
           kBeatFill, kEighthHats, pump, arp, false},
          {bridge,
           "D5:6 F5:2 A5:4 F5:4 | E5:6 C5:2 A4:8 |"
           " F5:2 E5:2 F5:2 A5:2 C6:4 A5:4 | G#5:4 B5:4 E6:4 D6:2 B5:2",
           kBeatPush, kOpenHats, "R.R.O.R.R.R.O.F.", arp, false},
          {bridge,
           "D5:6 F5:2 A5:4 D6:4 | C6:6 B5:2 A5:8 |"
           " F5:2 G5:2 A5:2 C6:2 F6:4 E6:2 D6:2 | B5:4 G#5:4 E5:4 r:4",
           kBeatFill, kOpenHats, "R.R.O.R.R.R.O.F.", arp, false},
          // Half-time break: the melody spells the chords out.
          {"F G Am E",
           "C5:2 F5:2 A5:2 C6:2 A5:2 F5:2 C5:4 | D5:2 G5:2 B5:2 D6:2 B5:2 G5:2 D5:4 |"
           " E5:2 A5:2 C6:2 E6:2 C6:2 A5:2 E5:2 C5:2 | B4:4 D5:2 E5:2 G#5:4 B5:4",
           "k.......s.......", kEighthHats, "R.......R...O...", "N-------N---N---", false},
      },
      {0, 1, 2, 3, 4, 5, 1, 2},
  };
}

// E minor, fast, with echo and pads.
Plan hotPlan() {
  // B is major here, so bar 4 of the verse melodies uses its third, D#, where the key of E minor
  // has D.
  const char* verse = "Em C D B";
  const char* bridge = "Am Em C D";
  const char* drive = "R.R.O.R.R.R.O.F.";
  const char* arp = "N---N---N---N---";
  // Pairs of extra hats on rows 2-3, 6-7 and 10-11 run into the beats on rows 4, 8 and 12.
  const char* busyHats = "h.hhh.hhh.hhh.ho";
  // The order list holds section indexes from 0, so inserting a section means renumbering it.
  // Sections 1 to 4 play twice per pass and 0 and 5 once: 10 entries of 64 rows, 640 rows in all.
  // Sections 1 and 3 give an eighth value; the others leave it at its default.
  return Plan{
      "BOMBHOT.XM",
      "bomb is hot",
      Format::Xm,
      5,
      140,
      Lead::Square,
      {
          {verse, nullptr, kBeatPush, kOpenHats, drive, arp, true},
          {verse,
           "E5:3 G5:3 B5:2 E6:4 D6:2 B5:2 | C6:3 B5:3 G5:2 E5:4 G5:4 |"
           " F#5:3 A5:3 D6:2 F#6:4 E6:2 D6:2 | D#6:6 B5:2 F#5:4 D#5:4",
           kBeatPush, busyHats, drive, arp, true, true},
          {verse,
           "E5:3 G5:3 B5:2 E6:4 D6:2 B5:2 | C6:3 B5:3 G5:2 E5:4 G5:4 |"
           " F#5:3 A5:3 D6:2 F#6:4 G6:2 F#6:2 | D#6:4 E6:2 F#6:2 B5:8",
           kBeatFill, busyHats, drive, arp, true},
          {bridge,
           "A5:4 C6:4 E6:6 D6:2 | B5:4 G5:4 E5:8 |"
           " G5:2 A5:2 G5:2 E5:2 G5:4 C6:4 | D6:4 C6:2 B5:2 A5:4 F#5:4",
           kBeat, kEighthHats, "R.O.R.O.R.O.R.O.", arp, true, true},
          {bridge,
           "A5:4 C6:4 E6:6 F#6:2 | G6:4 F#6:2 E6:2 B5:8 |"
           " C6:2 D6:2 E6:2 G6:2 E6:4 C6:4 | D6:4 F#6:4 A6:4 F#6:4",
           kBeatFill, kOpenHats, "R.O.R.O.R.O.R.O.", arp, true},
          // Four on the floor, long notes over the pads.
          {"C D Em Em", "G5:8 E5:8 | A5:8 F#5:8 | B5:12 r:4 | E6:4 D6:4 B5:4 G5:4", "k...k...k...k...",
           "..o...o...o...o.", "R..R..R.R..R..O.", "N---N---N---N---", true},
      },
      {0, 1, 2, 3, 4, 5, 1, 2, 3, 4},
  };
}

// D minor, syncopated, a bell lead.
Plan fusePlan() {
  const char* verse = "Dm Bb Gm A";
  const char* bridge = "F C Bb A";
  // Steps of 3+3+2 rows: notes fall on rows 0, 3, 6, 8, 11 and 14, so the bass meets the beat on
  // rows 0 and 8 and slips off it in between.
  const char* synco = "R..R..O.R..R..F.";
  // In each group of four rows the third is a plain hold, which interrupts the arpeggio without
  // striking the chord again.
  const char* arp = "N-.-N-.-N-.-N-.-";
  // The verse snare is on rows 6 and 14 rather than 4 and 12, in keeping with the bass. The order
  // ends on section 2, whose last chord is A, the dominant of D minor, so the jump back to section
  // 0 resolves onto Dm.
  return Plan{
      "FUSE.S3M",
      "short fuse",
      Format::S3m,
      6,
      155,
      Lead::Bell,
      {
          {verse, nullptr, "k..k..s.k.k...s.", kEighthHats, synco, arp, true},
          {verse,
           "D5:2 D5:2 A5:4 F5:2 E5:2 D5:4 | F5:2 F5:2 D6:4 C6:2 Bb5:2 A5:2 F5:2 |"
           " Bb5:4 A5:2 G5:2 D5:4 G5:4 | A5:4 C#6:4 E6:4 C#6:2 A5:2",
           "k..k..s.k.k...s.", kEighthHats, synco, arp, true, true},
          {verse,
           "D5:2 D5:2 A5:4 F5:2 E5:2 D5:4 | F5:2 F5:2 D6:4 C6:2 Bb5:2 A5:2 F5:2 |"
           " Bb5:4 D6:2 G6:2 F6:4 E6:2 D6:2 | C#6:4 E6:4 A6:8",
           kBeatFill, kEighthHats, synco, arp, true},
          {bridge,
           "C6:6 A5:2 F5:4 A5:4 | G5:6 E5:2 C5:4 E5:4 |"
           " F5:2 G5:2 A5:2 Bb5:2 D6:4 Bb5:4 | C#6:4 A5:4 E5:4 C#5:2 E5:2",
           kBeatPush, kOpenHats, "R.R.O.R.R.R.O.F.", arp, true, true},
          {bridge,
           "C6:6 D6:2 F6:4 C6:4 | E6:6 D6:2 C6:4 G5:4 |"
           " F5:2 G5:2 A5:2 Bb5:2 D6:2 F6:2 Bb6:4 | A6:4 G6:2 E6:2 C#6:4 A5:4",
           kBeatFill, kOpenHats, "R.R.O.R.R.R.O.F.", arp, true},
          // The bell climbs through the chords and runs back into the verse.
          {"Gm A Dm Dm",
           "G5:4 Bb5:4 D6:4 Bb5:4 | A5:4 C#6:4 E6:4 C#6:4 | D6:6 A5:2 F5:4 D5:4 |"
           " F5:2 E5:2 D5:2 E5:2 F5:2 G5:2 A5:4",
           "k.......s.......", kOpenHats, synco, "N---N---N---N---", true},
      },
      {0, 1, 2, 3, 4, 5, 1, 2},
  };
}

// C major, the menu: brighter and a little calmer.
Plan menuPlan() {
  const char* verse = "C Am F G";
  const char* bridge = "Em Am Dm G";
  const char* walk = "R...R.O.R...R.O.";
  const char* arp = "N-------N-------";
  // Hats on rows 2, 6, 10 and 14 stay clear of the kick on row 0 and the snare on row 8.
  const char* lightHats = "..h...h...h...h.";
  // The last section rests its melody on rows 12 to 15 of bar 4, just where its 64-character drum
  // text plays the roll sSsS. Its final G chord then leads back to the C of section 0.
  return Plan{
      "MENUZORB.XM",
      "zorblatt menu",
      Format::Xm,
      6,
      128,
      Lead::Bell,
      {
          {verse, nullptr, "k.......s.......", lightHats, walk, arp, true},
          {verse, "E5:4 G5:4 C6:6 B5:2 | A5:4 E5:4 C5:8 | F5:2 G5:2 A5:4 C6:4 A5:4 | B5:4 D6:4 G5:8",
           "k.......s.......", kEighthHats, walk, arp, true, true},
          {bridge, "G5:4 B5:4 E6:4 D6:4 | C6:6 B5:2 A5:8 | F5:4 A5:4 D6:4 C6:4 | B5:2 A5:2 G5:2 F5:2 D5:8",
           "k.......s...k...", kEighthHats, walk, arp, true},
          {verse, "E5:4 G5:4 C6:6 D6:2 | E6:4 C6:4 A5:8 | F5:2 G5:2 A5:4 C6:4 F6:4 | E6:4 D6:4 B5:4 G5:4",
           "k.......s...k...", kEighthHats, walk, arp, true},
          {bridge, "B5:4 E6:4 G6:4 F#6:2 E6:2 | E6:6 D6:2 C6:8 | A5:4 D6:4 F6:4 E6:4 | D6:4 B5:4 G5:4 r:4",
           "k.......s...k...k.......s...k...k.......s...k...k...s...k.s.sSsS", kEighthHats, walk, arp, true},
      },
      {0, 1, 2, 3, 4},
  };
}

// G major, a second menu tune in the four-channel Amiga style.
Plan podPlan() {
  const char* verse = "G Em C D";
  const char* walk = "R...R.O.R...R.O.";
  const char* arp = "N-------N-------";
  // The melodies span B4 to G6, inside the range that a MOD allows this lead. The drum fill is
  // kept for section 3, the last in the order, so it marks the return to the top.
  return Plan{
      "MENUPOD.MOD",
      "zorb pod",
      Format::Mod,
      6,
      132,
      Lead::Square,
      {
          {verse, nullptr, "k.......s.......", kEighthHats, walk, arp, false},
          {verse,
           "B4:4 D5:2 G5:2 B5:4 A5:2 G5:2 | E5:4 G5:2 B5:2 E6:6 D6:2 |"
           " C6:4 B5:2 A5:2 G5:4 E5:4 | F#5:4 A5:2 D6:2 C6:4 A5:4",
           kBeat, kEighthHats, walk, arp, false},
          {verse,
           "B4:4 D5:2 G5:2 B5:4 A5:2 G5:2 | E5:4 G5:2 B5:2 E6:6 F#6:2 |"
           " G6:4 E6:2 C6:2 E6:4 G5:4 | A5:4 D6:4 F#5:2 G5:2 A5:4",
           kBeat, kEighthHats, walk, arp, false},
          {"Am Bm C D",
           "A5:6 C6:2 E6:4 C6:4 | B5:6 D6:2 F#6:4 D6:4 | E6:4 D6:2 C6:2 G5:4 C6:4 | D6:4 C6:2 B5:2 A5:4 F#5:4",
           kBeatFill, kEighthHats, walk, arp, false},
      },
      {0, 1, 2, 3},
  };
}

} // namespace

// The menu songs come first, then the round songs; callers receive them in this order.
std::vector<ComposedSong> composeSongs() {
  return {build(menuPlan()), build(podPlan()), build(rushPlan()), build(hotPlan()), build(fusePlan())};
}

std::vector<uint8_t> encode(const ComposedSong& composed) {
  // The format alone picks the writer, and the extension in fileName is not consulted, so a plan
  // must keep the two in step.
  switch (composed.format) {
  case Format::Mod: return module::writeMod(composed.song);
  case Format::S3m: return module::writeS3m(composed.song);
  case Format::Xm: return module::writeXm(composed.song);
  }
  // Reached only by a value outside the enum. With no default case above, a compiler can warn when
  // a new Format has no writer.
  throw std::invalid_argument("unknown module format");
}

} // namespace datagen::music
