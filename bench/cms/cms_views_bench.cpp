// Times Put all and Get all of a 200-file project, the history of one function over 100
// revisions (goal: under 0.5 s) and the review of a journal of 100,000 lines (goal: under
// 0.5 s to show), on real files in a temporary folder.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <tuple>

#include "editor/language/language.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "quiet_session.h"
#include "cms/views/function_history.h"
#include "cms/views/journal_review.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace {

using namespace vexal;
using bench::Silent;
using bench::YesPrompt;
using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point since) { return std::chrono::duration<double>(Steady::now() - since).count(); }

// A C source of `functions` functions of about ten lines; `edit` changes function 7 and
// `churn` function 50.
std::string Source(int functions, int edit, int churn = 0) {
  std::string s = "#include <stdio.h>\r\n\r\n";
  for (int f = 0; f < functions; ++f) {
    s += "int function" + std::to_string(f) + "(int a, int b)\r\n{\r\n  int sum = 0;\r\n";
    for (int i = 0; i < 6; ++i) s += "  sum += a * " + std::to_string(i) + " + b;\r\n";
    if (f == 7) s += "  sum += " + std::to_string(edit) + ";\r\n";
    if (f == 50) s += "  sum -= " + std::to_string(churn) + ";\r\n";
    s += "  return sum;\r\n}\r\n\r\n";
  }
  return s;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string dir = (std::filesystem::temp_directory_path() / "vexal-cms-views-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/CMS");
  FileSystem& fs = RealFileSystem();
  FixedClock clock(946684800);
  YesPrompt prompt;
  Silent output;
  cms::CmsSession session{fs, clock, prompt, output, "bench", dir + "/CMS", {}};
  session.options.journalWaitMs = 1;

  // Put all and Get all of a project of 200 files of 30 functions each (about 300 lines).
  std::vector<std::string> files;
  for (int i = 0; i < 200; ++i) {
    files.push_back(dir + "/file" + std::to_string(i) + ".c");
    std::ignore = fs.WriteFile(files.back(), Source(30, 0));
  }
  auto start = Steady::now();
  const int first = cms::PutSeveral(session, files, std::string("first"));
  const double firstPut = Seconds(start);
  for (int i = 0; i < 200; i += 2) std::ignore = fs.WriteFile(files[static_cast<size_t>(i)], Source(30, 1));
  clock.Advance(60);
  start = Steady::now();
  const std::vector<std::string> changed = cms::FilesNeedingCheckIn(session, files);
  const int second = cms::PutSeveral(session, changed, std::string("second"));
  const double putAll = Seconds(start);
  start = Steady::now();
  const int got = cms::GetAll(session, files, dir + "/out");
  const double getAll = Seconds(start);
  std::printf("Put several of 200 new files: %.3f s (%d put); Put all of 200 files, 100 changed: %.3f s (%zu found, %d put); "
              "Get all of 200 files: %.3f s (%d got)\n",
              firstPut, first, putAll, changed.size(), second, getAll, got);

  // Function history over 100 revisions of one file of 100 functions.
  const std::string traced = dir + "/traced.c";
  for (int r = 0; r < 100; ++r) {
    clock.Advance(60);
    std::ignore = fs.WriteFile(traced, Source(100, r / 5, r));  // function7 changes every fifth revision
    cms::PutRequest p;
    p.file = traced;
    p.flags = cms::kPutKeepSource | cms::kPutQuiet;
    if (!cms::Put(session, p)) {
      std::printf("put failed\n");
      return 1;
    }
  }
  const LanguageList languages;
  start = Steady::now();
  cms::FunctionHistory h = cms::TraceFunctionOfFile(session, traced, "function7", "", languages);
  const double history = Seconds(start);
  std::printf("Function history of function7 over 100 revisions of a 1200-line file: %.3f s (goal 0.5 s), %zu changes%s\n",
              history, h.changes.size(), h.ok ? "" : " FAILED");

  // The review of a journal of 100,000 lines.
  std::string log;
  for (int i = 0; i < 100000; ++i)
    log += "put        1." + std::to_string(i % 90 + 1) + "r   1b   0f  90t 2000.1." + std::to_string(i % 28 + 1) +
           ".0.0.0c 2000." + std::to_string(i % 12 + 1) + ".1.10.30.0o user" + std::to_string(i % 7) + " FILE" +
           std::to_string(i % 200) + ".C\r\n";
  std::ignore = fs.WriteFile(dir + "/CMS/LOGFILE.LOG", log);
  start = Steady::now();
  std::string bytes;
  std::ignore = fs.ReadFile(dir + "/CMS/LOGFILE.LOG", bytes);
  cms::JournalReview all = cms::ReviewJournal(bytes, {});
  const double reviewAll = Seconds(start);
  cms::JournalFilter march;
  march.month = "March";
  march.user = "user3";
  start = Steady::now();
  cms::JournalReview some = cms::ReviewJournal(bytes, march);
  const double reviewSome = Seconds(start);
  std::printf("Journal review of 100000 lines: all %.3f s (%d shown), March of user3 %.3f s (%d shown) (goal 0.5 s)\n",
              reviewAll, all.selected, reviewSome, some.selected);
  std::filesystem::remove_all(dir);
  return 0;
}
