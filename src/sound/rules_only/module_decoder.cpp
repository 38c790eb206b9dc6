// No module decoder (the rules-only build): no module ever loads.
#include "sound/module_decoder.h"

namespace soundkit {

struct ModuleDecoder {};

ModuleDecoder* openModuleDecoder(const std::uint8_t*, std::size_t) { return nullptr; }
void closeModuleDecoder(ModuleDecoder*) {}
bool rewindModule(ModuleDecoder&, bool) { return false; }
int currentModuleOrder(ModuleDecoder&) { return 0; }
bool jumpToModuleOrder(ModuleDecoder&, int) { return false; }
std::size_t renderModule(ModuleDecoder&, int, std::size_t, float*) { return 0; }

} // namespace soundkit
