// The CMS file layout as written, what reads back, and what the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cms/archive/cms_reader.h"
#include "cms/archive/cms_writer.h"
#include "cms/archive/line_ends.h"
#include "cms/archive/uuencode.h"

namespace vexal::cms {
namespace {

CmsArchive TwoRevisions() {
  CmsArchive a;
  a.head = "1.2";
  a.deltas.push_back({"1.2", "1999.3.5.14.7.9", "bob", "Exp", {}, "1.1", "", false});
  a.deltas.push_back({"1.1", "1999.3.4.10.0.0", "bob", "Exp", {}, "", "", false});
  a.description = "desc";
  a.texts.push_back({"1.2", "second", "a\nb\n", false});
  a.texts.push_back({"1.1", "Initial revision", "d2 1\n", false});
  a.Reindex();
  return a;
}

TEST(CmsWriter, WritesTheExactLayoutWithCrLf) {
  std::string expected =
      "This is a CMS file. Do NOT edit!\n"
      "Head     1.2;\n"
      "Branch   ;\n"
      "Access   ;\n"
      "RevNames  ;\n"
      "Locks    ;\n"
      "CmsVersion 2;\n"
      "Binary 0;\n"
      "\n"
      "\n1.2\nDate     1999.3.5.14.7.9;\n  Author bob;\n  State Exp;\nBranches     \n ;\nNext     1.1;\n"
      "\n1.1\nDate     1999.3.4.10.0.0;\n  Author bob;\n  State Exp;\nBranches     \n ;\nNext     ;\n"
      "\n\nDescription\n@desc\n@\n\n"
      "\n\n1.2\nLog\n@second\n@\nText\n@a\nb\n@\n"
      "\n\n1.1\nLog\n@Initial revision\n@\nText\n@d2 1\n@\n";
  EXPECT_EQ(FormatCmsArchive(TwoRevisions()), LogicalToDisk(expected));
}

TEST(CmsWriter, EmptyArchiveAndAtSignsReadBack) {
  CmsArchive empty;
  std::string bytes = FormatCmsArchive(empty);
  EXPECT_NE(bytes.find("Head     ;\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Description\r\n@@\r\n"), std::string::npos);
  CmsArchive back;
  CmsDiagnostics diag;
  ASSERT_TRUE(ReadCmsArchive(bytes, "x", back, diag));
  EXPECT_TRUE(back.head.empty());
  EXPECT_EQ(diag.counted, 0);

  CmsArchive a = TwoRevisions();
  a.description = "mail me @ home\n";
  a.texts[0].log = "@@ twice @\n";
  a.texts[0].text = "@\n\nlone\rCR@@\nno end";
  a.symbols = {{"rel", "1.2"}};
  a.locks = {{"carol", "1.1"}};
  a.access = {"bob", "carol"};
  a.defaultBranch = "1";
  std::string out, error;
  ASSERT_TRUE(RenderCmsArchive(a, out, error)) << error;
  ASSERT_TRUE(ReadCmsArchive(out, "x", back, diag));
  EXPECT_EQ(back.description, a.description);
  EXPECT_EQ(back.FindText("1.2")->log, a.texts[0].log);
  EXPECT_EQ(back.FindText("1.2")->text, a.texts[0].text);
  EXPECT_EQ(back.Find("1.1")->lockedBy, "carol");
  EXPECT_EQ(back.defaultBranch, "1");
  EXPECT_EQ(back.access, a.access);
  // Written again as read, the bytes are the same.
  EXPECT_EQ(FormatCmsArchive(back), out);
}

TEST(CmsWriter, RefusesWhatTheReaderCouldNotReadBack) {
  struct Case {
    const char* what;
    void (*change)(CmsArchive&);
  } cases[] = {
      {"login with a dot", [](CmsArchive& a) { a.deltas[0].author = "john.doe"; }},
      {"long description", [](CmsArchive& a) { a.description = std::string(40000, 'x'); }},
      {"long log", [](CmsArchive& a) { a.texts[0].log = std::string(5000, 'x'); }},
      {"bad symbol", [](CmsArchive& a) { a.symbols = {{"1abc", "1.1"}}; }},
      {"bad number", [](CmsArchive& a) { a.symbols = {{"s", "1..1"}}; }},
      {"dangling next", [](CmsArchive& a) { a.deltas[1].next = "1.0"; }},
  };
  for (const auto& c : cases) {
    CmsArchive a = TwoRevisions();
    c.change(a);
    std::string bytes, error;
    EXPECT_FALSE(RenderCmsArchive(a, bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  CmsArchive many;
  many.head = "1.240";
  for (int i = 240; i >= 1; --i) {
    many.deltas.push_back({"1." + std::to_string(i), "2000.1.1.0.0.0", "a", "Exp", {}, i > 1 ? "1." + std::to_string(i - 1) : "", "", false});
    many.texts.push_back({"1." + std::to_string(i), "", "", false});
  }
  many.Reindex();
  std::string bytes, error;
  EXPECT_FALSE(RenderCmsArchive(many, bytes, error));
  EXPECT_NE(error.find("239"), std::string::npos);
  CmsArchive back;
  CmsDiagnostics diag;
  EXPECT_FALSE(ReadCmsArchive(FormatCmsArchive(many), "big", back, diag));
  EXPECT_NE(diag.FirstError().find("239"), std::string::npos);
}

std::string Good() { return FormatCmsArchive(TwoRevisions()); }

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(CmsReader, ReportsDamage) {
  struct Case {
    std::string bytes;
    bool ok;
    const char* message;  // the first message
  } cases[] = {
      {"This is not a CMS file\r\n", false, "Incorrect signature in file f"},
      {Replace(Good(), "Head", "Hexd"), false, "Missing head"},
      {Replace(Good(), "Head     1.2;", "Head     1.2"), true, "Missing ';' after head"},
      {Replace(Good(), "Head     1.2", "Head     1"), false, "Delta number required for head"},
      {Replace(Good(), "Access", "Axxess"), false, "Missing access list"},
      {Replace(Good(), "RevNames", "Names"), false, "Missing symbols"},
      {Replace(Good(), "Locks", "Lox"), false, "Missing locks"},
      {Replace(Good(), "  Author bob;", "  Author ;"), false, "Missing Author"},
      {Replace(Good(), "Branches", "Brunches"), false, "Missing branches"},
      {Replace(Good(), "Next     1.1", "Nxt     1.1"), false, "Missing next"},
      {Replace(Good(), "Description", "Descr"), false, "Missing descriptive text"},
      {Replace(Good(), "Text\r\n@a", "Txt\r\n@a"), false, "Missing delta text"},
      {Replace(Good(), "Log\r\n@second\r\n@\r\n", ""), true, "Missing log entry"},
      {Replace(Good(), "Next     1.1", "Next     1.1 ;\r\n\r\n1.0\r\n"), false, "Missing Date"},
      {Good().substr(0, Good().size() - 5), false, "Missing end of string '@'"},
      {Replace(Good(), "Binary 0;", "Binary 0;\r"), true, "unknown Character: \r"},
      {Replace(Good(), "Next     1.1", "Next     1.2"), false, "Incorrect CMS file: revision 1.2 is reached twice in the revision tree"},
      {Replace(Good(), "Next     1.1", "Next     1.7"), false, "Incorrect CMS file: revision 1.7 is not in the revision tree"},
      {Good() + "garbage", false, "syntax error; expecting EOF"},
      {Good().substr(0, Good().find("\r\n\r\n\r\n1.1\r\nLog")), true, "Can't find delta for revision 1.1"},
      {Replace(Good(), "\r\n1.1\r\nDate", "\r\n1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1\r\nDate"), false, nullptr},
  };
  for (const auto& c : cases) {
    CmsArchive a;
    CmsDiagnostics diag;
    bool ok = ReadCmsArchive(c.bytes, "f", a, diag);
    EXPECT_EQ(ok, c.ok) << (c.message ? c.message : "100 fields");
    ASSERT_FALSE(diag.messages.empty()) << (c.message ? c.message : "100 fields");
    if (c.message) EXPECT_EQ(diag.messages[0].text, c.message);
  }
}

TEST(CmsReader, EveryTruncationIsAnErrorOrACleanRead) {
  std::string good = Good();
  for (size_t n = 0; n < good.size(); ++n) {
    CmsArchive a;
    CmsDiagnostics diag;
    bool ok = ReadCmsArchive(good.substr(0, n), "f", a, diag);
    // Only a cut that loses no content (the last line end) may read cleanly.
    if (ok && diag.messages.empty()) EXPECT_EQ(FormatCmsArchive(a), good) << n;
  }
}

TEST(UuEncoding, RoundTripsEveryByteAndTellsBinariesApart) {
  std::string bytes;
  for (int i = 0; i < 256 * 3 + 7; ++i) bytes += static_cast<char>(i * 7);
  std::string text = UuEncode(bytes, "pic.bmp");
  EXPECT_EQ(text.substr(0, 20), "\r\nbegin 0666 pic.bmp");
  EXPECT_EQ(text.substr(text.size() - 8), "`\r\nend\r\n");
  std::string back, error;
  ASSERT_TRUE(UuDecode(text, back, error)) << error;
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(UuDecode(text.substr(0, text.size() / 2), back, error));
  EXPECT_EQ(error, "Incorrect CMS file: Unexpected EOF");
  EXPECT_TRUE(IsBinaryWorkingFile("PIC.Bmp", "text"));
  EXPECT_TRUE(IsBinaryWorkingFile("main.o", ""));
  EXPECT_TRUE(IsBinaryWorkingFile("data.txt", std::string("a\0b", 3)));
  EXPECT_FALSE(IsBinaryWorkingFile("main.c", "int main;\n"));
  EXPECT_FALSE(IsBinaryWorkingFile("dir.bmp/main.c", "x"));
}

}  // namespace
}  // namespace vexal::cms

namespace vexal::cms {
namespace {

// The fuzz target's seeds, each a file the reader once mishandled or a shape it must keep
// reading: what reads without complaint writes back to bytes that read again the same.
TEST(CmsReader, EveryFuzzSeedWritesBackToWhatReadsAgain) {
  const std::filesystem::path seeds = std::filesystem::path(VEXAL_TEST_DATA).parent_path() / "fuzz-seeds" / "fuzz_cms_reader";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seen;
    CmsArchive a;
    CmsDiagnostics diag;
    if (!ReadCmsArchive(bytes, "seed", a, diag) || diag.counted) continue;
    std::string again, error;
    if (!RenderCmsArchive(a, again, error)) continue;
    CmsArchive back;
    CmsDiagnostics diag2;
    EXPECT_TRUE(ReadCmsArchive(again, "seed", back, diag2)) << entry.path();
    EXPECT_EQ(FormatCmsArchive(back), again) << entry.path();
  }
  EXPECT_GE(seen, 4);
}

// A number in the admin block that does not fit is damage: read, never written back wrapped.
TEST(CmsReader, AdminNumbersOutOfRangeAreDamage) {
  std::string bytes = Good();
  bytes.replace(bytes.find("Binary 0;"), 9, "Binary 77777777777777777777777777770;");
  CmsArchive a;
  CmsDiagnostics diag;
  ASSERT_TRUE(ReadCmsArchive(bytes, "f", a, diag));
  EXPECT_EQ(diag.counted, 1);
  EXPECT_EQ(diag.messages[0].text, "Incorrect number 77777777777777777777777777770 after Binary");
  a.binary = -812156815;  // what a wrapped reading once gave: the writer refuses it
  std::string out, error;
  EXPECT_FALSE(RenderCmsArchive(a, out, error));
  a.binary = 0;
  a.version = 99;
  EXPECT_FALSE(RenderCmsArchive(a, out, error));
  EXPECT_NE(error.find("format version 99"), std::string::npos) << error;
}

}  // namespace
}  // namespace vexal::cms
