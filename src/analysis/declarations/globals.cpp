// The global variables of a file and of the files it includes.
#include <algorithm>
#include <unordered_set>

#include "analysis/declarations/declarations.h"
#include "analysis/declarations/declarator_buffer.h"
#include "analysis/declarations/file_walk.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t kGlobalNameLength = 251;

// Recognises a global by its surroundings and not by parsing its type: a word outside braces,
// parentheses and function heads counts when the character after it fits a declared name. In `FILE
// *log;` the `*` rules out `FILE` and the `;` accepts `log`; in `int f(void);` the `(` rules out
// `f`.
class GlobalsWalk : public FileWalk {
 public:
  GlobalsWalk(const IncludeReader& includes, std::vector<GlobalVariable>& out) : FileWalk(includes), out_(out) {}

 private:
  void OnWord(LineCursor& cursor, const WordPlace& place) override {
    // Taken before the tests, so the cursor is past the word on each return.
    std::string word = cursor.Word(kGlobalNameLength);
    if (place.braces != 0 || place.parens != 0 || place.headLine) return;
    const bool keyword = IsCKeyword(word);
    // A typedef declares a type, so it is skipped whole; otherwise the `Point` in `} Point;` would
    // pass as a variable.
    if (keyword && word[0] == 't') return SkipTypedef(cursor);
    if (keyword || word.size() < 2) return;
    const std::size_t next = cursor.PeekPastOffset();
    const std::string_view text = cursor.Text();
    const char c = next < text.size() ? text[next] : '\0';
    // The operator and the member after it are passed together: in `int n = s.size;`, `size`
    // stands before a `;` and would otherwise be listed.
    if (c == '.' || (c == '-' && next + 1 < text.size() && text[next + 1] == '>')) {
      cursor.Advance(next - cursor.Pos() + (c == '.' ? 1 : 2));
      cursor.SkipBlanks();
      (void)cursor.Word();
      return;
    }
    if (c != ',' && c != ';' && c != '=' && c != '[') return;
    // The first sighting wins across all files of the walk, so an `extern int n;` in a header
    // included at the top is kept and a later `int n;` is not.
    if (!seen_.insert(word).second) return;
    // `next` is the 0-based offset of the character after the name, so `int count;` has next 9 and
    // column 10.
    out_.push_back({std::move(word), cursor.Line() + 1, static_cast<std::int32_t>(next + 1), std::string(text), *place.path});
  }

  // Everything through the ";" that ends the declaration, braces inside counted.
  static void SkipTypedef(LineCursor& cursor) {
    // In `typedef struct { int a; } P;` the `;` after `a` is at depth 1 and is passed over; the
    // one after `P` ends the skip. The braces are consumed here in pairs, so the walk's own count
    // stays at zero. A typedef without its end runs to the end of the file.
    int depth = 0;
    while (!cursor.Done()) {
      if (cursor.LineEnd()) {
        cursor.NextLine();
        continue;
      }
      if (cursor.SkipInert()) continue;
      const char c = cursor.At();
      cursor.Advance();
      if (c == '{') ++depth;
      if (c == '}') depth = std::max(0, depth - 1);
      if (c == ';' && depth == 0) return;
    }
  }

  std::vector<GlobalVariable>& out_;
  std::unordered_set<std::string> seen_;
};

// Names beginning with a prefix: words outside parentheses at any depth, and #define names.
class PrefixWalk : public FileWalk {
 public:
  // The prefix is only viewed, so its text must outlive the walk.
  PrefixWalk(const IncludeReader& includes, std::string_view prefix, std::vector<std::string>& out)
      : FileWalk(includes), prefix_(prefix), out_(out) {}

 private:
  void OnWord(LineCursor& cursor, const WordPlace& place) override {
    std::string word = cursor.Word(kGlobalNameLength);
    if (place.parens == 0 && word.size() >= 2 && !IsCKeyword(word)) Take(std::move(word));
  }
  void OnDefine(std::string_view name, const LineCursor&, const std::string&) override { Take(std::string(name)); }
  void Take(std::string word) {
    // The word must be longer than the prefix, so a word equal to it is not offered; an empty
    // prefix lets every word through.
    if (word.size() > prefix_.size() && word.compare(0, prefix_.size(), prefix_) == 0 && seen_.insert(word).second)
      out_.push_back(std::move(word));
  }

  std::string_view prefix_;
  std::vector<std::string>& out_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

std::vector<GlobalVariable> FindGlobals(const LineSource& src, const std::string& path,
                                        const std::vector<FunctionEntry>& functions, const IncludeReader& includes) {
  std::vector<GlobalVariable> out;
  // The walk object lives for this statement only and fills `out` by reference, so each call
  // starts with no names seen and no files read.
  GlobalsWalk(includes, out).Walk(src, path, functions);
  return out;
}

std::vector<std::string> NamesWithPrefix(const LineSource& src, const std::string& path, std::string_view prefix,
                                         const IncludeReader& includes) {
  std::vector<std::string> out;
  PrefixWalk(includes, prefix, out).Walk(src, path, {});
  std::reverse(out.begin(), out.end());  // newest first
  return out;
}

std::vector<TypedVariable> VariablesOfType(const LineSource& src, const std::string& path,
                                           const std::vector<FunctionEntry>& functions, std::string_view typeName,
                                           const IncludeReader& includes) {
  std::vector<TypedVariable> out;
  for (const auto& g : FindGlobals(src, path, functions, includes)) {
    // Searches for the type as a whole word: for `Node`, the hit inside `NodeList` is refused and
    // the search goes on one character later. The first good hit ends it, so a global is listed
    // once.
    for (std::size_t at = g.declaration.find(typeName); at != std::string::npos; at = g.declaration.find(typeName, at + 1)) {
      const std::size_t end = at + typeName.size();
      const bool wordStart = at == 0 || !IsWordChar(g.declaration[at - 1]);
      if (wordStart && (end >= g.declaration.size() || !IsWordChar(g.declaration[end]))) {
        out.push_back({g.name, g, std::nullopt, -1});
        break;
      }
    }
  }
  for (std::size_t i = 0; i < functions.size(); ++i) {
    auto locals = FindLocals(src, functions[i]);
    auto parameters = FindParameters(src, functions[i]);
    // The leading entry for the function is dropped, or its return type would make the function
    // look like a variable of that type.
    if (!parameters.empty() && parameters.front().name == functions[i].name) parameters.erase(parameters.begin());
    // Locals go in before parameters. After the final reversal the last function comes first, its
    // parameters ahead of its locals, and the globals come last.
    for (auto* list : {&locals, &parameters})
      for (auto& d : *list)
        if (std::find(d.words.begin(), d.words.end(), typeName) != d.words.end())
          out.push_back({d.name, std::nullopt, d, static_cast<int>(i)});
  }
  std::reverse(out.begin(), out.end());  // newest first
  return out;
}

}  // namespace vexal::analysis
