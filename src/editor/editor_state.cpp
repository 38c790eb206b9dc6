/*
 * Keeps the small state that the editor's screens share: the message on show, the check of the
 * level and the title. The check is made lazily: documentChanged only marks it stale, and
 * currentCheck does the work when somebody asks.
 */
#include "editor/editor_state.h"

#include <cstdio>
#include <cstring>

void showMessage(Editor& editor, const char* text) {
  // A longer text is cut to fit, and a message still on show is replaced.
  std::snprintf(editor.message, sizeof editor.message, "%s", text);
  editor.messageFrames = messageShowFrames;
}

// The reference is to editor.check itself, so its contents change when a later call makes the
// check again. A change to doc without documentChanged leaves the old result in use.
const LevelCheck& currentCheck(Editor& editor) {
  if (editor.checkStale) {
    checkLevel(editor.doc, editor.check);
    editor.checkStale = false;
  }
  return editor.check;
}

void documentChanged(Editor& editor) { editor.checkStale = true; }

void documentTitle(const Editor& editor, char* out, int outBytes) {
  char name[levelFileNameSize];
  std::snprintf(name, sizeof name, "%s", editor.doc.named ? editor.doc.fileName : "UNNAMED");
  // "NAME.LVL" shows as the game lists it, without the extension.
  const std::size_t length = std::strlen(name);
  // A changed "ARENA.LVL" gives "ARENA*". The length test keeps a bare ".LVL" from becoming an
  // empty name.
  if (length > 4 && (std::strcmp(name + length - 4, ".LVL") == 0 || std::strcmp(name + length - 4, ".lvl") == 0))
    name[length - 4] = '\0';
  std::snprintf(out, static_cast<std::size_t>(outBytes), "%s%s", name, editor.doc.changed ? "*" : "");
}
