#include "sound/device_list.h"
#include "sound/sound_kit.h"

namespace soundkit {

bool runSetupDialog() {
  settings().device = detectDevice();
  return true;
}

} // namespace soundkit
