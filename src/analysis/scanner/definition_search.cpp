// The C definition finder.
#include "analysis/scanner/definition_search.h"
#include "base/message_numbers.h"

#include "editor/language/c_lexical.h"
#include "analysis/scanner/c_tokenizer.h"
#include "base/message_table.h"

namespace vexal::analysis {
namespace {


// Resolves the symbol at the cursor to a place, a list of lines, an include name or a message.
// FindDefinition tries the special cases first: include lines, switch and its labels, then
// members. Other names go through the optional lookups in DefinitionSources, where the first hit
// wins and a following "(" selects which lookups are asked. The switch helpers and
// FirstCodeOccurrence scan tokens instead, so comments and strings cannot match. Token and cursor
// lines are 0-based, while the line numbers handed out are 1-based.
DefinitionResult Msg(std::string text, DefinitionResult::Kind kind = DefinitionResult::Message) {
  DefinitionResult r;
  r.kind = kind;
  r.text = std::move(text);
  return r;
}

DefinitionResult FoundAt(DefinitionPlace place, std::string what) {
  DefinitionResult r;
  r.kind = DefinitionResult::Found;
  r.place = std::move(place);
  r.what = std::move(what);
  return r;
}

// A browse hit carries a file name and text but no open document, hence the null.
DefinitionPlace FromBrowse(const BrowseHit& hit) { return {hit.file, nullptr, hit.line, hit.text}; }

DefinitionPlace FromStructure(const StructureEntry& e) {
  return {e.keptFile, e.document, e.firstLineNumber, e.keptText};
}

// Switches and their labels: one pass over the text up to what is needed, with a stack of
// the open braces, each knowing whether it opened a switch's body.
struct Brace {
  // Meaningful only when isSwitch is set; other braces just hold the line of the last switch seen,
  // or 0.
  std::int32_t line;
  bool isSwitch;
};

// Collects the 1-based lines of the labels directly inside the switch at switchPos. If the text
// ends before the body closes, the labels found so far are returned.
std::vector<std::int32_t> CaseLabelsOf(const LineSource& src, TextPos switchPos) {
  CTokenizer tok(src, switchPos.line);
  std::vector<std::int32_t> labels;
  int depth = 0;
  bool started = false;
  for (CToken t = tok.Next(); t.kind != CToken::End; t = tok.Next()) {
    // Tokens before the switch on its own line must not count: in "} switch (x) {" the first brace
    // would take depth to -1, the body would then sit at 0, and its labels would be missed.
    if (t.line == switchPos.line && t.offset < switchPos.offset) continue;
    if (t.kind == CToken::Punct && t.Ch() == '{') {
      ++depth;
      started = true;
    } else if (t.kind == CToken::Punct && t.Ch() == '}') {
      if (--depth == 0 && started) break;
    } else if (started && depth == 1 && t.kind == CToken::Ident && (t.text == "case" || t.text == "default")) {
      labels.push_back(t.line + 1);
    }  // a nested switch's labels stand deeper and are not its own
  }
  return labels;
}

// Gives the 1-based line of the innermost switch whose body is still open at dot, or nothing. It
// reads from the top of the source, so that comment state and brace nesting are right on arrival.
std::optional<std::int32_t> EnclosingSwitch(const LineSource& src, TextPos dot) {
  CTokenizer tok(src, 0, dot.line);
  std::vector<Brace> braces;
  bool switchPending = false;
  std::int32_t switchLine = 0;
  for (CToken t = tok.Next(); t.kind != CToken::End; t = tok.Next()) {
    if (t.line == dot.line && t.offset >= dot.offset) break;
    if (t.kind == CToken::Ident && t.text == "switch") {
      switchPending = true;
      switchLine = t.line + 1;
    } else if (t.kind == CToken::Punct && t.Ch() == '{') {
      // The brace takes over the pending switch, so a plain block opened later inside the body is
      // not mistaken for another switch.
      braces.push_back({switchLine, switchPending});
      switchPending = false;
    } else if (t.kind == CToken::Punct && t.Ch() == '}') {
      if (!braces.empty()) braces.pop_back();
    } else if (t.kind == CToken::Punct && t.Ch() == ';') {
      switchPending = false;
    }
  }
  // Going from the innermost brace outwards passes over plain blocks, so a label inside "switch
  // (x) { { case 1:" still finds its switch.
  for (auto it = braces.rbegin(); it != braces.rend(); ++it)
    if (it->isSwitch) return it->line;
  return std::nullopt;
}

}  // namespace

// Returns a 1-based line, but skipLine is compared 0-based; a negative value skips nothing. Names
// inside preprocessor lines do not count, as a directive arrives as one token.
std::optional<std::int32_t> FirstCodeOccurrence(const LineSource& src, std::string_view name, std::int32_t skipLine) {
  CTokenizer tok(src);
  for (CToken t = tok.Next(); t.kind != CToken::End; t = tok.Next())
    if (t.kind == CToken::Ident && t.text == name && t.line != skipLine) return t.line + 1;
  return std::nullopt;
}

DefinitionResult FindDefinition(const LineSource& src, TextPos dot, const DefinitionSources& s) {
  if (dot.line < 0 || dot.line >= src.LineCount()) return Msg("Place the cursor at the symbol you want to search");
  const std::string line(src.Line(dot.line));

  std::size_t hash;
  if (IsPreprocessorLine(line, &hash)) {
    std::size_t after;
    if (ClassifyDirective(line, hash, &after) == Directive::Include) {
      std::size_t a = SkipBlanks(line, after);
      if (a < line.size() && (line[a] == '"' || line[a] == '<')) {
        std::size_t b = line.find(line[a] == '"' ? '"' : '>', a + 1);
        // Both the closing delimiter and a non-empty name are required. For #include "a.h" the
        // quotes are at 9 and 13, so 3 characters are taken from 10. Otherwise the line is
        // searched for an identifier like any other.
        if (b != std::string::npos && b > a + 1) {
          DefinitionResult r = Msg(line.substr(a + 1, b - a - 1), DefinitionResult::OpenInclude);
          return r;
        }
      }
    }
  }

  // The identifier at (or just before) the cursor.
  std::size_t at = static_cast<std::size_t>(std::max(dot.offset, 0));
  if (at > line.size()) at = line.size();
  // A cursor right behind a word still selects it: in "foo(" offset 3 is the parenthesis, so the
  // search steps back to 2.
  if ((at >= line.size() || !IsIdentChar(line[at])) && at > 0 && IsIdentChar(line[at - 1])) --at;
  if (at >= line.size() || !IsIdentChar(line[at])) return Msg("Place the cursor at the symbol you want to search");
  std::size_t b = at, e = at;
  while (b > 0 && IsIdentChar(line[b - 1])) --b;
  while (e < line.size() && IsIdentChar(line[e])) ++e;
  const std::string name = line.substr(b, e - b);
  if (name[0] >= '0' && name[0] <= '9') return Msg("'" + name + "' is not an identifier");

  std::size_t next = SkipBlanks(line, e);
  // Only the same line is examined, so a name whose "(" stands on the next line is looked up as a
  // non-call.
  const bool call = next < line.size() && line[next] == '(';
  if (name == "switch" && call) {
    DefinitionResult r;
    r.kind = DefinitionResult::CaseLabels;
    r.lines = CaseLabelsOf(src, {dot.line, static_cast<std::int32_t>(b)});
    return r;
  }
  // A label word with no open switch around it falls through to the ordinary lookups.
  if (name == "case" || name == "default") {
    if (auto sw = EnclosingSwitch(src, {dot.line, static_cast<std::int32_t>(b)})) {
      DefinitionResult r;
      r.kind = DefinitionResult::Switch;
      r.lines = {*sw};
      return r;
    }
  }
  // A member: after "." or "->", looked up in the structures' texts.
  std::size_t before = b;
  while (before > 0 && IsBlank(line[before - 1])) --before;
  const bool member = (before >= 1 && line[before - 1] == '.') ||
                      (before >= 2 && line[before - 1] == '>' && line[before - 2] == '-');
  const std::string notFound = "Can't find the definition of '" + name + "'";
  if (member) {
    // A failed member lookup ends here, because a variable or function of the same name would be
    // unrelated to the member.
    if (s.member)
      if (auto p = s.member(name)) return FoundAt(*p, "Member");
    return Msg(notFound);
  }

  if (!call) {
    if (s.structure)
      if (const StructureEntry* st = s.structure(name)) return FoundAt(FromStructure(*st), "Structure");
    // Parameters and locals are asked before globals, so a name in the inner scope hides the outer
    // one.
    if (s.parameter)
      if (auto p = s.parameter(name)) return FoundAt(*p, "Argument");
    if (s.local)
      if (auto p = s.local(name)) return FoundAt(*p, "Local");
    if (s.browse)
      if (auto h = s.browse(name)) return FoundAt(FromBrowse(*h), "Browse");
    if (s.global)
      if (auto p = s.global(name)) return FoundAt(*p, "Global");
    if (s.browse)
      if (auto h = s.browse(name)) return FoundAt(FromBrowse(*h), "Browse");
    if (s.firstDefinition)
      if (auto p = s.firstDefinition(name)) return FoundAt(*p, "Definition");
    return Msg(notFound);
  }
  // A call skips the structure, parameter, local and global lookups and asks for functions first.
  if (s.function)
    if (auto p = s.function(name)) return FoundAt(*p, "Function");
  if (s.browse)
    if (auto h = s.browse(name)) return FoundAt(FromBrowse(*h), "Browse");
  if (s.firstDefinition) {
    if (auto p = s.firstDefinition(name)) {
      // The only definition is the very line at the cursor: nothing else to show.
      if (p->line == dot.line + 1 && p->document == s.currentDocument)
        return Msg(FormatMessageText(msg::kNameNotFound, name), DefinitionResult::ErrorBox);
      return FoundAt(*p, "Definition");
    }
  }
  return Msg(notFound);
}

}  // namespace vexal::analysis
