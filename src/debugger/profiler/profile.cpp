// Sampling and the report of "profile.info".
#include "debugger/profiler/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "debugger/engine/step_engine.h"

namespace vexal::debugger {

namespace {

constexpr int kRuleWidth = 80;

std::string Format(const char* format, auto... args) {
  // snprintf cuts longer output at 511 characters, so no name or path can overrun the buffer.
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because tolower is undefined for the negative values a plain
  // char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string BaseName(const std::string& path) {
  // Either separator counts: "C:\bin/a.dll" gives "a.dll", and a path without one is returned
  // whole.
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Reads the two words an EBP frame starts with, in little-endian order. The top byte is widened to
// unsigned before its shift, since 0x80 or more shifted by 24 would overflow an int. A frame
// pointer of 0 yields nothing, like a failed read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ReadFrame(const dbginfo::MemoryReader& read, std::uint32_t at) {
  std::uint8_t b[8];
  if (!at || !read(at, b)) return std::nullopt;
  auto word = [&](int i) {
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
  };
  return std::make_pair(word(0), word(4));  // saved frame pointer, return address
}

}  // namespace

std::string ReportDate(std::time_t when) {
  char text[64] = {};
  // localtime gives null for a time it cannot convert; the text is then empty.
  if (const std::tm* local = std::localtime(&when)) std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", local);
  return text;
}

std::string ReportFileBytes(const std::string& report) {
  std::string out;
  out.reserve(report.size() + report.size() / 40);
  for (char c : report) {
    // The input must have bare LF line ends, as Report writes them; a CR LF pair would come out as
    // CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const dbginfo::DbgFunction* Profile::FunctionAt(dbginfo::DebugInfo& info, std::uint32_t address) {
  // Module number 0 means that no module holds the address.
  std::uint32_t module = info.ModuleOfAddress(address);
  return module ? info.FunctionOfAddress(module, address) : nullptr;
}

Profile::FunctionCounts& Profile::CountsOf(dbginfo::DebugInfo& info, const dbginfo::DbgFunction& f) {
  // The lookup creates the record on a function's first hit, and the empty name marks it as new.
  // Name and source file are copied then, because `info` may be gone when the report is written.
  FunctionCounts& c = functions_[{f.module, f.start}];
  if (c.name.empty()) {
    c.name = SourceFunctionName(f.name);
    if (const dbginfo::DbgModule* m = info.Module(f.module)) c.sourceFile = m->sourceFile;
  }
  return c;
}

bool Profile::CountDll(const dbginfo::DebugInfo& info, std::uint32_t address) {
  const dbginfo::DbgDll* dll = info.DllOfAddress(address);
  if (!dll) return false;
  // Counted by file name without directory, so DLLs of the same name in different directories
  // share one count.
  ++dlls_[BaseName(dll->path.empty() ? dll->exeName : dll->path)];
  return true;
}

void Profile::Sample(dbginfo::DebugInfo& info, std::uint32_t eip, std::uint32_t ebp, const dbginfo::MemoryReader& read) {
  const dbginfo::DbgFunction* own = FunctionAt(info, eip);
  if (own) {
    ++CountsOf(info, *own).inside;
  } else if (!CountDll(info, eip)) {
    // Code outside every image the debugger knows: the caller's return address tells.
    if (auto frame = ReadFrame(read, ebp)) (void)CountDll(info, frame->second);
  }
  // Tells whether a function of the program already has this sample's direct hit. If the thread
  // stopped elsewhere, the nearest program function on the chain gets it. With a stop in a DLL
  // called by f, itself called by g, the DLL gets one hit, f one inside and g one chain.
  bool direct = own != nullptr;
  std::uint32_t at = ebp;
  for (int i = 0; i < kProfileFrames; ++i) {
    auto frame = ReadFrame(read, at);
    if (!frame) break;
    const auto [saved, returnAddress] = *frame;
    if (const dbginfo::DbgFunction* f = FunctionAt(info, returnAddress)) {
      FunctionCounts& c = CountsOf(info, *f);
      if (direct) {
        ++c.chain;
      } else {
        ++c.inside;
        direct = true;
      }
      // The walk ends at the program's entry function, whose own callers are not counted. An
      // unknown entry address, 0, switches the test off.
      if (info.EntryAddress() && f->start == info.EntryAddress()) break;
    } else if (!CountDll(info, returnAddress)) {
      break;
    }
    // Equality ends the walk too, so a damaged frame that points to itself is not counted again
    // and again. A saved pointer of 0 also stops here.
    if (saved <= at) break;  // frames lie ever higher on the stack
    at = saved;
  }
}

std::optional<std::string> Profile::Report(const std::string& commandLine, const std::string& generated) const {
  std::uint64_t allInside = 0;
  std::vector<const FunctionCounts*> rows;
  for (const auto& [key, c] : functions_) {
    if (c.inside == 0 && c.chain == 0) continue;
    rows.push_back(&c);
    allInside += c.inside;
  }
  if (rows.empty()) return std::nullopt;
  // Stable, so functions with equal hits stay in map order: by module number, then start address.
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->inside > b->inside; });
  const std::string rule(kRuleWidth, '-');
  std::string out = "Vexal profiler.\nCommand: \"" + commandLine + "\"\nGenerated " + generated + "\n";
  out += rule + Format("\n%-30s|%11s|%10s|   %%", "Function name", "Direct hits", "Child Hits") + "\n" + rule + "\n\n";
  for (const FunctionCounts* c : rows) {
    // The share is of direct hits only, so the column adds up to about 100: hits of 3 and 1 give
    // 75.00 and 25.00 whatever their child hits are.
    double share = allInside ? 100.0 * c->inside / static_cast<double>(allInside) : 0.0;
    out += Format("%-30s|%11d|%10d| %5.2f %s\n", c->name.c_str(), static_cast<int>(c->inside),
                  static_cast<int>(c->chain), share, Lower(c->sourceFile).c_str());
  }
  std::vector<std::pair<std::string, std::uint64_t>> modules;
  for (const FunctionCounts* c : rows) {
    if (c->inside == 0) continue;
    auto it = std::find_if(modules.begin(), modules.end(), [&](auto& m) { return m.first == c->sourceFile; });
    if (it == modules.end()) modules.emplace_back(c->sourceFile, c->inside);
    else it->second += c->inside;
  }
  // With a single source file this table would only repeat the total of direct hits.
  if (modules.size() > 1) {
    std::stable_sort(modules.begin(), modules.end(), [](auto& a, auto& b) { return a.second > b.second; });
    out += "\nSorted by modules\n";
    for (const auto& [file, hits] : modules) out += Format("%-30s|%11d|\n", Lower(file).c_str(), static_cast<int>(hits));
  }
  if (!dlls_.empty()) {
    std::vector<std::pair<std::string, std::uint32_t>> dlls(dlls_.begin(), dlls_.end());
    std::stable_sort(dlls.begin(), dlls.end(), [](auto& a, auto& b) { return a.second > b.second; });
    // The percentages below are shares of the DLL hits alone. One sample can add several of these,
    // as each return address inside a DLL counts.
    std::uint64_t allDll = 0;
    for (const auto& d : dlls) allDll += d.second;
    out += Format("\n%-30s %11s| %5s \n", "Dlls", "Hits", "%");
    for (const auto& [name, hits] : dlls)
      out += Format("%-30s %11d| %5.2f \n", name.c_str(), static_cast<int>(hits), 100.0 * hits / static_cast<double>(allDll));
  }
  out += Format("\n\n%-30s %11d\n", "Total profiler stops:", static_cast<int>(stops_));
  out += Format("%-30s %11d\n", "Total direct module hits:", static_cast<int>(allInside));
  return out;
}

}  // namespace vexal::debugger
