// The comparison engine; see diff_engine.h.
#include "utils/compare/diff_engine.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "utils/compare/discard.h"

namespace vexal::compare {

namespace {

constexpr int kSnakeLimit = 20;     // a run of equal lines this long makes a split point
constexpr int kHeuristicCost = 200;  // above this cost the search may stop early

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The form in which a line is compared under the ignore options.
std::string CanonicalLine(std::string_view line, const DiffOptions& o) {
  std::string_view body = LineBody(line);
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (o.ignoreBlanks && IsBlank(c)) {
      size_t j = i;
      while (j < body.size() && IsBlank(body[j])) ++j;
      if (j < body.size()) out += ' ';
      i = j - 1;
      continue;
    }
    if (o.ignoreCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  return out;
}

// The line hash, eight bytes at a time. Lines are put in classes by equality; the hash only
// decides where they are looked up, so it affects the speed and never the result.
std::uint32_t HashKey(std::string_view key) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, key.data() + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, key.data() + i, key.size() - i);
  h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

// The middle-snake search over two class sequences, marking changed entries.
class Search {
 public:
  Search(const std::vector<int>& xv, const std::vector<int>& yv, std::vector<char>& xchanged,
         std::vector<char>& ychanged)
      : xv_(xv.data()), yv_(yv.data()), xch_(xchanged), ych_(ychanged), nx_(static_cast<int>(xv.size())),
        ny_(static_cast<int>(yv.size())) {
    const int nx = static_cast<int>(xv.size()), ny = static_cast<int>(yv.size());
    const size_t size = static_cast<size_t>(nx) + ny + 3;
    fdStore_.assign(size, 0);
    bdStore_.assign(size, 0);
    fd_ = fdStore_.data() + ny + 1;
    bd_ = bdStore_.data() + ny + 1;
    // Beyond this cost the search takes the furthest point reached, so that even files with
    // nothing in common finish in bounded time.
    tooExpensive_ = 1;
    for (long n = static_cast<long>(size); n != 0; n >>= 2) tooExpensive_ <<= 1;
    tooExpensive_ = std::max(4096, tooExpensive_);
  }

  void Run() { CompareSeq(0, nx_, 0, ny_); }

 private:
  int& Fd(int d) { return fd_[d]; }
  int& Bd(int d) { return bd_[d]; }

  // Splits ranges until each is a run of deletions or insertions. The ranges wait on an
  // explicit stack (only the changed flags come out of it, so the order does not matter), so
  // that no input can make the recursion deep.
  void CompareSeq(int xoff, int xlim, int yoff, int ylim) {
    struct Range {
      int xoff, xlim, yoff, ylim;
    };
    std::vector<Range> pending{{xoff, xlim, yoff, ylim}};
    while (!pending.empty()) {
      Range r = pending.back();
      pending.pop_back();
      while (r.xoff < r.xlim && r.yoff < r.ylim && xv_[r.xoff] == yv_[r.yoff]) ++r.xoff, ++r.yoff;
      while (r.xlim > r.xoff && r.ylim > r.yoff && xv_[r.xlim - 1] == yv_[r.ylim - 1]) --r.xlim, --r.ylim;
      if (r.xoff == r.xlim) {
        for (int y = r.yoff; y < r.ylim; ++y) ych_[y] = 1;
        continue;
      }
      if (r.yoff == r.ylim) {
        for (int x = r.xoff; x < r.xlim; ++x) xch_[x] = 1;
        continue;
      }
      int xmid = 0, ymid = 0;
      Diag(r.xoff, r.xlim, r.yoff, r.ylim, xmid, ymid);
      if ((xmid == r.xoff && ymid == r.yoff) || (xmid == r.xlim && ymid == r.ylim)) {
        // No progress possible (cannot happen with a sound split); mark the range changed.
        for (int x = r.xoff; x < r.xlim; ++x) xch_[x] = 1;
        for (int y = r.yoff; y < r.ylim; ++y) ych_[y] = 1;
        continue;
      }
      pending.push_back({xmid, r.xlim, ymid, r.ylim});
      pending.push_back({r.xoff, xmid, r.yoff, ymid});
    }
  }

  bool SnakeBefore(int x, int y) const {
    for (int k = 1; k <= kSnakeLimit; ++k)
      if (xv_[x - k] != yv_[y - k]) return false;
    return true;
  }
  bool SnakeFrom(int x, int y) const {
    for (int k = 0; k < kSnakeLimit; ++k)
      if (xv_[x + k] != yv_[y + k]) return false;
    return true;
  }

  void Diag(int xoff, int xlim, int yoff, int ylim, int& xmid, int& ymid) {
    const int dmin = xoff - ylim, dmax = xlim - yoff;
    const int fmid = xoff - yoff, bmid = xlim - ylim;
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool odd = ((fmid - bmid) & 1) != 0;
    Fd(fmid) = xoff;
    Bd(bmid) = xlim;
    for (int c = 1;; ++c) {
      bool bigSnake = false;
      if (fmin > dmin)
        Fd(--fmin - 1) = -1;
      else
        ++fmin;
      if (fmax < dmax)
        Fd(++fmax + 1) = -1;
      else
        --fmax;
      for (int d = fmax; d >= fmin; d -= 2) {
        const int tlo = Fd(d - 1), thi = Fd(d + 1);
        const int x0 = tlo >= thi ? tlo + 1 : thi;
        int x = x0, y = x0 - d;
        while (x < xlim && y < ylim && xv_[x] == yv_[y]) ++x, ++y;
        if (x - x0 > kSnakeLimit) bigSnake = true;
        Fd(d) = x;
        if (odd && bmin <= d && d <= bmax && Bd(d) <= x) {
          xmid = x;
          ymid = y;
          return;
        }
      }
      if (bmin > dmin)
        Bd(--bmin - 1) = INT_MAX;
      else
        ++bmin;
      if (bmax < dmax)
        Bd(++bmax + 1) = INT_MAX;
      else
        --bmax;
      for (int d = bmax; d >= bmin; d -= 2) {
        const int tlo = Bd(d - 1), thi = Bd(d + 1);
        const int x0 = tlo < thi ? tlo : thi - 1;
        int x = x0, y = x0 - d;
        while (x > xoff && y > yoff && xv_[x - 1] == yv_[y - 1]) --x, --y;
        if (x0 - x > kSnakeLimit) bigSnake = true;
        Bd(d) = x;
        if (!odd && fmin <= d && d <= fmax && x <= Fd(d)) {
          xmid = x;
          ymid = y;
          return;
        }
      }

      if (c > kHeuristicCost && bigSnake) {
        long best = 0;
        for (int d = fmax; d >= fmin; d -= 2) {
          const int dd = d - fmid;
          const int x = Fd(d), y = x - d;
          const long v = 2L * (x - xoff) - dd;
          if (v > 12L * (c + std::abs(dd)) && v > best && x - xoff > kSnakeLimit && y - yoff > kSnakeLimit &&
              x <= xlim && y <= ylim && SnakeBefore(x, y)) {
            best = v;
            xmid = x;
            ymid = y;
          }
        }
        if (best > 0) return;
        for (int d = bmax; d >= bmin; d -= 2) {
          const int dd = d - bmid;
          const int x = Bd(d), y = x - d;
          const long v = 2L * (xlim - x) + dd;
          if (v > 12L * (c + std::abs(dd)) && v > best && xlim - x > kSnakeLimit && ylim - y > kSnakeLimit &&
              x >= xoff && y >= yoff && SnakeFrom(x, y)) {
            best = v;
            xmid = x;
            ymid = y;
          }
        }
        if (best > 0) return;
      }

      if (c >= tooExpensive_) {
        long fxybest = -1, bxybest = LONG_MAX;
        int fx = xoff, fy = yoff, bx = xlim, by = ylim;
        for (int d = fmax; d >= fmin; d -= 2) {
          int x = std::min(Fd(d), xlim), y = x - d;
          if (ylim < y) x = ylim + d, y = ylim;
          if (fxybest < x + y) fxybest = x + y, fx = x, fy = y;
        }
        for (int d = bmax; d >= bmin; d -= 2) {
          int x = std::max(xoff, Bd(d)), y = x - d;
          if (y < yoff) x = yoff + d, y = yoff;
          if (x + y < bxybest) bxybest = x + y, bx = x, by = y;
        }
        if ((static_cast<long>(xlim) + ylim) - bxybest < fxybest - (static_cast<long>(xoff) + yoff)) {
          xmid = fx;
          ymid = fy;
        } else {
          xmid = bx;
          ymid = by;
        }
        return;
      }
    }
  }

  const int* xv_;
  const int* yv_;
  std::vector<char>& xch_;
  std::vector<char>& ych_;
  int nx_, ny_;
  std::vector<int> fdStore_, bdStore_;
  int* fd_ = nullptr;  // indexed by diagonal, from -(ny + 1)
  int* bd_ = nullptr;
  int tooExpensive_ = 4096;
};

// Slides the runs of changed lines of one file where the result stays the same: up while the
// line before a run equals its last line, then down while the line after it equals its first,
// merging with the runs met on the way, and finally back up to where the run ends beside a
// change of the other file, if it passed one. Changes that can be told in fewer commands are
// so told in fewer commands, and otherwise lie as low as they can.
void ShiftBoundaries(const std::vector<int>& classes, std::vector<char>& changedFlags,
                     const std::vector<char>& otherFlags) {
  const long n = static_cast<long>(changedFlags.size());
  // Copies with an unchanged line before and after, so that the scans need no bounds.
  std::vector<char> changedStore(static_cast<size_t>(n) + 2, 0), otherStore(otherFlags.size() + 2, 0);
  std::copy(changedFlags.begin(), changedFlags.end(), changedStore.begin() + 1);
  std::copy(otherFlags.begin(), otherFlags.end(), otherStore.begin() + 1);
  char* changed = changedStore.data() + 1;
  const char* other = otherStore.data() + 1;
  const int* cls = classes.data();

  long i = 0, j = 0;
  for (;;) {
    while (i < n && !changed[i]) {
      while (other[j++]) {
      }
      ++i;
    }
    if (i == n) break;
    long start = i;
    while (changed[++i]) {
    }
    while (other[j]) ++j;
    long corresponding, runLength;
    do {
      runLength = i - start;
      while (start > 0 && cls[start - 1] == cls[i - 1]) {
        changed[--start] = 1;
        changed[--i] = 0;
        while (changed[start - 1]) --start;
        while (other[--j]) {
        }
      }
      corresponding = other[j - 1] ? i : n;
      while (i != n && cls[start] == cls[i]) {
        changed[start++] = 0;
        changed[i++] = 1;
        while (changed[i]) ++i;
        while (other[++j]) corresponding = i;
      }
    } while (runLength != i - start);
    while (corresponding < i) {
      changed[--start] = 1;
      changed[--i] = 0;
      while (other[--j]) {
      }
    }
  }
  std::copy(changedStore.begin() + 1, changedStore.end() - 1, changedFlags.begin());
}

}  // namespace

DiffResult CompareLines(const Lines& a, const Lines& b, const DiffOptions& options) {
  DiffResult result;
  const int n1 = static_cast<int>(a.size()), n2 = static_cast<int>(b.size());

  int prefix = 0;
  while (prefix < n1 && prefix < n2 && a[prefix] == b[prefix]) ++prefix;
  if (prefix == n1 && prefix == n2) return result;
  int suffix = 0;
  while (suffix < n1 - prefix && suffix < n2 - prefix && a[n1 - 1 - suffix] == b[n2 - 1 - suffix]) ++suffix;

  const int m1 = n1 - prefix - suffix, m2 = n2 - prefix - suffix;

  // Equivalence classes of the middle lines, numbered from 1 in order of first appearance.
  const bool canonical = options.ignoreBlanks || options.ignoreCase;
  std::deque<std::string> canon;  // a deque, so the keys never move
  auto keyOf = [&](std::string_view line) -> std::string_view {
    if (!canonical) return line;
    canon.push_back(CanonicalLine(line, options));
    return canon.back();
  };
  // Open addressing over a power-of-two table at least twice the number of lines: one probe
  // usually finds the class, with its hash kept beside it.
  const size_t wanted = (static_cast<size_t>(m1) + m2) * 2;
  size_t size = 1024;
  while (size < wanted) size <<= 1;
  const size_t mask = size - 1;
  struct Slot {
    std::uint32_t hash;
    int cls;  // 0: empty
  };
  std::vector<Slot> table(size, Slot{0, 0});
  std::vector<std::string_view> classKeys;  // index + 1 is the class number
  classKeys.reserve(static_cast<size_t>(m1) + m2);
  const long maxClasses = static_cast<long>(n1) + n2 + 4;
  auto classOf = [&](std::string_view key, std::uint32_t hash, int& cls) -> bool {
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      Slot& slot = table[at];
      if (slot.cls == 0) break;
      if (slot.hash == hash && classKeys[static_cast<size_t>(slot.cls - 1)] == key) {
        cls = slot.cls;
        return true;
      }
    }
    if (static_cast<long>(classKeys.size()) + 1 > maxClasses) return false;
    classKeys.push_back(key);
    table[at] = Slot{hash, static_cast<int>(classKeys.size())};
    cls = static_cast<int>(classKeys.size());
    return true;
  };
  std::vector<int> cls1(static_cast<size_t>(m1)), cls2(static_cast<size_t>(m2));
  // Keys and hashes first, so that the table slot of a line a little ahead can be fetched
  // from memory while this one is looked up.
  std::vector<std::string_view> canonicalKeys;  // only with the ignore options
  if (canonical) {
    canonicalKeys.reserve(static_cast<size_t>(m1) + m2);
    for (int i = 0; i < m1; ++i) canonicalKeys.push_back(keyOf(a[static_cast<size_t>(prefix + i)]));
    for (int i = 0; i < m2; ++i) canonicalKeys.push_back(keyOf(b[static_cast<size_t>(prefix + i)]));
  }
  auto key = [&](size_t k) {
    if (canonical) return canonicalKeys[k];
    return k < static_cast<size_t>(m1) ? a[static_cast<size_t>(prefix) + k]
                                       : b[static_cast<size_t>(prefix) + k - static_cast<size_t>(m1)];
  };
  const size_t total = static_cast<size_t>(m1) + m2;
  std::vector<std::uint32_t> hashes(total);
  for (size_t k = 0; k < total; ++k) hashes[k] = HashKey(key(k));
  for (size_t k = 0; k < total; ++k) {
    if (k + 8 < total) __builtin_prefetch(&table[hashes[k + 8] & mask]);
    int& cls = k < static_cast<size_t>(m1) ? cls1[k] : cls2[k - static_cast<size_t>(m1)];
    if (!classOf(key(k), hashes[k], cls)) {
      result.code = -1;
      result.error = "Too many line classes";
      return result;
    }
  }

  // Discarding of confusing lines.
  std::vector<int> count1(classKeys.size() + 1, 0), count2(classKeys.size() + 1, 0);
  for (int c : cls1) ++count1[static_cast<size_t>(c)];
  for (int c : cls2) ++count2[static_cast<size_t>(c)];
  std::vector<int> match1(static_cast<size_t>(m1)), match2(static_cast<size_t>(m2));
  for (int i = 0; i < m1; ++i) match1[static_cast<size_t>(i)] = count2[static_cast<size_t>(cls1[static_cast<size_t>(i)])];
  for (int i = 0; i < m2; ++i) match2[static_cast<size_t>(i)] = count1[static_cast<size_t>(cls2[static_cast<size_t>(i)])];
  std::vector<char> discard1 = ChooseDiscards(match1), discard2 = ChooseDiscards(match2);

  std::vector<char> changed1(static_cast<size_t>(m1), 0), changed2(static_cast<size_t>(m2), 0);
  std::vector<int> xv, yv, xi, yi;
  for (int i = 0; i < m1; ++i) {
    if (discard1[static_cast<size_t>(i)]) {
      changed1[static_cast<size_t>(i)] = 1;
    } else {
      xv.push_back(cls1[static_cast<size_t>(i)]);
      xi.push_back(i);
    }
  }
  for (int i = 0; i < m2; ++i) {
    if (discard2[static_cast<size_t>(i)]) {
      changed2[static_cast<size_t>(i)] = 1;
    } else {
      yv.push_back(cls2[static_cast<size_t>(i)]);
      yi.push_back(i);
    }
  }
  {
    std::vector<char> xch(xv.size(), 0), ych(yv.size(), 0);
    Search search(xv, yv, xch, ych);
    search.Run();
    for (size_t k = 0; k < xch.size(); ++k)
      if (xch[k]) changed1[static_cast<size_t>(xi[k])] = 1;
    for (size_t k = 0; k < ych.size(); ++k)
      if (ych[k]) changed2[static_cast<size_t>(yi[k])] = 1;
  }

  ShiftBoundaries(cls1, changed1, changed2);
  ShiftBoundaries(cls2, changed2, changed1);

  // The change list, built from the end so that it comes out ascending.
  int i = m1, j = m2;
  while (i > 0 || j > 0) {
    if ((i > 0 && changed1[static_cast<size_t>(i - 1)]) || (j > 0 && changed2[static_cast<size_t>(j - 1)])) {
      int i0 = i, j0 = j;
      while (i > 0 && changed1[static_cast<size_t>(i - 1)]) --i;
      while (j > 0 && changed2[static_cast<size_t>(j - 1)]) --j;
      DiffChange c;
      c.first1 = prefix + i;
      c.first2 = prefix + j;
      c.deleted = i0 - i;
      c.inserted = j0 - j;
      result.changes.push_back(c);
    } else {
      --i;
      --j;
    }
  }
  std::reverse(result.changes.begin(), result.changes.end());
  result.code = result.changes.empty() ? 0 : 1;
  return result;
}

}  // namespace vexal::compare
