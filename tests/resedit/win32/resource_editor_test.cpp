// The resource editor interface against a stand-in library: loading by full path, refusing a
// library that lacks an entry point, the one window, forwarding and the close question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resedit/win32/resource_editor.h"

namespace vexal {
namespace {

std::string Beside(const char* name) {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of("\\/") + 1) + name;
}

std::vector<std::string> errors;
void Collect(const std::string& text) { errors.push_back(text); }

class ResourceEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    errors.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestFrame";
    RegisterClassA(&wc);
    frame = CreateWindowA("TestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    CLIENTCREATESTRUCT ccs{};
    if (frame) client = CreateWindowA("mdiclient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, nullptr, wc.hInstance, &ccs);
  }
  void TearDown() override {
    UnloadResourceEditor();
    if (frame) DestroyWindow(frame);
  }
  HWND frame = nullptr, client = nullptr;
};

TEST_F(ResourceEditor, RefusesMissingAndIncompleteLibraries) {
  EXPECT_FALSE(LoadResourceEditor(Beside("no_such_library.dll")));
  EXPECT_FALSE(ResourceEditorLoaded());
  EXPECT_FALSE(LoadResourceEditor(Beside("vresdll_broken.dll")));
  EXPECT_NE(LastResourceEditorError().find("_InitMenu"), std::string::npos);
  EXPECT_EQ(OpenResourceFile("a.res", client, Collect), nullptr);
  ASSERT_EQ(errors.size(), 1u);  // a clear message, nothing else happens
}

// Windows need a display: under a plain test run without one these cases are skipped (the GUI
// tests' X server runs them).
#define NEED_WINDOWS() \
  if (!client) GTEST_SKIP() << "no display for windows"

TEST_F(ResourceEditor, OpensOneWindowAndForwardsToIt) {
  NEED_WINDOWS();
  ASSERT_TRUE(LoadResourceEditor(Beside("vresdll.dll"))) << LastResourceEditorError();
  EXPECT_NE(ResourceFilesPageProc(), nullptr);
  EXPECT_EQ(OpenResourceFile("missing.res", client, Collect), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "File missing.res not found!");
  EXPECT_EQ(OpenResourceFile("zero.res", client, Collect), nullptr);  // no window: refused
  EXPECT_EQ(ResourceEditorWindow(), nullptr);
  HWND w = OpenResourceFile("app.res", client, Collect);
  ASSERT_NE(w, nullptr) << (errors.empty() ? std::string() : errors.back());
  EXPECT_EQ(ResourceEditorWindow(), w);
  EXPECT_EQ(OpenResourceFile("other.res", client, Collect), nullptr);
  EXPECT_EQ(errors.back(), "Resource editor is active.\nClose it first");
  LRESULT answer = 0;
  EXPECT_TRUE(ForwardToResourceEditor(w, 1103, 1103, 0, answer));
  EXPECT_EQ(answer, 4242);
  EXPECT_FALSE(ForwardToResourceEditor(w, 1137, 1137, 0, answer));  // not one of its commands
  EXPECT_FALSE(ForwardToResourceEditor(nullptr, 1103, 1103, 0, answer));
  int* calls = reinterpret_cast<int*>(GetProcAddress(GetModuleHandleA("vresdll.dll"), "TestMenuCalls"));
  ASSERT_NE(calls, nullptr);
  ResourceEditorInitMenu(nullptr);
  EXPECT_EQ(*calls, 1);
  EXPECT_TRUE(ResourceEditorAgreesToClose());
  DestroyWindow(w);
  EXPECT_EQ(ResourceEditorWindow(), nullptr);  // forgotten with its window
}

TEST_F(ResourceEditor, AsksBeforeClosing) {
  NEED_WINDOWS();
  ASSERT_TRUE(LoadResourceEditor(Beside("vresdll.dll")));
  ASSERT_NE(OpenResourceFile("refuse.res", client, Collect), nullptr);
  EXPECT_FALSE(ResourceEditorAgreesToClose());
}

}  // namespace
}  // namespace vexal
