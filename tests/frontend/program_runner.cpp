/*
 * Runs the program inside the test process and gives tests the state it leaves behind: the game
 * record, the screen and the configuration file.
 */
#include "frontend/program_runner.h"

#include <cstring>

#include "frontend/game.h"
#include "frontend/program.h"
#include "platform/display.h"

Game& testGame() {
  static auto game = std::make_unique<Game>();
  return *game;
}

RunResult runGame(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"zorblatt"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  RunResult result;
  try {
    result.exitCode = runZorblatt(testGame(), static_cast<int>(argv.size()), argv.data());
  } catch (const headless::ScriptExhausted& e) {
    // The exception skips the assignment of exitCode, which stays -1; the text says where the game
    // was waiting.
    result.exhausted = true;
    result.waitedAt = e.what();
  }
  return result;
}

std::unique_ptr<FrameBuffer> screenCopy() {
  auto fb = std::make_unique<FrameBuffer>();
  std::memcpy(fb->pixels, platform::screen(), frameBytes);
  return fb;
}

std::vector<unsigned char> configFileBytes() { return readHostFile("ZORBLATT.CFG"); }
