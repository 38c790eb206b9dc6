// Any bytes as "ZORBLATT.CFG": the setup program's load and save, and the
// game's read and write-back, stay inside their records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/game_config.h"
#include "setup/setup_state.h"

namespace {

char scratch[] = "/tmp/zorb_cfg_fuzz_XXXXXX";

// The fuzzer ends through exit(): the folder goes with the process.
void removeScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

void enterScratchDirectory() {
  static bool done = false;
  if (done) return;
  if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) std::abort();
  std::atexit(removeScratchDirectory);
  done = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterScratchDirectory();
  std::FILE* file = std::fopen("ZORBLATT.CFG", "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  static SetupState state;
  loadSetupConfig(state);
  saveSetupConfig(state);

  GameConfig config;
  if (readGameConfigForGame(config)) {
    char name[nameFieldBytes];
    for (int p = 0; p < 3; ++p) readConfigText(config, cfgPlayerNames + p * nameFieldBytes, nameFieldBytes, 10, name);
    writeBackGameConfig(config);
  }
  return 0;
}
