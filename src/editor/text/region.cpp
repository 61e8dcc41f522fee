// The region between dot and mark, and the kill-buffer commands built on it; see editor.h.
#include <algorithm>

#include "editor/text/editor.h"
#include "editor/text/text_messages.h"

namespace vexal {

// The region starts at whichever of dot and mark comes first in the text, and its length counts
// each line end as one character. Neither dot nor mark is moved.
std::optional<Region> Editor::GetRegion() {
  Document& doc = document();
  EditView& v = view();
  if (!v.mark.IsSet() || !v.dot.IsSet()) return std::nullopt;
  TextLine* dl = v.dot.line();
  TextLine* ml = v.mark.line();
  // An offset beyond the end of its line counts as the line's end. Only these local copies are
  // limited; the stored offsets stay as they are.
  const std::uint32_t od = std::min(v.dot.offset(), dl->length);
  const std::uint32_t om = std::min(v.mark.offset(), ml->length);
  // On one line the smaller offset is the start: dot 7 and mark 3 give offset 3, length 4.
  if (dl == ml) return Region{dl, std::min(od, om), static_cast<std::uint64_t>(std::max(od, om) - std::min(od, om))};
  // Walk both ways from the dot, one line per step; the first to meet the mark decides. The
  // header can only be met going forward: it is the place after the last line.
  TextLine* fwd = dl;
  TextLine* bwd = dl;
  bool fwdDone = doc.IsHeader(dl);
  bool bwdDone = false;
  // Starts with the rest of the dot's line plus its line end. With a line of 10 bytes and the dot
  // at 4 this is 7; a mark at offset 2 of the next line then makes the region 9 long.
  std::uint64_t fwdLength = fwdDone ? 0 : dl->length - od + 1;
  std::uint64_t bwdLength = od;
  while (!fwdDone || !bwdDone) {
    if (!fwdDone) {
      fwd = fwd->next;
      // The mark is tested before the header, so a mark standing on the header is still found and
      // the region runs to the end of the text.
      if (fwd == ml) return Region{dl, od, fwdLength + om};
      if (doc.IsHeader(fwd)) fwdDone = true;
      else fwdLength += fwd->length + 1;
    }
    if (!bwdDone) {
      bwd = bwd->previous;
      if (doc.IsHeader(bwd)) {
        bwdDone = true;
      } else if (bwd == ml) {
        // Here the mark comes first, so the region starts there: the tail of its line with the
        // line end, the whole lines between, and the part of the dot's line before the dot.
        return Region{ml, om, (ml->length - om + 1) + bwdLength};
      } else {
        bwdLength += bwd->length + 1;
      }
    }
  }
  // Reached when both walks have run into the header without meeting the mark's line, so that line
  // is not linked into this document.
  ShowError(GetMessageText(msg::kInternalError));
  return std::nullopt;
}

std::optional<std::string> Editor::RegionToText() {
  auto region = GetRegion();
  if (!region) return std::nullopt;
  std::string out;
  const TextLine* line = region->line;
  std::uint32_t offset = region->offset;
  std::uint64_t left = region->length;
  while (left > 0 && !document().IsHeader(line)) {
    const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, line->length - offset));
    out.append(line->text + offset, take);
    left -= take;
    // Leaving before the line end is added keeps a region that stops within a line, or right at
    // its end, from gaining a "\n" it does not cover.
    if (left == 0) break;
    out += '\n';
    --left;
    line = line->next;
    offset = 0;
  }
  return out;
}

bool Editor::CopyRegion() {
  auto text = RegionToText();
  if (!text) return false;
  kill_.Assign(*text);
  return true;
}

// The region must be worked out before SetDot, because moving the dot changes what GetRegion
// returns. Without a region the kill buffer keeps its contents.
bool Editor::KillRegion() {
  auto region = GetRegion();
  if (!region) return false;
  kill_.Clear();
  SetDot(region->line, region->offset);
  const bool ok = Delete(region->length, true);
  view().mark.Clear();
  return ok;
}

std::uint64_t Editor::Paste() {
  // A copy of its own, so the text to insert does not depend on the kill buffer while the selected
  // region is being deleted.
  const std::string bytes = kill_.bytes();
  if (auto region = GetRegion()) {
    SetDot(region->line, region->offset);
    Delete(region->length, false);
    view().mark.Clear();
  }
  if (!InsertText(bytes)) return 0;
  return bytes.size();
}

}  // namespace vexal
