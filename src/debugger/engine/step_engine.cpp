/*
 * Runs the debuggee between halts by combining temporary breakpoints, the trap flag and a guard on
 * the program's code. A command sets the step flags and plants what it needs; the breakpoint,
 * single-step and guard-fault handlers then decide whether to halt or go on. The step flags, the
 * pending re-arm and the current position are shared by these paths. A register change or a new
 * trap state reaches the thread through Commit, so a handler has to finish with it before the
 * debuggee goes on.
 */
#include "debugger/engine/step_engine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "debugger/engine/call_length.h"

namespace vexal::debugger {

namespace {
constexpr std::uint8_t kCallRel32 = 0xE8;
constexpr std::uint8_t kIndirectGroup = 0xFF;
// Caps the search for a known caller, so a long or damaged chain cannot hold up the debugger.
constexpr int kMaxFrames = 256;

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

std::string LowerBaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/:");
  std::string out = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

const char* StopReasonWord(StopReason r) {
  switch (r) {
    case StopReason::kBreakpoint: return "breakpoint";
    case StopReason::kStep: return "step";
    case StopReason::kRunTo: return "until";
    case StopReason::kEntry: return "entry";
    case StopReason::kProgramStart: return "start";
    case StopReason::kException: return "exception";
    case StopReason::kUnknownBreakpoint: return "breakpoint in code";
  }
  return "";
}

// Strips one leading underscore and a trailing "@" followed by digits alone: "_WinMain@16" becomes
// "WinMain", while "name@x1" keeps its suffix.
std::string SourceFunctionName(const std::string& linkName) {
  std::string n = linkName;
  if (!n.empty() && n[0] == '_') n.erase(0, 1);
  std::size_t at = n.rfind('@');
  if (at != std::string::npos && at > 0 && at + 1 < n.size() &&
      std::all_of(n.begin() + static_cast<long>(at) + 1, n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    n.erase(at);
  return n;
}

// ---- Position ----

dbginfo::DbgFunction* StepEngine::FunctionAt(std::uint32_t address) {
  std::uint32_t m = info_.ModuleOfAddress(address);
  return m ? info_.FunctionOfAddress(m, address) : nullptr;
}

dbginfo::DbgFunction* StepEngine::CurrentFunction() {
  // The position is kept as a module and an index, and the record is looked up afresh on each
  // call, so no pointer to it is stored here.
  if (!currentFunction_) return nullptr;
  return info_.Function(currentFunction_->first, currentFunction_->second);
}

bool StepEngine::SetPosition(std::uint32_t address) {
  std::uint32_t m = info_.ModuleOfAddress(address);
  dbginfo::DbgFunction* f = m ? info_.FunctionOfAddress(m, address) : nullptr;
  // An address outside a known function leaves the previous position untouched, and callers rely
  // on the result to tell the two cases apart.
  if (!f) return false;
  currentModule_ = m;
  info_.SetCurrentModule(m);
  const dbginfo::DbgModule* mod = info_.Module(m);
  currentFunction_ = {m, static_cast<std::uint32_t>(f - mod->functions.data())};
  // ExactLine answers 0 until the slice is built, so a new position needs it before the next step
  // decision.
  info_.BuildLineSlice(*f);
  return true;
}

std::string StepEngine::SourceName(std::uint32_t module) const {
  const dbginfo::DbgModule* m = info_.Module(module);
  return m ? LowerBaseName(m->sourceFile) : std::string();
}

void StepEngine::Describe(std::uint32_t address, StopInfo& stop) {
  stop.address = address;
  std::uint32_t m = info_.ModuleOfAddress(address);
  stop.module = m;
  stop.file = SourceName(m);
  stop.line = m ? info_.LineOfAddress(address) : 0;
  // Code without a function record may still have a pseudo function to name it. If neither exists,
  // the name in the stop is left as it was.
  if (dbginfo::DbgFunction* f = m ? info_.FunctionOfAddress(m, address) : nullptr)
    stop.function = SourceFunctionName(f->name);
  else if (dbginfo::DbgFunction* p = info_.PseudoFunction(address))
    stop.function = SourceFunctionName(p->name);
}

std::string StepEngine::BreakpointListEntry(const DbgBreakpoint& b) const {
  // Gives for example "0x401000 {main.c:12}".
  return Hex(b.address) + " {" + SourceName(b.module) + ":" + std::to_string(b.line) + "}";
}

std::uint16_t StepEngine::ExactLine(const dbginfo::DbgFunction& f, std::uint32_t address) const {
  const dbginfo::DbgModule* m = info_.Module(f.module);
  if (!m || !f.lineSlice.built) return 0;
  std::uint16_t line = 0;
  bool found = false;
  for (std::size_t i = f.lineSlice.first; i < f.lineSlice.first + f.lineSlice.count && i < m->lineAddress.size(); ++i) {
    if (m->lineAddress[i] == address) {
      line = m->lineNumber[i];
      found = true;
    } else if (found) {
      break;
    }
  }
  return line;
}

std::optional<std::uint32_t> StepEngine::Word(DebugTarget& t, std::uint32_t address) {
  std::array<std::uint8_t, 4> b{};
  if (!t.Read(address, b)) return std::nullopt;
  // Our own breakpoint bytes are replaced by the original ones in the copy, so a word read from
  // code is what the program holds.
  breakpoints_.Unpatch(address, b);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// ---- Guard ----

bool StepEngine::Guard(DebugTarget& t, bool on) {
  // The result says whether the guard is now in the wanted state. Without ranges nothing can be
  // guarded, so switching on reports false and switching off reports true.
  if (guardOn_ == on || guardRanges_.empty()) return guardOn_ == on;
  if (!t.GuardCode(guardRanges_, on)) return false;
  guardOn_ = on;
  return true;
}

bool StepEngine::LocateAfterGuard(DebugTarget& t, const Registers& r) {
  // After a guard fault eip is normally in the program's code. If it has no function record, the
  // nearest caller that has one becomes the position.
  if (SetPosition(r.eip)) return true;
  // Frame pointers only ever grow towards the caller; a chain that does not is damaged.
  std::uint32_t frame = r.ebp;
  for (int depth = 0; depth < kMaxFrames && frame >= r.esp; ++depth) {
    auto saved = Word(t, frame);
    auto ret = Word(t, frame + 4);
    if (!saved || !ret) break;
    if (SetPosition(*ret)) return true;
    if (*saved <= frame) break;
    frame = *saved;
  }
  return false;
}

bool StepEngine::OnGuardFault(DebugTarget& t, std::uint32_t faultAddress) {
  // A fault is claimed only while the guard is on and the address lies in a guarded range;
  // otherwise false leaves it to be handled as the program's own exception.
  if (!guardOn_) return false;
  bool ours = std::any_of(guardRanges_.begin(), guardRanges_.end(),
                          [&](const AddressRange& g) { return g.Holds(faultAddress); });
  if (!ours) return false;
  Registers r;
  (void)Guard(t, false);
  if (!t.GetRegisters(r)) return true;
  // Execution has come back into the program's code. The guard is already off, so the faulting
  // instruction can run again, and single-stepping from here lets StepDecision find the next line
  // to halt on.
  stepping_ = true;
  trapForStep_ = true;
  (void)LocateAfterGuard(t, r);
  (void)Commit(t, r);
  return true;
}

// ---- Trap flag and halts ----

bool StepEngine::Commit(DebugTarget& t, Registers& r) {
  // The trap flag serves two purposes: to take a step, and to regain control after one instruction
  // so that a lifted patch can be put back. Either one alone keeps it set.
  r.SetTrap(trapForStep_ || pendingRearm_.has_value());
  if (!t.SetRegisters(r)) {
    t.Report("Impossible to put debuggee in single step");
    return false;
  }
  return true;
}

// Leaves the pending re-arm alone, because a lifted patch must return even when the step that met
// it is dropped.
void StepEngine::ClearStep() {
  stepping_ = stepInto_ = stepOver_ = stepThroughStub_ = instructionStep_ = false;
  trapForStep_ = false;
}

// The debuggee stops here: a patch under the instruction pointer is lifted so that going on
// runs the real instruction first, and put back after it.
void StepEngine::Halted(DebugTarget& t, Registers& r) {
  ClearStep();
  (void)Guard(t, false);
  // Whatever command planted temporary breakpoints has ended with this halt; the entry's and
  // the start address's stay until they are reached.
  std::vector<int> stale;
  // The numbers are gathered first and removed afterwards, so the records are not changed while
  // being walked.
  for (const DbgBreakpoint& b : breakpoints_.Records())
    if (b.Has(BP_TEMPORARY) && b.address != entryAddress_ && b.address != startAddress_) stale.push_back(b.number);
  for (int n : stale) (void)breakpoints_.Remove(t, n);
  // With a re-arm already pending nothing more is lifted, since there is room to remember just one
  // address.
  if (!pendingRearm_ && breakpoints_.IsPatched(r.eip) && breakpoints_.Disarm(t, r.eip)) pendingRearm_ = r.eip;
  (void)Commit(t, r);
}

void StepEngine::OnExceptionHalt(DebugTarget& t, std::uint32_t address, StopInfo& stop) {
  Registers r;
  if (t.GetRegisters(r)) Halted(t, r);
  // The position and the stop describe the address passed in, which need not equal eip.
  SetPosition(address);
  Describe(address, stop);
}

void StepEngine::PrepareContinue(DebugTarget& t) {
  returns_.clear();
  Registers r;
  ClearStep();
  // Commit is needed even though no step is wanted: it clears a leftover trap flag, or keeps it
  // set while a patch waits to be put back.
  if (t.GetRegisters(r)) (void)Commit(t, r);
}

void StepEngine::EndRun(DebugTarget* t) {
  if (t) (void)Guard(*t, false);
  // Set by hand as well, because Guard changes the flag only when the target takes the request,
  // and there may be no target any more.
  guardOn_ = false;
  breakpoints_.Clear(t);
  pendingRearm_.reset();
  ClearStep();
  returns_.clear();
  currentFunction_.reset();
}

// ---- Start of the run ----

bool StepEngine::PlantEntryBreakpoint(DebugTarget& t) {
  std::uint32_t m = info_.FindEntryFunction();
  if (!m) return false;
  dbginfo::DbgFunction* f = info_.FunctionOfAddress(m, info_.EntryAddress());
  if (!f || !info_.BuildLineSlice(*f)) return false;
  const dbginfo::DbgModule* mod = info_.Module(m);
  // The breakpoint goes on the first line entry of the entry function, which may lie past its
  // first instruction. The address is remembered so that OnBreakpoint can tell this stop from a
  // run-to stop and Halted does not clear it away.
  std::uint32_t address = mod->lineAddress[f->lineSlice.first];
  DbgBreakpoint b{0, mod->lineNumber[f->lineSlice.first], address, m, BP_TEMPORARY};
  if (!breakpoints_.Insert(t, b)) return false;
  entryAddress_ = address;
  return true;
}

bool StepEngine::PlantStartBreakpoint(DebugTarget& t, std::uint32_t startAddress) {
  // This breakpoint has no module and no line; OnBreakpoint recognises it by its address together
  // with BP_NOSOURCE.
  if (!breakpoints_.Insert(t, DbgBreakpoint{0, 0, startAddress, 0, BP_NOSOURCE | BP_TEMPORARY})) return false;
  startAddress_ = startAddress;
  return true;
}

// ---- Breakpoint and single-step events ----

std::string StepEngine::UnknownBreakpointReport(DebugTarget& t, std::uint32_t address, const Registers& r) {
  std::string text = "Breakpoint found in code:\n + Address " + Hex(address) + "\n";
  if (std::uint32_t m = info_.ModuleOfAddress(address)) {
    text += " + Module " + std::to_string(m) + ": " + info_.Module(m)->sourceFile + "\n";
  } else if (const dbginfo::DbgDll* dll = info_.DllOfAddress(address)) {
    text += " + Dll: " + dll->path + "\n";
    std::array<std::uint8_t, 1> op{};
    if (const dbginfo::DbgImport* imp = info_.ImportByTarget(address)) {
      text += " + function " + imp->name + "\n";
    } else if (t.Read(r.eip, op) && (op[0] == 0xC3 || op[0] == 0xC2)) {
      // The two opcodes are the near returns. With eip on one of them the top of the stack is the
      // return address, so the caller can be named.
      if (auto ret = Word(t, r.esp)) text += " + called from " + Hex(*ret) + "\n";
    }
  }
  return text;
}

Answer StepEngine::OnBreakpoint(DebugTarget& t, std::uint32_t address, StopInfo& stop) {
  Registers r;
  if (!t.GetRegisters(r)) return Answer::kContinue;
  // Several records can share one address, such as a user breakpoint and a step breakpoint, and
  // each is weighed before deciding what to do.
  std::vector<int> here = breakpoints_.NumbersAt(address);
  if (here.empty()) {
    // A breakpoint instruction of the program's own: it stays, the debuggee halts after it.
    stop.reason = StopReason::kUnknownBreakpoint;
    stop.text = UnknownBreakpointReport(t, address, r);
    Halted(t, r);
    SetPosition(address);
    Describe(address, stop);
    return Answer::kHalt;
  }
  // The breakpoint instruction is one byte long and leaves eip just past it: a hit at 0x401000
  // reports 0x401001. Without this the replaced instruction would be skipped.
  r.eip = address;  // back onto the replaced instruction
  bool user = false, stepAfter = false, step = false, runTo = false, entry = false, start = false;
  int userNumber = 0;
  for (int n : here) {
    DbgBreakpoint* b = breakpoints_.Find(n);
    if (!b->Has(BP_TEMPORARY)) {
      user = true;
      userNumber = n;
      continue;
    }
    // The stack grows downwards, so a lower esp or ebp than the recorded one means a deeper call.
    // A recorded 0 switches that test off. Records skipped here stay planted for the frame they
    // belong to.
    if ((b->frameStack && r.esp < b->frameStack) || (b->frameBase && r.ebp < b->frameBase))
      continue;  // a deeper call passing by
    if (b->Has(BP_STEPAFTER)) stepAfter = true;
    else if (b->Has(BP_STEP)) step = true;
    else if (address == entryAddress_) entry = true, entryAddress_ = 0;
    else if (address == startAddress_ && b->Has(BP_NOSOURCE)) start = true, startAddress_ = 0;
    else runTo = true;
    (void)breakpoints_.Remove(t, n);
  }
  // The address is still patched if a user breakpoint or a skipped record remains. The real
  // instruction has to run once before the patch returns, which the trap flag set by Commit makes
  // possible.
  if (breakpoints_.IsPatched(address) && breakpoints_.Disarm(t, address)) pendingRearm_ = address;

  // A halt takes precedence over stepping on. When several kinds meet here the user's breakpoint
  // names the reason, then the entry, the start address and the run-to target.
  if (user || entry || start || runTo) {
    stop.reason = user ? StopReason::kBreakpoint
                : entry ? StopReason::kEntry
                : start ? StopReason::kProgramStart
                        : StopReason::kRunTo;
    stop.breakpoint = userNumber;
    Halted(t, r);
    if (SetPosition(address)) currentLine_ = info_.LineOfAddress(address);
    Describe(address, stop);
    if (dbginfo::DbgFunction* f = CurrentFunction()) f->currentLine = static_cast<std::uint16_t>(stop.line);
    return Answer::kHalt;
  }
  // The closing line of the frame being left has been reached. Stepping goes on from here until
  // StepDecision finds a line to halt on.
  if (stepAfter) {
    stepping_ = true;
    trapForStep_ = true;
    (void)Commit(t, r);
    return Answer::kContinue;
  }
  if (step) {
    stepping_ = true;  // also for the return breakpoint of a step out, planted before any stepping
    if (returns_.size() < kMaxReturnValues) {
      std::uint32_t called = 0;
      std::array<std::uint8_t, 5> call{};
      // A direct call is five bytes long and its displacement counts from the address after it,
      // which is this one. E8 10 00 00 00 ending at 0x401005 therefore called 0x401015. For
      // another kind of call the target stays 0.
      if (t.Read(address - 5, call)) {
        breakpoints_.Unpatch(address - 5, call);
        if (call[0] == kCallRel32)
          called = address + (std::uint32_t{call[1]} | std::uint32_t{call[2]} << 8 |
                              std::uint32_t{call[3]} << 16 | std::uint32_t{call[4]} << 24);
      }
      returns_.push_back({r.eax, called});
    }
    Rule rule = StepDecision(t, r, stop);
    if (rule == Rule::kHalt) return Answer::kHalt;
    // When StepDecision has planted another breakpoint the trap is not needed for the step, though
    // Commit still sets it if a patch awaits its return.
    trapForStep_ = rule == Rule::kSingleStep;
    (void)Commit(t, r);
    return Answer::kContinue;
  }
  // Only step breakpoints of deeper frames here: run the instruction and go on.
  (void)Commit(t, r);
  return Answer::kContinue;
}

Answer StepEngine::OnSingleStep(DebugTarget& t, StopInfo& stop) {
  // One instruction has run since the patch was lifted, so it can go back now. This comes before
  // the register read, so that a failed read does not lose the breakpoint.
  if (pendingRearm_) {
    (void)breakpoints_.Rearm(t, *pendingRearm_);
    pendingRearm_.reset();
  }
  Registers r;
  if (!t.GetRegisters(r)) return Answer::kContinue;
  // The trap was there just for the re-arm. Commit now clears it and the debuggee runs at full
  // speed.
  if (!trapForStep_) {
    (void)Commit(t, r);
    return Answer::kContinue;
  }
  if (stepThroughStub_) {
    // At an import stub: jump straight to the function its slot holds and run it guarded.
    stepThroughStub_ = false;
    // The stub is an indirect jump with two opcode bytes followed by the slot's address, hence the
    // offset of 2. The slot in turn holds the function's address. If either read fails, the
    // ordinary step decision below takes over.
    auto slot = Word(t, r.eip + 2);
    auto function = slot ? Word(t, *slot) : std::nullopt;
    if (function) {
      r.eip = *function;
      trapForStep_ = false;
      stepping_ = false;
      (void)Guard(t, true);
      (void)Commit(t, r);
      return Answer::kContinue;
    }
  }
  if (!stepping_) {
    trapForStep_ = false;
    (void)Commit(t, r);
    return Answer::kContinue;
  }
  // An instruction step halts wherever it lands, with or without line information, so StepDecision
  // is not asked.
  if (instructionStep_) {
    Halted(t, r);
    SetPosition(r.eip);
    Describe(r.eip, stop);
    stop.reason = StopReason::kStep;
    // Code without a line keeps the last known one.
    if (std::uint16_t line = info_.LineOfAddress(r.eip)) currentLine_ = line;
    (void)Commit(t, r);
    return Answer::kHalt;
  }
  Rule rule = StepDecision(t, r, stop);
  if (rule == Rule::kHalt) return Answer::kHalt;
  trapForStep_ = rule == Rule::kSingleStep;
  // Single-stepping onto a patched address would hit the patch instead of the instruction, so it
  // is lifted for this one step.
  if (trapForStep_ && breakpoints_.IsPatched(r.eip) && breakpoints_.Disarm(t, r.eip)) pendingRearm_ = r.eip;
  (void)Commit(t, r);
  return Answer::kContinue;
}

// ---- Step decisions ----

StepEngine::Rule StepEngine::StepDecision(DebugTarget& t, Registers& r, StopInfo& stop) {
  std::uint32_t a = r.eip;
  dbginfo::DbgFunction* f = CurrentFunction();
  std::uint16_t line = f ? ExactLine(*f, a) : 0;
  if (!line) {
    // Still inside the current function but in the middle of a line, so the step continues.
    if (f && f->start <= a && a < f->end) return StepRule(t, r);
    if (!info_.ModuleOfAddress(a)) {
      // Outside the known modules there is no line to halt on. The debuggee runs freely, and the
      // guard brings control back when it returns to guarded code. If this address is itself
      // guarded, switching the guard on would fault at once, so it stays as it is.
      bool inGuarded = std::any_of(guardRanges_.begin(), guardRanges_.end(),
                                   [&](const AddressRange& g) { return g.Holds(a); });
      stepping_ = false;
      // Code of the program without line information (its start-up and exit code): run on.
      if (!inGuarded) (void)Guard(t, true);
      return Rule::kRun;
    }
    // Known code outside the current function, for example a caller just returned to: the position
    // moves there and the step ends even if the address is in the middle of a line.
    SetPosition(a);
    line = info_.LineOfAddress(a);
  }
  currentLine_ = line;
  if (dbginfo::DbgFunction* cf = CurrentFunction()) cf->currentLine = line;
  stop.reason = StopReason::kStep;
  // Halted comes before Describe because it also clears the step flags, removes leftover step
  // breakpoints and writes the registers.
  Halted(t, r);
  Describe(a, stop);
  stop.line = line;
  return Rule::kHalt;
}

StepEngine::Rule StepEngine::PlantStepBreakpoint(DebugTarget& t, std::uint32_t address, std::uint32_t line,
                                                 std::uint32_t module, std::uint32_t frameStack) {
  DbgBreakpoint b{0, line, address, module, BP_TEMPORARY | BP_STEP, frameStack};
  // If the breakpoint cannot be planted the step falls back to the trap flag, which is slower but
  // still makes progress.
  if (!breakpoints_.Insert(t, b)) return Rule::kSingleStep;
  stepping_ = true;
  return Rule::kRun;
}

StepEngine::Rule StepEngine::StepRule(DebugTarget& t, Registers& r) {
  std::uint32_t a = r.eip;
  // Near the end of readable memory a full read fails, so the length shrinks byte by byte until
  // one succeeds. Decoding then works with the bytes obtained.
  std::array<std::uint8_t, kCallBytes> bytes{};
  std::size_t have = kCallBytes;
  while (have > 0 && !t.Read(a, std::span(bytes.data(), have))) --have;
  if (have == 0) return Rule::kSingleStep;
  // Lifts our own patches from the copy; otherwise the decoder would see a breakpoint instruction
  // where the program has its own.
  breakpoints_.Unpatch(a, std::span(bytes.data(), have));
  CallLength c = DecodeCallLength(std::span<const std::uint8_t>(bytes.data(), have), r,
                                  [&](std::uint32_t w) { return Word(t, w); });
  if (c.length < 1) return Rule::kSingleStep;
  if (c.opcode == 0xCC || c.opcode == 0xCE) return Rule::kSingleStep;  // the program's own trap
  std::uint32_t after = a + static_cast<std::uint32_t>(c.length);
  bool isCall = c.opcode == kCallRel32 || (c.opcode == kIndirectGroup && c.target);
  if (stepInto_ && isCall) {
    std::uint32_t target = 0;
    if (c.opcode == kCallRel32) {
      // The displacement is the last four bytes and counts from the end of the instruction. A
      // five-byte call at 0x401000 with displacement 0x1B goes to 0x40101B plus 5, which is
      // 0x401020.
      std::size_t at = static_cast<std::size_t>(c.length) - 4;
      target = after + (std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                        std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
    } else {
      target = *c.target;
    }
    dbginfo::DbgFunction* callee = FunctionAt(target);
    // A call through an import stub is followed to the real function, which may have debug
    // information of its own. Then the step goes into it as for a direct call.
    if (!callee && info_.ImportByThunk(target)) {
      auto slot = Word(t, target + 2);
      auto function = slot ? Word(t, *slot) : std::nullopt;
      if (function) callee = FunctionAt(*function);
      if (!callee) {
        // Into a DLL without debug information: single-step into the stub, then run guarded.
        stepThroughStub_ = true;
        return Rule::kSingleStep;
      }
    }
    if (callee && info_.BuildLineSlice(*callee)) {
      const dbginfo::DbgModule* m = info_.Module(callee->module);
      std::uint32_t first = m->lineAddress[callee->lineSlice.first];
      // The position moves to the callee in advance, so that on arrival StepDecision looks up the
      // address in the callee's lines and halts there.
      SetPosition(first);
      // A breakpoint already planted there will stop the debuggee anyway, so no second one is
      // added.
      if (breakpoints_.FindByAddress(first)) {
        stepping_ = true;
        return Rule::kRun;
      }
      // The frame limit is 0 because the callee runs with a lower esp than now, and a limit taken
      // here would make OnBreakpoint pass the arrival by.
      return PlantStepBreakpoint(t, first, m->lineNumber[callee->lineSlice.first], callee->module, 0);
    }
  }
  // Steps over by running to the next instruction, also for a call that could not be entered. The
  // current esp marks the frame: with 0x12FF00 recorded, a recursive call returning here at
  // 0x12FE80 is passed by, while our own return at 0x12FF00 or above counts.
  return PlantStepBreakpoint(t, after, currentLine_, currentModule_, r.esp);
}

// ---- Commands ----

CommandResult StepEngine::StartStep(DebugTarget& t, bool into) {
  CommandResult out;
  Registers r;
  if (!t.GetRegisters(r)) {
    out.message = "Impossible to put debuggee in single step";
    return out;
  }
  // Return values collected during the previous command are dropped, so the list belongs to this
  // step.
  returns_.clear();
  ClearStep();
  stepping_ = true;
  stepInto_ = into;
  stepOver_ = !into;
  if (!CurrentFunction()) SetPosition(r.eip);
  Rule rule = StepRule(t, r);
  trapForStep_ = rule != Rule::kRun;
  // Running to a planted breakpoint still has to get past a patch under eip. Lifting it here makes
  // Commit set the trap for one instruction, after which it is put back.
  if (rule == Rule::kRun && pendingRearm_ == std::nullopt && breakpoints_.IsPatched(r.eip) &&
      breakpoints_.Disarm(t, r.eip))
    pendingRearm_ = r.eip;
  out.ok = Commit(t, r);
  if (!out.ok) out.message = "Impossible to put debuggee in single step";
  return out;
}

// A return that skips the closing line (an early `return` jumps straight to the epilogue, which
// the compiler may give no line of its own) still halts in the caller: a step breakpoint on the
// return address, taken only once this frame's return address has been popped, so a deeper
// recursive call returning to the same place passes by.
void StepEngine::PlantReturnBreakpoint(DebugTarget& t, std::uint32_t returnSlot) {
  // With the return address at 0x12FF44 the recorded limit is 0x12FF48, the value esp has once a
  // return has popped it.
  std::optional<std::uint32_t> back = Word(t, returnSlot);
  if (!back) return;
  std::uint32_t module = info_.ModuleOfAddress(*back);
  std::uint16_t line = module ? info_.LineOfAddress(*back) : 0;
  if (!line) return;  // into code without lines: the run goes on as before
  (void)breakpoints_.Insert(t, DbgBreakpoint{0, line, *back, module, BP_TEMPORARY | BP_STEP, returnSlot + 4});
}

CommandResult StepEngine::StepOut(DebugTarget& t) {
  CommandResult out;
  dbginfo::DbgFunction* f = CurrentFunction();
  if (!f || !info_.BuildLineSlice(*f)) {
    out.message = "No current function";
    return out;
  }
  const dbginfo::DbgModule* m = info_.Module(f->module);
  // The last entry of the function's line slice stands for its closing line.
  std::size_t last = f->lineSlice.first + f->lineSlice.count - 1;
  Registers r;
  if (!t.GetRegisters(r)) return out;
  returns_.clear();
  ClearStep();
  // The closing line of this very frame: a recursive call deeper down has a lower frame
  // pointer. Before the prologue has set it up, the frame pointer to be is derived from the
  // stack pointer.
  DbgBreakpoint b{0, m->lineNumber[last], m->lineAddress[last], f->module, BP_TEMPORARY | BP_STEPAFTER};
  if (m->lineAddress[last] != r.eip) {
    // On the first instruction esp points at the return address, and pushing EBP will put the
    // frame 4 lower: esp 0x12FF44 gives 0x12FF40. One byte further the push has been done and esp
    // is already the frame. Later on ebp holds it. Either way the return address is 4 above.
    b.frameBase = r.eip == f->start ? r.esp - 4 : r.eip == f->start + 1 ? r.esp : r.ebp;
    if (!breakpoints_.Insert(t, b)) {
      out.message = "Impossible to establish the breakpoint";
      return out;
    }
    PlantReturnBreakpoint(t, b.frameBase + 4);
  } else {
    stepping_ = true;  // already on the closing line: single-step out of it
    trapForStep_ = true;
  }
  out.ok = Commit(t, r);
  return out;
}

CommandResult StepEngine::StepInstruction(DebugTarget& t) {
  CommandResult out;
  Registers r;
  if (!t.GetRegisters(r)) {
    out.message = "Impossible to put debuggee in single step";
    return out;
  }
  returns_.clear();
  ClearStep();
  // With instructionStep_ set, the next single-step event halts without looking at lines.
  stepping_ = instructionStep_ = trapForStep_ = true;
  // A breakpoint under the instruction pointer: the real instruction runs, the patch comes back.
  if (!pendingRearm_ && breakpoints_.IsPatched(r.eip) && breakpoints_.Disarm(t, r.eip)) pendingRearm_ = r.eip;
  out.ok = Commit(t, r);
  if (!out.ok) out.message = "Impossible to put debuggee in single step";
  return out;
}

CommandResult StepEngine::RunToLine(DebugTarget& t, const std::string& file, std::uint32_t line) {
  CommandResult out;
  // No file name means the module of the current position.
  std::uint32_t m = file.empty() ? currentModule_ : info_.ModuleOfSourceFile(file);
  dbginfo::LineAndAddress near = info_.NearestLineWithCode(m, static_cast<std::uint16_t>(line));
  Registers r;
  if (!m || !near.address || !t.GetRegisters(r)) {
    out.message = "Impossible to establish the breakpoint";
    return out;
  }
  returns_.clear();
  ClearStep();
  out.line = near.line;
  out.address = near.address;
  // The target is the current instruction, so no breakpoint is planted. Success with this message
  // tells the caller that there is nothing to run.
  if (near.address == r.eip) {
    out.ok = true;
    out.message = "already there";
    return out;
  }
  if (!breakpoints_.Insert(t, DbgBreakpoint{0, near.line, near.address, m, BP_TEMPORARY})) {
    out.message = "Impossible to establish the breakpoint";
    return out;
  }
  out.ok = Commit(t, r);
  return out;
}

CommandResult StepEngine::SetNextStatement(DebugTarget& t, const std::string& file, std::uint32_t line) {
  CommandResult out;
  dbginfo::DbgFunction* f = CurrentFunction();
  const dbginfo::DbgModule* m = f ? info_.Module(f->module) : nullptr;
  bool sameFile = m && (file.empty() || info_.ModuleOfSourceFile(file) == f->module);
  if (!m || !sameFile || !info_.BuildLineSlice(*f)) {
    out.message = "Impossible to jump outside the current function";
    return out;
  }
  std::size_t first = f->lineSlice.first, end = first + f->lineSlice.count;
  if (line < m->lineNumber[first] || line >= m->lineNumber[end - 1]) {
    out.message = "Impossible to jump outside the current function";
    return out;
  }
  // Takes the first entry at or after the requested line: with entries for 10, 12 and 15, a
  // request for 13 lands on 15. The check above makes sure that such an entry exists.
  std::size_t i = first;
  while (i < end && m->lineNumber[i] < line) ++i;
  Registers r;
  if (!t.GetRegisters(r)) {
    out.message = "Impossible to establish breakpoint";
    return out;
  }
  std::uint32_t old = r.eip;
  // The instruction at the old address will not run now, so the single step that would restore its
  // patch never comes. It has to go back before eip moves.
  if (pendingRearm_ && *pendingRearm_ == old) {
    (void)breakpoints_.Rearm(t, old);
    pendingRearm_.reset();
  }
  r.eip = m->lineAddress[i];
  ClearStep();
  // The new address may carry a breakpoint too, and it is lifted so that going on runs the real
  // instruction.
  if (breakpoints_.IsPatched(r.eip) && breakpoints_.Disarm(t, r.eip)) pendingRearm_ = r.eip;
  if (!Commit(t, r)) {
    r.eip = old;
    (void)t.SetRegisters(r);
    out.message = "Impossible to establish breakpoint";
    return out;
  }
  currentLine_ = m->lineNumber[i];
  f->currentLine = m->lineNumber[i];
  out.ok = true;
  out.line = m->lineNumber[i];
  out.address = r.eip;
  return out;
}

CommandResult StepEngine::Toggle(DebugTarget& t, const std::string& file, std::uint32_t line, bool keepExisting) {
  CommandResult out;
  std::uint32_t m = info_.ModuleOfSourceFile(file);
  if (!m) {
    out.message = LowerBaseName(file) + " is not a module for this executable";
    return out;
  }
  dbginfo::LineAndAddress near = info_.NearestLineWithCode(m, static_cast<std::uint16_t>(line));
  out.line = near.line;
  out.address = near.address;
  // The search uses the line that has code, not the one asked for. A click on a comment line
  // therefore finds the breakpoint set on the nearest code line.
  if (DbgBreakpoint* existing = near.line ? breakpoints_.FindByModuleLine(m, near.line, true) : nullptr) {
    if (keepExisting) {
      out.ok = true;
      out.breakpoint = existing->number;
      return out;
    }
    // Removes each match on the line, not just the first, so the line is clear afterwards; the
    // result reports the number of the last one removed.
    while (DbgBreakpoint* b = breakpoints_.FindByModuleLine(m, near.line, true)) {
      out.breakpoint = b->number;
      // When this is the last record at the address, a waiting re-arm is dropped, or the next
      // single step would try to put back a patch whose record is gone. Another record there still
      // needs it.
      if (pendingRearm_ && *pendingRearm_ == b->address && breakpoints_.NumbersAt(b->address).size() == 1)
        pendingRearm_.reset();
      (void)breakpoints_.Remove(t, b->number);
    }
    out.ok = true;
    out.removed = true;
    return out;
  }
  if (!near.address) {
    out.message = "No code at line " + std::to_string(line);
    return out;
  }
  out.breakpoint = breakpoints_.Insert(t, DbgBreakpoint{0, near.line, near.address, m, BP_USER});
  // Insert answers 0 when it fails, so a number other than 0 means the breakpoint is set.
  out.ok = out.breakpoint != 0;
  if (!out.ok) out.message = "Impossible to establish the breakpoint";
  return out;
}

CommandResult StepEngine::Delete(DebugTarget& t, int number) {
  CommandResult out;
  DbgBreakpoint* b = breakpoints_.Find(number);
  // Temporary breakpoints of the engine are reported as missing, so a user cannot delete one in
  // the middle of a step.
  if (!b || !b->Has(BP_USER)) {
    out.message = "No breakpoint " + std::to_string(number);
    return out;
  }
  out.line = b->line;
  out.address = b->address;
  // As in Toggle, the pending re-arm goes with the last record at its address, and this has to be
  // checked while that record is still counted.
  if (pendingRearm_ && *pendingRearm_ == b->address && breakpoints_.NumbersAt(b->address).size() == 1)
    pendingRearm_.reset();
  out.ok = breakpoints_.Remove(t, number);
  out.removed = true;
  out.breakpoint = number;
  return out;
}

}  // namespace vexal::debugger
