/*
 * Turns a cell's effect into the command and parameter bytes of MOD-style trackers. The format
 * name serves only the error texts; speed and tempo share command F, so their ranges must not
 * overlap.
 */
#include <stdexcept>
#include <string>

#include "module_writers.h"

namespace datagen::module {

TrackerEffect trackerEffect(const Cell& cell, const char* format) {
  switch (cell.effect) {
  case Effect::None: return {};
  case Effect::Arpeggio: return {0x0, cell.param};
  case Effect::PortaUp: return {0x1, cell.param};
  case Effect::PortaDown: return {0x2, cell.param};
  case Effect::Vibrato: return {0x4, cell.param};
  case Effect::VolumeSlide: return {0xA, cell.param};
  // An extended command: parameter 3 becomes 0xC3, and only the low four bits survive.
  case Effect::NoteCut: return {0xE, static_cast<uint8_t>(0xC0 | (cell.param & 0x0F))};
  case Effect::SetSpeed:
    // F01..F1F set the speed; F20 and above would set the tempo instead.
    if (cell.param < 1 || cell.param > 31) throw std::invalid_argument(std::string(format) + " speed out of range");
    return {0xF, cell.param};
  case Effect::SetTempo:
    if (cell.param < 32) throw std::invalid_argument(std::string(format) + " tempo out of range");
    return {0xF, cell.param};
  }
  return {};
}

} // namespace datagen::module
