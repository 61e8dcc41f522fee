// vexal-cli cms: the CMS operations (put, get, lock, unlock, log, admin) on the real files.
#include <cstdio>
#include <string>
#include <vector>

#include "cli_io.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "cms/archive/cms_reader.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/revision_compare.h"
#include "cms/ops/semaphore.h"
#include "cms_views_cli.h"
#include "command.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/compare/edit_script.h"
#include "utils/compare/report.h"

namespace {

using namespace vexal;
using namespace vexal::cms;
using cli::CliPrompt;

// Turns a command line into one CMS operation and its result into an exit code. RunCms lets Parse
// fill an Options, builds a CmsSession from it with the real file system and clock, and then fills
// the request that belongs to the verb. Operations report through the session, questions and
// errors going to CliPrompt and progress lines to StdoutOutput. Success gives 0 and failure or
// wrong usage 2, while diff also returns 1 when the revisions differ.
class StdoutOutput : public CmsOutput {
 public:
  explicit StdoutOutput(bool quiet) : quiet_(quiet) {}
  void Line(std::string_view text) override {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    if (!quiet_) std::printf("%.*s\n", int(text.size()), text.data());
  }

 private:
  bool quiet_;
};

constexpr const char* kUsage =
    "usage: vexal-cli cms put FILE [-r REV] [-m LOG] [--date Y.M.D.h.m.s] [--name SYM] [--author NAME]\n"
    "                            [--lock] [--remove] [--quiet]\n"
    "       vexal-cli cms get FILE [-r REV] [-o OUTPUT] [--lock] [--unlock] [--force] [--quiet]\n"
    "       vexal-cli cms lock FILE [-r REV]\n"
    "       vexal-cli cms unlock FILE [-r REV]\n"
    "       vexal-cli cms log FILE\n"
    "       vexal-cli cms diff FILE [-r REV [-r REV]] [--report] [--exact]\n"
    "       vexal-cli cms admin FILE [--default-branch REV] [--description TEXT] [--access LOGIN,...]\n"
    "                              [--delete REV]... [--name SYM=REV]... [--rebind] [--remove-name SYM]...\n"
    "                              [--break-semaphore HOLDER] [--break-journal-lock HOLDER]\n"
    "  every form also takes --cms-dir DIR (default: CMS beside FILE), --login NAME (default: the\n"
    "  user's login) and --yes (answer yes to every question; the default answer is no)\n";

// Returns the exit code for wrong usage, so callers can return its result directly.
int Usage() {
  std::fputs(kUsage, stderr);
  std::fputs(cli::kCmsViewUsage, stderr);
  return 2;
}

// The has and set flags record that an option was given, which an empty string alone cannot show:
// --description "" is a request for an empty description, not the lack of one. revision holds the
// last -r, revisions all of them in order.
struct Options {
  std::string verb, file, cmsDir, login, revision, message, date, name, author, output, defaultBranch, description;
  std::string breakSemaphore, breakJournal;
  bool hasMessage = false, lock = false, unlock = false, remove = false, quiet = false, force = false, yes = false;
  bool rebind = false, setDefault = false, setDescription = false, setAccess = false, report = false, exact = false;
  std::vector<std::string> access, deletions, removeNames, revisions;
  std::vector<std::pair<std::string, std::string>> names;
};

// Empty items are dropped, so "ann,,bob," gives ann and bob, and an empty text gives an empty
// list.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // start may equal the size after a trailing comma. substr accepts that position and returns an
  // empty item.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The verb has to be the first argument, since the meaning of --name depends on it. False makes
// the caller print the usage.
bool Parse(const std::vector<std::string>& args, Options& o) {
  if (args.empty()) return false;
  o.verb = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not see it as an option. It is
    // taken as it stands, even with a leading dash: -m -x sets the message to "-x".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--cms-dir") {
      if (!value(o.cmsDir)) return false;
    } else if (a == "--login") {
      if (!value(o.login)) return false;
    } else if (a == "-r" || a == "--revision") {
      if (!value(o.revision)) return false;
      // diff needs every -r given, while the other verbs read only the last.
      o.revisions.push_back(o.revision);
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--exact") {
      o.exact = true;
    } else if (a == "-m" || a == "--message") {
      if (!value(o.message)) return false;
      o.hasMessage = true;
    } else if (a == "--date") {
      if (!value(o.date)) return false;
    } else if (a == "--name" && o.verb == "put") {
      if (!value(o.name)) return false;
    } else if (a == "--name") {
      if (!value(v)) return false;
      // Splits at the first '=', so REL1=1.4 becomes the name REL1 and the revision 1.4.
      size_t eq = v.find('=');
      if (eq == std::string::npos) return false;
      o.names.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--author") {
      if (!value(o.author)) return false;
    } else if (a == "-o" || a == "--output") {
      if (!value(o.output)) return false;
    } else if (a == "--default-branch") {
      if (!value(o.defaultBranch)) return false;
      o.setDefault = true;
    } else if (a == "--description") {
      if (!value(o.description)) return false;
      o.setDescription = true;
    } else if (a == "--access") {
      if (!value(v)) return false;
      o.access = SplitList(v);
      o.setAccess = true;
    } else if (a == "--delete") {
      if (!value(v)) return false;
      o.deletions.push_back(v);
    } else if (a == "--remove-name") {
      if (!value(v)) return false;
      o.removeNames.push_back(v);
    } else if (a == "--break-semaphore") {
      if (!value(o.breakSemaphore)) return false;
    } else if (a == "--break-journal-lock") {
      if (!value(o.breakJournal)) return false;
    } else if (a == "--lock") {
      o.lock = true;
    } else if (a == "--unlock") {
      o.unlock = true;
    } else if (a == "--remove") {
      o.remove = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--yes") {
      o.yes = true;
    } else if (a == "--rebind") {
      o.rebind = true;
    } else if (!a.empty() && a[0] == '-') {
      // Any other word with a leading dash is refused here, so a mistyped option is not taken for
      // the file name. A second plain word is refused below.
      return false;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return false;
    }
  }
  return !o.file.empty();
}

// Reads the archive directly instead of going through an operation, and writes the log with
// printf, so --quiet does not silence it.
int ShowLog(CmsSession& s, const Options& o) {
  std::string module = BaseName(o.file), bytes;
  const std::string path = JoinPath(s.cmsDir, module);
  if (FileError e = s.fs.ReadFile(path, bytes)) {
    s.prompt.ShowError(e.kind == FileError::NotFound ? FormatMessageText(msg::kFileNotFound, path) : path + ": " + e.message);
    return 2;
  }
  CmsArchive a;
  CmsDiagnostics diag;
  // A damaged file is shown as far as it could be read, and exits 2.
  const bool damaged = !ReadCmsArchive(bytes, path, a, diag) || diag.counted > 0;
  for (const auto& m : diag.messages) s.prompt.ShowError(m.text);
  // With neither a head nor any delta there is nothing worth showing.
  if (damaged && a.head.empty() && a.deltas.empty()) return 2;
  // An empty default branch means the head, so the head is printed in its place.
  std::printf("CMS file: %s\nLast version: %s\nDefault version: %s\n", path.c_str(), a.head.c_str(),
              a.defaultBranch.empty() ? a.head.c_str() : a.defaultBranch.c_str());
  std::string names, locks, access;
  for (const auto& sym : a.symbols) names += "  " + sym.name + ": " + sym.number + ";";
  for (const auto& l : a.locks) locks += " " + l.login + " " + l.number;
  for (const auto& login : a.access) access += " " + login;
  std::printf("Names:%s\nLocks:%s\nAccess:%s\nNumber of revisions: %zu\nDescription:\n%s%s", names.c_str(),
              locks.c_str(), access.c_str(), a.deltas.size(), a.description.c_str(),
              a.description.empty() || a.description.back() == '\n' ? "" : "\n");
  for (const auto& d : a.deltas) {
    // A delta may have no text entry. The null result is then shown as an empty log.
    const CmsDeltaText* t = a.FindText(d.number);
    // The joined "locked by" string is a temporary that lives until the end of this whole call, so
    // its c_str() stays valid while printf reads it. It must not be moved into a pointer variable.
    std::printf("----\nrevision %s%s\ndate %s  author %s  state %s\n%s", d.number.c_str(),
                d.lockedBy.empty() ? "" : ("  locked by " + d.lockedBy).c_str(), d.date.c_str(), d.author.c_str(),
                d.state.c_str(), t ? t->log.c_str() : "");
    if (t && !t->log.empty() && t->log.back() != '\n') std::printf("\n");
  }
  return damaged ? 2 : 0;
}

int RunCms(const std::vector<std::string>& args) {
  // The view verbs are passed on with all their arguments before Parse sees them.
  if (!args.empty() && cli::IsCmsViewVerb(args[0])) return cli::RunCmsView(args);
  Options o;
  if (!Parse(args, o)) return Usage();
  FileSystem& fs = RealFileSystem();
  CliPrompt prompt(o.yes);
  StdoutOutput output(o.quiet);
  std::string login = o.login.empty() ? RealEnvironment().UserName() : o.login;
  // Without --cms-dir the archive folder is CMS beside the file: for src/a.c it is src/CMS.
  std::string cmsDir = o.cmsDir.empty() ? JoinPath(DirectoryOf(o.file), "CMS") : o.cmsDir;
  CmsSession session{fs, RealClock(), prompt, output, login, cmsDir, {}};

  if (o.verb == "put") {
    PutRequest r;
    r.file = o.file;
    r.revision = o.revision;
    r.name = o.name;
    r.date = o.date;
    // Set only when -m was given, so that an empty message stays distinct from none.
    if (o.hasMessage) r.message = o.message;
    // The flag has the opposite sense to the option: the source is kept unless --remove is given.
    r.flags = (o.remove ? 0 : kPutKeepSource) | (o.lock ? kPutLock : 0) | (o.quiet ? kPutQuiet : 0);
    if (!o.author.empty()) {
      r.author = o.author;
      r.flags |= kPutUseAuthor;
    }
    return Put(session, r) ? 0 : 2;
  }
  if (o.verb == "get") {
    GetRequest r;
    r.file = o.file;
    r.revision = o.revision;
    r.output = o.output;
    // The revision flag is set only if -r named one.
    r.flags = (o.revision.empty() ? 0 : kGetRevision) | (o.lock ? kGetLock : 0) | (o.unlock ? kGetUnlock : 0) |
              (o.force ? kGetOverwrite : 0) | (o.quiet ? kGetQuiet : 0);
    return Get(session, r) ? 0 : 2;
  }
  if (o.verb == "lock" || o.verb == "unlock") {
    AdminRequest r;
    r.file = o.file;
    r.flags = o.verb == "lock" ? kAdminLock : kAdminUnlock;
    r.revision = o.revision;
    return Administer(session, r) ? 0 : 2;
  }
  if (o.verb == "log") return ShowLog(session, o);
  if (o.verb == "diff") {
    compare::DiffOptions options;
    options.ignoreBlanks = !o.exact;  // revisions are compared ignoring blanks unless asked
    RevisionComparison c;
    // Failure comes back in c.ok and c.error, so c.ok has to be tested before the result is used.
    CompareRevisions(session, o.file, o.revisions, options, c);
    if (!c.ok) {
      prompt.ShowError(c.error);
      return 2;
    }
    if (c.result.code == 0) {
      // Goes to standard error, so standard output stays empty when there are no differences.
      std::fprintf(stderr, "Files identical\n");
      return 0;
    }
    std::string text;
    if (o.report) {
      bool truncated = false;
      text = compare::FormatReport(
          {c.title1, c.title2, &c.lines1, &c.lines2, &c.result.changes, cli::NowAsCmsDate()}, truncated);
    } else {
      text = compare::FormatEditScript(c.result.changes, c.lines2);
    }
    // Written as binary so that the line ends in the text reach a file or pipe unchanged.
    cli::WriteStdout(text);
    return 1;
  }
  if (o.verb == "admin") {
    // Breaking a semaphore or journal lock is done alone: the function returns before the other
    // admin options are looked at. If both are given, the journal lock is the one handled.
    if (!o.breakSemaphore.empty() || !o.breakJournal.empty()) {
      bool ok = false;
      std::string said = o.breakJournal.empty() ? BreakSemaphore(session, BaseName(o.file), o.breakSemaphore, ok)
                                                : BreakJournalLock(session, o.breakJournal, ok);
      std::printf("%s\n", said.c_str());
      return ok ? 0 : 2;
    }
    // Each option given sets its own flag along with its field, so the flags tell Administer which
    // fields count. An empty access list with kAdminAccess set is therefore different from no
    // --access at all.
    AdminRequest r;
    r.file = o.file;
    if (o.setDefault) {
      r.flags |= kAdminDefaultBranch;
      r.defaultBranch = o.defaultBranch;
    }
    if (o.setDescription) {
      r.flags |= kAdminDescription;
      r.description = o.description;
    }
    if (o.setAccess) {
      r.flags |= kAdminAccess;
      r.access = o.access;
    }
    if (!o.deletions.empty()) {
      r.flags |= kAdminDelete;
      r.deletions = o.deletions;
    }
    for (const auto& [name, rev] : o.names) r.symbols.push_back({rev, name, o.rebind});
    // A removal is written as a symbol with an empty revision. Removals come after the bindings in
    // the list.
    for (const auto& name : o.removeNames) r.symbols.push_back({"", name, false});
    if (!r.symbols.empty()) r.flags |= kAdminSymbols;
    // No flag means that no change was asked for, so the usage is shown instead of running an
    // empty request.
    if (r.flags == 0) return Usage();
    return Administer(session, r) ? 0 : 2;
  }
  // Reached with a verb that matched none of the above.
  return Usage();
}

}  // namespace

VEXAL_CLI_COMMAND("cms", "cms put|get|lock|unlock|log|diff|admin|journal|release|history ... [options]   check files in and out of CMS (vexal-cli cms for help)", RunCms);
