/*
 * Builds the call stack as display text, starting at eip and following the saved frame pointers
 * upwards. Each address is described from the module, function and line tables, or failing that as
 * a place in a DLL or an unknown one; an unknown address or the entry function ends the walk.
 * Describing a frame also stores its line in the function's record, so a walk changes the debug
 * information it reads.
 */
#include "debugger/engine/stack_walker.h"

#include <array>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/step_engine.h"
#include "debugger/engine/value_text.h"

namespace vexal::debugger {

namespace {
constexpr std::uint32_t kUnknownStackSpan = 0x100000;

// Output is cut at 511 characters, so a very long path or name is shortened and does not overrun
// the buffer.
std::string Format(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::uint32_t> Word(DebugTarget& t, std::uint32_t address) {
  std::array<std::uint8_t, 4> b{};
  if (!t.Read(address, b)) return std::nullopt;
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// Fills the frame from the function holding `address`; false when no module holds it.
bool DescribeFrame(dbginfo::DebugInfo& info, DebugTarget& t, StackFrame& f, int radix, bool& isEntry) {
  f.module = info.ModuleOfAddress(f.address);
  isEntry = false;
  if (!f.module) {
    if (const dbginfo::DbgDll* dll = info.DllOfAddress(f.address)) {
      f.text = Format("%s 0x%x", dll->path.c_str(), f.address);
      return true;
    }
    f.text = Format("unknown 0x%x", f.address);
    return false;
  }
  const dbginfo::DbgModule* m = info.Module(f.module);
  dbginfo::DbgFunction* fn = info.FunctionOfAddress(f.module, f.address);
  if (!fn) {
    f.text = Format("%s: 0x%x %s", BaseName(m->sourceFile).c_str(), f.address,
                    info.FunctionNameAtOrAfter(f.address).c_str());
    return true;
  }
  f.function = SourceFunctionName(fn->name);
  f.line = info.LineOfAddress(f.address);
  f.text = f.line ? Format("%s: %s: %u", f.function.c_str(), BaseName(m->sourceFile).c_str(), f.line) : f.function;
  if (f.line) fn->currentLine = static_cast<std::uint16_t>(f.line);
  f.arguments = ArgumentLines(info, t, *fn, f.framePointer, radix);
  isEntry = info.EntryAddress() && fn->start <= info.EntryAddress() && info.EntryAddress() < fn->end;
  return true;
}
}  // namespace

std::vector<std::string> ArgumentLines(dbginfo::DebugInfo& info, DebugTarget& t, const dbginfo::DbgFunction& f,
                                       std::uint32_t framePointer, int radix) {
  std::vector<std::string> out;
  const dbginfo::DbgTypes& types = info.TypesOf(f.module);
  for (const dbginfo::DbgLocal& l : f.locals) {
    // Parameters lie above the frame pointer and ordinary locals below it, so a positive offset
    // picks out the parameters: offset 8 with frame pointer 0x12FF40 is read at 0x12FF48.
    if (l.InRegister() || l.value <= 0) continue;
    std::uint32_t at = framePointer + static_cast<std::uint32_t>(l.value);
    auto word = Word(t, at);
    if (!word) break;
    if (l.type < 0x1000) {
      auto value = PrimitiveText(t, types, at, l.type, radix);
      out.push_back(Format("    %10s %s %s", std::string(dbginfo::PrimitiveName(l.type)).c_str(), l.name.c_str(),
                           value ? value->c_str() : "?"));
    } else {
      // Other types show the raw word in hex, so a structure passed by value appears as its first
      // four bytes.
      out.push_back(Format("    %10s %s 0x%x", types.Describe(l.type).c_str(), l.name.c_str(), *word));
    }
  }
  if (out.empty()) out.push_back(Format("    %10s", "(void)"));
  return out;
}

std::vector<StackFrame> WalkStack(dbginfo::DebugInfo& info, DebugTarget& t, const Registers& r,
                                  std::uint32_t stackBase, int radix) {
  std::vector<StackFrame> frames;
  // A base that is not above esp counts as unknown. With esp 0x12F000 the limit is then 0x22F000.
  std::uint32_t top = stackBase > r.esp ? stackBase : r.esp + kUnknownStackSpan;
  StackFrame first;
  first.address = r.eip;
  first.framePointer = r.ebp;
  bool entry = false;
  bool known = DescribeFrame(info, t, first, radix, entry);
  frames.push_back(first);
  if (!known || entry) return frames;
  std::uint32_t frame = r.ebp;
  while (static_cast<int>(frames.size()) < kMaxStackFrames) {
    if (frame < r.esp || frame >= top) break;
    // A frame at 0x12FF40 holds the caller's EBP there and the return address at 0x12FF44.
    auto saved = Word(t, frame);
    auto ret = Word(t, frame + 4);
    if (!saved || !ret) break;
    StackFrame f;
    f.address = *ret;
    f.framePointer = *saved;
    known = DescribeFrame(info, t, f, radix, entry);
    frames.push_back(f);
    if (!known || entry) break;
    if (*saved <= frame) break;  // frame pointers only grow towards the callers
    frame = *saved;
  }
  return frames;
}

}  // namespace vexal::debugger
