/*
 * Turns a plan into a complete song. build picks a channel layout from the format, then hires the
 * band, which appends the instruments to the song and keeps their numbers. Each section becomes
 * one pattern, in which writeSection gives every part its channel and leaves the cells to the put
 * functions of the composing code. The band has to be complete before the first section, because
 * cells refer to instruments by number.
 */
#include "music_arrange.h"

#include <stdexcept>
#include <string>

#include "music_compose.h"
#include "music_instruments.h"

namespace datagen::music {

namespace {

// Channels of the two layouts: four for a MOD (drums share one), eight for
// the others (with an echo of the lead and two pad voices).
struct Layout {
  int drums;
  int hats; // -1: on the drum channel
  int bass;
  int lead;
  int echo; // -1: none
  int arp;
  int pad1; // -1: none
  int pad2;
};
constexpr Layout kFourChannels{0, -1, 1, 2, -1, 3, -1, -1};
constexpr Layout kEightChannels{0, 1, 2, 3, 4, 5, 6, 7};

struct Band {
  Placed bass;
  Placed lead;
  Placed chip;
  Placed pad;
  Placed pad2;
  DrumKit kit;
};

// An instrument placed with its stereo position (used where the format pans
// by instrument).
Placed hire(module::Song& song, Voice voice, int panning) {
  // The panning must be set before addVoice moves the instrument into the song.
  voice.instrument.panning = panning;
  return addVoice(song, std::move(voice));
}

// The order of hiring fixes the instrument numbers: in a new song the kick is 1 and the chip 7.
// The Amiga flavour gets neither pads nor crash.
Band hireBand(module::Song& song, Flavour flavour, Lead lead, bool panByInstrument) {
  Band band;
  band.kit.kick = hire(song, makeKick(flavour), 128);
  band.kit.snare = hire(song, makeSnare(flavour), 136);
  band.kit.hat = hire(song, makeHat(flavour, false), 168);
  band.kit.openHat = hire(song, makeHat(flavour, true), 168);
  band.bass = hire(song, makeBass(flavour), 128);
  band.lead = hire(song, lead == Lead::Bell ? makeBell(flavour) : makeLead(flavour), 112);
  band.chip = hire(song, makeChip(flavour), 184);
  if (flavour == Flavour::Free) {
    band.pad = hire(song, makePad(flavour), 72);
    // Only a format that pans by instrument needs a second pad to place the two voices apart.
    // Elsewhere both share one sample and their channels, panned 64 and 192, separate them.
    band.pad2 = panByInstrument ? hire(song, makePad(flavour), 184) : band.pad;
    band.kit.crash = hire(song, makeCrash(flavour), 96);
  }
  return band;
}

// Only a one-bar string is repeated; other lengths pass unchanged, and putDrums rejects those that
// are neither one bar nor four.
std::string fourBars(const char* hits) {
  std::string s(hits);
  if (s.size() == static_cast<size_t>(kBarRows)) s = s + s + s + s;
  return s;
}

// Hats go where the drum channel is silent.
std::string merged(const char* drums, const char* hats) {
  std::string d = fourBars(drums);
  const std::string h = fourBars(hats);
  for (size_t i = 0; i < d.size(); ++i) {
    // Drums win over hats: "k.s." merged with "hhhh" gives "khsh".
    if (d[i] == '.') d[i] = h[i];
  }
  return d;
}

void writeSection(module::Song& song, int pattern, const Band& band, const Layout& layout, const Section& s) {
  const std::vector<Chord> chords = parseChords(s.chords);
  auto at = [&](int channel) { return Target{&song, pattern, channel}; };
  if (layout.hats < 0) {
    putDrums(at(layout.drums), band.kit, merged(s.drums, s.hats));
  } else {
    putDrums(at(layout.drums), band.kit, fourBars(s.drums));
    std::string hats = fourBars(s.hats);
    // The cymbal takes the place of the first hat, so the crash flag has an effect only in the
    // layout with a separate hat channel.
    if (s.crash) hats[0] = 'c';
    putDrums(at(layout.hats), band.kit, hats);
  }
  putBass(at(layout.bass), band.bass, chords, s.bass, band.bass.volume);
  if (s.melody != nullptr) {
    const std::vector<Note> line = parseLine(s.melody);
    // putLine refuses only lines that are too long; this also catches one that ends early.
    if (lineRows(line) != kBars * kBarRows) throw std::invalid_argument("melody is not four bars");
    putLine(at(layout.lead), band.lead, line, band.lead.volume, 6);
    // Has to follow putLine, as it copies the lead from the finished cells: 3 rows later at 40
    // percent volume.
    if (layout.echo >= 0) putEcho(at(layout.echo), layout.lead, 3, 40);
  } else {
    // The lead stops where a section without melody starts.
    module::cellAt(song, pattern, 0, layout.lead).note = module::kNoteOff;
    if (layout.echo >= 0) module::cellAt(song, pattern, 0, layout.echo).note = module::kNoteOff;
  }
  if (s.arp != nullptr) {
    putArpeggio(at(layout.arp), band.chip, chords, s.arp, band.chip.volume);
  }
  if (s.pads && layout.pad1 >= 0) {
    // Tones 1 and 2 are the third and the fifth of the chord, so the pads leave the root to the
    // other parts.
    putPad(at(layout.pad1), band.pad, chords, 1, band.pad.volume);
    putPad(at(layout.pad2), band.pad2, chords, 2, band.pad2.volume);
  }
}

} // namespace

ComposedSong build(const Plan& plan) {
  ComposedSong out;
  out.fileName = plan.fileName;
  out.format = plan.format;
  module::Song& song = out.song;
  const bool four = plan.format == Format::Mod;
  const Layout layout = four ? kFourChannels : kEightChannels;
  song.name = plan.title;
  song.channels = four ? 4 : 8;
  song.speed = plan.speed;
  song.tempo = plan.tempo;
  // For a MOD the list stays empty, and channelPanning falls back to its alternating default.
  if (!four) {
    // Drums and bass in the middle, the rest spread out.
    song.panning = {128, 160, 128, 96, 176, 160, 64, 192};
  }
  const Band band = hireBand(song, four ? Flavour::Amiga : Flavour::Free, plan.lead, plan.format == Format::Xm);
  // Section i becomes pattern i, which is why the plan's order can be used as the song's order
  // without translation.
  for (size_t i = 0; i < plan.sections.size(); ++i) {
    song.patterns.push_back(module::makePattern(song.channels));
    writeSection(song, static_cast<int>(i), band, layout, plan.sections[i]);
  }
  song.order = plan.order;
  return out;
}

} // namespace datagen::music
