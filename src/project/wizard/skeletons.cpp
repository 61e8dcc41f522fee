// Skeleton sources of the application wizard.
#include "project/wizard/skeletons.h"

#include <utility>

namespace vexal::project {
namespace {

// Works on its own copy of the text and goes left to right. Each search resumes after the text
// just put in, so a replacement that itself contains the marker is not replaced again. The marker
// must not be empty: an empty string is found at every position and the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The generated programs are Windows programs; this file only writes their text. Their one system
// header is named here and put in for "@SYSTEM_HEADER@".
constexpr const char* kSystemHeaderName = "windows.h";

constexpr const char* kConsoleSkeleton = R"(/* @NAME@: a console program. */
#include <stdio.h>

int main(int argc, char *argv[])
{
    int i;

    printf("@NAME@\n");
    for (i = 1; i < argc; i++)
        printf("argument %d: %s\n", i, argv[i]);
    return 0;
}
)";

// The window class name is written twice and must be the same for RegisterClass and CreateWindow.
// "MAINMENU" and the value of IDM_EXIT must agree with the resource script below.
constexpr const char* kWindowsSkeleton = R"(/* @NAME@: a Windows program with a main window and a menu. */
@SYSTEM_HEADER@

#define IDM_EXIT 100

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_EXIT)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    WNDCLASS wc;
    HWND window;
    MSG msg;

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = "MAINMENU";
    wc.lpszClassName = "@NAME@Window";
    if (!RegisterClass(&wc))
        return 1;
    window = CreateWindow("@NAME@Window", "@NAME@", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
)";

// The two generated files share no header, so IDM_EXIT is defined in both; change them together.
constexpr const char* kWindowsResourcesSkeleton = R"(/* @NAME@: the main window's menu. */
#define IDM_EXIT 100

MAINMENU MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "E&xit", IDM_EXIT
    END
END
)";

// The name becomes part of a function name here: project "my-lib" exports my_libVersion.
constexpr const char* kDllSkeleton = R"(/* @NAME@: a DLL with one exported function. */
@SYSTEM_HEADER@

BOOL WINAPI LibMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return TRUE;
}

__declspec(dllexport) int @NAME@Version(void)
{
    return 1;
}
)";

// A C identifier made of the project name: other characters become "_".
std::string Identifier(const std::string& name) {
  std::string id;
  for (char c : name) {
    // Plain ranges keep the result independent of the locale. Each byte outside them becomes one
    // "_", so a multi-byte character gives several.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    id += ok ? c : '_';
  }
  // A C identifier may not begin with a digit: "3d-view" becomes "3d_view" and then "_3d_view". An
  // empty name gives "_".
  if (id.empty() || (id[0] >= '0' && id[0] <= '9')) id.insert(0, "_");
  return id;
}

}  // namespace

std::vector<SkeletonFile> SkeletonFiles(const std::string& project, TargetKind kind) {
  const std::string id = Identifier(project);
  // The file name keeps the project name as given, while the text gets the identifier: "my-lib" is
  // written to my-lib.c.
  auto file = [&](const char* extension, const char* text, const char* label) {
    std::string body = Replace(text, "@NAME@", id);
    return SkeletonFile{project + extension,
                        Replace(std::move(body), "@SYSTEM_HEADER@", std::string("#include <") + kSystemHeaderName + ">"),
                        label};
  };
  switch (kind) {
    case TargetKind::Windows:
      return {file(".c", kWindowsSkeleton, "Source"), file(".rc", kWindowsResourcesSkeleton, "Resource")};
    case TargetKind::Dll:
      return {file(".c", kDllSkeleton, "Source")};
    // Any kind other than Windows and Dll gets the console program.
    default:
      return {file(".c", kConsoleSkeleton, "Source")};
  }
}

std::string WizardOutputText(const std::string& project, const std::vector<std::string>& labelledPaths) {
  std::string text = "Project: " + project + "\n";
  // The lines arrive already in the form "label: path"; only the line ends are added here, also
  // after the last one.
  for (const auto& line : labelledPaths) text += line + "\n";
  return text;
}

}  // namespace vexal::project
