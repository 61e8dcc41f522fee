// The recognisers of Fortran, Pascal and the pattern-driven languages (assembly and the
// languages kept in the settings), and the dispatch by language. Names are reported as the
// text writes them, also in languages that ignore case.
#include <cctype>
#include <string>

#include "editor/language/c_lexical.h"
#include "editor/language/language.h"
#include "analysis/scanner/recognisers.h"
#include "editor/regex/regex.h"

namespace vexal::analysis {
namespace {

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = Up(c);
  return u;
}

// `word` (upper case) as a whole word in the upper-cased line, from `from`; npos when absent.
std::size_t FindWord(std::string_view upper, std::string_view word, std::size_t from = 0) {
  for (std::size_t at = upper.find(word, from); at != std::string_view::npos; at = upper.find(word, at + 1)) {
    bool before = at == 0 || !IsIdentChar(upper[at - 1]);
    std::size_t end = at + word.size();
    bool after = end >= upper.size() || !IsIdentChar(upper[end]);
    if (before && after) return at;
  }
  return std::string_view::npos;
}

// An entry for a head on the line of index `line`; each recogniser adds what is its own.
FunctionEntry EntryAt(std::string_view name, std::int32_t line) {
  FunctionEntry f;
  f.name = std::string(name);
  f.hash = ShortHash(f.name);
  f.startLine = f.bodyLine = line;
  f.headLine = line + 1;
  return f;
}

// Whether the word after an "END" (at `after`) makes it the end of an IF, DO, SELECT or
// WHERE block rather than of the routine.
bool EndsABlock(std::string_view upper, std::size_t after) {
  std::size_t s = SkipBlanks(upper, after);
  std::size_t e = s;
  while (e < upper.size() && IsIdentChar(upper[e])) ++e;
  const std::string_view word = upper.substr(s, e - s);
  return word == "IF" || word == "DO" || word == "SELECT" || word == "WHERE";
}

// The body ends on the line of index `line`.
void EndAt(FunctionEntry& f, std::int32_t line) {
  f.endLine = line;
  f.endLineNumber = line + 1;
}

}  // namespace

FunctionScan FindFortranFunctions(const LineSource& src) {
  FunctionScan scan;
  bool inside = false;
  const std::int32_t count = src.LineCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line = src.Line(i);
    if (line.empty() || !IsBlank(line[0])) continue;  // comment lines start in column 1
    std::string up = Upper(line);
    if (!inside) {
      std::size_t at = FindWord(up, "PROGRAM");
      std::size_t len = 7;
      if (at == std::string::npos) at = FindWord(up, "SUBROUTINE"), len = 10;
      if (at == std::string::npos) continue;
      std::size_t s = SkipBlanks(line, at + len);
      std::size_t e = s;
      while (e < line.size() && !IsBlank(line[e]) && line[e] != '(') ++e;
      if (e == s) continue;
      FunctionEntry f = EntryAt(line.substr(s, e - s), i);
      f.startColumn = static_cast<std::int32_t>(s);
      f.bodyIndex = i;
      scan.functions.push_back(std::move(f));
      inside = true;
    } else {
      std::size_t at = FindWord(up, "END");
      // "END" alone or followed by a blank: END, END SUBROUTINE X; not ENDIF or END(, and
      // not the block closers END IF, END DO, END SELECT, END WHERE.
      if (at != std::string::npos && (at + 3 >= up.size() || IsBlank(up[at + 3])) && !EndsABlock(up, at + 3)) {
        EndAt(scan.functions.back(), i);
        inside = false;
      }
    }
  }
  if (inside && count > 0) EndAt(scan.functions.back(), count - 1);
  return scan;
}

FunctionScan FindPascalFunctions(const LineSource& src) {
  FunctionScan scan;
  enum Opener : std::uint8_t { Begin, Record, Case };
  constexpr int kMaxDepth = 50;
  std::vector<Opener> openers;              // what each level was opened by
  std::vector<std::int32_t> routineDepth;   // per entry: the depth it started at; -1 once ended
  bool recognising = false, inBrace = false, inParenStar = false;
  const std::int32_t count = src.LineCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line = src.Line(i);
    const std::size_t n = line.size();
    std::size_t p = 0;
    while (p < n) {
      if (inBrace) {
        std::size_t e = line.find('}', p);
        if (e == std::string_view::npos) { p = n; break; }
        inBrace = false;
        p = e + 1;
        continue;
      }
      if (inParenStar) {
        std::size_t e = line.find("*)", p);
        if (e == std::string_view::npos) { p = n; break; }
        inParenStar = false;
        p = e + 2;
        continue;
      }
      char c = line[p];
      if (c == '{') { inBrace = true; ++p; continue; }
      if (c == '(' && p + 1 < n && line[p + 1] == '*') { inParenStar = true; p += 2; continue; }
      if (c == '/' && p + 1 < n && line[p + 1] == '/') break;
      if (c == '\'') {
        std::size_t e = line.find('\'', p + 1);
        p = e == std::string_view::npos ? n : e + 1;
        continue;
      }
      if (!IsIdentChar(c)) { ++p; continue; }
      std::size_t q = p;
      while (q < n && IsIdentChar(line[q])) ++q;
      std::string w(line.substr(p, q - p));
      for (char& ch : w) ch = Low(ch);
      p = q;
      if (w.compare(0, 6, "progra") == 0 || w == "implementation" || w == "library") {
        recognising = true;
      } else if (recognising && (w == "procedure" || w == "function" || w == "constructor" || w == "destructor")) {
        std::string low(line);
        for (char& ch : low) ch = Low(ch);
        if (low.find("external") != std::string::npos || low.find("forward") != std::string::npos) continue;
        std::size_t s = SkipBlanks(line, q);
        std::size_t e = s;
        while (e < n && (IsIdentChar(line[e]) || line[e] == '.')) ++e;
        if (e == s) continue;
        FunctionEntry f = EntryAt(line.substr(s, e - s), i);
        f.startColumn = static_cast<std::int32_t>(s);
        f.bodyIndex = static_cast<std::int32_t>(e);
        scan.functions.push_back(std::move(f));
        routineDepth.push_back(static_cast<std::int32_t>(openers.size()));
        p = e;
      } else if (w == "begin" || w == "record" || w == "try" || w == "asm" ||
                 (w == "case" && (openers.empty() || openers.back() != Record))) {
        if (static_cast<int>(openers.size()) < kMaxDepth)
          openers.push_back(w == "record" ? Record : w == "case" || w == "try" ? Case : Begin);
      } else if (w == "end") {
        if (openers.empty()) continue;
        Opener closed = openers.back();
        openers.pop_back();
        if (closed != Begin) continue;  // a record or case ends, not a routine
        std::int32_t depth = static_cast<std::int32_t>(openers.size());
        for (std::size_t k = routineDepth.size(); k-- > 0;) {
          if (routineDepth[k] == depth) {
            auto& f = scan.functions[k];
            EndAt(f, i);
            f.bodyLine = i;
            f.nesting = depth;
            routineDepth[k] = -1;
            break;
          }
        }
      }
    }
  }
  return scan;
}

FunctionScan FindPatternFunctions(const LineSource& src, const LanguageDef& lang) {
  FunctionScan scan;
  if (lang.startPattern.empty()) return scan;
  const bool fold = lang.IgnoresCase();
  regex::Regex start, end;
  if (!start.Compile(fold ? Upper(lang.startPattern) : lang.startPattern)) {
    scan.messages.push_back(start.Error());
    return scan;
  }
  const bool hasEnd = !lang.endPattern.empty();
  if (hasEnd && !end.Compile(fold ? Upper(lang.endPattern) : lang.endPattern)) {
    scan.messages.push_back(end.Error());
    return scan;
  }
  bool inside = false;
  const std::int32_t count = src.LineCount();
  const std::string& opener = lang.commentChars;
  std::string upper;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line = src.Line(i);
    // Cut at the first comment opener outside '...' quotes.
    bool quoted = false;
    std::size_t cut = line.size();
    for (std::size_t k = 0; k < line.size() && !opener.empty(); ++k) {
      if (line[k] == '\'') quoted = !quoted;
      else if (!quoted && line.compare(k, opener.size(), opener) == 0) {
        cut = k;
        break;
      }
    }
    line = line.substr(0, cut);
    if (line.empty()) continue;
    std::string_view text = line;
    if (fold) {
      upper = Upper(line);
      text = upper;
    }
    regex::MatchResult m;
    if (!inside) {
      if (!start.Search(text, m)) continue;
      std::size_t s = m.start[0], e = m.end[0];
      while (s < e && IsBlank(line[s])) ++s;
      std::size_t w = s;
      while (w < e && !IsBlank(line[w])) ++w;
      if (!hasEnd && !scan.functions.empty() && !scan.functions.back().HasEnd() && i > 0)
        EndAt(scan.functions.back(), i - 1);
      FunctionEntry f = EntryAt(line.substr(s, w - s), i);
      f.bodyIndex = f.headLine;
      scan.functions.push_back(std::move(f));
      inside = hasEnd;
    } else if (end.Search(text, m)) {
      EndAt(scan.functions.back(), i);
      inside = false;
    }
  }
  // The last function runs to the end of the text.
  if (!scan.functions.empty() && !scan.functions.back().HasEnd() && count > 0)
    EndAt(scan.functions.back(), count - 1);
  if (inside) scan.messages.push_back(src.Name() + ": open function definition");
  return scan;
}

FunctionScan FindFunctions(const LineSource& src, const LanguageDef& lang) {
  switch (lang.functionFinder) {
    case FunctionFinder::C: return FindCFunctions(src);
    case FunctionFinder::Fortran: return FindFortranFunctions(src);
    case FunctionFinder::Pascal: return FindPascalFunctions(src);
    case FunctionFinder::Pattern: return FindPatternFunctions(src, lang);
    case FunctionFinder::Nothing: break;
  }
  return {};
}

}  // namespace vexal::analysis
