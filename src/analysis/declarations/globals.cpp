// The global variables of a file and of the files it includes.
#include <unordered_set>

#include "analysis/declarations/declarations.h"
#include "analysis/declarations/declarator_buffer.h"
#include "analysis/declarations/line_cursor.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t kGlobalNameLength = 251;

class GlobalsReader {
 public:
  GlobalsReader(const IncludeReader& includes, std::vector<GlobalVariable>& out, std::unordered_set<std::string>& read)
      : includes_(includes), out_(out), read_(read) {}

  void Read(const LineSource& src, const std::string& path, const std::vector<FunctionEntry>& functions) {
    std::vector<bool> head(static_cast<std::size_t>(std::max(src.LineCount(), 0)), false);
    for (const auto& f : functions)
      for (std::int32_t l = std::max(f.startLine, 0); l <= f.bodyLine && l < src.LineCount(); ++l)
        head[static_cast<std::size_t>(l)] = true;
    LineCursor cursor(src, 0, src.LineCount() - 1);
    int braces = 0, parens = 0;
    while (!cursor.Done()) {
      if (cursor.LineEnd()) {
        cursor.NextLine();
        continue;
      }
      const char c = cursor.At();
      if (cursor.SkipInert()) continue;
      if (c == '#') {
        Directive(cursor);
      } else if (c == '{' || c == '}') {
        braces = c == '{' ? braces + 1 : std::max(0, braces - 1);
        cursor.Advance();
      } else if (c == '(' || c == ')') {
        parens = c == '(' ? parens + 1 : std::max(0, parens - 1);
        cursor.Advance();
      } else if (IsWordStart(c)) {
        const bool counts = braces == 0 && parens == 0 && !head[static_cast<std::size_t>(cursor.Line())];
        Word(cursor, path, counts);
      } else {
        cursor.Advance();
      }
    }
  }

 private:
  void Directive(LineCursor& cursor) {
    const std::string_view text = cursor.Text().substr(cursor.Pos());
    cursor.EndLine();
    if (!includes_) return;
    std::size_t k = 1;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (text.substr(k, 7) != "include") return;
    k = text.find_first_of("\"<", k + 7);
    if (k == std::string_view::npos) return;
    const bool quoted = text[k] == '"';
    const std::size_t close = text.find(quoted ? '"' : '>', k + 1);
    if (close == std::string_view::npos) return;
    auto file = includes_(std::string(text.substr(k + 1, close - k - 1)), quoted);
    if (!file || !read_.insert(file->path).second) return;
    Read(file->lines, file->path, {});
  }

  void Word(LineCursor& cursor, const std::string& path, bool counts) {
    std::string word = cursor.Word(kGlobalNameLength);
    if (!counts) return;
    const bool keyword = IsCKeyword(word);
    if (keyword && word[0] == 't') return SkipTypedef(cursor);
    if (keyword || word.size() < 2) return;
    const std::size_t next = cursor.PeekPastOffset();
    const char c = next < cursor.Text().size() ? cursor.Text()[next] : '\0';
    if (c == '.' || (c == '-' && next + 1 < cursor.Text().size() && cursor.Text()[next + 1] == '>')) {
      cursor.Advance(next - cursor.Pos() + (c == '.' ? 1 : 2));
      cursor.SkipBlanks();
      (void)cursor.Word();
      return;
    }
    if (c != ',' && c != ';' && c != '=' && c != '[') return;
    if (!seen_.insert(word).second) return;
    GlobalVariable g;
    g.name = std::move(word);
    g.lineNumber = cursor.Line() + 1;
    g.column = static_cast<std::int32_t>(next + 1);
    g.declaration = std::string(cursor.Text());
    g.path = path;
    out_.push_back(std::move(g));
  }

  // Everything through the ";" that ends the declaration, braces inside counted.
  static void SkipTypedef(LineCursor& cursor) {
    int depth = 0;
    while (!cursor.Done()) {
      if (cursor.LineEnd()) {
        cursor.NextLine();
        continue;
      }
      const char c = cursor.At();
      if (c == '/' && cursor.At(1) == '*') {
        cursor.SkipBlockComment();
        continue;
      }
      if (c == '"' || c == '\'') {
        cursor.SkipLiteral();
        continue;
      }
      cursor.Advance();
      if (c == '{') ++depth;
      if (c == '}') depth = std::max(0, depth - 1);
      if (c == ';' && depth == 0) return;
    }
  }

  const IncludeReader& includes_;
  std::vector<GlobalVariable>& out_;
  std::unordered_set<std::string>& read_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

std::vector<GlobalVariable> FindGlobals(const LineSource& src, const std::string& path,
                                        const std::vector<FunctionEntry>& functions, const IncludeReader& includes) {
  std::vector<GlobalVariable> out;
  std::unordered_set<std::string> read{path};
  GlobalsReader reader(includes, out, read);
  reader.Read(src, path, functions);
  return out;
}

}  // namespace vexal::analysis
