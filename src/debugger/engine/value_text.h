// The texts of values read from the debuggee: integers in the chosen radix, reals in the
// program's own form (not the C library's %g, whose exponents differ between libraries),
// strings with their escapes, and primitive types by their CodeView index. Every read goes
// through the target and fails whole; a failed read shows as a value text, never as garbage.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "debugger/engine/debug_target.h"

namespace vexal::dbginfo {
class DebugInfo;
class DbgTypes;
}

namespace vexal::debugger {

inline constexpr int kStringPreview = 50;  // output characters of a string form

[[nodiscard]] std::string RealText(double v);
// `bytes` is the value's width, for the hexadecimal form of a negative value.
[[nodiscard]] std::string IntegerText(std::int64_t v, bool isSigned, int radix, int bytes = 8);
// The characters at `address` in double quotes with escapes; `read` gets the count read
// (the terminating zero included when it was reached).
[[nodiscard]] std::string StringText(DebugTarget& t, std::uint32_t address, int* read = nullptr);

// A value of a primitive type (index below 0x1000) at `address`; std::nullopt when its bytes
// cannot be read and the type has no text of its own for that case.
[[nodiscard]] std::optional<std::string> PrimitiveText(DebugTarget& t, const dbginfo::DbgTypes& types,
                                                       std::uint32_t address, std::uint32_t type, int radix);

}  // namespace vexal::debugger
