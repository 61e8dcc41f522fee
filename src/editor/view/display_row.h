// The display text of one line: its characters with tabs expanded to blanks. Lines are kept
// whole, so a row holds the whole line however long; the one bound, kRowColumns, is far beyond
// any line a person writes and only caps what a pathological line (a million tabs at a wide tab
// width) costs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

inline constexpr std::uint32_t kRowColumns = 1u << 24;

// Fills `out` with the display text of `line` and returns its width in columns.
std::uint32_t BuildRowText(std::string_view line, std::uint32_t tabWidth, std::string& out);

// The display column of a byte offset (tabs expanded). `limit` caps the count so that an offset
// far into a long line costs no more than the columns that can be shown.
std::uint32_t ColumnOfOffset(std::string_view line, std::uint32_t offset, std::uint32_t tabWidth,
                             std::uint32_t limit = 0xFFFFFFFFu);

}  // namespace vexal
