// The strip's tab buttons: the normal set ("build", "search") and the debug set ("auto",
// "locals", "stack", "events", "search"), the current tab and what a click on a tab does.
#pragma once
#include <span>
#include <string_view>

namespace vexal::output {

struct TabEntry {
  std::string_view label;
  int id = 0;
};

std::span<const TabEntry> NormalTabs();
std::span<const TabEntry> DebugTabs();

enum class TabClick {
  Activate,  // another tab became current: redraw the old one, run the new one's activation
  ShowList,  // the tab was already current: only show the list
};

class OutputTabs {
 public:
  std::span<const TabEntry> set() const { return debug_ ? DebugTabs() : NormalTabs(); }
  bool debugSet() const { return debug_; }
  int current() const { return current_; }
  void SetCurrent(int id) { current_ = id; }
  // The current tab's label; empty when no tab of the set is current.
  std::string_view CurrentLabel() const;
  [[nodiscard]] TabClick Click(int id);
  // True when the set changed (its buttons have to be made again).
  [[nodiscard]] bool SwitchToDebug();
  [[nodiscard]] bool SwitchToNormal();

 private:
  bool debug_ = false;
  int current_ = 0;
};

}  // namespace vexal::output
