// The module decoder over libopenmpt.
#include "sound/module_decoder.h"

#include <libopenmpt/libopenmpt.hpp>
#include <ostream>

namespace soundkit {

struct ModuleDecoder {
  openmpt::module* player;
};

namespace {

// libopenmpt's warnings about odd files go nowhere: the programs show no kit text.
std::ostream& quietLog() {
  static std::ostream sink(nullptr);
  return sink;
}

} // namespace

ModuleDecoder* openModuleDecoder(const std::uint8_t* bytes, std::size_t size) {
  try {
    // libopenmpt tells the formats apart by their contents (XM, S3M, IT, MOD, ...).
    auto* player = new openmpt::module(bytes, size, quietLog());
    return new ModuleDecoder{player};
  } catch (...) {
    return nullptr;
  }
}

void closeModuleDecoder(ModuleDecoder* decoder) {
  if (decoder == nullptr) return;
  delete decoder->player;
  delete decoder;
}

bool rewindModule(ModuleDecoder& decoder, bool loop) {
  try {
    decoder.player->set_repeat_count(loop ? -1 : 0);
    decoder.player->set_position_seconds(0.0);
    return true;
  } catch (...) {
    return false;
  }
}

int currentModuleOrder(ModuleDecoder& decoder) {
  try {
    return decoder.player->get_current_order();
  } catch (...) {
    return 0;
  }
}

bool jumpToModuleOrder(ModuleDecoder& decoder, int order) {
  try {
    if (order < 0 || order >= decoder.player->get_num_orders()) return false;
    decoder.player->set_position_order_row(order, 0);
    return true;
  } catch (...) {
    return false;
  }
}

std::size_t renderModule(ModuleDecoder& decoder, int rate, std::size_t frames, float* out) {
  try {
    return decoder.player->read_interleaved_stereo(rate, frames, out);
  } catch (...) {
    return 0;
  }
}

} // namespace soundkit
