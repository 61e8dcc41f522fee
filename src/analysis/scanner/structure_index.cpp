// Building the structure index, following #include lines through the include folders.
#include "analysis/scanner/structure_index.h"

#include <cctype>

#include "editor/language/c_lexical.h"
#include "analysis/scanner/c_tokenizer.h"
#include "analysis/scanner/include_files.h"
#include "editor/language/name_hash.h"
#include "platform/file_system.h"

namespace vexal::analysis {
namespace {

// Collects struct, union and class definitions that stand outside function bodies and parentheses,
// going into included files up to this depth. Scan marks the starting path as visited and hands
// over to ScanOne, which runs a small state machine over the tokens and calls itself for each
// newly met file. An entry either points into its document by line numbers or, with a null
// document, carries its own copy of the text; KeepText turns the first kind into the second. Names
// are unique across the whole index, so the first definition added wins.
constexpr int kMaxIncludeDepth = 32;

}  // namespace

std::string KeptDefinitionText(const LineSource& src, std::int32_t first, std::int32_t last) {
  std::string text;
  for (std::int32_t i = first; i <= last && i < src.LineCount(); ++i) {
    if (i > first) text += "\r\n";
    text += src.Line(i);
    // Tested after a whole line is added, so the kept text can exceed 4095 by the rest of that
    // line.
    if (text.size() > 4095) break;
  }
  return text;
}

void StructureIndex::Add(StructureEntry e) {
  // Unnamed structures skip the name set, so several of them can be kept side by side.
  if (!e.name.empty() && !names_.insert(e.name).second) return;  // already in the index
  e.hash = ShortHash(e.name);
  entries_.push_front(std::move(e));
}

const StructureEntry* StructureIndex::Find(std::string_view name) const {
  const std::uint16_t h = ShortHash(name);
  for (const auto& e : entries_)
    if (e.hash == h && e.name == name) return &e;
  return nullptr;
}

void StructureIndex::Scan(const LineSource& src, const void* document, const std::string& path,
                          const IncludeOptions& includes) {
  // Marked before scanning, so a file that includes itself, directly or through others, is not
  // read again.
  visited_.insert(UpperPath(path));
  ScanOne(src, document, path, includes, 0);
}

void StructureIndex::ScanOne(const LineSource& src, const void* document, const std::string& path,
                             const IncludeOptions& includes, int depth) {
  CTokenizer tok(src);
  std::int32_t braces = 0, parens = 0, transparent = 0;
  bool externSeen = false, externString = false, namespaceSeen = false;
  // A structure being read: after the keyword, until the ";" that ends its declaration.
  enum Phase { None, Tag, Body, Names } phase = None;
  std::int32_t bodyDepth = 0, first = 0, last = 0;
  std::string tag;
  std::vector<std::string> names;
  bool inheritance = false;
  // Makes one entry for the tag and one for each declared name, all with the same lines: "typedef
  // struct T { ... } A, *B;" gives T, A and B. With neither tag nor names, a single unnamed entry
  // is made.
  auto finish = [&] {
    auto make = [&](std::string name) {
      StructureEntry e;
      e.name = std::move(name);
      e.firstLine = first;
      e.lastLine = last;
      e.firstLineNumber = first + 1;
      e.lastLineNumber = last + 1;
      e.document = document;
      // The lines of an included file are gone once its scan returns, so the text is copied now
      // and the line indexes are set to -1.
      if (!document) {
        e.firstLine = e.lastLine = -1;
        e.keptText = KeptDefinitionText(src, first, last);
        e.keptFile = path;
      }
      Add(std::move(e));
    };
    if (!tag.empty()) make(tag);
    for (auto& n : names) make(n);
    if (tag.empty() && names.empty()) make("");
    phase = None;
    tag.clear();
    names.clear();
  };

  for (CToken t = tok.Next(); t.kind != CToken::End; t = tok.Next()) {
    if (t.kind == CToken::Directive) {
      if (depth < kMaxIncludeDepth) {
        if (auto file = ReadInclude(t.text, t.offset, path, includes)) {
          if (visited_.insert(UpperPath(file->path)).second) {  // read once only
            TextLines lines(std::move(file->bytes), file->path);
            ScanOne(lines, nullptr, file->path, includes, depth + 1);
          }
        }
      }
      continue;
    }
    const char ch = t.Ch();
    if (phase == Body) {
      if (t.kind == CToken::Punct && ch == '{') ++bodyDepth;
      // Nested braces are only counted, so a structure defined inside another gets no entry of its
      // own. At the outermost "}" punctOnly is switched off again because the declared names
      // follow.
      if (t.kind == CToken::Punct && ch == '}' && --bodyDepth == 0) {
        phase = Names;
        last = t.line;
        tok.punctOnly = false;
      }
      continue;
    }
    if (phase == Tag) {
      if (t.kind == CToken::Punct && ch == ':') {
        inheritance = true;  // class A : public B {
        continue;
      }
      // Base classes are passed over up to the "{" or ";". Otherwise the B in "class A : public B
      // {" would look like a variable name and the definition would be dropped.
      if (inheritance && !(t.kind == CToken::Punct && (ch == '{' || ch == ';'))) continue;
      inheritance = false;
      if (t.kind == CToken::Ident && tag.empty()) {
        tag.assign(t.text);
        continue;
      }
      if (t.kind == CToken::Punct && ch == '{') {
        phase = Body;
        bodyDepth = 1;
        tok.punctOnly = true;
        continue;
      }
      phase = None;  // a forward declaration or a use: struct x *p;
      tag.clear();
    } else if (phase == Names) {
      if (t.kind == CToken::Punct && ch == '*') continue;  // a pointer: the name follows
      if (t.kind == CToken::Ident) {
        names.emplace_back(t.text);
        continue;
      }
      if (t.kind == CToken::Punct && ch == ',') continue;
      if (t.kind == CToken::Punct && ch == '[') {
        // an array size: pass to the "]"
        for (t = tok.Next(); t.kind != CToken::End && !(t.kind == CToken::Punct && t.Ch() == ']'); t = tok.Next()) {
        }
        continue;
      }
      // Anything else ends the declaration. A ";" is used up here, while another token goes on to
      // the ordinary handling below so that its brace or parenthesis is still counted.
      finish();
      if (t.kind == CToken::Punct && ch == ';') continue;
    }
    if (t.kind == CToken::Punct) {
      if (ch == '{') {
        // The braces of a namespace or an extern "C" block do not raise the depth, so structures
        // inside them still count as outermost.
        if (braces == 0 && parens == 0 && (externString || namespaceSeen)) {
          ++transparent;
        } else {
          ++braces;
          if (braces == 1) tok.punctOnly = true;
        }
      } else if (ch == '}') {
        // Ordinary braces close first, since a transparent one is opened only while none of them
        // is open.
        if (braces > 0) {
          if (--braces == 0) tok.punctOnly = false;
        } else if (transparent > 0) {
          --transparent;
        }
      } else if (ch == '(' && braces == 0) {
        ++parens;
      } else if (ch == ')' && braces == 0 && parens > 0) {
        --parens;
      }
      // A ":" leaves the marks standing, so "namespace A::B {" is still recognised at its brace.
      if (ch != ':') externSeen = externString = namespaceSeen = false;
      continue;
    }
    if (t.kind == CToken::String) {
      externString = externSeen;
      externSeen = false;
      continue;
    }
    if (t.kind != CToken::Ident || braces != 0 || parens != 0) continue;
    externSeen = t.text == "extern";
    externString = false;
    if (t.text == "namespace") namespaceSeen = true;
    if (t.text == "struct" || t.text == "union" || t.text == "class") {
      phase = Tag;
      first = t.line;
    }
  }
  // The text may end after the closing "}" without a ";", and that structure is still recorded.
  if (phase == Names) finish();
}

void StructureIndex::KeepText(const void* document, const LineSource& src, const std::string& path) {
  for (auto& e : entries_) {
    // Entries with a null document already hold their text and must not be overwritten.
    if (e.document != document || !document) continue;
    // The text has to be copied before the line indexes are reset below, because they say which
    // lines to read.
    e.keptText = KeptDefinitionText(src, e.firstLine, e.lastLine);
    e.keptFile = path;
    e.document = nullptr;
    e.firstLine = e.lastLine = -1;
  }
}

}  // namespace vexal::analysis
