// The fields of a revision record and the steps between records; see revision_description.h.
#include "cms/views/revision_description.h"

namespace vexal::cms {

// Lays out a revision record as labelled text in display order, and works out which record a step
// forward or back leads to. StepRevision needs only the number of records and the current index.
std::vector<std::pair<std::string, std::string>> RevisionDescriptionFields(const RevisionRecord& r) {
  return {{"Number", r.number},
          {"Name", r.names},
          {"Date", r.date},
          {"Author", r.author},
          {"State", r.state},
          {"Locked by", r.locker},
          {"Lines added", std::to_string(r.added)},
          {"Lines deleted", std::to_string(r.deleted)},
          {"Description", r.log}};
}

RevisionStep StepRevision(std::size_t count, std::size_t index, int direction) {
  // The index starts as the one given, so a refused step stays put. With 3 records, a step forward
  // from index 2 is refused, and one back leads to 1.
  RevisionStep step{index, {}};
  if (count == 0) {
    step.refusal = "No revisions present";
  } else if (direction == kStepForward) {
    if (index + 1 >= count) step.refusal = "No next revision";
    else step.index = index + 1;
  } else if (index == 0 || index >= count) {
    step.refusal = "No revisions present";
  } else {
    step.index = index - 1;
  }
  return step;
}

}  // namespace vexal::cms
