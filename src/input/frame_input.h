// The one way a frame's input reaches the rules: a FrameInput record, sampled
// at each retrace wait of a round (every frame and every frame of a pause's
// shuffle) and at the key waits of the scoring table and the final standings.
// The rules still read the KeyTable; at each round sample it is set from the
// record, and nothing else writes it while a round runs through an InputPath.
//
// Who fills the record is pluggable, in three stages called in this order:
//   source   - the live keyboard (and gamepads, which press keys) or a replay;
//   players  - may set the flags of keys it plays for (computer players);
//   recorder - sees the record as the rules will read it (the replay recording).
// A stage with a null function is skipped; only the source is required.
#pragma once
#include <cstdint>

#include "input/key_table.h"

constexpr int frameInputKeys = 128;

// When a sample is taken.
enum class InputMoment : std::uint8_t {
  roundFrame,   // before a round's first pass, after each presented round frame
  pauseFrame,   // after each presented frame of a pause's shuffle
  tableKey,     // the key that leaves a scoring table (Esc ends the match)
  standingsKey, // the key that leaves the final standings
};

// Both moments of a round: the keys are sampled, the record's `down` counts.
constexpr bool isRoundSample(InputMoment moment) {
  return moment == InputMoment::roundFrame || moment == InputMoment::pauseFrame;
}

struct FrameInput {
  std::uint8_t down[frameInputKeys]; // 1 while held, by set-1 make code (round samples)
  std::uint8_t consoleKey;           // the console code read (tableKey, standingsKey)
};

struct InputStage {
  void (*run)(void* context, InputMoment moment, FrameInput& input);
  void* context;
};

struct InputPath {
  InputStage source;
  InputStage players;
  InputStage recorder;
  FrameInput current; // the last sample
};

// Takes a round sample (roundFrame or pauseFrame) through the stages and sets
// the program's KeyTable from it.
void sampleRoundInput(InputPath& path, InputMoment moment = InputMoment::roundFrame);
// Takes a console key sample (tableKey or standingsKey) and returns its key.
std::uint8_t sampleConsoleKey(InputPath& path, InputMoment moment);

// The live source: round samples copy the table the keyboard handler keeps
// (installKeyboard(live.keys) while a round runs); console samples read the
// console, a table's first dropping the keys typed before it was shown.
// With pauseOnFocusLoss, a loss of the window's focus during a round (not in
// its pause) presses P for one round frame sample, after P has been up for
// one, so the rules pause as for a P press and the recording holds it.
struct LiveKeyboard {
  KeyTable keys;
  bool pauseOnFocusLoss;
  std::uint32_t focusLossesSeen; // platform::windowFocusLosses() at the last look
  bool focusPausePending;        // a loss waits for P to be up for one sample
};
InputStage liveKeyboardSource(LiveKeyboard& live);
// A match begins: earlier losses of the focus do not count.
void beginLiveMatch(LiveKeyboard& live, bool pauseOnFocusLoss);
