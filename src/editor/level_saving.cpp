#include "editor/level_saving.h"

#include <cstring>

const char* levelNameProblem(const char* name, const LevelList& existing) {
  (void)name;
  (void)existing;
  return "not written yet";
}

void levelFileNameFor(const char* name, char (&fileName)[levelFileNameSize]) {
  (void)name;
  fileName[0] = '\0';
}

bool levelNameTaken(const char* name, const LevelList& existing) {
  (void)name;
  (void)existing;
  return false;
}

bool openLevelFile(const char* fileName, LevelDocument& doc, std::string& error) {
  (void)fileName;
  (void)doc;
  error = "not written yet";
  return false;
}

bool saveLevelDocument(LevelDocument& doc, const char* fileName, std::string& error) {
  (void)doc;
  (void)fileName;
  error = "not written yet";
  return false;
}

void configCreatorName(const GameConfig& config, char (&name)[creatorNameSize]) {
  (void)config;
  name[0] = '\0';
}

void readConfigCreatorName(char (&name)[creatorNameSize]) { name[0] = '\0'; }

void replaceCreator(LevelDocument& doc, const char* creator) {
  (void)doc;
  (void)creator;
}

bool creatorDiffers(const LevelDocument& doc, const char* creator) {
  (void)doc;
  (void)creator;
  return false;
}
