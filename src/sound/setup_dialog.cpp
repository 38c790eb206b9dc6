// The kit's own dialog: device, mixing quality (or a custom rate) and output
// mode, each on its own screen. It starts from the detected device; Esc on any
// screen ends it with what was chosen before.
#include "sound/device_list.h"
#include "sound/dialog_screen.h"
#include "sound/mixer.h"
#include "sound/sound_kit.h"

namespace soundkit {

namespace {

struct Quality {
  const char* name;
  int rate; // 0: ask for a custom rate
};

constexpr Quality qualities[] = {
    {"Very low (smallest CPU usage)", 22050}, {"Low", 32000}, {"Medium", 44100}, {"High", 32000},
    {"Very high (largest CPU usage)", 44100}, {"Custom", 0},
};
constexpr int mediumQuality = 2;

constexpr int customRates[] = {8000, 11025, 16000, 22050, 27429, 32000, 37800, 44100};
constexpr const char* customRateNames[] = {"8000", "11025", "16000", "22050", "27429", "32000", "37800", "44100"};
constexpr int customRateCount = 8;

struct Mode {
  const char* name;
  int outputMode;
};

constexpr Mode modes[] = {{"8-bit mono", 5}, {"8-bit stereo", 6}, {"16-bit mono", 9}, {"16-bit stereo", 10}};

// The device list, cut to what one dialog list holds; "No Sound" always stays last.
int chooseDevice(int detected) {
  int indices[dialogListMax];
  DialogList list{"Select the sound device", {}, 0, 0};
  const int total = deviceListCount();
  for (int i = 0; i < total && list.count < dialogListMax - 1; ++i) {
    if (i == noSoundDevice()) continue;
    indices[list.count++] = i;
  }
  indices[list.count++] = noSoundDevice();
  for (int i = 0; i < list.count; ++i) {
    list.items[i] = deviceListName(indices[i]);
    if (indices[i] == detected) list.selected = i;
  }
  const int choice = chooseFromList(list);
  return choice < 0 ? -1 : indices[choice];
}

// A rate from the custom list or typed; -1 when the dialog was left.
int chooseCustomRate() {
  DialogList rates{"Select the mixing rate", {}, customRateCount + 1, customRateCount - 1};
  for (int i = 0; i < customRateCount; ++i) rates.items[i] = customRateNames[i];
  rates.items[customRateCount] = "Other";
  const int choice = chooseFromList(rates);
  if (choice < 0) return -1;
  if (choice < customRateCount) return customRates[choice];
  return typeNumber("Type the mixing rate", "Mixing rate in Hz:", 5, 8000, 65535);
}

// The mixing method goes with the rate but is not kept: the file has no place for it.
bool chooseMethod() {
  DialogList methods{
      "Select the mixing method", {"Normal (low quality, faster)", "Interpolating (high quality, slower)"}, 2, 1};
  return chooseFromList(methods) >= 0;
}

// False when the dialog was left.
bool chooseRate(SoundSettings& s) {
  DialogList list{"Select the mixing quality", {}, 6, mediumQuality};
  for (int i = 0; i < 6; ++i) list.items[i] = qualities[i].name;
  const int choice = chooseFromList(list);
  if (choice < 0) return false;
  if (qualities[choice].rate != 0) {
    s.mixRate = qualities[choice].rate;
    return true;
  }
  const int rate = chooseCustomRate();
  if (rate < 0) return false;
  s.mixRate = rate;
  return chooseMethod();
}

bool chooseMode(SoundSettings& s) {
  DialogList list{"Select the output mode", {}, 4, 3};
  for (int i = 0; i < 4; ++i) list.items[i] = modes[i].name;
  const int choice = chooseFromList(list);
  if (choice < 0) return false;
  s.outputMode = modes[choice].outputMode;
  return true;
}

} // namespace

bool runSetupDialog() {
  SoundSettings& s = settings();
  const int detected = mixer().activeDevice >= 0 ? mixer().activeDevice : detectDevice();
  s.device = detected;
  const int device = chooseDevice(detected);
  if (device < 0) return true;
  s.device = device;
  // The silent device has nothing to mix for.
  if (device == noSoundDevice()) return true;
  if (!chooseRate(s)) return true;
  chooseMode(s);
  return true;
}

} // namespace soundkit
