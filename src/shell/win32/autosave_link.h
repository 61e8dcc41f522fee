// Autosave in the running program: the restore offered at start-up, the timer (three minutes;
// the environment variable VEXAL_AUTOSAVE_MS shortens it for tests), the copies written on a
// thread of their own so typing never waits, and the copies deleted on save and at the end.
#pragma once

namespace vexal {

class Document;

// At the end of start-up (bit 6 of "EditorFlags" set, not attached, not secondary) and when the
// option is switched on: offers the copies of a run that did not end, then starts the timer.
void StartAutosave();
// At the normal end and when the option is switched off: the timer stops, the copies go.
void StopAutosave();
// After a document was saved: its copy goes.
void AutosaveDocumentSaved(Document& doc);
// One timer pass now (the timer calls it).
void AutosaveNow();

}  // namespace vexal
