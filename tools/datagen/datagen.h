// The data generator: writes the whole game directory's data from this repository's sources.
#pragma once
#include <string>

namespace datagen {

// Each writes its files below gameDir (DATA/, SOUNDS/, LEVELS/); throws on failure.
void writeGraphics(const std::string& gameDir);                                  // GRAFFAS.VKR, PALETTES.DAT, FONT5.FNT
void writeSounds(const std::string& gameDir);                                    // the 18 effect files in SOUNDS/
void writeMusic(const std::string& gameDir);                                     // MOD, S3M and XM modules in SOUNDS/
void writeLevels(const std::string& gameDir, const std::string& levelSourceDir); // LEVELS/*.LVL
// The desktop icons, DIR/zorblatt-SIZE.png, DIR/zorblatt-setup-SIZE.png and
// DIR/zorblatt-editor-SIZE.png, RGBA.
constexpr int iconSizes[] = {64, 128};
void writeIcons(const std::string& dir);

// PNG sheets for looking at the data.
void writeGraphicsPreview(const std::string& gameDir, const std::string& previewDir);
void writeLevelPreview(const std::string& gameDir, const std::string& previewDir);

} // namespace datagen
