// Writing a CMS file: the exact layout every CMS file has, with CR LF line ends. Before any
// byte is produced the archive is checked against the limits of the reader, and the text
// produced is read back once, so that a CMS file is never written that could not be read.
#pragma once
#include <string>

#include "cms/archive/archive.h"

namespace vexal::cms {

// Why `archive` cannot be written, or an empty text when it can.
std::string CheckWritable(const CmsArchive& archive);

// The file's bytes: admin block, the tree (skipping deltas marked deleted), the description
// and the texts in the order of archive.texts. Call CheckWritable first.
std::string FormatCmsArchive(const CmsArchive& archive);

// CheckWritable, FormatCmsArchive and a trial read of the result. Returns false with `error`
// set when the archive must not be written.
[[nodiscard]] bool RenderCmsArchive(const CmsArchive& archive, std::string& bytes, std::string& error);

// The texts ordered as the writer wants them: depth first from the head (a delta, then its
// next, then its branches), so that every revision path is in path order.
void OrderTextsByTree(CmsArchive& archive);

}  // namespace vexal::cms
