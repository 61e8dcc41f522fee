// The command table: every command the menus, the keys and other processes send, with the
// part that owns it, whether it needs an open document, and its handler. The shell's window
// procedure only translates WM_COMMAND into Dispatch(); each part adds its own rows when the
// program is put together (src/app), so no part edits another's switch.
//
// Rules the dispatcher keeps:
// - A row added later for the same id replaces the earlier one (a part that arrives takes over
//   a command from the row that only said "not in this version yet").
// - A single id row wins over a range that covers it; among ranges the later added wins.
// - A row that needs a document does nothing without one (the command is taken, not passed on).
// - An id with no row is Unknown: the caller decides (the frame passes it to the system).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/commands/command_owners.h"

namespace vexal {

enum class DocumentNeed { None, Document };

// One command as it arrives: its id and the parameter that came with it (the window message's
// lParam: a line number, a file name's address, zero from a menu).
struct CommandCall {
  int command = 0;
  std::intptr_t parameter = 0;
};

// The handler's answer goes back to the sender (most commands answer 0).
using CommandHandler = std::function<std::intptr_t(const CommandCall&)>;

struct CommandRow {
  int first = 0, last = 0;  // one id, or a range
  CommandOwner owner = CommandOwner::None;
  DocumentNeed need = DocumentNeed::None;
  CommandHandler handler;
};

enum class DispatchOutcome {
  Ran,              // the handler ran; `answer` holds its result
  NeedsDocument,    // the row needs a document and there is none: nothing ran
  Unknown,          // no row for the id
};

struct DispatchResult {
  DispatchOutcome outcome = DispatchOutcome::Unknown;
  std::intptr_t answer = 0;
};

class CommandTable {
 public:
  // The handler is any callable taking `const CommandCall&` or nothing, answering an integer
  // or nothing (then the answer is 0).
  template <class F>
  void Add(int id, CommandOwner owner, DocumentNeed need, F handler) {
    AddRow({id, id, owner, need, ToHandler(std::move(handler))});
  }
  template <class F>
  void AddRange(int first, int last, CommandOwner owner, DocumentNeed need, F handler) {
    AddRow({first, last, owner, need, ToHandler(std::move(handler))});
  }

  // The row that handles the id, or null.
  [[nodiscard]] const CommandRow* Find(int id) const;
  [[nodiscard]] DispatchResult Dispatch(const CommandCall& call, bool haveDocument) const;

 private:
  template <class F>
  static CommandHandler ToHandler(F f) {
    if constexpr (std::is_invocable_v<F&, const CommandCall&>) {
      if constexpr (std::is_void_v<std::invoke_result_t<F&, const CommandCall&>>)
        return [f = std::move(f)](const CommandCall& c) mutable -> std::intptr_t { f(c); return 0; };
      else
        return [f = std::move(f)](const CommandCall& c) mutable -> std::intptr_t { return static_cast<std::intptr_t>(f(c)); };
    } else {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
        return [f = std::move(f)](const CommandCall&) mutable -> std::intptr_t { f(); return 0; };
      else
        return [f = std::move(f)](const CommandCall&) mutable -> std::intptr_t { return static_cast<std::intptr_t>(f()); };
    }
  }
  void AddRow(CommandRow row);

  std::map<int, CommandRow> single_;
  std::vector<CommandRow> ranges_;  // the later added first
};

}  // namespace vexal
