// The replay reader, and the input decoding of every round it accepts: no
// file may read out of bounds, and a file it accepts decodes to the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/replay_file.h"
#include "levels/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ReplayFile file;
  std::string problem;
  if (!decodeReplay(data, size, file, problem)) {
    if (problem.empty()) __builtin_trap(); // every refusal says why
    return 0;
  }
  for (const ReplayRound& round : file.rounds) {
    if (!round.levelBytes.empty() && levelBytesProblem(round.levelBytes.data(), round.levelBytes.size()) != nullptr)
      __builtin_trap();
    InputDecoder decoder;
    beginInputDecoding(decoder, round);
    std::uint8_t down[frameInputKeys];
    std::uint32_t samples = 0;
    while (decodeInputSample(decoder, down)) ++samples;
    if (samples != round.samples) __builtin_trap();
  }
  return 0;
}
