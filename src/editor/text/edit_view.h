// A view on a document: what one document window shows, with its dot (the insertion point),
// its mark (the other end of the selection) and its first line shown. Window handles never
// enter here: the Win32 layer keeps its own token in `window`.
#pragma once
#include <cstdint>
#include <functional>

#include "editor/text/anchor.h"

namespace vexal {

class Document;

// Redraw flags.
inline constexpr std::uint32_t kRedrawDotMoved = 2;
inline constexpr std::uint32_t kRedrawDotLine = 4;
inline constexpr std::uint32_t kRedrawAll = 8;
inline constexpr std::uint32_t kOverwriteMode = 32;
inline constexpr std::uint32_t kScrolledUp = 256;
inline constexpr std::uint32_t kScrolledDown = 512;

class EditView {
 public:
  explicit EditView(Document& doc);  // top and dot on the header, no mark, full redraw
  EditView(const EditView&) = delete;
  EditView& operator=(const EditView&) = delete;

  Document& document() const { return *document_; }

  Anchor top;   // first line shown
  Anchor dot;   // the insertion point
  Anchor mark;  // unset: no mark
  bool HasMark() const { return mark.IsSet(); }

  std::uintptr_t window = 0;  // the window's token; 0 for the hidden first view
  std::int32_t horizontalOffset = 0;
  std::int32_t dotRow = 0;
  std::int32_t dotColumn = 0;
  std::int32_t rows = 0;
  std::uint8_t reframe = 0;
  std::uint32_t redraw = kRedrawAll;
  std::function<void(EditView&, int hint)> painter;  // draws the view
  const void* commentCursor = nullptr;                // the comment region last used (not owned)

 private:
  friend class Editor;
  Document* document_;
};

}  // namespace vexal
