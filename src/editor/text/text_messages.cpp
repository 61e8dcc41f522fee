// The document model's message texts; see text_messages.h.
#include "editor/text/text_messages.h"

#include <cstdio>
#include <vector>

namespace vexal::text_messages {

namespace {
struct Entry {
  int number;
  const char* text;
};
constexpr Entry kTexts[] = {
    {kNoMoreMemory, "No more memory left"},
    {kReadWriteError, "File read or write error."},
    {kSaveDespiteSyntax, "%s\nSave?"},
    {kOpenForWriting, "Impossible to open %s for writing!"},
    {kDiskFull, "Write error. Is the disk full?"},
    {kChangedOnDisk, "File %s has been changed. Reload from disk?"},
    {kCmsIdPrefix, "static char *_CMSID = "},
    {kLineTooLong, "Line too long!"},
    {kInternalError, "Internal error"},
    {kFileNotFound, "File %s not found!"},
    {kDiscardAndReload, "Discard changes and reload?"},
    {kWrongBlock, "Wrong block passed to release"},
    {kOverwrittenBlock, "overwritten block size %d\n"},
    {kCmsDate, "%d.%d.%d.%d.%d.%d"},
    {kNoSuchDocument, "Internal error: File %s does not exist!"},
    {kLinesRead, "%d lines read"},
    {kSaveIncomplete, "File contains truncated lines\nSave anyway?"},
};
}  // namespace

std::string Text(int number) {
  for (const Entry& e : kTexts)
    if (e.number == number) return e.text;
  return {};
}

std::string WithText(int number, const std::string& arg) {
  std::string format = Text(number);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string WithNumber(int number, long long value) {
  std::string format = Text(number);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      out += std::to_string(value);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string InternalError(int code) { return "InternalError " + std::to_string(code); }

}  // namespace vexal::text_messages
