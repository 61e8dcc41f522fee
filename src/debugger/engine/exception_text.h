// The names of the exceptions a debuggee raises and the debug log's line for one.
#pragma once
#include <cstdint>
#include <string>

namespace vexal::debugger {

inline constexpr std::uint32_t kExceptionBreakpoint = 0x80000003;
inline constexpr std::uint32_t kExceptionSingleStep = 0x80000004;
inline constexpr std::uint32_t kExceptionAccessViolation = 0xC0000005;

// "Access Violation", ... or "Unknown (code %d)" with the code as a signed number.
[[nodiscard]] std::string ExceptionName(std::uint32_t code);
// "Exception: %s at address 0x%x - First Chance" (or " - Second Chance").
[[nodiscard]] std::string ExceptionLogLine(std::uint32_t code, std::uint32_t address, bool firstChance);
// Breakpoint and single-step exceptions stay out of the log.
[[nodiscard]] bool IsLoggedException(std::uint32_t code);

}  // namespace vexal::debugger
