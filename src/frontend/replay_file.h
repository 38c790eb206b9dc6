// Replay files: a match as its inputs, so that it can be played again and its
// rounds compared with what they gave when recorded. Layout in
// docs/replay-format.md; every number little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/hidden_options.h"
#include "frontend/match_options.h"
#include "input/frame_input.h"

constexpr std::uint16_t replayFormatVersion = 1;
constexpr char replayProgramVersion[] = "Zorblatt 2.1 (Linux port)";
// Bounds a reader holds a file to, far beyond any real match.
constexpr std::size_t replayMaxFileBytes = 64u << 20;
constexpr std::uint32_t replayMaxRounds = 10000;
constexpr std::uint32_t replayMaxSamples = 1u << 26;

// What a match starts from besides its keys.
struct ReplayHeader {
  std::uint16_t rulesVersion;
  std::string programVersion;
  std::uint32_t seed; // the generator as the match began
  MatchOptions options;
  HiddenOptions hidden;
  std::uint8_t keys[15];                    // the configured keys, as in ZORBLATT.CFG
  std::int32_t levelCount;                  // the level list's length (random levels draw over it)
  std::vector<std::int32_t> selectedLevels; // list indices, ascending
  bool roundMusic;                          // a round module exists (choosing one draws a number)
};

struct ReplayRound {
  std::int32_t levelIndex;
  std::string levelName;
  std::vector<std::uint8_t> levelBytes; // empty: the level could not be read
  std::uint32_t samples;                // round samples taken (roundFrame and pauseFrame)
  std::vector<std::uint8_t> input;      // their changes, encoded (below)
  std::uint8_t tableKey;
  std::uint64_t checksum; // roundChecksum after the explosion
  std::int32_t roundScore[3];
  std::int32_t totalScore[3];
};

struct ReplayFile {
  ReplayHeader header;
  std::vector<ReplayRound> rounds;
  bool ended;          // the match's end was recorded
  bool standingsShown; // and it showed the final standings
  std::uint8_t standingsKey;
};

// Writing: the header, then each round as it ends, then the end.
void encodeReplayHeader(const ReplayHeader& header, std::vector<std::uint8_t>& out);
void encodeReplayRound(const ReplayRound& round, std::vector<std::uint8_t>& out);
void encodeReplayEnd(bool standingsShown, std::uint8_t standingsKey, std::vector<std::uint8_t>& out);

// Reads a whole file's bytes. False with `problem` saying what is wrong (one
// line, no file name): a wrong magic, an unknown format, a cut or damaged
// record, a level that does not pass the level checks, input that does not
// decode. A file that stops after a whole round record reads as a match whose
// end was not recorded.
bool decodeReplay(const std::uint8_t* bytes, std::size_t size, ReplayFile& file, std::string& problem);
// The header alone, as an online match start carries it; `used` is its length.
bool decodeReplayHeader(const std::uint8_t* bytes, std::size_t size, ReplayHeader& header, std::size_t& used,
                        std::string& problem);

// --- The input of a round: only the changes -------------------------------
// Per change, the number of samples since the previous change (or since the
// round's first sample) as an unsigned LEB128 number, then the keys that
// toggled in that sample, one byte each: the make code, bit 7 set when
// another key of the same sample follows.

struct InputEncoder {
  std::uint8_t last[frameInputKeys];
  std::uint32_t samples;
  std::uint32_t lastChange;
  std::vector<std::uint8_t>* out;
};
void beginInputEncoding(InputEncoder& encoder, std::vector<std::uint8_t>& out);
void encodeInputSample(InputEncoder& encoder, const std::uint8_t down[frameInputKeys]);

struct InputDecoder {
  const std::uint8_t* bytes;
  std::size_t size, pos;
  std::uint32_t samples, sample, nextChange;
  bool changesLeft;
  std::uint8_t down[frameInputKeys];
};
void beginInputDecoding(InputDecoder& decoder, const ReplayRound& round);
// The next sample's flags; false when the round's samples are used up.
bool decodeInputSample(InputDecoder& decoder, std::uint8_t down[frameInputKeys]);
