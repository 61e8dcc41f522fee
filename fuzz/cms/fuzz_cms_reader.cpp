// Feeds arbitrary bytes to the CMS file reader. Whatever it accepts must rebuild every
// revision without crashing, and an archive read without complaint must write back to bytes
// that read again to the same archive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "cms/archive/cms_reader.h"
#include "cms/archive/cms_writer.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexal::cms;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CmsArchive archive;
  CmsDiagnostics diag;
  if (!ReadCmsArchive(bytes, "fuzz", archive, diag)) return 0;
  for (const auto& d : archive.deltas) {
    Lookup found = LookupRevision(archive, d.number);
    std::string text, error;
    if (found.ok) std::ignore = BuildRevision(archive, found.path, text, error);
  }
  for (const char* n : {"", "1", "1.1", "1.2.1", "2.1.1.1", "0"}) std::ignore = LookupRevision(archive, n);
  if (diag.counted == 0) {
    std::string again, error;
    if (RenderCmsArchive(archive, again, error)) {
      CmsArchive back;
      CmsDiagnostics diag2;
      if (!ReadCmsArchive(again, "fuzz", back, diag2) || FormatCmsArchive(back) != again) __builtin_trap();
    }
  }
  return 0;
}
