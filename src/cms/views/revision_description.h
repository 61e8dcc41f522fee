// The dialog "CMS: Revision description": the fields of one revision record, and stepping
// through the records with ">>" (the next one in the list) and "<<" (the one before).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "cms/views/revision_records.h"

namespace vexal::cms {

// Label and value, in the order shown: Number, Name, Date, Author, State, Locked by, Lines
// added, Lines deleted, Description.
std::vector<std::pair<std::string, std::string>> RevisionDescriptionFields(const RevisionRecord& record);

struct RevisionStep {
  std::size_t index = 0;  // the record to show (unchanged when refused)
  std::string refusal;    // "No next revision" past the last, "No revisions present" before the first
};
inline constexpr int kStepForward = 1, kStepBack = -1;
RevisionStep StepRevision(std::size_t count, std::size_t index, int direction);

}  // namespace vexal::cms
