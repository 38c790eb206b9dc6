// Runs the whole game in-process on the headless machine, in a fresh
// directory holding the fixture game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/game_fixture.h"
#include "frontend/temp_dir.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"

// Screen coordinates to the mouse driver's 640 x 200 units.
inline void clickAt(std::uint32_t atMs, int x, int y) {
  headless::mouseClick(atMs, static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(y));
}
// Left button held at one place for `holdMs`.
inline void holdAt(std::uint32_t atMs, int x, int y, std::uint32_t holdMs) {
  headless::mouseMove(atMs, static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(y));
  headless::mouseButtons(atMs, 1);
  headless::mouseButtons(atMs + holdMs, 0);
}
inline void tapKey(std::uint32_t atMs, std::uint8_t makeCode) {
  headless::keyPress(atMs, makeCode);
  headless::keyRelease(atMs + 40, makeCode);
}

struct RunResult {
  int exitCode = -1;
  bool exhausted = false; // the script ran out while the game waited
  std::string waitedAt;
};

struct Game;

// The record the runs below use; it keeps what the last run left.
Game& testGame();

// Runs the game with the given arguments; a run that outlives its script is
// reported, not failed, so tests can look at the machine where it stopped.
RunResult runGame(const std::vector<std::string>& arguments);

// The visible picture as a frame buffer.
std::unique_ptr<FrameBuffer> screenCopy();

// The bytes of the game's configuration file.
std::vector<unsigned char> configFileBytes();
