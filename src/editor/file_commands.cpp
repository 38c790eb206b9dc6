/*
 * Carries out the commands that replace, save or leave the level, with the questions each one
 * needs. New, open and quit first pass through changesMayGo, which may itself save; both ways of
 * saving end in saveInto, which checks the level before writing. The result of a save travels back
 * up, so a refused, cancelled or failed one also stops the command that asked for it.
 */
#include "editor/file_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/canvas_screen.h"
#include "editor/dialogs.h"
#include "editor/edit_history.h"
#include "editor/level_list_screen.h"
#include "editor/level_saving.h"

namespace {

// The editing screen without the pointer, for a dialog to open over.
void cleanPicture(Editor& editor) { drawEditingScreen(editor, 0); }

// True when the changes may go: saved, or the user let them go.
bool changesMayGo(Editor& editor) {
  if (!editor.doc.changed) return true;
  cleanPicture(editor);
  char title[32];
  documentTitle(editor, title, sizeof title);
  // The title of a changed level ends in '*', which would look odd inside the question.
  if (char* mark = std::strchr(title, '*')) *mark = '\0';
  const Choice choices[] = {{"Save", 's'}, {"Discard", 'd'}, {"Cancel", 'c'}};
  const int answer = askChoice(editor, "Unsaved changes",
                               std::string("Save the changes to ") + title + " first?", choices, 3);
  // If this save does not succeed, the answer is false and the changes stay.
  if (answer == 0) return saveLevel(editor);
  return answer == 1;
}

// Gives levelNameProblem the form that askLevelName calls, with the list that saveLevelAs has just
// built.
const char* nameProblem(const Editor& editor, const char* name) { return levelNameProblem(name, editor.levels); }

// The check's faults first: refused, or saved after the user agrees.
bool saveInto(Editor& editor, const char* fileName) {
  std::string text;
  // Fills text with what the dialogs below show. currentCheck makes the check again first if the
  // level has changed since.
  const SaveAdvice advice = saveAdvice(currentCheck(editor), text);
  cleanPicture(editor);
  if (advice == SaveAdvice::refuse) {
    tellUser(editor, "Not saved", text + "\nThe game cannot start a round on it.");
    return false;
  }
  if (advice == SaveAdvice::warn) {
    const Choice choices[] = {{"Save", 's'}, {"Cancel", 'c'}};
    if (askChoice(editor, "Save anyway?", text, choices, 2) != 0) return false;
  }
  std::string error;
  if (!saveLevelDocument(editor.doc, fileName, error)) {
    cleanPicture(editor);
    tellUser(editor, "Not saved", error);
    return false;
  }
  showMessage(editor, ("Saved " + std::string(fileName)).c_str());
  return true;
}

// Asks nothing, so callers settle unsaved changes first. The history is cleared because its steps
// belong to the level before.
void startFresh(Editor& editor) {
  newLevelDocument(editor.doc, editor.creator);
  clearHistory(editor.history);
  documentChanged(editor);
}

} // namespace

void newLevel(Editor& editor) {
  if (!changesMayGo(editor)) return;
  startFresh(editor);
  showMessage(editor, "A new level: draw it, then save it with S");
}

// Does not ask about unsaved changes either: openLevel does so beforehand, and at start-up it is
// reached only with an unchanged level. The history is cleared only once the file has opened.
bool openLevelNamed(Editor& editor, const char* fileName) {
  std::string error;
  if (!openLevelFile(fileName, editor.doc, error)) {
    cleanPicture(editor);
    tellUser(editor, "Cannot open the level", error);
    return false;
  }
  clearHistory(editor.history);
  documentChanged(editor);
  showMessage(editor, ("Opened " + std::string(fileName)).c_str());
  return true;
}

void openLevel(Editor& editor) {
  if (!changesMayGo(editor)) return;
  const ListChoice choice = runLevelListScreen(editor, true);
  settlePointer(editor);
  if (choice.kind == ListChoice::newLevel) {
    startFresh(editor);
  } else if (choice.kind == ListChoice::open) {
    openLevelNamed(editor, choice.fileName);
  } else if (choice.kind == ListChoice::quit) {
    // No second question is needed, since changesMayGo has already agreed above.
    editor.leave = true;
  }
}

bool saveLevel(Editor& editor) {
  if (!editor.doc.named) return saveLevelAs(editor);
  char fileName[levelFileNameSize];
  // A copy, so that the name passed on does not point into the document being saved.
  std::strcpy(fileName, editor.doc.fileName);
  return saveInto(editor, fileName);
}

bool saveLevelAs(Editor& editor) {
  buildLevelList(editor.levels); // saved files since the last look count too
  char name[9] = "";
  if (editor.doc.named) {
    // Offers the present name without its extension: "AB.LVL" is cut at the dot to "AB", and
    // "LONGNAME.LVL" already ends after its 8 characters.
    std::snprintf(name, sizeof name, "%.8s", editor.doc.fileName);
    if (char* dot = std::strchr(name, '.')) *dot = '\0';
  }
  // Cancel at the Replace question leads back here with the typed name still in place; only
  // cancelling the name question gives up the save.
  for (;;) {
    cleanPicture(editor);
    if (!askLevelName(editor, "Save the level as", name, nameProblem)) return false;
    if (!levelNameTaken(name, editor.levels)) break;
    char fileName[levelFileNameSize];
    levelFileNameFor(name, fileName);
    if (editor.doc.named && std::strcmp(fileName, editor.doc.fileName) == 0) break; // its own file
    cleanPicture(editor);
    const Choice choices[] = {{"Replace", 'r'}, {"Cancel", 'c'}};
    if (askChoice(editor, "The name is taken", std::string(fileName) + " is there already. Replace it?", choices, 2) ==
        0)
      break;
  }
  char fileName[levelFileNameSize];
  levelFileNameFor(name, fileName);
  return saveInto(editor, fileName);
}

// Only sets the flag; the program ends once the editing screen returns to runStages.
void quitEditor(Editor& editor) {
  if (changesMayGo(editor)) editor.leave = true;
}
