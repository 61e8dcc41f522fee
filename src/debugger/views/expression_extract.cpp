/*
 * Picks access paths out of C source by walking its tokens once, without parsing statements. Each
 * identifier that may start a value is followed through members and indexes until a token that
 * cannot continue it, and the search resumes there. The code looks one token ahead without a
 * bounds test, relying on the kEnd token that closes every list from CTokens.
 */
#include "debugger/views/expression_extract.h"

#include <algorithm>

#include "debugger/views/c_tokens.h"

namespace vexal::debugger {

namespace {

bool Is(const CToken& t, std::string_view p) { return t.kind == CTok::kPunct && t.text == p; }
bool IsTagKeyword(const CToken& t) {
  return t.kind == CTok::kKeyword && (t.text == "struct" || t.text == "union" || t.text == "enum");
}
bool Operator(const CToken& t) { return Is(t, "+") || Is(t, "-") || Is(t, "*") || Is(t, "/"); }

class Extractor {
 public:
  Extractor(std::vector<CToken> toks, std::size_t wanted, const std::function<bool(std::string_view)>& tag)
      : toks_(std::move(toks)), wanted_(std::min(wanted, kMaxExtracted)), tag_(tag) {}

  std::vector<std::string> Run() {
    std::size_t i = 0;
    // The size test is needed because skipping a tag keyword moves two tokens and may jump past
    // kEnd.
    while (i < toks_.size() && toks_[i].kind != CTok::kEnd && out_.size() < wanted_ && !overflow_) {
      if (toks_[i].kind == CTok::kIdent && Starts(i)) i = Expression(i);
      else if (IsTagKeyword(toks_[i])) i += 2;  // "struct node": the tag is no value
      else ++i;
    }
    return out_;
  }

 private:
  bool Starts(std::size_t i) const {
    if (!tag_ || !tag_(toks_[i].text)) return true;
    return Is(toks_[i + 1], ";");
  }

  // Collects the expression that starts at token i; returns the index of the token after it.
  std::size_t Expression(std::size_t i) {
    std::vector<std::string> parts{toks_[i].text};
    int depth = 0;
    bool lastIdent = true;
    std::size_t j = i + 1;
    for (; j < toks_.size(); ++j) {
      const CToken& t = toks_[j];
      if (t.kind == CTok::kEnd) break;
      if (parts.size() >= kMaxExtractTokens) {
        // A path that is too long is dropped and ends the whole search; those found before it are
        // still returned.
        overflow_ = true;
        return toks_.size();
      }
      if (Is(t, "->") || Is(t, ".")) {
        parts.push_back(t.text);
        lastIdent = false;
      } else if (Is(t, "[")) {
        ++depth;
        parts.push_back(t.text);
        lastIdent = false;
      } else if (Is(t, "]")) {
        // This bracket was not opened by the path, so it ends it.
        if (depth == 0) break;
        --depth;
        parts.push_back(t.text);
        lastIdent = false;
      } else if (t.kind == CTok::kIdent) {
        if (depth == 0 && lastIdent) {
          parts = {t.text};  // "T x": the declared name, not its type
        } else {
          parts.push_back(t.text);
          // Names inside an index are values too and are recorded before the path around them:
          // "a[i+1]" gives "i", then "a[i+1]". When only one is wanted this is skipped, or "i"
          // would take the only place.
          if (depth > 0 && wanted_ > 1 && !Is(toks_[j + 1], "(")) Record({t.text});
        }
        lastIdent = true;
      } else if (depth > 0) {
        // Numbers are rewritten in decimal, so "a[0x10]" becomes "a[16]".
        if (t.kind == CTok::kNumber) parts.push_back(std::to_string(t.number));
        else if (Operator(t)) parts.push_back(t.text);
        else if (Is(t, ",")) continue;
        else if (t.kind != CTok::kKeyword && !Is(t, "(") && !Is(t, ")")) continue;
        lastIdent = false;
      } else {
        break;
      }
    }
    // Drops paths with an open bracket and names being called. For "f(x)" the search resumes at
    // the parenthesis, so x is still found.
    if (depth == 0 && !Is(toks_[j], "(")) Record(parts);
    return j;
  }

  void Record(const std::vector<std::string>& parts) {
    // Checked here as well as in Run, because names from an index can fill the list in the middle
    // of a path.
    if (out_.size() >= wanted_) return;
    std::string text;
    for (const std::string& p : parts) text += p;
    if (std::find(out_.begin(), out_.end(), text) == out_.end()) out_.push_back(std::move(text));
  }

  std::vector<CToken> toks_;
  std::size_t wanted_;
  const std::function<bool(std::string_view)>& tag_;
  std::vector<std::string> out_;
  bool overflow_ = false;
};

}  // namespace

std::vector<std::string> ExtractExpressions(std::string_view text, std::size_t wanted,
                                            const std::function<bool(std::string_view)>& isTypeTag) {
  if (wanted == 0) return {};
  return Extractor(CTokens(text), wanted, isTypeTag).Run();
}

}  // namespace vexal::debugger
