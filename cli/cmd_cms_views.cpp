// vexal-cli cms journal [--since DATE], cms release save|get|show NAME, cms history FILE
// FUNCTION: the review of the journal, releases kept in a project file in the export format,
// and the history of one function.
#include <cstdio>
#include <optional>

#include "editor/language/language.h"
#include "cli_io.h"
#include "cms/ops/cms_names.h"
#include "cms/views/function_history.h"
#include "cms/views/journal_review.h"
#include "cms/views/project_file.h"
#include "cms/views/releases.h"
#include "cms_views_cli.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "utils/compare/report.h"

namespace vexal::cli {

// Carries out the journal, release and history verbs. RunCmsView parses the words and options,
// builds one CmsSession and passes control to the verb's function; the journal is read straight
// through the file system, while releases and history complete the session's cmsDir before they
// use it. A release travels from the project file through ExportedProject to a list of CmsRelease,
// and save takes the same path back. Results go to stdout and messages to stderr. Exit 2 means bad
// usage or a problem, and history returns 1 when it printed changes.
const char* const kCmsViewUsage =
    "       vexal-cli cms journal [--since DATE] [--module M] [--user U] [--month MONTH] [--operation OP]\n"
    "       vexal-cli cms release save NAME --project FILE.prj [-m DESCRIPTION] [-r FILE=REV]... [--ignore FILE]...\n"
    "       vexal-cli cms release get NAME --project FILE.prj -o DIR [--overwrite]\n"
    "       vexal-cli cms release show [NAME] --project FILE.prj\n"
    "       vexal-cli cms history FILE FUNCTION [-r REV]\n";

namespace {

using namespace vexal::cms;

// Sends the session's messages to stderr, so that stdout holds only results and can be piped.
class Output : public CmsOutput {
 public:
  // The precision argument is needed because a string_view need not end in a null character.
  void Line(std::string_view text) override { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
};

// One set of options serves all three verbs. words[0] is the verb; words[1] is the release action
// or the history file, and words[2] the release name or the function.
struct ViewOptions {
  std::vector<std::string> words;  // the words that are not options
  std::string cmsDir, login, since, module, user, month, operation, project, message, output, revision;
  bool yes = false, overwrite = false, hasMessage = false;
  std::vector<std::pair<std::string, std::string>> revisions;  // -r FILE=REV of release save
  std::vector<std::string> ignored;
};

// Returns false on an unknown option or one whose value is missing, and the caller then prints the
// usage. When a single-valued option is repeated the last one wins, while --ignore and -r FILE=REV
// pile up.
bool Parse(const std::vector<std::string>& args, ViewOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value whatever it looks like, even when it starts with a dash,
    // and moves i past it so that the loop does not read it again.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--cms-dir") ok = value(o.cmsDir);
    else if (a == "--login") ok = value(o.login);
    else if (a == "--since") ok = value(o.since);
    else if (a == "--module") ok = value(o.module);
    else if (a == "--user") ok = value(o.user);
    else if (a == "--month") ok = value(o.month);
    else if (a == "--operation") ok = value(o.operation);
    else if (a == "--project") ok = value(o.project);
    else if (a == "-o") ok = value(o.output);
    else if (a == "-m") ok = o.hasMessage = value(o.message);
    else if (a == "--ignore") {
      std::string f;
      ok = value(f);
      o.ignored.push_back(f);
    } else if (a == "-r") {
      std::string r;
      ok = value(r);
      // One option, two meanings: "-r 1.4" sets the single revision that history uses, while "-r
      // main.c=1.4" is cut at the first '=' into {"main.c", "1.4"} for release save.
      size_t eq = r.find('=');
      if (eq == std::string::npos)
        o.revision = r;
      else
        o.revisions.emplace_back(r.substr(0, eq), r.substr(eq + 1));
    } else if (a == "--yes") o.yes = true;
    else if (a == "--overwrite") o.overwrite = true;
    else if (!a.empty() && a[0] == '-') return false;
    else o.words.push_back(a);
    // Also catches a failed --ignore or -r, whose branches have by then stored an empty entry; the
    // whole option set is dropped.
    if (!ok) return false;
  }
  return true;
}

int Usage() {
  std::fputs("usage:\n", stderr);
  std::fputs(kCmsViewUsage, stderr);
  return 2;
}

// Returns 2 for an unreadable journal or a malformed date, and 0 otherwise, even when no line
// passes the filter.
int RunJournal(const ViewOptions& o, FileSystem& fs) {
  const std::string dir = o.cmsDir.empty() ? std::string("CMS") : o.cmsDir;
  std::string log;
  const std::string path = JoinPath(dir, kJournalName);
  // A FileError tests true on failure, so the body is the error path.
  if (FileError e = fs.ReadFile(path, log)) {
    std::fprintf(stderr, "%s\n", (e.kind == FileError::NotFound ? "File " + path + " not found!" : path + ": " + e.message).c_str());
    return 2;
  }
  // An option that was not given leaves its filter field at the default instead of storing an
  // empty text there.
  JournalFilter f;
  if (!o.module.empty()) f.module = o.module;
  if (!o.user.empty()) f.user = o.user;
  if (!o.month.empty()) f.month = o.month;
  if (!o.operation.empty()) f.operation = o.operation;
  f.since = o.since;
  if (!f.since.empty()) {
    // Y.M.D or a whole CMS date; leading zeros allowed.
    std::string normal;
    // Runs one step past the last character, because the final field has no separator after it.
    // "2024-03-07" becomes "2024.3.7"; an empty field, as in "2024..3", or one with a non-digit is
    // refused.
    for (size_t i = 0, start = 0; i <= f.since.size(); ++i)
      if (i == f.since.size() || f.since[i] == '.' || f.since[i] == '-' || f.since[i] == '/') {
        std::string field = f.since.substr(start, i - start);
        if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) {
          std::fprintf(stderr, "Incorrect date %s (year.month.day, optionally .hour.minute.second)\n", f.since.c_str());
          return 2;
        }
        // Going through a number drops the leading zeros, "03" to "3". The result is built apart
        // from f.since, which the error text still has to show as it was typed.
        normal += (normal.empty() ? "" : ".") + std::to_string(std::stol(field));
        start = i + 1;
      }
    f.since = normal;
  }
  JournalReview r = ReviewJournal(log, f);
  std::printf("%s\n", r.titles.c_str());
  for (const auto& line : r.lines) std::printf("%s\n", line.c_str());
  std::printf("%s\n", r.CountLine().c_str());
  return 0;
}

struct Project {
  std::string path;
  ExportedProject data;
};

// Prints its own message on failure, so the caller only has to return 2. The path is kept because
// ProjectRelative, CmsDirOf and the final write of release save depend on it.
bool LoadProject(FileSystem& fs, const std::string& path, Project& p) {
  p.path = path;
  std::string bytes, error;
  if (FileError e = fs.ReadFile(path, bytes)) {
    std::fprintf(stderr, "%s\n", (e.kind == FileError::NotFound ? "File " + path + " not found!" : path + ": " + e.message).c_str());
    return false;
  }
  if (!ParseProjectFile(bytes, p.data, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// A project file name relative to the project file's folder, unless it is absolute.
std::string ProjectRelative(const Project& p, const std::string& name) {
  // A leading slash or backslash counts as absolute, and so does a colon in second place, as in
  // "C:\src\a.c".
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
  return absolute ? name : JoinPath(DirectoryOf(p.path), name);
}

// The order of preference is --cms-dir, then the project's CmsDirectory, then a CMS folder beside
// the project file. Only CmsDirectory is taken relative to the project's folder; --cms-dir is used
// as typed.
std::string CmsDirOf(const ViewOptions& o, const Project& p) {
  if (!o.cmsDir.empty()) return o.cmsDir;
  if (const std::string* dir = p.data.Get("CmsDirectory"); dir && !dir->empty()) return ProjectRelative(p, *dir);
  return JoinPath(DirectoryOf(p.path), "CMS");
}

// Loads the project and settles s.cmsDir before it looks at the action, since GetRelease,
// DraftRelease and MakeRelease work through the session.
int RunRelease(const ViewOptions& o, FileSystem& fs, CmsSession& s) {
  if (o.words.size() < 2 || o.project.empty()) return Usage();
  const std::string& verb = o.words[1];
  const std::string name = o.words.size() > 2 ? o.words[2] : std::string();
  Project p;
  if (!LoadProject(fs, o.project, p)) return 2;
  s.cmsDir = CmsDirOf(o, p);
  std::vector<CmsRelease> releases = ReadReleases(p.data);
  // The pointer leads into releases, so it must not be kept across a change to that vector. Names
  // are compared exactly, including case.
  auto find = [&](const std::string& n) -> const CmsRelease* {
    for (const auto& r : releases)
      if (r.name == n) return &r;
    return nullptr;
  };
  if (verb == "show") {
    if (releases.empty()) {
      std::fprintf(stderr, "No releases defined\n");
      return 2;
    }
    if (name.empty()) {
      for (const auto& r : releases) std::printf("%s\n", r.name.c_str());
      return 0;
    }
    const CmsRelease* r = find(name);
    if (!r) {
      std::fprintf(stderr, "Release %s not found\n", name.c_str());
      return 2;
    }
    for (const auto& line : DescribeRelease(*r)) std::printf("%s\n", line.c_str());
    return 0;
  }
  if (verb == "get") {
    if (releases.empty()) {
      std::fprintf(stderr, "No releases defined\n");
      return 2;
    }
    const CmsRelease* r = find(name);
    // A missing release is reported before a missing -o; both cases end with 2.
    if (!r || o.output.empty()) {
      if (!r) std::fprintf(stderr, "Release %s not found\n", name.c_str());
      return r ? Usage() : 2;
    }
    ReleaseGetResult got = GetRelease(s, *r, o.output, o.overwrite);
    std::printf("%d of %zu files of release %s got into %s\n", got.got, r->files.size(), r->name.c_str(), o.output.c_str());
    return got.problems.empty() ? 0 : 2;
  }
  if (verb == "save") {
    std::vector<std::string> files;
    for (const auto& f : ProjectFiles(p.data)) {
      bool ignore = false;
      // Only the last part of each path is compared, so "--ignore src/a.c" leaves out an a.c from
      // any folder of the project.
      for (const auto& i : o.ignored) ignore = ignore || BaseName(i) == BaseName(f);
      if (!ignore) files.push_back(ProjectRelative(p, f));
    }
    std::vector<std::string> problems;
    std::vector<ReleaseEntry> entries = DraftRelease(s, files, problems);
    for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    // Lays the -r choices over the drafted revisions. With 1.3 drafted, "-r main.c=1.2" stores 1.2
    // and marks the entry changed, while "-r main.c=1.3" leaves it unmarked.
    for (const auto& [file, rev] : o.revisions) {
      bool found = false;
      for (auto& e : entries)
        if (e.file == BaseName(file)) {
          // Must come before the assignment below, which would make the two revisions equal.
          e.changed = e.revision != rev;
          e.revision = rev;
          found = true;
        }
      // Stops before anything is written, so a mistyped name leaves the project file as it was.
      if (!found) {
        std::fprintf(stderr, "%s is not a file of the project\n", file.c_str());
        return 2;
      }
    }
    CmsRelease release;
    std::string error;
    if (!MakeRelease(s, name, o.hasMessage ? o.message : std::string(), entries, release, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    // The new release goes into the list, the list into p.data, and the project file is then
    // written out whole from p.data.
    AddRelease(releases, release);
    WriteReleases(p.data, releases);
    if (FileError e = fs.WriteFileAtomic(p.path, FormatProjectFile(p.data))) {
      std::fprintf(stderr, "Impossible to open %s for writing! %s\n", p.path.c_str(), e.message.c_str());
      return 2;
    }
    for (const auto& e : entries) std::printf("%s\n", e.Shown().c_str());
    // Problems from the draft do not prevent the save; they only turn the exit code into 2.
    return problems.empty() ? 0 : 2;
  }
  return Usage();
}

// Returns 0 when the function never changed, 1 when changes were printed and 2 on failure. Without
// --cms-dir the CMS folder is looked for beside FILE.
int RunHistory(const ViewOptions& o, CmsSession& s) {
  if (o.words.size() != 3) return Usage();
  const std::string& file = o.words[1];
  const std::string& function = o.words[2];
  if (s.cmsDir.empty()) s.cmsDir = JoinPath(DirectoryOf(file), "CMS");
  const LanguageList languages;
  FunctionHistory h = TraceFunctionOfFile(s, file, function, o.revision, languages);
  if (!h.ok) {
    std::fprintf(stderr, "%s\n", h.error.c_str());
    return 2;
  }
  if (h.changes.empty()) {
    std::printf("%s\n", h.Unchanged(function).c_str());
    return 0;
  }
  for (const auto& c : h.changes) {
    compare::Lines lines1 = compare::SplitLines(c.before.text), lines2 = compare::SplitLines(c.after.text);
    // A side where the function does not exist is marked in its title, for example "main.c 1.2 (no
    // Foo)".
    const std::string title1 = BaseName(file) + " " + c.before.revision + (c.before.present ? "" : " (no " + function + ")");
    const std::string title2 = BaseName(file) + " " + c.after.revision + (c.after.present ? "" : " (no " + function + ")");
    bool truncated = false;
    WriteStdout(compare::FormatReport({title1, title2, &lines1, &lines2, &c.result.changes, NowAsCmsDate()}, truncated));
  }
  return 1;
}

}  // namespace

// Must name the same verbs as the dispatch at the end of RunCmsView.
bool IsCmsViewVerb(const std::string& verb) { return verb == "journal" || verb == "release" || verb == "history"; }

int RunCmsView(const std::vector<std::string>& args) {
  ViewOptions o;
  // The test for empty words also protects the read of words[0] further down.
  if (!Parse(args, o) || o.words.empty()) return Usage();
  FileSystem& fs = RealFileSystem();
  CliPrompt prompt(o.yes);
  Output output;
  const std::string login = o.login.empty() ? RealEnvironment().UserName() : o.login;
  // cmsDir may still be empty here; RunRelease and RunHistory fill it in from the project or the
  // file.
  CmsSession session{fs, RealClock(), prompt, output, login, o.cmsDir, {}};
  const std::string& verb = o.words[0];
  if (verb == "journal") return RunJournal(o, fs);
  if (verb == "release") return RunRelease(o, fs, session);
  if (verb == "history") return RunHistory(o, session);
  return Usage();
}

}  // namespace vexal::cli
