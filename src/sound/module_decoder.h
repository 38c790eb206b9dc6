// The decoder under the module player: libopenmpt (module_decoder.cpp), or in
// the rules-only build none (rules_only/module_decoder.cpp), where every module
// fails to load as on a machine without one and the music stays silent.
// Errors of the decoder never leave these functions.
#pragma once
#include <cstddef>
#include <cstdint>

namespace soundkit {

struct ModuleDecoder;

// nullptr when the bytes are no module this decoder plays.
ModuleDecoder* openModuleDecoder(const std::uint8_t* bytes, std::size_t size);
void closeModuleDecoder(ModuleDecoder* decoder); // nullptr is fine
// Back to the start; with loop the song repeats for ever, otherwise it ends once.
bool rewindModule(ModuleDecoder& decoder, bool loop);
// The order (pattern list position) playing now; 0 when it cannot be told.
int currentModuleOrder(ModuleDecoder& decoder);
// Jumps to row 0 of that order; false outside the song.
bool jumpToModuleOrder(ModuleDecoder& decoder, int order);
// Renders up to `frames` stereo frames of 32-bit float at `rate` into out
// (2 * frames floats); returns the frames made, 0 at the song's end or on error.
std::size_t renderModule(ModuleDecoder& decoder, int rate, std::size_t frames, float* out);

} // namespace soundkit
