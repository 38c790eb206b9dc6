/*
 * Turns a console key into a Command by one search through a table, after folding capitals to
 * small letters. Nothing is run or stored here: the caller gets the command and acts on it.
 */
#include "editor/editor_keys.h"

namespace {

// For small letters only: 'z' gives 25 + 1 = 26. Some codes coincide with other keys, as 'i' with
// Tab (9) and 'm' with Enter (13).
constexpr std::uint8_t ctrl(char letter) { return static_cast<std::uint8_t>(letter - 'a' + 1); }

struct KeyCommand {
  std::uint8_t key;
  // Needed because the two sets of numbers overlap: 0x3F is '?' as a character and F5 as a scan
  // code.
  bool extended;
  Command command;
};

// Letters are taken in either case.
constexpr KeyCommand keyCommands[] = {
    {'p', false, Command::pencil},
    {'l', false, Command::line},
    {'r', false, Command::rectangle},
    {'b', false, Command::filledRectangle},
    {'f', false, Command::fill},
    {'t', false, Command::teleporter},
    {'m', false, Command::nextSymmetry},
    {'g', false, Command::grid},
    {'c', false, Command::check},
    {'z', false, Command::undo},
    {ctrl('z'), false, Command::undo},
    {'y', false, Command::redo},
    {ctrl('y'), false, Command::redo},
    {',', false, Command::previousTile},
    {'.', false, Command::nextTile},
    {'[', false, Command::previousTile},
    {']', false, Command::nextTile},
    {9, false, Command::panel},
    {' ', false, Command::panel},
    {'n', false, Command::newLevel},
    {ctrl('n'), false, Command::newLevel},
    {'o', false, Command::open},
    {ctrl('o'), false, Command::open},
    {'s', false, Command::save},
    {ctrl('s'), false, Command::save},
    {'a', false, Command::saveAs},
    {13, false, Command::testPlay},
    {'?', false, Command::help},
    {27, false, Command::quit},
    {ctrl('q'), false, Command::quit},
    {0x3B, true, Command::help},     // F1
    {0x3C, true, Command::save},     // F2
    {0x3D, true, Command::saveAs},   // F3
    {0x3E, true, Command::open},     // F4
    {0x3F, true, Command::testPlay}, // F5
};

} // namespace

Command commandForKey(std::uint8_t key, bool extended) {
  // Extended keys are left alone, since a scan code from 0x41 to 0x5A would be shifted to another
  // number here. The table must therefore hold its letters in small form.
  if (!extended && key >= 'A' && key <= 'Z') key = static_cast<std::uint8_t>(key - 'A' + 'a');
  // The first match wins, so a second entry for the same key and flag would have no effect.
  for (const KeyCommand& k : keyCommands)
    if (k.key == key && k.extended == extended) return k.command;
  return Command::none;
}
