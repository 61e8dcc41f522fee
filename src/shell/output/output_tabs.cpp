// The tab sets and the tab rules (see output_tabs.h).
#include "shell/output/output_tabs.h"

#include <array>

#include "shell/output/output_messages.h"

namespace vexal::output {

namespace {
// Keeps two fixed tab sets and tracks which is active and which tab id is current. Switching sets
// leaves the current id alone, so "search", which is in both, stays current, while an id from the
// other set gives an empty label.
constexpr std::array kNormal{TabEntry{"build", kTabBuild}, TabEntry{"search", kTabSearch}};
constexpr std::array kDebug{TabEntry{"auto", kTabAuto}, TabEntry{"locals", kTabLocals}, TabEntry{"stack", kTabStack},
                            TabEntry{"events", kTabEvents}, TabEntry{"search", kTabSearch}};
}  // namespace

std::span<const TabEntry> NormalTabs() { return kNormal; }
std::span<const TabEntry> DebugTabs() { return kDebug; }

std::string_view OutputTabs::CurrentLabel() const {
  for (const TabEntry& tab : set())
    if (tab.id == current_) return tab.label;
  return {};
}

TabClick OutputTabs::Click(int id) {
  if (id == current_) return TabClick::ShowList;
  current_ = id;
  return TabClick::Activate;
}

bool OutputTabs::SwitchToDebug() {
  // False tells the caller that the set was already active and the existing buttons can stay.
  if (debug_) return false;
  debug_ = true;
  return true;
}

bool OutputTabs::SwitchToNormal() {
  if (!debug_) return false;
  debug_ = false;
  return true;
}

}  // namespace vexal::output
