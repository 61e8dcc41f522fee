/*
 * Evaluates watched texts and keeps a byte copy of each value to tell at the next halt whether it
 * moved or changed. Adding and refreshing both clip the copy to kMaxWatchBytes and fill it through
 * the same helper, so old and new bytes compare like for like.
 */
#include "debugger/engine/watch_list.h"

#include <algorithm>

namespace vexal::debugger {

namespace {
bool ReadCopy(EvalContext& c, std::uint32_t address, std::uint32_t size, std::vector<std::uint8_t>& out) {
  out.assign(size, 0);
  // Address 0 is not read; it succeeds with `size` zero bytes.
  return address == 0 || c.target.Read(address, out);
}
}  // namespace

std::string WatchList::Add(EvalContext& c, const std::string& text) {
  EvalResult r = Evaluate(c, text);
  if (!r.ok) return "Evaluation of " + text + " failed";
  if (r.value.inRegister) return "Can't set watch for register variable";
  if (r.value.size == 0) return "Evaluation of " + text + " failed";
  Watch w;
  w.text = text;
  w.address = r.value.address;
  w.size = std::min(r.value.size, kMaxWatchBytes);
  w.type = r.value.type;
  w.valueText = r.valueText;
  if (!ReadCopy(c, w.address, w.size, w.bytes)) return "Evaluation of " + text + " failed";
  // Erased only after evaluation and read succeeded, so a failed Add keeps the older watch of this
  // text.
  watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [&](const Watch& o) { return o.text == text; }),
                 watches_.end());
  watches_.insert(watches_.begin(), std::move(w));
  return {};
}

void WatchList::Refresh(EvalContext& c) {
  for (Watch& w : watches_) {
    EvalResult r = Evaluate(c, w.text);
    if (!r.ok || r.value.inRegister) continue;  // left as it was
    std::vector<std::uint8_t> now;
    std::uint32_t size = std::min(r.value.size, kMaxWatchBytes);
    bool readable = ReadCopy(c, r.value.address, size, now);
    // A value that moved is taken over even when its bytes are equal.
    if (r.value.address == w.address && (!readable || now == w.bytes)) {
      w.changed = false;
      continue;
    }
    w.address = r.value.address;
    w.size = size;
    w.bytes = std::move(now);
    w.changed = r.valueText != w.valueText;
    w.valueText = r.valueText;
  }
}

}  // namespace vexal::debugger
