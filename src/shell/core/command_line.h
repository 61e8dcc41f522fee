// The program's command line. Two passes read it: the first, before any window exists,
// looks only for the options that change how the program starts (attach to a process,
// "/f"); the second, once the frame is up, opens the files it names.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexal {

struct StartOptions {
  bool splash = true;          // show the about box while starting
  bool saveSettings = true;    // save the settings at the end
  bool reopenWindows = true;   // reopen the windows of the last run
  bool secondary = false;      // behave as a secondary instance (attaching a debugger)
  std::optional<unsigned long> attachProcess;  // "/d", "/D", "/p" with a process id
  std::optional<unsigned long> signalEvent;    // "/e" with an event handle
};

// "/w" anywhere in the text (even inside a file name) switches off the about box, the
// reopening of windows and the saving of settings.
bool HasNoWindowsSwitch(const std::string& commandLine);

// The first pass: options only. `options` starts from the defaults of step 3 of start-up.
void FirstCommandLinePass(const std::string& commandLine, StartOptions& options);

// Words: a run of characters up to a blank or tab, or a text in double quotes up to the
// closing quote (the quotes are removed). At most `maxWords` are taken.
std::vector<std::string> SplitCommandLineWords(const std::string& commandLine, size_t maxWords = 50);

// The entry's handling of the raw process command line: skip the program name (up to the
// first blank, or the quoted name) and the blanks after it.
std::string SkipProgramName(const std::string& rawCommandLine);

struct SecondPassHooks {
  // Every file matching a word (wildcards allowed), as full paths spelt as on disk; names are
  // compared without regard to case, but a file is written back under its own spelling.
  std::function<std::vector<std::string>(const std::string& word)> findMatches;
  std::function<bool(const std::string& path)> isOpen;  // a document of that name exists
  std::function<void(const std::string& path)> open;    // OpenDocument
  std::function<void(const std::string& word)> noMatch;  // a word that matches no file
};

struct SecondPassResult {
  int filesOpened = 0;
  bool startedOnExecutable = false;
  std::string executable;        // the first opened name holding ".EXE"
  std::string debuggeeArguments; // the words after it, joined with single blanks
  bool clearRuntimeSave = false; // "/n" or "/N"
};

// The second pass over the words; options "/f", "/F", "/w" clear reopening and saving
// ("/w" the about box too) in `options`.
SecondPassResult SecondCommandLinePass(const std::string& commandLine, StartOptions& options,
                                       const SecondPassHooks& hooks);

}  // namespace vexal
