// The command table's rows and its dispatch.
#include "shell/commands/command_table.h"

#include <utility>

namespace vexal {

// Single ids go into a map, where assignment replaces the earlier row, and ranges go to the front
// of a vector, so the first match in Find is the newest. Dispatch builds on Find.
void CommandTable::AddRow(CommandRow row) {
  if (row.first == row.last) single_[row.first] = std::move(row);
  else ranges_.insert(ranges_.begin(), std::move(row));
}

const CommandRow* CommandTable::Find(int id) const {
  if (auto it = single_.find(id); it != single_.end()) return &it->second;
  for (const CommandRow& row : ranges_)
    if (id >= row.first && id <= row.last) return &row;
  return nullptr;
}

DispatchResult CommandTable::Dispatch(const CommandCall& call, bool haveDocument) const {
  const CommandRow* row = Find(call.command);
  // A row with an empty handler counts as Unknown, since calling an empty std::function would
  // throw.
  if (!row || !row->handler) return {DispatchOutcome::Unknown, 0};
  if (row->need == DocumentNeed::Document && !haveDocument) return {DispatchOutcome::NeedsDocument, 0};
  return {DispatchOutcome::Ran, row->handler(call)};
}

}  // namespace vexal
