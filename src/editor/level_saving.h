// Level names, opening level files and saving them into LEVELS, and whose
// name a saved level credits.
#pragma once
#include <string>

#include "assets/game_config.h"
#include "editor/level_document.h"
#include "levels/level_list.h"

// A name as the user types it, without ".LVL".
constexpr int maxLevelNameChars = 8;

// Why `name` cannot be saved as a level, or null when it can: 1 to 8 of the
// letters A-Z (either case), digits, '_' and '-', so the game lists it and
// shows it as typed; and no file of `existing` or of LEVELS (listed or not)
// whose name differs from "NAME.LVL" only in letter case (on a case-blind disk
// they would be one).
const char* levelNameProblem(const char* name, const LevelList& existing);

// The file name a valid name is saved as: upper case and ".LVL".
void levelFileNameFor(const char* name, char (&fileName)[levelFileNameSize]);

// True when `existing` or LEVELS (listed or not) holds exactly the file `name`
// saves as, so saving replaces it (the program asks first).
bool levelNameTaken(const char* name, const LevelList& existing);

// Opens "LEVELS\" + fileName as far as the game's reader allows, named after
// it. False, with a message naming the file in `error`, when it cannot be read
// or is too short for the tile grid; `doc` is then left as it was.
bool openLevelFile(const char* fileName, LevelDocument& doc, std::string& error);

// Writes the document to "LEVELS\" + fileName in the player's files (an
// installed copy: the per-user data folder's LEVELS, made when missing)
// through a temporary file and a rename, so a failed save leaves the old file
// whole. Refuses (with a message) a file name that differs only in case from a
// file already there. On success the document is named after the file and
// unchanged; on failure it is left as it was and `error` says why.
bool saveLevelDocument(LevelDocument& doc, const char* fileName, std::string& error);

// The creator's name of the setup program's field, at most 30 characters.
void configCreatorName(const GameConfig& config, char (&name)[creatorNameSize]);
// The same from ZORBLATT.CFG (empty when it cannot be read).
void readConfigCreatorName(char (&name)[creatorNameSize]);

// A new level takes the configured name (newLevelDocument); an opened one keeps
// its own, and is credited anew only when the user asks: this.
void replaceCreator(LevelDocument& doc, const char* creator);
// True when the level credits someone other than `creator`, so the program
// can offer to replace the name.
bool creatorDiffers(const LevelDocument& doc, const char* creator);
