#include "input/frame_input.h"

#include "platform/keyboard_port.h"

namespace {

void runStage(const InputStage& stage, InputMoment moment, FrameInput& input) {
  if (stage.run != nullptr) stage.run(stage.context, moment, input);
}

void runStages(InputPath& path, InputMoment moment) {
  runStage(path.source, moment, path.current);
  runStage(path.players, moment, path.current);
  runStage(path.recorder, moment, path.current);
}

void readLive(void* context, InputMoment moment, FrameInput& input) {
  LiveKeyboard& live = *static_cast<LiveKeyboard*>(context);
  if (moment == InputMoment::roundFrame) {
    for (int k = 0; k < frameInputKeys; ++k)
      input.down[k] = live.keys.down[k].load(std::memory_order_relaxed) != 0 ? 1 : 0;
    return;
  }
  if (moment == InputMoment::tableKey)
    while (platform::consoleKeyWaiting()) platform::readConsoleKey();
  input.consoleKey = platform::readConsoleKey();
}

} // namespace

void sampleRoundInput(InputPath& path) {
  runStages(path, InputMoment::roundFrame);
  KeyTable& table = keyTable();
  for (int k = 0; k < frameInputKeys; ++k)
    table.down[k].store(path.current.down[k] != 0 ? 1 : 0, std::memory_order_relaxed);
}

std::uint8_t sampleConsoleKey(InputPath& path, InputMoment moment) {
  runStages(path, moment);
  return path.current.consoleKey;
}

InputStage liveKeyboardSource(LiveKeyboard& live) { return InputStage{readLive, &live}; }
