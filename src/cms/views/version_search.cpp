// The search of versions; see version_search.h.
#include "cms/views/version_search.h"

#include <algorithm>
#include <set>

#include "cms/archive/cms_reader.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"

namespace vexal::cms {

// Collects the revisions of a project's files and narrows them down by date, locker, number range,
// release or module. Read gathers the records and SetAll puts them in both all_ and hits_; the
// narrowing methods then erase from hits_ alone, so their effects add up and their order does not
// matter. Lines and FileCount report what is left. SearchDate turns typed dates into dotted
// numbers that can be compared with record dates.
std::string SearchDate(const std::string& given, bool endOfDay) {
  std::vector<long> fields;
  std::string field;
  for (size_t i = 0; i <= given.size(); ++i) {
    // One step past the end acts as a separator, so the last field is closed like the others.
    const char c = i < given.size() ? given[i] : '/';
    if (c == '/' || c == '.' || c == '-') {
      // At most 4 digits are accepted, which also keeps std::stol within range.
      if (field.empty() || field.size() > 4) return {};
      fields.push_back(std::stol(field));
      field.clear();
    } else if (c >= '0' && c <= '9') {
      field += c;
    } else if (c != ' ') {
      return {};
    }
  }
  if (fields.size() != 3) return {};
  long year = fields[0];
  // Years below 100 get a century: 69 becomes 2069 and 70 becomes 1970.
  if (year < 100) year += year < 70 ? 2000 : 1900;
  if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31) return {};
  // "24/03/05" gives "2024.3.5.0.0.0", or "2024.3.5.23.59.59" for the end of the day, so that an
  // end date includes its whole day.
  return std::to_string(year) + "." + std::to_string(fields[1]) + "." + std::to_string(fields[2]) +
         (endOfDay ? ".23.59.59" : ".0.0.0");
}

bool VersionSearch::Read(CmsSession& s, const std::vector<std::string>& files, std::string& error) {
  if (files.empty()) {
    error = "No files are defined in this project";
    return false;
  }
  s.output.Line("Searching all CMS files");
  std::vector<VersionHit> all;
  for (const auto& f : files) {
    const std::string module = BaseName(f);
    const std::string path = JoinPath(s.cmsDir, module);
    std::string bytes;
    // A file that cannot be read is passed over without a message, while an archive that cannot be
    // parsed is named in the output. Neither stops the search.
    if (s.fs.ReadFile(path, bytes)) continue;
    CmsArchive a;
    CmsDiagnostics diag;
    if (!ReadCmsArchive(bytes, path, a, diag)) {
      s.output.Line(path + ": " + diag.FirstError());
      continue;
    }
    for (auto& r : ReadRevisionRecords(a)) all.push_back({module, std::move(r)});
  }
  SetAll(std::move(all));
  return true;
}

void VersionSearch::SetAll(std::vector<VersionHit> all) {
  all_ = std::move(all);
  hits_ = all_;
}

bool VersionSearch::NarrowByDates(const std::string& start, const std::string& end, std::string& error) {
  const std::string from = start.empty() ? std::string() : SearchDate(start, false);
  const std::string to = end.empty() ? std::string() : SearchDate(end, true);
  // Both dates are checked before anything is erased, so a wrong date leaves the hits as they
  // were. An empty date sets no limit on its side.
  if ((!start.empty() && from.empty()) || (!end.empty() && to.empty())) {
    error = "Incorrect date " + (from.empty() && !start.empty() ? start : end) + " (yy/mm/dd)";
    return false;
  }
  std::erase_if(hits_, [&](const VersionHit& h) {
    return (!from.empty() && CompareNumbers(h.record.date, from) < 0) ||
           (!to.empty() && CompareNumbers(h.record.date, to) > 0);
  });
  return true;
}

void VersionSearch::NarrowByLocker(const std::string& login) {
  // An empty login means no filter, not revisions without a locker.
  if (login.empty()) return;
  std::erase_if(hits_, [&](const VersionHit& h) { return h.record.locker != login; });
}

void VersionSearch::NarrowByRange(const std::string& from, const std::string& to) {
  // Compared as numbers of the same depth: 1.2 to 1.5 keeps 1.3, and 1.2.1.1 is not in it.
  auto inRange = [&](const std::string& n) {
    if (!from.empty() && (CountFields(n) != CountFields(from) || CompareNumbers(n, from) < 0)) return false;
    if (!to.empty() && (CountFields(n) != CountFields(to) || CompareNumbers(n, to) > 0)) return false;
    return true;
  };
  std::erase_if(hits_, [&](const VersionHit& h) { return !inRange(h.record.number); });
}

void VersionSearch::NarrowByRelease(const CmsRelease& release) {
  // File and revision must match as a pair. A release without files leaves no hits.
  std::set<std::pair<std::string, std::string>> wanted;
  for (const auto& f : release.files) {
    ReleaseEntry e = SplitReleaseEntry(f);
    wanted.insert({BaseName(e.file), e.revision});
  }
  std::erase_if(hits_, [&](const VersionHit& h) { return !wanted.count({h.module, h.record.number}); });
}

void VersionSearch::Eliminate(const std::string& module) {
  std::erase_if(hits_, [&](const VersionHit& h) { return h.module == module; });
}

std::vector<std::string> VersionSearch::Lines() const {
  std::vector<std::string> lines;
  for (const auto& h : hits_) lines.push_back(h.module + " " + h.record.number);
  return lines;
}

int VersionSearch::FileCount() const {
  // The set counts a module once: three revisions of a.c and one of b.c give 2.
  std::set<std::string> modules;
  for (const auto& h : hits_) modules.insert(h.module);
  return static_cast<int>(modules.size());
}

}  // namespace vexal::cms
