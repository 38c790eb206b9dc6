// The synthesised instruments of the songs. A melodic instrument is a short
// attack followed by a loop of whole waveform cycles, so it sustains without
// a click; drums are one-shot.
#pragma once
#include "module_song.h"

namespace datagen::music {

// Amiga instruments play at 8363 Hz on the reference note (MOD); free ones
// choose their own rate (S3M, XM).
enum class Flavour { Amiga, Free };

// An instrument with the musical pitch (MIDI number, 60 = middle C) it sounds
// on the reference note. Drums are played as MIDI 60.
struct Voice {
  module::Instrument instrument;
  int rootMidi = 60;
};

constexpr int kDrumMidi = 60;

Voice makeBass(Flavour flavour); // plucked saw with a round sub
Voice makeLead(Flavour flavour); // bright square lead that settles
Voice makeChip(Flavour flavour); // thin pulse for arpeggiated chords
Voice makePad(Flavour flavour);  // soft detuned chorus (long loop)
Voice makeBell(Flavour flavour); // glassy FM-like bell for melodies
Voice makeKick(Flavour flavour);
Voice makeSnare(Flavour flavour);
Voice makeHat(Flavour flavour, bool open);
Voice makeCrash(Flavour flavour);

} // namespace datagen::music
