// Which lines of one file the difference search can leave out; see discard.h.
#include "utils/compare/discard.h"

namespace vexal::compare {

std::vector<char> ChooseDiscards(const std::vector<int>& matches) {
  const int end = static_cast<int>(matches.size());
  int many = 5;
  for (int tem = end / 64; (tem >>= 2) > 0;) many *= 2;

  // 1: definitely discardable, 2: provisionally discardable, 0: kept.
  std::vector<char> d(matches.size(), 0);
  for (int i = 0; i < end; ++i) {
    if (matches[i] == 0)
      d[i] = 1;
    else if (matches[i] > many)
      d[i] = 2;
  }

  for (int i = 0; i < end; ++i) {
    if (d[i] == 2) {
      d[i] = 0;  // a provisional line outside a run of discardable lines is kept
      continue;
    }
    if (d[i] == 0) continue;
    // A run that starts with a definite discardable line.
    int j = i, provisional = 0;
    for (; j < end && d[j] != 0; ++j)
      if (d[j] == 2) ++provisional;
    while (j > i && d[j - 1] == 2) d[--j] = 0, --provisional;
    const int length = j - i;
    if (provisional * 4 > length) {
      while (j > i)
        if (d[--j] == 2) d[j] = 0;
    } else {
      int minimum = 1;
      for (int tem = length / 4; (tem >>= 2) > 0;) minimum <<= 1;
      ++minimum;
      for (int k = 0, consec = 0; k < length; ++k) {
        if (d[i + k] != 2)
          consec = 0;
        else if (minimum == ++consec)
          k -= consec;  // back to the start of the subrun, which is then kept whole
        else if (minimum < consec)
          d[i + k] = 0;
      }
      for (int k = 0, consec = 0; k < length; ++k) {
        if (k >= 8 && d[i + k] == 1) break;
        if (d[i + k] == 2)
          consec = 0, d[i + k] = 0;
        else if (d[i + k] == 0)
          consec = 0;
        else
          ++consec;
        if (consec == 3) break;
      }
      const int last = i + length - 1;
      for (int k = 0, consec = 0; k < length; ++k) {
        if (k >= 8 && d[last - k] == 1) break;
        if (d[last - k] == 2)
          consec = 0, d[last - k] = 0;
        else if (d[last - k] == 0)
          consec = 0;
        else
          ++consec;
        if (consec == 3) break;
      }
    }
    i += length - 1;
  }
  for (auto& v : d) v = v ? 1 : 0;
  return d;
}

}  // namespace vexal::compare
