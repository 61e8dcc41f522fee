// The bits of the "FindFlags" setting: how find, find next/previous and replace search.
#pragma once
#include <cstdint>

namespace vexal::search {

inline constexpr std::uint16_t kFindAllWindows = 2;
inline constexpr std::uint16_t kFindRegex = 4;
inline constexpr std::uint16_t kFindIgnoreCase = 16;
inline constexpr std::uint16_t kFindForwards = 32;
inline constexpr std::uint16_t kFindBackwards = 64;
inline constexpr std::uint16_t kFindWrap = 128;
inline constexpr std::uint16_t kFindConfirm = 256;
inline constexpr std::uint16_t kFindWholeWords = 512;
inline constexpr std::uint16_t kFindIconized = 1024;
inline constexpr std::uint16_t kFindByFunction = 2048;
inline constexpr std::uint16_t kFindSimilar = 4096;

inline constexpr std::uint16_t kDefaultFindFlags = kFindForwards;

}  // namespace vexal::search
