// Any bytes as the port's settings file: the parser stays inside the text and
// every setting it returns is within its range.
#include "platform/common/preferences.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::PreferenceWarning> warnings;
  const platform::Preferences p =
      platform::parsePreferences(std::string_view(reinterpret_cast<const char*>(data), size), warnings);
  if (p.scale < platform::minWindowScale || p.scale > platform::maxWindowScale) std::abort();
  if (p.deadZone < 0 || p.deadZone > 32767) std::abort();
  for (const platform::PreferenceWarning& w : warnings)
    if (w.line < 1 || w.reason.empty()) std::abort();
  return 0;
}
