// Printing a window's drawing: the print dialog, then one call of `paint` per page into the
// printer's device context (each page started and ended), or a message when it fails.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace vexal {
class Prompt;
}

namespace vexal::win32 {

// `pages` tells how many pages the drawing needs on a page of the given size (in device
// units); `paint` draws page n (1-based) into the rectangle.
void PrintPages(HWND owner, Prompt& prompt, const std::string& documentName,
                const std::function<int(const RECT& page)>& pages,
                const std::function<void(HDC dc, const RECT& page, int number)>& paint);

}  // namespace vexal::win32
