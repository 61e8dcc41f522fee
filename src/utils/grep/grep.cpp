// The search of grep; see grep.h.
#include "utils/grep/grep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <thread>
#include <cstring>

#include "editor/regex/regex.h"
#include "platform/file_system.h"

namespace vexal::grep {
namespace {

constexpr std::size_t kBinaryProbe = 8192;  // a NUL byte in this many first bytes: not text

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Fold(c);
  return out;
}

bool IsIdentifierChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The first occurrence of `needle` in `hay` from `from`, or npos.
std::size_t FindBytes(std::string_view hay, std::string_view needle, std::size_t from) {
  if (from > hay.size() || needle.size() > hay.size() - from) return std::string_view::npos;
#if defined(__GLIBC__)
  const void* at = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return at ? static_cast<const char*>(at) - hay.data() : std::string_view::npos;
#else
  return hay.find(needle, from);
#endif
}

// One text looked for in many files: a Horspool search, whose table is made once, skips most
// bytes of a file without looking at them; very short texts go to memmem.
class NeedleFinder {
 public:
  void Set(std::string needle) {
    needle_ = std::move(needle);
    const std::size_t n = needle_.size();
    shift_.fill(n);
    for (std::size_t i = 0; i + 1 < n; ++i) shift_[static_cast<unsigned char>(needle_[i])] = n - 1 - i;
  }

  // The first occurrence in `hay` at or after `from`, or npos.
  std::size_t Find(std::string_view hay, std::size_t from) const {
    const std::size_t n = needle_.size();
    if (n < kShortest) return FindBytes(hay, needle_, from);
    if (from > hay.size() || n > hay.size() - from) return std::string_view::npos;
    const char* data = hay.data();
    const char last = needle_[n - 1];
    for (std::size_t at = from, end = hay.size() - n; at <= end;) {
      const char c = data[at + n - 1];
      if (c == last && data[at] == needle_[0] && std::memcmp(data + at + 1, needle_.data() + 1, n - 2) == 0)
        return at;
      at += shift_[static_cast<unsigned char>(c)];
    }
    return std::string_view::npos;
  }

 private:
  static constexpr std::size_t kShortest = 4;
  std::string needle_;
  std::array<std::size_t, 256> shift_{};
};

std::vector<std::string> SplitAtBlanks(std::string_view s) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    if (end > at) words.emplace_back(s.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  if (last == '/' || last == '\\') return dir + name;
  const bool backslashes = dir.find('\\') != std::string::npos && dir.find('/') == std::string::npos;
  return dir + (backslashes ? '\\' : '/') + name;
}

// What makes a line a hit.
class LineTest {
 public:
  bool Prepare(const GrepRequest& r, std::string& error) {
    ignoreCase_ = !(r.flags & kGrepCaseSensitive);
    whole_ = r.flags & kGrepWholeWords;
    if (r.flags & kGrepMultiple) {
      words_ = SplitAtBlanks(r.text);
      if (words_.size() > 1) {
        // Several words: each anywhere in the line, in any case.
        multiple_ = true;
        ignoreCase_ = true;
        whole_ = false;
        for (auto& w : words_) w = Folded(w);
        needle_ = *std::max_element(words_.begin(), words_.end(),
                                    [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        finder_.Set(needle_);
        return true;
      }
    }
    if (r.flags & kGrepRegex) {
      pattern_ = true;
      if (!regex_.Compile(r.text, ignoreCase_)) {
        error = regex_.Error();
        return false;
      }
      needle_ = regex_.RequiredLiteral();
    } else {
      needle_ = r.text;
    }
    if (ignoreCase_) needle_ = Folded(needle_);
    literal_ = needle_;
    finder_.Set(needle_);
    return true;
  }

  bool IgnoresCase() const { return ignoreCase_; }
  // A plain text without whole words: a line holding the needle is a hit, nothing more to test.
  bool NeedleDecides() const {
    return !multiple_ && !pattern_ && !whole_ && !needle_.empty() && needle_.find_first_of("\r\n") == std::string::npos;
  }
  // Text every hit line holds (in folded form when case is ignored); may be empty.
  const std::string& Needle() const { return needle_; }
  std::size_t FindNeedle(std::string_view hay, std::size_t from) const { return finder_.Find(hay, from); }

  // `line` as in the file; `folded` the same line folded when case is ignored.
  bool Matches(std::string_view line, std::string_view folded) const {
    if (multiple_) {
      for (const auto& w : words_)
        if (folded.find(w) == std::string_view::npos) return false;
      return true;
    }
    if (pattern_) {
      if (!regex_.HasMatch(line)) return false;
      if (!whole_) return true;
      regex::MatchResult m;
      for (std::size_t from = 0; regex_.Search(line, m, from); from = m.start[0] + 1)
        if (!whole_ || WholeWord(line, m.start[0], m.Length())) return true;
      return false;
    }
    const std::string_view hay = ignoreCase_ ? folded : line;
    for (std::size_t at = FindBytes(hay, literal_, 0); at != std::string_view::npos;
         at = FindBytes(hay, literal_, at + 1))
      if (!whole_ || WholeWord(hay, at, literal_.size())) return true;
    return false;
  }

 private:
  static bool WholeWord(std::string_view line, std::size_t at, std::size_t length) {
    const std::size_t end = at + length;
    return (at == 0 || !IsIdentifierChar(line[at - 1])) && (end >= line.size() || !IsIdentifierChar(line[end]));
  }

  bool ignoreCase_ = false, whole_ = false, multiple_ = false, pattern_ = false;
  std::vector<std::string> words_;
  std::string needle_, literal_;
  NeedleFinder finder_;
  regex::Regex regex_;
};

// The files to search, in walk order: a folder's files by name, then its subfolders (not
// those starting with ".") depth first. A file is taken once, whichever masks match it.
class Walker {
 public:
  Walker(FileSystem& files, const GrepRequest& request, const std::vector<std::string>& masks,
         const std::function<void(const std::string&)>& progress, GrepResult& result)
      : files_(files), request_(request), masks_(masks), progress_(progress), result_(result) {}

  void Walk(const std::string& dir, std::vector<std::string>& out) {
    if (progress_) progress_(dir);
    std::vector<DirEntry> entries;
    if (auto err = files_.ListDirectoryKinds(dir, entries)) {
      result_.unreadable.push_back(dir + ": " + err.message);
      return;
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    for (const auto& e : entries)
      if (!e.isDirectory && std::any_of(masks_.begin(), masks_.end(), [&](const std::string& m) {
            return MaskMatches(m, e.name);
          }))
        out.push_back(Join(dir, e.name));
    if (!(request_.flags & kGrepSubfolders)) return;
    for (const auto& e : entries)
      if (e.isDirectory && !e.name.empty() && e.name[0] != '.') Walk(Join(dir, e.name), out);
  }

 private:
  FileSystem& files_;
  const GrepRequest& request_;
  const std::vector<std::string>& masks_;
  const std::function<void(const std::string&)>& progress_;
  GrepResult& result_;
};

// What one file gave.
struct FileOutcome {
  std::vector<GrepHit> hits;
  std::string unreadable;
  bool searched = false;
  bool binary = false;
};

// The line feeds in `n` bytes, eight at a time: a byte equal to '\n' becomes zero after the
// XOR, and the zero bytes of a word are counted without a branch.
std::size_t CountNewlines(const char* s, std::size_t n) {
  constexpr std::uint64_t kNewlines = 0x0A0A0A0A0A0A0A0Aull, kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = ~kLow7,
                          kOnes = 0x0101010101010101ull;
  std::size_t count = 0;
  for (; n >= 8; s += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, s, 8);
    const std::uint64_t x = word ^ kNewlines;
    // One high bit per line feed; the multiply adds the eight bytes up into the top one.
    const std::uint64_t marks = (~(((x & kLow7) + kLow7) | x) & kHigh) >> 7;
    count += static_cast<std::size_t>((marks * kOnes) >> 56);
  }
  for (; n > 0; ++s, --n) count += *s == '\n';
  return count;
}

const void* LastNewline(const char* s, std::size_t n) {
#if defined(__GLIBC__)
  return ::memrchr(s, '\n', n);
#endif
  for (std::size_t i = n; i-- > 0;)
    if (s[i] == '\n') return s + i;
  return nullptr;
}

// `bytes` is the worker's buffer, kept from file to file so its memory is not taken anew.
FileOutcome SearchFile(FileSystem& files, const LineTest& test, const std::string& path, std::string& bytes) {
  FileOutcome out;
  if (auto err = files.ReadFile(path, bytes)) {
    out.unreadable = path + ": " + (err.message.empty() ? "cannot be read" : err.message);
    return out;
  }
  out.searched = true;
  if (std::memchr(bytes.data(), 0, std::min(bytes.size(), kBinaryProbe))) {
    out.binary = true;
    return out;
  }
  std::string folded;
  if (test.IgnoresCase()) folded = Folded(bytes);
  const std::string_view text = bytes;
  const std::string_view hay = test.IgnoresCase() ? std::string_view(folded) : text;
  const std::string& needle = test.Needle();
  std::uint32_t number = 1;
  std::size_t counted = 0;  // newlines before this offset are in `number`
  std::size_t pos = 0;      // always the start of a line
  while (pos < text.size()) {
    std::size_t start = pos;
    if (!needle.empty()) {
      // Straight to the next line holding the needle.
      const std::size_t at = test.FindNeedle(hay, pos);
      if (at == std::string_view::npos) break;
      const void* nl = at > pos ? LastNewline(text.data() + pos, at - pos) : nullptr;
      start = nl ? static_cast<const char*>(nl) - text.data() + 1 : pos;
    }
    number += static_cast<std::uint32_t>(CountNewlines(text.data() + counted, start - counted));
    counted = start;
    const void* nl = std::memchr(text.data() + start, '\n', text.size() - start);
    const std::size_t end = nl ? static_cast<const char*>(nl) - text.data() : text.size();
    std::size_t cut = end;
    if (cut > start && text[cut - 1] == '\r') --cut;
    const std::string_view line = text.substr(start, cut - start);
    if (test.NeedleDecides() || test.Matches(line, hay.substr(start, cut - start)))
      out.hits.push_back({path, number, std::string(line)});
    pos = end + 1;
  }
  return out;
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
      ++m, ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++, starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

GrepResult RunGrep(FileSystem& files, const GrepRequest& request,
                   const std::function<void(const std::string&)>& progress, unsigned threads) {
  GrepResult result;
  if (request.text.empty()) return result;
  LineTest test;
  if (!test.Prepare(request, result.error)) {
    result.malformed = true;
    return result;
  }
  if (!files.IsDirectory(request.directory)) {
    result.error = "Directory " + request.directory + " not found";
    return result;
  }
  const std::vector<std::string> masks = SplitAtBlanks(request.masks.empty() ? kDefaultMasks : request.masks);
  std::vector<std::string> paths;
  Walker(files, request, masks, progress, result).Walk(request.directory, paths);

  // The files are searched by a few workers, each taking the next file; the outcomes are
  // put together in walk order.
  std::vector<FileOutcome> outcomes(paths.size());
  std::atomic<std::size_t> next{0};
  auto work = [&]() noexcept {
    try {
      // Each worker matches with its own compiled expression: a matcher keeps scratch state.
      LineTest own;
      std::string ignored;
      if (!own.Prepare(request, ignored)) return;
      std::string buffer;
      for (std::size_t i; (i = next.fetch_add(1)) < paths.size();)
        outcomes[i] = SearchFile(files, own, paths[i], buffer);
    } catch (...) {
      // Out of memory in a worker: the files it did not finish stay unsearched.
    }
  };
  const unsigned workers = std::clamp<unsigned>(threads, 1, 16);
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < workers && w < paths.size(); ++w) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  for (std::size_t i = 0; i < paths.size(); ++i) {
    FileOutcome& o = outcomes[i];
    if (!o.unreadable.empty()) result.unreadable.push_back(std::move(o.unreadable));
    if (o.searched) ++result.filesSearched;
    if (o.binary) ++result.binarySkipped;
    if (o.hits.empty()) continue;
    result.files.push_back(paths[i]);
    std::move(o.hits.begin(), o.hits.end(), std::back_inserter(result.hits));
  }
  return result;
}

std::string FormatHit(const GrepHit& hit, const std::string& currentDirectory) {
  std::string_view name = hit.file;
  if (!currentDirectory.empty()) {
    const bool slashEnd = currentDirectory.back() == '/' || currentDirectory.back() == '\\';
    const std::size_t n = currentDirectory.size();
    auto sameFolded = [&] {
      for (std::size_t k = 0; k < n; ++k)
        if (Fold(name[k]) != Fold(currentDirectory[k])) return false;
      return true;
    };
    if (name.size() > n + (slashEnd ? 0 : 1) && sameFolded()) {
      if (slashEnd) name.remove_prefix(n);
      else if (name[n] == '/' || name[n] == '\\') name.remove_prefix(n + 1);
    }
  }
  std::string_view text = hit.text;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const std::string number = std::to_string(hit.line);
  std::string out;
  out.reserve(name.size() + text.size() + 20);
  out += '[';
  out.append(name);
  for (std::size_t k = 1; k < out.size(); ++k) out[k] = Fold(out[k]);
  out += ':';
  out.append(number);
  out += "] ";
  out.append(text);
  return out;
}

std::string FormatTitle(const std::string& text, const std::string& masks, std::size_t hits) {
  return "Searching for '" + text + "' in '" + masks + "': " + std::to_string(hits) + " hits.";
}

}  // namespace vexal::grep
