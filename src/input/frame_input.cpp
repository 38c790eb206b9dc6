#include "input/frame_input.h"

#include "platform/keyboard_port.h"
#include "platform/window_focus.h"

namespace {

constexpr int pauseScan = 0x19; // P, the rules' pause key

void runStage(const InputStage& stage, InputMoment moment, FrameInput& input) {
  if (stage.run != nullptr) stage.run(stage.context, moment, input);
}

void runStages(InputPath& path, InputMoment moment) {
  runStage(path.source, moment, path.current);
  runStage(path.players, moment, path.current);
  runStage(path.recorder, moment, path.current);
}

// True when the window lost the focus since the last look.
bool focusLost(LiveKeyboard& live) {
  const std::uint32_t losses = platform::windowFocusLosses();
  const bool lost = losses != live.focusLossesSeen;
  live.focusLossesSeen = losses;
  return lost;
}

// A loss in a round's frame presses P, once P was up in the sample before (a
// P still down from the last press would find the pause's latch set). A loss
// while the round is paused, or between rounds, is let go: P would end the pause.
void pressPauseOnFocusLoss(LiveKeyboard& live, InputMoment moment, bool pauseWasDown, FrameInput& input) {
  const bool lost = focusLost(live);
  if (!live.pauseOnFocusLoss || moment != InputMoment::roundFrame) {
    live.focusPausePending = false;
    return;
  }
  if (lost) live.focusPausePending = true;
  if (!live.focusPausePending) return;
  if (pauseWasDown) {
    input.down[pauseScan] = 0;
    return;
  }
  input.down[pauseScan] = 1;
  live.focusPausePending = false;
}

void readLive(void* context, InputMoment moment, FrameInput& input) {
  LiveKeyboard& live = *static_cast<LiveKeyboard*>(context);
  if (isRoundSample(moment)) {
    const bool pauseWasDown = input.down[pauseScan] != 0; // the sample before, as the rules read it
    for (int k = 0; k < frameInputKeys; ++k)
      input.down[k] = live.keys.down[k].load(std::memory_order_relaxed) != 0 ? 1 : 0;
    pressPauseOnFocusLoss(live, moment, pauseWasDown, input);
    return;
  }
  if (moment == InputMoment::tableKey)
    while (platform::consoleKeyWaiting()) platform::readConsoleKey();
  input.consoleKey = platform::readConsoleKey();
  // A loss while a table waits is not a round's.
  focusLost(live);
  live.focusPausePending = false;
}

} // namespace

void sampleRoundInput(InputPath& path, InputMoment moment) {
  runStages(path, moment);
  KeyTable& table = keyTable();
  for (int k = 0; k < frameInputKeys; ++k)
    table.down[k].store(path.current.down[k] != 0 ? 1 : 0, std::memory_order_relaxed);
}

std::uint8_t sampleConsoleKey(InputPath& path, InputMoment moment) {
  runStages(path, moment);
  return path.current.consoleKey;
}

InputStage liveKeyboardSource(LiveKeyboard& live) { return InputStage{readLive, &live}; }

void beginLiveMatch(LiveKeyboard& live, bool pauseOnFocusLoss) {
  live.pauseOnFocusLoss = pauseOnFocusLoss;
  live.focusLossesSeen = platform::windowFocusLosses();
  live.focusPausePending = false;
}
