// The five command-line words that switch on the game's hidden modes.
#pragma once

struct HiddenOptions {
  bool hurry;            // the round does not wait for the retrace
  bool machinegun;       // held fire key fires continuously
  bool showthatredthing; // border colour marks each frame's work
  bool lotsofbox;        // boxes come every 70 frames
  bool statistics;       // each player's frames with the bomb on screen
};

// Every argument after the program name is compared with each word as a whole,
// ignoring the case of ASCII letters; anything else is ignored.
HiddenOptions parseHiddenOptions(int argc, const char* const* argv);
