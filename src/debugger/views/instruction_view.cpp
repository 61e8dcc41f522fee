/*
 * Turns debuggee memory into lines of disassembly, either for the function around an address or
 * for a number of instructions from it. Both ways read the bytes, put back those that breakpoints
 * replaced and only then hand them to Lister, which decodes and annotates them. That order
 * matters, since a patched byte would decode as a different instruction and could shift the ones
 * after it.
 */
#include "debugger/views/instruction_view.h"

#include <algorithm>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/disasm/disassembler.h"
#include "debugger/engine/step_engine.h"

namespace vexal::debugger {

namespace {

constexpr std::uint8_t kCallOpcode = 0xE8;
constexpr std::size_t kAddressColumns = 9;

std::string AddressColumn(std::uint32_t a) {
  char text[32];
  // Padded to 15 and cut to 9 columns; an address has at most 8 hexadecimal digits, so a blank
  // always follows it.
  std::snprintf(text, sizeof text, "%-15x", a);
  return std::string(text).substr(0, kAddressColumns);
}

// What a direct call reaches: a function of the program or an import's stub.
std::string CallTargetName(dbginfo::DebugInfo& info, std::uint32_t target) {
  if (std::uint32_t m = info.ModuleOfAddress(target)) {
    // Only a function's exact start gives its name; a target in the middle of one falls through to
    // the import lookup.
    if (dbginfo::DbgFunction* f = info.FunctionOfAddress(m, target); f && f->start == target) return SourceFunctionName(f->name);
  }
  if (const dbginfo::DbgImport* i = info.ImportByThunk(target)) return SourceFunctionName(i->name);
  return {};
}

class Lister {
 public:
  Lister(dbginfo::DebugInfo& info, const InstructionOptions& o) : info_(info), o_(o) {}

  // `code` must hold the bytes found at `start`. A null `f` turns off source lines and the names
  // of locals, while call targets are still named.
  void Lines(std::vector<std::uint8_t>& code, std::uint32_t start, const dbginfo::DbgFunction* f,
             std::vector<InstructionLine>& out, std::size_t limit = SIZE_MAX) {
    std::size_t offset = 0;
    for (const Instruction& ins : DisassembleRange(code, start, limit)) {
      std::uint32_t at = start + static_cast<std::uint32_t>(offset);
      if (o_.sourceLines && f) Source(*f, at, out);
      std::string text = AddressColumn(at) + ins.text;
      // The operand's EBP offset is compared with the stored offset of each local. Locals in
      // registers are passed over, because their value is no frame offset, and the first match
      // wins.
      if (ins.ebpOffset && f) {
        for (const dbginfo::DbgLocal& l : f->locals)
          if (!l.InRegister() && l.value == *ins.ebpOffset) {
            text += " (" + l.name + ")";
            break;
          }
      }
      // The displacement counts from the end of the five-byte call. Unsigned wrap-around handles
      // backward calls: at 0x401000 a displacement of 0xFFFFFFF0 reaches 0x400FF5.
      if (code[offset] == kCallOpcode && ins.length == 5) {
        std::uint32_t disp = std::uint32_t{code[offset + 1]} | std::uint32_t{code[offset + 2]} << 8 |
                             std::uint32_t{code[offset + 3]} << 16 | std::uint32_t{code[offset + 4]} << 24;
        std::string name = CallTargetName(info_, at + 5 + disp);
        if (!name.empty()) text += " (" + name + ")";
      }
      if (o_.codeBytes) {
        // Only pads, never cuts: text longer than the column pushes the code bytes to the right.
        if (text.size() < kCodeBytesColumn) text.resize(kCodeBytesColumn, ' ');
        for (int k = 0; k < ins.length; ++k) {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%02x", code[offset + static_cast<std::size_t>(k)]);
          text += hex;
        }
      }
      out.push_back({at, true, std::move(text)});
      offset += static_cast<std::size_t>(ins.length);
    }
  }

 private:
  // "[%4d] text" for the line an instruction starts, then the lines without code after it.
  void Source(const dbginfo::DbgFunction& f, std::uint32_t at, std::vector<InstructionLine>& out) {
    const dbginfo::DbgModule* m = info_.Module(f.module);
    if (!m || !o_.sourceText) return;
    for (std::size_t k = 0; k < m->lineAddress.size() && k < m->lineNumber.size(); ++k) {
      // Only an instruction at which a line table entry starts gets source lines; the first such
      // entry is used.
      if (m->lineAddress[k] != at) continue;
      std::uint32_t line = m->lineNumber[k];
      std::uint32_t next = line + 1;
      std::uint32_t nextWithCode = UINT32_MAX;
      for (std::size_t j = 0; j < m->lineAddress.size(); ++j)
        if (m->lineNumber[j] > line && m->lineAddress[j] >= f.start && m->lineAddress[j] < f.end)
          nextWithCode = std::min<std::uint32_t>(nextWithCode, m->lineNumber[j]);
      if (nextWithCode == UINT32_MAX) nextWithCode = next;
      // The line itself is shown in any case, and a long gap is capped at 50 lines.
      for (std::uint32_t n = line; n < std::max(nextWithCode, next) && n < line + 50; ++n) {
        char head[16];
        std::snprintf(head, sizeof head, "[%4u] ", n);
        out.push_back({0, false, head + o_.sourceText(f.module, n)});
      }
      return;
    }
  }

  dbginfo::DebugInfo& info_;
  const InstructionOptions& o_;
};

}  // namespace

std::optional<InstructionListing> ListInstructions(dbginfo::DebugInfo& info, DebugTarget& t,
                                                   const BreakpointTable* breakpoints, std::uint32_t address,
                                                   std::uint32_t breakAddress, const InstructionOptions& options) {
  InstructionListing out;
  const dbginfo::DbgFunction* f = nullptr;
  std::uint32_t module = info.ModuleOfAddress(address);
  if (module) f = info.FunctionOfAddress(module, address);
  // `end` is exclusive. Listing from the function's start keeps the decoding on instruction
  // boundaries even when `address` lies inside an instruction.
  if (f && f->end > f->start && f->start <= address && address < f->end) {
    out.start = f->start;
    out.end = std::min(f->end, f->start + kMaxInstructionRange);
  } else {
    // Cleared so that a function not covering the address lends neither its name nor its locals to
    // the listing.
    f = nullptr;
    out.start = address;
    out.end = address + kLooseRange;
  }
  std::vector<std::uint8_t> code(out.end - out.start);
  if (!t.Read(out.start, code)) return std::nullopt;
  if (breakpoints) breakpoints->Unpatch(out.start, code);
  std::string where = "unknown";
  if (f) where = SourceFunctionName(f->name);
  else if (const dbginfo::DbgDll* d = info.DllOfAddress(address)) where = d->exeName.empty() ? d->path : d->exeName;
  char caption[512];
  std::snprintf(caption, sizeof caption, "Break at %x (%s)", breakAddress, where.c_str());
  out.caption = caption;
  if (f)
    if (const dbginfo::DbgModule* m = info.Module(f->module)) out.caption += " " + m->sourceFile;
  Lister(info, options).Lines(code, out.start, f, out.lines);
  // Source lines carry address 0 and must not match. An address inside an instruction matches no
  // line and leaves `selected` at -1.
  for (std::size_t k = 0; k < out.lines.size(); ++k)
    if (out.lines[k].hasAddress && out.lines[k].address == address) out.selected = static_cast<int>(k);
  return out;
}

std::vector<InstructionLine> ListCount(dbginfo::DebugInfo& info, DebugTarget& t, const BreakpointTable* breakpoints,
                                       std::uint32_t address, std::size_t count) {
  std::vector<InstructionLine> out;
  constexpr std::uint32_t kLongestInstruction = 15;
  // An x86 instruction has at most 15 bytes, so 10 instructions need no more than 150. The cap can
  // make a very large count return fewer lines.
  std::uint32_t want = static_cast<std::uint32_t>(std::min<std::size_t>(count * kLongestInstruction, kMaxInstructionRange));
  std::vector<std::uint8_t> code(want);
  // Near the end of readable memory fewer bytes are there: halve until a read succeeds.
  while (!code.empty() && !t.Read(address, code)) code.resize(code.size() / 2);
  // A request of 150 bytes shrinks to 75, 37, 18 and so on; empty means that not even one byte
  // could be read.
  if (code.empty()) return out;
  if (breakpoints) breakpoints->Unpatch(address, code);
  const dbginfo::DbgFunction* f = nullptr;
  if (std::uint32_t m = info.ModuleOfAddress(address)) f = info.FunctionOfAddress(m, address);
  InstructionOptions none;
  // Decoding starts at `address` itself, which must therefore be the start of an instruction; the
  // function only supplies names of locals.
  Lister(info, none).Lines(code, address, f, out, count);
  return out;
}

}  // namespace vexal::debugger
