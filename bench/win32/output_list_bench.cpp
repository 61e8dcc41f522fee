// The output list under a long output: 100,000 lines appended one at a time with the last line
// kept in view (as a build or a grep writes them), then the same as one batch, and scrolling to
// the end. Prints the figures, and the time of one append (mean and longest).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shell/output/output_messages.h"
#include "shell/output/win32/output_client.h"
#include "shell/output/win32/output_window.h"

using namespace vexal;

namespace {

using Steady = std::chrono::steady_clock;
// Builds a bare frame window with the real output pane inside it and drives the pane through the
// same calls and messages the program uses. The host must be set and the pane created before lines
// are appended, and Pump stands in for the message loop so that painting and posted work are done
// within the timed spans. The line count at the end decides the exit code.
double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// Empties the queue and returns instead of waiting, since PeekMessage gives zero once nothing is
// left.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The text differs for each i while the file names repeat after 97: i = 100 gives
// src\module3.c(100) and variable 'x100'.
std::string Line(int i) {
  return "src\\module" + std::to_string(i % 97) + ".c(" + std::to_string(i) + "): warning: variable 'x" +
         std::to_string(i) + "' is never used";
}

}  // namespace

int main(int argc, char** argv) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = instance;
  frameClass.lpszClassName = "BenchFrame";
  RegisterClassA(&frameClass);
  WNDCLASSA paneClass{};
  paneClass.style = CS_DBLCLKS;
  paneClass.lpfnWndProc = output::OutputWindowProc;
  paneClass.hInstance = instance;
  paneClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  paneClass.lpszClassName = "VexalOutput";
  RegisterClassA(&paneClass);
  HWND frame = CreateWindowA("BenchFrame", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr,
                             instance, nullptr);
  output::OutputHost host;
  host.instance = instance;
  host.frame = frame;
  host.files = &RealFileSystem();
  output::SetOutputHost(host);
  RECT client;
  GetClientRect(frame, &client);
  HWND pane = CreateWindowA("VexalOutput", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, client.bottom - 21, client.right,
                            21, frame, nullptr, instance, nullptr);
  if (!pane) {
    std::printf("output list: no window could be created\n");
    return 1;
  }
  SendMessageA(pane, output::kMsgToggle, 0, 0);
  Pump();

  // A smaller number, or an argument atoi reads as 0, becomes 1000.
  const int kLines = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  std::vector<std::string> lines;
  lines.reserve(kLines);
  // All lines are made beforehand, so building strings is not part of the timing.
  for (int i = 0; i < kLines; ++i) lines.push_back(Line(i));

  output::BeginResultList(output::kTabBuild, nullptr);
  double longest = 0;
  const auto t0 = Steady::now();
  for (int i = 0; i < kLines; ++i) {
    const auto a = Steady::now();
    output::AppendLine(lines[static_cast<std::size_t>(i)]);
    longest = std::max(longest, Ms(Steady::now() - a));
    // This time counts towards the total but not towards the longest append, which is measured
    // around AppendLine alone.
    if (i % 1000 == 0) Pump();  // the message loop runs meanwhile, as it does during a build
  }
  Pump();
  const double oneByOne = Ms(Steady::now() - t0);

  // Starts the list anew. The count checked at the end equals kLines only if the lines of the
  // first run are gone.
  output::BeginResultList(output::kTabBuild, nullptr);
  const auto t1 = Steady::now();
  output::AppendLines(lines);
  Pump();
  const double batch = Ms(Steady::now() - t1);

  HWND list = output::ListWindow();
  const auto t2 = Steady::now();
  // Going to the top first makes the jump to the end cover the whole list.
  SendMessageA(list, LB_SETTOPINDEX, 0, 0);
  SendMessageA(pane, output::kMsgAppendLine, output::kShowEnd, 0);
  // Paints at once if an area is invalid, so drawing falls inside the measured time.
  UpdateWindow(list);
  const double scroll = Ms(Steady::now() - t2);
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);

  std::printf("output list: %d lines of about %zu characters\n", kLines, lines[static_cast<std::size_t>(kLines / 2)].size());
  std::printf("  appended one at a time, end kept in view: %.1f ms (%.3f ms an append, longest %.2f ms)\n", oneByOne,
              oneByOne / kLines, longest);
  std::printf("  appended as one batch:                    %.1f ms\n", batch);
  std::printf("  scrolled from the top to the end:         %.2f ms\n", scroll);
  std::printf("  lines in the list:                        %ld\n", static_cast<long>(count));
  // Destroying the frame destroys its child pane too, so the count had to be read before.
  DestroyWindow(frame);
  return count == kLines ? 0 : 1;
}
