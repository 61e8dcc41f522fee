// A CMS session over in-memory files, a fixed clock and scripted answers, with helpers to
// put and get working files of one folder.
#pragma once
#include <gtest/gtest.h>

#include "cms/ops/cms_operations.h"
#include "platform/memory_file_system.h"

namespace vexal::cms {

class RecordedOutput : public CmsOutput {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
  std::vector<std::string> lines;
};

class CmsTest : public ::testing::Test {
 protected:
  CmsTest() : session{fs, clock, prompt, output, "alice", "w/CMS", {}} {
    EXPECT_FALSE(fs.MakeDirectory("w/CMS"));
    session.options.journalWaitMs = 0;
  }

  // Writes the working file and puts it; the clock moves on a minute each time.
  bool PutText(const std::string& name, const std::string& text, const std::string& revision = "",
               int flags = kPutKeepSource, std::optional<std::string> message = std::nullopt) {
    clock.Advance(60);
    fs.Put("w/" + name, text);
    PutRequest r;
    r.file = "w/" + name;
    r.revision = revision;
    r.flags = flags;
    r.message = std::move(message);
    return Put(session, r);
  }
  // Gets a revision into w/out/NAME and returns its bytes ("<failed>" when the get failed).
  std::string GetText(const std::string& name, const std::string& revision = "", int flags = 0) {
    GetRequest r;
    r.file = "w/" + name;
    r.revision = revision;
    r.flags = flags | kGetRevision | kGetOverwrite;
    r.output = "w/out/" + name;
    if (!Get(session, r)) return "<failed>";
    return fs.Get(r.output);
  }
  bool Admin(AdminRequest r) {
    clock.Advance(1);
    return Administer(session, r);
  }
  std::string Archive(const std::string& name = "x.c") { return fs.Get("w/CMS/" + name); }
  std::string Journal() { return fs.Get("w/CMS/LOGFILE.LOG"); }

  MemoryFileSystem fs;
  FixedClock clock{946684800};  // 2000.1.1.0.0.0
  ScriptedPrompt prompt;
  RecordedOutput output;
  CmsSession session;
};

}  // namespace vexal::cms
