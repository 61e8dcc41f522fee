// The CMS file reader; see cms_reader.h.
#include "cms/archive/cms_reader.h"

#include <set>

#include "cms/archive/cms_lexer.h"
#include "cms/archive/line_ends.h"
#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

// Parses the logical (LF-only) text of a CMS file into a CmsArchive in one forward pass, with a
// lexer holding one current token. Run checks the signature, then goes through the admin block,
// the revision tree, the description and the delta texts in that fixed order, and a step that
// returns false ends the read. A finished step leaves the lexer on the token the next one tests.
// Two limits, on distinct revision numbers and on identifier bytes, are kept across the whole
// pass. The tree must be indexed before locks are attached and reachability is checked, and again
// once the texts are in.
class Reader {
 public:
  Reader(std::string_view logical, const std::string& name, CmsArchive& out, CmsDiagnostics& diag)
      : text_(logical), name_(name), a_(out), diag_(diag), lex_(logical, kCmsSignature.size(), diag) {}

  bool Run() {
    // A text shorter than the signature fails here too, since substr then yields a shorter view
    // that cannot compare equal.
    if (text_.substr(0, kCmsSignature.size()) != kCmsSignature) {
      diag_.Error("Incorrect signature in file " + name_);
      return false;
    }
    lex_.Next();
    return Admin() && Tree() && Description() && Texts();
  }

 private:
  const Token& Cur() const { return lex_.Current(); }
  bool Is(TokenKind k) const { return Cur().kind == k; }

  // A missing ';' is survivable: the current token is left in place, so the caller carries on as
  // if the separator had been there.
  void Semicolon(const std::string& warning) {
    if (Is(TokenKind::Semicolon))
      lex_.Next();
    else
      diag_.Warning(warning);
  }

  // Takes a revision number into the number table.
  bool Intern(std::string_view number, std::string& into) {
    std::string n(number);
    if (!IsWellFormedNumber(n)) {
      diag_.Error("Incorrect revision number: " + n);
      return false;
    }
    // A number is charged once, however often it is named. "1.2" as head, as a symbol's number and
    // as a delta takes one table entry and 3 + 1 = 4 bytes. CheckWritable counts the same way, so
    // both sides must change together.
    if (!numbers_.count(n)) {
      if (static_cast<int>(numbers_.size()) >= kMaxRevisionNumbers) {
        diag_.Error("Too many revision numbers in " + name_ + " (a CMS file holds at most 239)");
        return false;
      }
      if (!Use(n.size())) return false;
      numbers_.insert(n);
    }
    into = n;
    return true;
  }
  bool Identifier(std::string_view ident, std::string& into) {
    // Unlike numbers, names are charged at each occurrence: an author "ann" on ten deltas takes 10
    // * 4 = 40 bytes.
    if (!Use(ident.size())) return false;
    into = std::string(ident);
    return true;
  }
  bool Use(size_t length) {
    // The extra byte per entry is part of the limit that CheckWritable also computes. A total
    // equal to the limit still passes; one byte more is an error.
    identifierBytes_ += length + 1;
    if (identifierBytes_ > static_cast<size_t>(kIdentifierBufferBytes)) {
      diag_.Error("Identifier buffer full in " + name_ + " (names and numbers take more than 11950 bytes)");
      return false;
    }
    return true;
  }

  // Head, Access, RevNames and Locks are required and in this order; Branch, Comment, CmsVersion
  // and Binary may be absent. A keyword out of place is reported as the one expected there being
  // missing.
  bool Admin() {
    if (!lex_.IsKeyword("Head")) {
      diag_.Error("Missing head");
      return false;
    }
    lex_.Next();
    if (Is(TokenKind::Number)) {
      if (!Intern(Cur().text, a_.head)) return false;
      if (CountFields(a_.head) % 2) diag_.Warning("Delta number required for head");
      lex_.Next();
    }
    Semicolon("Missing ';' after head");
    if (lex_.IsKeyword("Branch")) {
      lex_.Next();
      if (Is(TokenKind::Number)) {
        if (!Intern(Cur().text, a_.defaultBranch)) return false;
        lex_.Next();
      }
      Semicolon("Missing ';' after branch list");
    }
    if (!lex_.IsKeyword("Access")) {
      diag_.Error("Missing access list");
      return false;
    }
    lex_.Next();
    while (Is(TokenKind::Identifier)) {
      a_.access.emplace_back();
      if (!Identifier(Cur().text, a_.access.back())) return false;
      lex_.Next();
    }
    Semicolon("Missing ';' after access list");
    if (!lex_.IsKeyword("RevNames")) {
      diag_.Error("Missing symbols");
      return false;
    }
    lex_.Next();
    while (Is(TokenKind::Identifier)) {
      CmsSymbol s;
      if (!Identifier(Cur().text, s.name)) return false;
      lex_.Next();
      if (Is(TokenKind::Colon))
        lex_.Next();
      else
        diag_.Warning("Missing ':' in symbolic name definition");
      // A name without a number is dropped from the archive, though its bytes stay charged. The
      // offending token is not consumed: if it is an identifier, the loop takes it as the next
      // name, otherwise the list ends.
      if (Is(TokenKind::Number)) {
        if (!Intern(Cur().text, s.number)) return false;
        a_.symbols.push_back(s);
        lex_.Next();
      } else {
        diag_.Warning("Missing number in symbolic name definition");
      }
    }
    Semicolon("Missing ';' after symbolic names");
    if (!lex_.IsKeyword("Locks")) {
      diag_.Error("Missing locks");
      return false;
    }
    lex_.Next();
    while (Is(TokenKind::Identifier)) {
      CmsLock l;
      if (!Identifier(Cur().text, l.login)) return false;
      lex_.Next();
      if (Is(TokenKind::Colon))
        lex_.Next();
      else
        diag_.Warning("Missing ':' in lock");
      if (Is(TokenKind::Number)) {
        if (!Intern(Cur().text, l.number)) return false;
        if (CountFields(l.number) % 2) diag_.Warning("Delta number required for lock");
        a_.locks.push_back(l);
        lex_.Next();
      } else {
        diag_.Warning("Missing number in lock");
      }
    }
    Semicolon("Missing ';' after locks");
    if (lex_.IsKeyword("Comment")) {
      lex_.Next();
      if (Is(TokenKind::String)) {
        if (!lex_.ReadString(a_.comment, kDescriptionBufferBytes - 1, kCommentKept)) return false;
        Semicolon("Missing ';' after Comment");
      }
    }
    if (lex_.IsKeyword("CmsVersion")) {
      lex_.Next();
      if (Is(TokenKind::Number)) {
        a_.version = SmallNumber("CmsVersion", kCmsUnreadableVersion);
        lex_.Next();
      }
      Semicolon("Missing ';' after CmsVersion");
    }
    // The version read just above decides whether Binary is recognised at all, so CmsVersion has
    // to be handled first.
    if (a_.version > 1 && lex_.IsKeyword("Binary")) {
      lex_.Next();
      if (Is(TokenKind::Number)) {
        a_.binary = SmallNumber("Binary", 1);
        lex_.Next();
      }
      Semicolon("Missing ';' after Binary");
    }
    return true;
  }

  // The value of CmsVersion or Binary: a decimal integer of at most nine digits. Anything else
  // is damage (counted, so the file is read but never rewritten) and reads as `otherwise`.
  int SmallNumber(const char* keyword, int otherwise) {
    std::string_view t = Cur().text;
    std::string_view digits = t.substr(0, t.find('.'));
    // Nine digits reach at most 999999999, which fits a 32-bit int. The size comparison rejects
    // dotted values: for "1.2" digits is "1", and 1 differs from 3.
    if (digits.size() <= 9 && digits.size() == t.size()) return static_cast<int>(FieldValue(t, 0));
    diag_.Warning(std::string("Incorrect number ") + std::string(t) + " after " + keyword);
    return otherwise;
  }

  // `keyword` then a value of `kind` (optional when `optional`) and ";".
  bool Field(const char* keyword, TokenKind kind, bool optional, bool intern, std::string& into) {
    if (!lex_.IsKeyword(keyword)) {
      diag_.Error(std::string("Missing ") + keyword);
      return false;
    }
    lex_.Next();
    // With `optional`, an absent value leaves `into` untouched, so "State ;" gives a delta with an
    // empty state, while "Author ;" is an error.
    if (Is(kind)) {
      // `intern` charges the value to the identifier buffer through Identifier; it does not touch
      // the number table. Dates pass false and so cost nothing.
      if (intern) {
        if (!Identifier(Cur().text, into)) return false;
      } else {
        into = std::string(Cur().text);
      }
      lex_.Next();
    } else if (!optional) {
      diag_.Error(std::string("Missing ") + keyword);
      return false;
    }
    Semicolon(std::string("Missing ';' after ") + keyword);
    return true;
  }

  bool Tree() {
    while (Is(TokenKind::Number)) {
      std::string number(Cur().text);
      // A branch number ends the tree without being consumed. The deltas read so far are still
      // indexed and checked, and Description then meets this number where it needs its keyword.
      if (CountFields(number) % 2) {
        diag_.Warning("Delta number required");
        break;
      }
      CmsDelta d;
      if (!Intern(number, d.number)) return false;
      // numbers_ cannot answer this: it already holds numbers merely mentioned by the head,
      // symbols, locks, or another delta's branches and next. seen_ holds those that have had
      // their own entry.
      if (seen_.count(d.number)) {
        diag_.Error("Incorrect CMS file: revision " + d.number + " is listed twice");
        return false;
      }
      seen_.insert(d.number);
      lex_.Next();
      if (!Field("Date", TokenKind::Number, false, false, d.date)) return false;
      if (!Field("Author", TokenKind::Identifier, false, true, d.author)) return false;
      if (!Field("State", TokenKind::Identifier, true, true, d.state)) return false;
      if (!lex_.IsKeyword("Branches")) {
        diag_.Error("Missing branches");
        return false;
      }
      lex_.Next();
      // The flag carries the stop out of the inner loop, whose break would otherwise resume with
      // the ';' check. The delta is kept with the branches read so far and an empty next.
      bool endTree = false;
      while (Is(TokenKind::Number)) {
        if (CountFields(Cur().text) % 2) {
          diag_.Warning("Delta number required");
          endTree = true;
          break;
        }
        d.branches.emplace_back();
        if (!Intern(Cur().text, d.branches.back())) return false;
        lex_.Next();
      }
      if (endTree) {
        a_.deltas.push_back(d);
        break;
      }
      Semicolon("Missing ';' after branches");
      if (!lex_.IsKeyword("Next")) {
        diag_.Error("Missing next");
        return false;
      }
      lex_.Next();
      if (Is(TokenKind::Number)) {
        if (CountFields(Cur().text) % 2) {
          diag_.Warning("Delta number required");
          a_.deltas.push_back(d);
          break;
        }
        if (!Intern(Cur().text, d.next)) return false;
        lex_.Next();
      }
      Semicolon("Missing ';' after next");
      a_.deltas.push_back(d);
    }
    // Find works through the index, which push_back does not update, so this must come before the
    // lock loop and CheckTree.
    a_.Reindex();
    // Locks are parsed before any delta exists, so they are attached only now. A lock on an
    // unlisted revision is passed over, and of two locks on one revision the later login stays.
    for (const CmsLock& l : a_.locks)
      if (CmsDelta* d = a_.Find(l.number)) d->lockedBy = l.login;
    return CheckTree();
  }

  // Every revision must be reached from the head exactly once: the writer walks the tree from
  // the head, so a revision it could not reach would be lost on the next rewrite.
  bool CheckTree() {
    // No head and no deltas is a valid, empty CMS file.
    if (a_.head.empty()) {
      if (!a_.deltas.empty()) {
        diag_.Error("Incorrect CMS file: revisions without head in " + name_);
        return false;
      }
      return true;
    }
    if (!a_.Find(a_.head)) {
      diag_.Error("Incorrect CMS file: head " + a_.head + " is not in the revision tree");
      return false;
    }
    std::set<std::string> reached;
    // An explicit stack keeps a long chain of revisions from deepening the call stack.
    std::vector<std::string> stack{a_.head};
    while (!stack.empty()) {
      std::string n = stack.back();
      stack.pop_back();
      const CmsDelta* d = a_.Find(n);
      if (!d) {
        diag_.Error("Incorrect CMS file: revision " + n + " is not in the revision tree");
        return false;
      }
      // A failed insert catches both a cycle and two parents sharing a child; stopping here is
      // also what makes the loop end on a cycle.
      if (!reached.insert(n).second) {
        diag_.Error("Incorrect CMS file: revision " + n + " is reached twice in the revision tree");
        return false;
      }
      if (!d->next.empty()) stack.push_back(d->next);
      for (const auto& b : d->branches) stack.push_back(b);
    }
    // Tree admits no duplicate deltas and `reached` holds listed ones, so equal sizes mean equal
    // sets. With 1.3, 1.2 and 1.1 listed but no next on 1.2, two are reached out of three and 1.1
    // is reported.
    if (reached.size() != a_.deltas.size()) {
      for (const auto& d : a_.deltas)
        if (!reached.count(d.number)) {
          diag_.Error("Incorrect CMS file: revision " + d.number + " is not reached from the head");
          return false;
        }
    }
    return true;
  }

  bool Description() {
    if (!lex_.IsKeyword("Description")) {
      diag_.Error("Missing descriptive text");
      return false;
    }
    lex_.Next();
    if (!Is(TokenKind::String)) {
      diag_.Error("Missing descriptive text");
      return false;
    }
    // Tells the writer to add no line end to a description that lacks one, so an untouched file
    // can be written back with the same bytes.
    a_.descriptionAsRead = true;
    // The length limit is the one CheckWritable applies. ReadString also moves past the string,
    // which is why no Next follows.
    return lex_.ReadString(a_.description, kDescriptionBufferBytes - 1);
  }

  bool Texts() {
    std::set<std::string> seen;
    while (Is(TokenKind::Number)) {
      CmsDeltaText t;
      t.number = std::string(Cur().text);
      t.logAsRead = true;
      lex_.Next();
      // A missing log costs a warning and the text is still read; a missing Text below ends the
      // read, because the revision could not be rebuilt without it.
      if (lex_.IsKeyword("Log")) {
        lex_.Next();
        if (Is(TokenKind::String)) {
          if (!lex_.ReadString(t.log, kLogBufferBytes - 1)) return false;
        } else {
          diag_.Warning("Missing log entry");
        }
      } else {
        diag_.Warning("Missing log entry");
      }
      if (!lex_.IsKeyword("Text")) {
        diag_.Error("Missing delta text");
        return false;
      }
      lex_.Next();
      if (!Is(TokenKind::String)) {
        diag_.Error("Missing delta text");
        return false;
      }
      if (!lex_.ReadString(t.text, std::string::npos - 1)) return false;
      // Relies on the index built at the end of Tree. Unknown and repeated texts are warned about
      // but still stored, in file order.
      if (!a_.Find(t.number))
        diag_.Warning("Delta text for unknown revision " + t.number);
      else if (!seen.insert(t.number).second)
        diag_.Warning("Second delta text for revision " + t.number);
      a_.texts.push_back(std::move(t));
    }
    if (!Is(TokenKind::End)) {
      diag_.Error("syntax error; expecting EOF");
      return false;
    }
    // Indexes the texts just added; without it, FindText below would miss them and every revision
    // would be warned about.
    a_.Reindex();
    ReadEarlierLineEnds();
    // A revision without text can still be read around, but the file is damaged.
    for (const auto& d : a_.deltas)
      if (!a_.FindText(d.number)) diag_.Warning("Can't find delta for revision " + d.number);
    return true;
  }

  // Texts stored with CR CR LF lines on disk were written when a working file's own CR LF was
  // kept: their CR LF lines are read as plain lines, as their working files were meant.
  void ReadEarlierLineEnds() {
    // One CR LF anywhere marks the whole file as stored the earlier way. On disk "a" CR CR LF
    // became "a" CR LF in DiskToLogical, and WorkingToStored now makes it "a" LF. Texts without CR
    // LF pass through unchanged, so converting all of them does no harm.
    bool earlier = HoldsCrLf(a_.description);
    for (const auto& t : a_.texts) earlier = earlier || HoldsCrLf(t.text) || HoldsCrLf(t.log);
    if (!earlier) return;
    a_.description = WorkingToStored(a_.description);
    for (auto& t : a_.texts) {
      t.text = WorkingToStored(t.text);
      t.log = WorkingToStored(t.log);
    }
  }

  // This view and the lexer refer to the string held by ReadCmsArchive, which must outlive the
  // Reader; what goes into the archive is copied.
  std::string_view text_;
  const std::string& name_;
  CmsArchive& a_;
  CmsDiagnostics& diag_;
  CmsLexer lex_;
  std::set<std::string> numbers_, seen_;
  size_t identifierBytes_ = 0;
};

}  // namespace

// The pointer leads into the deltas vector, so adding or removing deltas can invalidate it.
// Changes to the vector are not seen until Reindex runs.
CmsDelta* CmsArchive::Find(const std::string& number) {
  auto it = deltaIndex_.find(number);
  return it == deltaIndex_.end() ? nullptr : &deltas[it->second];
}
const CmsDelta* CmsArchive::Find(const std::string& number) const {
  auto it = deltaIndex_.find(number);
  return it == deltaIndex_.end() ? nullptr : &deltas[it->second];
}
const CmsDeltaText* CmsArchive::FindText(const std::string& number) const {
  auto it = textIndex_.find(number);
  return it == textIndex_.end() ? nullptr : &texts[it->second];
}
CmsDeltaText* CmsArchive::FindText(const std::string& number) {
  auto it = textIndex_.find(number);
  return it == textIndex_.end() ? nullptr : &texts[it->second];
}
// The indexes store positions rather than pointers, so they survive a reallocation but not a
// reordering, removal or renumbering; call this after such changes.
void CmsArchive::Reindex() {
  deltaIndex_.clear();
  textIndex_.clear();
  for (size_t i = 0; i < deltas.size(); ++i) deltaIndex_.emplace(deltas[i].number, i);
  for (size_t i = 0; i < texts.size(); ++i) textIndex_.emplace(texts[i].number, i);
}

bool ReadCmsArchive(std::string_view disk, const std::string& fileName, CmsArchive& out, CmsDiagnostics& diag) {
  // Clears whatever the caller's archive held. After a failed read it may contain the parts parsed
  // before the error.
  out = CmsArchive{};
  std::string logical = DiskToLogical(disk);
  Reader reader(logical, fileName, out, diag);
  bool ok = reader.Run();
  // The lexer shares diag and can report errors of its own, so the result of Run is not enough. A
  // diag that had already failed before the call also gives false.
  return ok && !diag.failed;
}

}  // namespace vexal::cms
