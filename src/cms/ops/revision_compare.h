// Comparison of revisions: with no revision the default revision (or the head) against the
// working file, with one that revision against the working file, with two the two revisions.
// Revisions are rebuilt in memory; the CMS file is only read.
#pragma once
#include <string>
#include <vector>

#include "cms/ops/cms_session.h"
#include "utils/compare/diff_engine.h"

namespace vexal::cms {

struct RevisionComparison {
  bool ok = false;
  std::string error;
  std::string title1, title2;  // "x.c 1.2", or the working file's name
  std::string text1, text2;
  compare::Lines lines1, lines2;  // views into text1 and text2
  compare::DiffResult result;
};

// Fills `out` (which must stay where it is while its lines are used).
void CompareRevisions(CmsSession& session, const std::string& file, const std::vector<std::string>& revisions,
                      const compare::DiffOptions& options, RevisionComparison& out);

}  // namespace vexal::cms
