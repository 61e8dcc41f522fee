// The progress window of Put all: "Put all" names each file in turn while the files are put,
// with Stop; at the end it shows how many were put and Stop becomes Close.
#pragma once
#include <windows.h>

#include "cms/ops/put_several.h"

namespace vexal::cms::win32 {

// Runs `run` to its end or until the user stops it; returns the files handled.
int RunPutSeveralWithProgress(HWND owner, PutSeveralRun& run);

}  // namespace vexal::cms::win32
