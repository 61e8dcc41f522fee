// The Versions menu's commands: each takes the open project (refusing without one that uses
// versioning), starts a session over its CMS folder, asks what its dialog asks and runs the
// CMS operation, reporting in the output window.
#include "cms/win32/versions_commands.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <windows.h>

#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "base/resource_ids.h"
#include "cms/archive/cms_reader.h"
#include "cms/archive/line_ends.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/put_several.h"
#include "cms/versions/versions_forms.h"
#include "cms/views/function_history.h"
#include "cms/views/revision_records.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/identification_dialog.h"
#include "cms/win32/journal_dialogs.h"
#include "cms/win32/locks_dialog.h"
#include "cms/win32/preferences_dialog.h"
#include "cms/win32/put_all_progress.h"
#include "cms/win32/put_get_dialogs.h"
#include "cms/win32/query_dialog.h"
#include "cms/win32/release_dialogs.h"
#include "cms/win32/revision_dialogs.h"
#include "cms/win32/versions_host.h"
#include "editor/text/editor.h"
#include "platform/win32/procedure_guard.h"
#include "shell/commands/command_table.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "utils/compare/patch.h"
#include "utils/compare/report.h"
#include "utils/win32/changes_dialog.h"
#include "utils/win32/compare_window.h"

namespace vexal::cms::win32 {

namespace {

// Trailing separators are stripped so that callers can append a backslash and a name: "C:\Temp\"
// comes back as "C:\Temp". The buffer starts zeroed, so a failed GetTempPathA gives an empty
// string.
std::string TempDirectory() {
  char dir[MAX_PATH] = {0};
  GetTempPathA(MAX_PATH, dir);
  std::string d = dir;
  while (!d.empty() && (d.back() == '\\' || d.back() == '/')) d.pop_back();
  return d;
}

// The file a command works on: the current document's, else one chosen among the project's.
std::string FileToWorkOn(const VersionsProject& p, bool saveFirst) {
  // With a document open the project's list is not consulted, so the file returned need not be one
  // of the project's.
  std::string file = CurrentFile(saveFirst);
  if (!file.empty()) return file;
  std::vector<std::string> files;
  for (const auto& f : p.files) files.push_back(ProjectPath(p, f));
  if (files.empty()) {
    App().prompt->ShowInfo("No files are defined in this project");
    return {};
  }
  // The dialog for getting several files serves here as a picker: the first file chosen is used
  // and the output folder is ignored. Cancel and an empty choice both give an empty string, on
  // which the callers give up.
  auto chosen = AskGetAll(Frame(), files, "");
  if (!chosen || chosen->files.empty()) return {};
  return chosen->files.front();
}

// Runs `body` with a session over the open project's CMS folder.
template <class Body>
void WithSession(Body body) {
  // Both early returns are silent here because ProjectForVersions and FetchLogin do the telling.
  // The session belongs to this call and is destroyed when `body` returns, so a body must not keep
  // the reference or anything that points into it.
  std::optional<VersionsProject> p = ProjectForVersions();
  if (!p) return;
  std::unique_ptr<VersionsSession> v = StartSession(*p);
  if (!v) return;
  body(*v);
}

// The save question comes first, so that edits can reach the disk before the put. The dialog's
// answers then pass through MakePutRequest, which either fills the request or gives the text to
// show.
void PutCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, true);
    if (file.empty()) return;
    std::optional<PutForm> form = AskPut(Frame(), *v.session, PutFormFor(v.project, file, v.session->login));
    if (!form) return;
    PutRequest r;
    std::string refusal;
    if (!MakePutRequest(*form, v.session->login, r, refusal)) {
      v.prompt->ShowError(refusal);
      return;
    }
    // A quiet put leaves the earlier contents of the output window standing.
    if (!(r.flags & kPutQuiet)) ClearOutput();
    Put(*v.session, r);
  });
}

void GetCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, false);
    if (file.empty()) return;
    // The revision has to be chosen before the options are asked, because the options form is
    // prepared for that revision.
    auto chosen = ChooseRevisions(Frame(), *v.session, file, false, "Choose a version from a CMS file");
    if (!chosen || chosen->empty()) return;
    std::optional<GetForm> form = AskGetOptions(Frame(), GetFormFor(v.project, file, chosen->front()));
    if (!form) return;
    GetRequest r;
    std::string refusal;
    if (!MakeGetRequest(*form, r, refusal)) {
      v.prompt->ShowError(refusal);
      return;
    }
    if (!(r.flags & kGetQuiet)) ClearOutput();
    if (!Get(*v.session, r)) return;
    // An empty output name means that the get wrote over the working file itself. The reload comes
    // before the open, so that a document already open on that path takes the new text from disk.
    const std::string written = r.output.empty() ? r.file : r.output;
    ReloadOpenFile(written);
    OpenDocument("\"" + written + "\"");
  });
}

// There is no check for a project without files: an empty list goes to the dialog, and an empty
// choice ends the command.
void GetAllCommand() {
  WithSession([](VersionsSession& v) {
    std::vector<std::string> files;
    for (const auto& f : v.project.files) files.push_back(ProjectPath(v.project, f));
    auto chosen = AskGetAll(Frame(), files, v.project.directory);
    if (!chosen || chosen->files.empty()) return;
    ClearOutput();
    const int got = GetAll(*v.session, chosen->files, chosen->outputDirectory);
    // With five files chosen and GetAll returning 3, this reads "3 of 5 modules got into" and the
    // folder.
    v.output.Line(std::to_string(got) + " of " + std::to_string(chosen->files.size()) + " modules got into " +
                  chosen->outputDirectory);
  });
}

void PutAllCommand() {
  WithSession([](VersionsSession& v) {
    std::vector<std::string> files;
    for (const auto& f : v.project.files) files.push_back(ProjectPath(v.project, f));
    if (files.empty()) {
      v.prompt->ShowInfo("No files are defined in this project");
      return;
    }
    // The user is offered just the files that FilesNeedingCheckIn returns, not the whole project.
    // When it returns none, the command ends before its dialog.
    std::vector<std::string> needing = FilesNeedingCheckIn(*v.session, files);
    if (needing.empty()) return;
    auto chosen = AskPutAll(Frame(), needing);
    if (!chosen || chosen->files.empty()) return;
    ClearOutput();
    // An empty description is passed on as no value rather than as an empty string, so the run can
    // tell "none given" from a given text.
    std::optional<std::string> description;
    if (!chosen->description.empty()) description = chosen->description;
    // The run object carries the state from step to step: the progress window drives it and the
    // summary reads it afterwards, so it has to outlive both calls.
    PutSeveralRun run(*v.session, chosen->files, description);
    RunPutSeveralWithProgress(Frame(), run);
    v.output.Line("Put all: " + PutSeveralSummary(run, true));
  });
}

void ChangeLocksCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, false);
    if (file.empty()) return;
    auto chosen = ChooseRevisions(Frame(), *v.session, file, false, "Choose a version from a CMS file");
    if (!chosen || chosen->empty()) return;
    // One question serves two operations: Yes locks the revision, No unlocks it and Cancel leaves
    // it alone.
    const Answer a = v.prompt->Ask("Lock revision " + chosen->front() + "? (No unlocks it)", Buttons::YesNoCancel);
    if (a == Answer::Cancel) return;
    // The last argument is true for unlocking, hence the test for No.
    Administer(*v.session, LockRequest(file, chosen->front(), a == Answer::No));
  });
}

void SeeLocksCommand() {
  WithSession([](VersionsSession& v) { ShowLocks(Frame(), *v.session, v.project); });
}

void DifferencesCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, true);
    if (file.empty()) return;
    auto chosen = ChooseRevisions(Frame(), *v.session, file, true, "Choose one or two versions");
    // Only Cancel ends the command here. An empty choice is allowed and goes on to
    // ComparisonRevisions.
    if (!chosen) return;
    std::vector<std::string> revisions;
    std::string refusal;
    if (!ComparisonRevisions(*chosen, revisions, refusal)) {
      v.prompt->ShowInfo(refusal);
      return;
    }
    if (revisions.empty()) revisions.push_back("");  // the default revision against the working file
    // With one revision the other side is the working file, so it must exist. With two revisions
    // the working file is not compared and may be absent.
    if (revisions.size() == 1 && !v.session->fs.Exists(file)) {
      v.prompt->ShowError(FormatMessageText(msg::kFileNotFound, file));
      return;
    }
    // Revisions are checked out quietly into temporary files named after them.
    std::vector<std::string> sides;
    for (const auto& rev : revisions) {
      // Revision 1.2 of main.c goes to "1.2_main.c" and the default revision to "default_main.c".
      // The revision in the name keeps the two sides from overwriting each other.
      const std::string out = TempDirectory() + "\\" + (rev.empty() ? std::string("default") : rev) + "_" + BaseName(file);
      GetRequest g;
      g.file = file;
      g.revision = rev;
      // The same name comes up again when a comparison is repeated, so the get must be allowed to
      // replace the file left by the earlier one.
      g.flags = kGetRevision | kGetQuiet | kGetOverwrite;
      g.output = out;
      if (!Get(*v.session, g)) {
        v.prompt->ShowError("Can' get revision " + (rev.empty() ? std::string("default") : rev));
        return;
      }
      // The order follows `revisions`: sides[0] holds revisions[0] and sides[1] holds
      // revisions[1]. The swap below compares the numbers but exchanges the paths, so it depends
      // on this.
      sides.push_back(out);
    }
    // The working file is added last and is not subject to the swap, so it stands on the right.
    if (sides.size() == 1) sides.push_back(file);
    // The older revision on the left.
    if (revisions.size() == 2 && CompareNumbers(revisions[0], revisions[1]) > 0) std::swap(sides[0], sides[1]);
    StartVisualComparison(::vexal::win32::Host(), sides[0], sides[1], true, false);
  });
}

// The functions are found in the file on disk, while the line comes from the editor, so the two
// match only when the document has been saved. That is why the caller gets its file from
// CurrentFile(true).
std::string FunctionAtDot(const std::string& file) {
  Editor& ed = TheEditor();
  if (!ed.view().window) return {};
  const LanguageList languages;
  const LanguageDef* lang = languages.ForFileName(file);
  std::string bytes;
  // A true result from ReadFile means failure here. An unknown language and an unreadable file
  // both end as "no function".
  if (!lang || RealFileSystem().ReadFile(file, bytes)) return {};
  analysis::TextLines lines(WorkingToStored(bytes), file);
  const std::int32_t dot = static_cast<std::int32_t>(ed.DotLineNumber()) - 1;
  // The first function whose range holds the line wins. One without a known end counts as reaching
  // to the end of the file, so it matches each line from its start onwards.
  for (const auto& f : analysis::FindFunctions(lines, *lang).functions)
    if (dot >= f.startLine && (!f.HasEnd() || dot <= f.endLine)) return f.name;
  return {};
}

void FunctionHistoryCommand() {
  WithSession([](VersionsSession& v) {
    // The file is not chosen from the project's list as in the other commands, because the
    // function is taken from the cursor and that needs an open document.
    const std::string file = CurrentFile(true);
    if (file.empty()) {
      v.prompt->ShowInfo("Open the file and put the cursor in the function first");
      return;
    }
    const std::string function = FunctionAtDot(file);
    if (function.empty()) {
      v.prompt->ShowInfo("The cursor is not in a function");
      return;
    }
    auto chosen = ChooseRevisions(Frame(), *v.session, file, false, "Choose a version from a CMS file");
    if (!chosen || chosen->empty()) return;
    ClearOutput();
    const LanguageList languages;
    FunctionHistory h = TraceFunctionOfFile(*v.session, file, function, chosen->front(), languages);
    // A trace that failed is kept apart from one that worked but found no change: the first shows
    // an error, the second an information text.
    if (!h.ok) {
      v.prompt->ShowError(h.error);
      return;
    }
    if (h.changes.empty()) {
      v.prompt->ShowInfo(h.Unchanged(function));
      return;
    }
    std::vector<std::string> report;
    // Each change becomes one entry of the report, comparing the function before and after it
    // under headings such as "main.c 1.2" and "main.c 1.3".
    for (const auto& c : h.changes) {
      compare::Lines lines1 = compare::SplitLines(c.before.text), lines2 = compare::SplitLines(c.after.text);
      bool truncated = false;
      std::string text = compare::FormatReport({BaseName(file) + " " + c.before.revision, BaseName(file) + " " + c.after.revision,
                                                &lines1, &lines2, &c.result.changes, FormatCmsDate(RealClock().LocalNow())},
                                               truncated);
      report.push_back(text);
    }
    ShowLines(Frame(), "Function history: " + function, report);
  });
}

void QueryCommand() {
  WithSession([](VersionsSession& v) {
    ClearOutput();
    ShowVersionSearch(Frame(), *v.session, v.project);
  });
}

// The shared steps for dialogs that need just one file. The journal and the change log have the
// same signature, so the command table passes either of them as `show`.
void OneFileCommand(void (*show)(HWND, CmsSession&, const std::string&)) {
  WithSession([show](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, false);
    if (!file.empty()) show(Frame(), *v.session, file);
  });
}

void DefaultsCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, false);
    if (file.empty()) return;
    auto chosen = ChooseRevisions(Frame(), *v.session, file, false, "Choose a version from a CMS file");
    // Cancel gives no value and an empty choice an empty list. Both are ruled out here, because
    // front() on an empty list is undefined.
    if (!chosen || chosen->empty()) return;
    Administer(*v.session, DefaultBranchRequest(file, chosen->front()));
  });
}

void EraseCommand() {
  WithSession([](VersionsSession& v) {
    const std::string file = FileToWorkOn(v.project, false);
    if (file.empty()) return;
    // Up to two revisions may be picked. What they mean for the deletion, and whether they are
    // acceptable, is decided by EraseRequests, which may turn them into several requests.
    auto chosen = ChooseRevisions(Frame(), *v.session, file, true, "CMS: Delete revisions");
    if (!chosen) return;
    std::vector<AdminRequest> requests;
    std::string refusal;
    if (!EraseRequests(file, *chosen, requests, refusal)) {
      v.prompt->ShowInfo(refusal);
      return;
    }
    ClearOutput();
    // The requests run in order and stop at the first that fails. Those already carried out are
    // not undone here.
    for (const auto& r : requests)
      if (!Administer(*v.session, r)) break;
  });
}

// "Show changes done since the last save": the document as edited against the file on disk.
void ShowChangesCommand() {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  if (!(doc.flags & kDocModified)) {
    App().prompt->ShowInfo(FormatMessageText(msg::kUnchanged, LowerCase(doc.name())));
    return;
  }
  // The comparison works on files, so the edited text is first written out, for example as
  // "edited_main.c", leaving the document's own file untouched.
  const std::string temp = TempDirectory() + "\\edited_" + BaseName(doc.name());
  if (!ed.WriteFile(doc, temp)) return;
  bool ignoreBlanks = false, ignoreCase = false;
  LastDifferencesOptions(ignoreBlanks, ignoreCase);
  // The temporary copy is deleted as soon as this call returns, so the dialog must have finished
  // with it by then.
  ShowChangesDialog(Frame(), temp, doc.name(), "Edited " + LowerCase(doc.name()), LowerCase(doc.name()), ignoreBlanks,
                    ignoreCase);
  DeleteFileA(temp.c_str());
}

// These numbers tie the edit fields laid out in ApplyPatchCommand to the reads in PatchProc. They
// must stay distinct from each other and from IDOK and IDCANCEL.
constexpr WORD kIdScript = 600, kIdSource = 601, kIdOutput = 602;

// Carries the paths both ways: `source` prefills the dialog, and OK writes all three fields back.
// It lives on the stack of ApplyPatchCommand.
struct PatchData {
  std::string script, source, output;
};

INT_PTR CALLBACK PatchProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  // This is null until WM_INITDIALOG has stored the pointer, and messages can arrive before that.
  // So WM_INITDIALOG works from `lp`, and `data` is used just for OK.
  auto* data = reinterpret_cast<PatchData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      SetItemText(d, kIdSource, reinterpret_cast<PatchData*>(lp)->source);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        data->script = ItemText(d, kIdScript);
        data->source = ItemText(d, kIdSource);
        data->output = ItemText(d, kIdOutput);
        // Returning without EndDialog keeps the dialog open, with what was typed still in its
        // fields.
        if (data->script.empty() || data->source.empty() || data->output.empty()) {
          MessageBoxA(d, "Please fill the paths for all three files", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
          return TRUE;
        }
        EndDialog(d, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(d, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  // FALSE leaves the message to the system's default dialog handling.
  return FALSE;
}

void ApplyPatchCommand() {
  PatchData data;
  // Empty when no document is open, in which case the source field starts blank.
  data.source = CurrentFile(false);
  DialogLayout layout{"Apply a patch script", 300, 84, {}};
  layout.Label(7, 9, 70, "Patch script:")
      .Edit(80, 7, 213, kIdScript)
      .Label(7, 25, 70, "Source file:")
      .Edit(80, 23, 213, kIdSource)
      .Label(7, 41, 70, "Output file:")
      .Edit(80, 39, 213, kIdOutput)
      .Button(189, 62, 50, IDOK, "OK", true)
      .Button(243, 62, 50, IDCANCEL, "Cancel");
  // Anything but OK, including a dialog that could not be shown, leaves the files alone.
  if (RunDialog(Frame(), layout, vexal::win32::GuardedDialogProc<PatchProc>, reinterpret_cast<LPARAM>(&data)) != IDOK)
    return;
  if (compare::ApplyPatch(RealFileSystem(), *App().prompt, data.script, data.source, data.output))
    OpenDocument("\"" + data.output + "\"");
}

}  // namespace

// Commands registered with DocumentNeed::None check for themselves what they need, mostly through
// WithSession. A handler takes no arguments, so lambdas wrap the functions that do.
void AddVersionsCommands(CommandTable& table) {
  constexpr auto kOwner = CommandOwner::Versions;
  constexpr auto kAny = DocumentNeed::None;
  table.Add(kCmdPut, kOwner, kAny, PutCommand);
  table.Add(kCmdGet, kOwner, kAny, GetCommand);
  table.Add(kCmdGetAll, kOwner, kAny, GetAllCommand);
  table.Add(kCmdPutAll, kOwner, kAny, PutAllCommand);
  table.Add(kCmdChangeLocks, kOwner, kAny, ChangeLocksCommand);
  table.Add(kCmdSeeLocks, kOwner, kAny, SeeLocksCommand);
  table.Add(kCmdDifferences, kOwner, kAny, DifferencesCommand);
  table.Add(kCmdFunctionHistory, kOwner, kAny, FunctionHistoryCommand);
  table.Add(kCmdRevisions, kOwner, kAny, [] { OneFileCommand(ShowJournalOfFile); });
  table.Add(kCmdSeeLog, kOwner, kAny, [] { OneFileCommand(ShowChangeLog); });
  table.Add(kCmdDefaults, kOwner, kAny, DefaultsCommand);
  table.Add(kCmdErase, kOwner, kAny, EraseCommand);
  table.Add(kCmdQuery, kOwner, kAny, QueryCommand);
  table.Add(kCmdSeeOperations, kOwner, kAny,
            [] { WithSession([](VersionsSession& v) { ShowJournalReview(Frame(), *v.session, v.project); }); });
  table.Add(kCmdSaveRelease, kOwner, kAny,
            [] { WithSession([](VersionsSession& v) { SaveReleaseDialog(Frame(), *v.session, v.project); }); });
  table.Add(kCmdGetRelease, kOwner, kAny, [] { WithSession([](VersionsSession& v) { GetReleaseDialog(Frame(), *v.session); }); });
  // Showing the releases needs an open project with versioning but no session, so no login is
  // asked for.
  table.Add(kCmdShowRelease, kOwner, kAny, [] {
    if (ProjectForVersions()) ShowReleasesDialog(Frame());
  });
  // Passing true skips the remembered login and works it out afresh. Sessions started afterwards
  // use the new name.
  table.Add(kCmdLoginAgain, kOwner, kAny, [] {
    if (auto p = ProjectForVersions()) FetchLogin(*p, true);
  });
  // The preferences, and the patch command below, work without an open project, so they do not go
  // through ProjectForVersions.
  table.Add(IDM_CMS_PREFERENCES, kOwner, kAny, [] { ShowCmsPreferences(Frame()); });
  table.Add(IDM_SEARCH_ID, CommandOwner::Text, DocumentNeed::Document, [] { IdentifyModule(Frame()); });
  table.Add(kCmdShowChanges, CommandOwner::Text, DocumentNeed::Document, ShowChangesCommand);
  table.Add(kCmdApplyPatch, kOwner, kAny, ApplyPatchCommand);
}

}  // namespace vexal::cms::win32
