// The virtual-key codes the portable code names: the values Windows gives its keys, so a key
// read by the Win32 layer, stored in the settings or replayed from a macro means the same here.
#pragma once
#include <array>

namespace vexal {

inline constexpr int kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10, kVkCtrl = 0x11, kVkAlt = 0x12, kVkEsc = 0x1B;
inline constexpr int kVkPageUp = 0x21, kVkPageDown = 0x22, kVkEnd = 0x23, kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D, kVkDelete = 0x2E;
inline constexpr int kVkF1 = 0x70, kVkF2 = 0x71, kVkF3 = 0x72, kVkF4 = 0x73, kVkF5 = 0x74, kVkF6 = 0x75,
                     kVkF7 = 0x76, kVkF8 = 0x77, kVkF9 = 0x78, kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B,
                     kVkF24 = 0x87;

// The keys that have a name in the message table, in the order of their names: the key
// kKeyNameCodes[i] is called message msg::kKeyNameFirst + i.
inline constexpr std::array<int, 16> kKeyNameCodes = {kVkReturn, kVkInsert, kVkHome,  kVkPageUp,
                                                      kVkPageDown, kVkEsc, kVkCtrl,  kVkAlt,
                                                      kVkDelete, kVkEnd,  kVkTab,   kVkLeft,
                                                      kVkRight, kVkUp,   kVkDown,  kVkShift};

}  // namespace vexal
