// Arranging a song from sections: each section is four bars (one pattern)
// of chords, an optional melody and rhythms for drums, bass and arpeggio; the
// band and channel layout follow from the format.
#pragma once
#include <cstdint>
#include <vector>

#include "music_songs.h"

namespace datagen::music {

struct Section {
  const char* chords;
  const char* melody; // nullptr: the lead rests
  const char* drums;  // kick and snare, 16 or 64 characters
  const char* hats;   // 16 or 64 characters
  const char* bass;   // one bar
  const char* arp;    // one bar, nullptr: no arpeggio
  bool pads;
  bool crash = false; // a cymbal on the first beat (where the kit has one)
};

enum class Lead { Square, Bell };

struct Plan {
  const char* fileName;
  const char* title;
  Format format;
  int speed; // ticks per row
  int tempo; // a tick lasts 2.5 / tempo seconds
  Lead lead;
  std::vector<Section> sections;
  std::vector<uint8_t> order; // indices into sections
};

ComposedSong build(const Plan& plan);

} // namespace datagen::music
