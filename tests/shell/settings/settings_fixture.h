// A settings context over an in-memory store and file system, with a recorder for error boxes
// and a scripted folder chooser.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/settings_store.h"
#include "base/error_box.h"
#include "shell/settings/settings_session.h"

namespace vexal {

struct RecordedErrors : ErrorSink {
  std::vector<std::string> texts;
  void ShowErrorBox(std::string_view, std::string_view text) override { texts.emplace_back(text); }
};

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() : sinkScope_(errors) {
    // An installed compiler family: Software\ocm exists with its keys.
    store.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
    store.Set(kLinkerKey, "libpath", "C:\\OCM\\lib");
    context.chooseDirectory = [this](const std::string& title, const std::string& filter) {
      chooserTitles.push_back(title + "|" + filter);
      return chosenFolder;
    };
    context.commandLine = "C:\\OCM\\BIN\\VEXAL.EXE";
    context.currentDirectory = "C:\\WORK";
  }

  std::optional<std::string> Value(const std::string& key, const std::string& name) { return store.Get(key, name); }
  std::string Root(const std::string& name) { return store.Get(kRootKey, name).value_or("<missing>"); }

  MemorySettingsStore store;
  MemoryFileSystem files;
  RecordedErrors errors;
  std::optional<std::string> chosenFolder;
  std::vector<std::string> chooserTitles;
  SettingsContext context{store, files};

 private:
  ScopedErrorSink sinkScope_;
};

}  // namespace vexal
