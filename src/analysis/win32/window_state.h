// A window's own state, owned by the window: created with it, reachable from its handle,
// destroyed with its last message.
#pragma once
#include <windows.h>

#include <memory>

namespace vexal::win32 {

template <class State>
void AttachState(HWND window, std::unique_ptr<State> state) {
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
}

template <class State>
State* StateOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Called at WM_NCDESTROY: the window gives its state back.
template <class State>
void DropState(HWND window) {
  std::unique_ptr<State> owned(StateOf<State>(window));
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

}  // namespace vexal::win32
