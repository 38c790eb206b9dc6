#include <cstring>
#include <memory>

#include "platform/display.h"
#include "platform/quit.h"
#include "setup/setup_state.h"

int runSetup() {
  auto state = std::make_unique<SetupState>();
  return runSetup(*state);
}

int runSetup(SetupState& state) {
  std::memset(&state, 0, sizeof state);
  platform::setTextMode();
  loadSetupConfig(state);
  state.menuSelection = 1;
  try {
    runSetupMenu(state);
  } catch (const platform::QuitRequest&) {
    // Closing the window leaves the way Esc does: the configuration is saved.
  }
  platform::setTextMode();
  saveSetupConfig(state);
  return state.saveFailed ? setupSaveFailedExit : 0;
}
