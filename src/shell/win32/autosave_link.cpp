// Autosave in the running program (see autosave_link.h).
#include "shell/win32/autosave_link.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/autosave/autosave_engine.h"
#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "shell/core/window_titles.h"
#include "shell/output/win32/output_client.h"
#include "shell/settings/settings_records.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

namespace {

// Saves modified documents in the background by passing a WriteJob back and forth between the UI
// thread and short-lived writer threads. AutosaveNow, called by the timer, starts a pass;
// StartWriting collects a document and starts WriterThread, which posts the finished job to the
// sink window, and WrittenOnUiThread records it and starts the next. The writer thread reads only
// the sink handle from the shared State. StartAutosave offers leftover copies before it sets the
// timer, and StopAutosave waits for the write in hand before it deletes the copies.
constexpr UINT kDefaultPeriodMs = 180000;
constexpr int kRestoreDialog = 8200;
constexpr int kRestoreList = 8201;
constexpr int kRestoreButton = 8202;
constexpr int kForgetButton = 8203;
constexpr UINT kMsgCopiesWritten = WM_APP + 1;

// `results` runs parallel to `copies`, index by index. The job travels as a raw pointer through
// the thread parameter and the message, and whoever receives it takes ownership in a unique_ptr.
struct WriteJob {
  std::vector<PendingCopy> copies;
  std::vector<FileError> results;
};

struct State {
  // Null while autosave is off; AutosaveNow, StartWriting and WrittenOnUiThread test it before
  // they go on.
  std::unique_ptr<AutosaveEngine> engine;
  int passWritten = 0;       // copies written so far in this pass
  UINT_PTR timer = 0;
  HWND sink = nullptr;       // receives the writer thread's results
  bool writing = false;      // a pass is being written; the next tick waits for it
  bool stopping = false;     // the end: the pass in hand finishes, no further document starts
};

State& TheState() {
  static State state;
  return state;
}

// The environment variable can only shorten the period: 500 gives 500 ms, while 50, 200000 or text
// without a leading number gives the default of 180000.
UINT PeriodMs() {
  if (const char* text = std::getenv("VEXAL_AUTOSAVE_MS")) {
    const long ms = std::strtol(text, nullptr, 10);
    if (ms >= 100 && ms <= static_cast<long>(kDefaultPeriodMs)) return static_cast<UINT>(ms);
  }
  return kDefaultPeriodMs;
}

// Declared ahead because WrittenOnUiThread calls it to keep the pass going.
bool StartWriting();

// A pass goes one document at a time: its text is taken between messages, written on the
// writer thread, and the next document follows when the sink hears back.
void WrittenOnUiThread(std::unique_ptr<WriteJob> job) {
  State& s = TheState();
  // Cleared before StartWriting below, which sets it again if another document follows.
  s.writing = false;
  if (!s.engine) return;
  for (std::size_t i = 0; i < job->copies.size(); ++i) {
    if (job->results[i]) {
      // The copies before this one are already recorded as written; this one and those after it
      // are reported as failed.
      for (std::size_t j = i; j < job->copies.size(); ++j) s.engine->Failed(TheEditor(), job->copies[j]);
      App().prompt->ShowError(AutosaveEngine::FailureText(job->copies[i]));
      s.passWritten = 0;
      return;  // that pass stops at the first failure
    }
    s.engine->Written(job->copies[i]);
    ++s.passWritten;
  }
  // True means another document is on its way, so the message waits for the end of the pass: three
  // documents make three round trips and then one "3 files autosaved".
  if (StartWriting()) return;
  if (s.passWritten > 0) output::ShowTransient(std::to_string(s.passWritten) + " files autosaved");
  s.passWritten = 0;
}

// Owns the job until it is posted. Exceptions are caught here because nothing above a thread
// function could handle them.
DWORD WINAPI WriterThread(LPVOID parameter) {
  std::unique_ptr<WriteJob> job(static_cast<WriteJob*>(parameter));
  try {
    for (const PendingCopy& copy : job->copies) {
      FileError error = AutosaveEngine::WriteCopy(RealFileSystem(), copy);
      const bool failed = static_cast<bool>(error);
      job->results.push_back(std::move(error));
      if (failed) break;  // that pass stops at the first failure
    }
    // Gives every copy a result, as WrittenOnUiThread indexes both vectors alike. If the second of
    // three fails, the third gets "not written".
    job->results.resize(job->copies.size(), FileError{FileError::Other, "not written"});
  } catch (...) {
    job->results.assign(job->copies.size(), FileError{FileError::Other, "not written"});
  }
  HWND sink = TheState().sink;
  WriteJob* raw = job.release();
  // Once posted, the job belongs to the sink; it is deleted here only if the message could not be
  // sent.
  if (!sink || !PostMessageA(sink, kMsgCopiesWritten, 0, reinterpret_cast<LPARAM>(raw))) delete raw;
  return 0;
}

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kMsgCopiesWritten) {
    // An exception must not leave a window procedure and pass through the system's code; the job
    // is freed either way.
    try {
      WrittenOnUiThread(std::unique_ptr<WriteJob>(reinterpret_cast<WriteJob*>(lp)));
    } catch (...) {
    }
    return 0;
  }
  return DefWindowProcA(window, message, wp, lp);
}

// A message-only window is never shown and exists to bring results to the thread that created it.
// The class is registered once, and a failed registration is tried again on the next call.
HWND CreateSink() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SinkProc;
    wc.hInstance = App().instance;
    wc.lpszClassName = "VexalAutosaveSink";
    registered = RegisterClassA(&wc) != 0;
  }
  return CreateWindowExA(0, "VexalAutosaveSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, App().instance, nullptr);
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD) {
  try {
    AutosaveNow();
  } catch (...) {
  }
}

// ---- the restore dialog (the "Modified files" dialog retitled) ----

struct RestoreDialogData {
  // Points into the listing held by OfferRestore, which outlives the modal dialog.
  const std::vector<RestoreCandidate>* copies = nullptr;
};

INT_PTR CALLBACK RestoreDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* data = reinterpret_cast<const RestoreDialogData*>(lp);
      SetWindowTextA(dialog, "Restore auto saved files");
      SetDlgItemTextA(dialog, kRestoreButton, "Restore");
      ShowWindow(GetDlgItem(dialog, kForgetButton), SW_HIDE);
      HWND list = GetDlgItem(dialog, kRestoreList);
      SendMessageA(list, LB_SETHORIZONTALEXTENT, 2000, 0);
      for (const RestoreCandidate& c : *data->copies)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.display.c_str()));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kRestoreButton) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// Opens (or finds) the copy's document and puts the copy's text into it.
bool RestoreOne(const RestoreCandidate& candidate) {
  Editor& ed = TheEditor();
  const std::string path = UpperCase(candidate.copy.path);
  HWND window = nullptr;
  if (Document* doc = ed.FindDocument(path, false)) {
    for (const auto& v : ed.views())
      if (&v->document() == doc && v->window) window = reinterpret_cast<HWND>(v->window);
  }
  if (!window) window = OpenDocument("\"" + path + "\"");
  if (!window) return false;
  SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  // The redraw flag below is set on the editor's current view, so this window's view has to be the
  // current one.
  for (const auto& v : ed.views())
    if (v->window == reinterpret_cast<std::uintptr_t>(window)) ed.MakeViewCurrent(*v);
  const bool ok = TheState().engine->RestoreInto(ed, candidate);
  ed.view().redraw |= kRedrawAll;
  InvalidateRect(window, nullptr, TRUE);
  UpdateDocumentTitle(window);
  UpdateLineStatus();
  return ok;
}

// Offers the copies left by a run that did not end; true when any was restored.
bool OfferRestore() {
  State& s = TheState();
  AppRecord& app = App();
  // The folder is checked before it is searched. One that was just created cannot hold copies from
  // an earlier run, so nothing is offered.
  switch (s.engine->PrepareFolder()) {
    case FolderState::Created:
      return false;
    case FolderState::Unwritable:
      app.prompt->ShowError("Impossible to write to autosave dir\n" + s.engine->folder() + "\nAutosave will be disabled");
      // The flag is kept in both the settings and the running state, so both are cleared; dropping
      // the engine then tells StartAutosave not to set a timer.
      Settings().editor.editorFlags &= ~kEditorAutoSave;
      app.editorFlags &= ~static_cast<unsigned>(kEditorAutoSave);
      s.engine.reset();
      return false;
    case FolderState::Ready:
      break;
  }
  const AutosaveEngine::Listing listing = s.engine->FindCopies();
  if (listing.error) {
    app.prompt->ShowError(*listing.error);
    return false;
  }
  if (listing.copies.empty()) return false;
  RestoreDialogData data{&listing.copies};
  const INT_PTR answer = DialogBoxParamA(app.instance, MAKEINTRESOURCEA(kRestoreDialog), app.frame, RestoreDialogProc,
                                         reinterpret_cast<LPARAM>(&data));
  if (answer != IDOK) {
    if (app.prompt->Ask("Erase the autosaved files?", Buttons::YesNo) == Answer::Yes) s.engine->Erase(listing.copies);
    return false;
  }
  bool any = false;
  // `|=` does not short-circuit, so the remaining copies are still restored after one succeeds or
  // fails.
  for (const RestoreCandidate& c : listing.copies) any |= RestoreOne(c);
  return any;
}

}  // namespace

void StartAutosave() {
  State& s = TheState();
  AppRecord& app = App();
  // A second call while the timer runs does nothing, and without a compiler root there is no
  // folder to use.
  if (s.timer || app.compilerRoot.empty()) return;
  s.engine = std::make_unique<AutosaveEngine>(RealFileSystem(), AutosaveFolder(app.compilerRoot));
  if (OfferRestore()) app.prompt->ShowInfo("Autosaved files restored in the editor");
  if (!s.engine) return;  // switched off: the folder cannot be written
  if (!s.sink) s.sink = CreateSink();
  // Set last, so no tick arrives while the restore dialog is open. The timer has no window, so the
  // returned id is what StopAutosave needs to end it.
  s.timer = SetTimer(nullptr, 0, PeriodMs(), TimerProc);
}

void StopAutosave() {
  State& s = TheState();
  if (s.timer) KillTimer(nullptr, s.timer);
  s.timer = 0;
  // Makes StartWriting refuse, so the chain ends with the document now being written.
  s.stopping = true;
  // A pass still being written finishes first, so its copies are deleted too.
  for (int i = 0; s.writing && i < 500; ++i) {
    // The result comes as a message to this thread, so it must be dispatched here or `writing`
    // would stay set. 500 rounds of 10 ms limit the wait to about five seconds.
    MSG msg;
    while (PeekMessageA(&msg, s.sink, kMsgCopiesWritten, kMsgCopiesWritten, PM_REMOVE)) DispatchMessageA(&msg);
    if (s.writing) Sleep(10);
  }
  if (s.engine) s.engine->DeleteAllCopies();
  s.engine.reset();
  s.stopping = false;
}

void AutosaveDocumentSaved(Document& doc) {
  if (TheState().engine) TheState().engine->DeleteCopy(doc);
}

// A tick during an unfinished write is dropped, not queued; the next tick tries again.
void AutosaveNow() {
  State& s = TheState();
  if (!s.engine || s.writing) return;
  s.passWritten = 0;
  (void)StartWriting();
}

namespace {

// Takes the next document's text and hands it to a writer thread; false when none is left.
bool StartWriting() {
  State& s = TheState();
  if (s.stopping || !s.engine) return false;
  auto job = std::make_unique<WriteJob>();
  // The text is taken here on the UI thread, so the writer works from the copy and does not touch
  // the editor.
  job->copies = s.engine->Collect(TheEditor(), RealClock().LocalNow(), 1);
  if (job->copies.empty()) return false;
  s.writing = true;
  WriteJob* raw = job.release();
  HANDLE thread = CreateThread(nullptr, 0, WriterThread, raw, 0, nullptr);
  if (!thread) {  // no thread: write here
    std::unique_ptr<WriteJob> here(raw);
    for (const PendingCopy& copy : here->copies) here->results.push_back(AutosaveEngine::WriteCopy(RealFileSystem(), copy));
    s.writing = false;
    // The result is posted even though it is ready, so the pass continues through the sink as
    // usual instead of recursing through WrittenOnUiThread.
    PostMessageA(s.sink, kMsgCopiesWritten, 0, reinterpret_cast<LPARAM>(here.release()));
    return true;
  }
  // Closing the handle does not stop the thread; its end is learnt from the message.
  CloseHandle(thread);
  return true;
}

}  // namespace

}  // namespace vexal
