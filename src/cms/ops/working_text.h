// Working files as a CMS file holds them: text files read in text mode (CR LF becomes LF) and
// written back with CR LF; binary files through uuencoding.
#pragma once
#include <string>

namespace vexal::cms {

// The text to store for a working file's bytes.
std::string StoredContent(const std::string& working, bool binary, const std::string& module);
// The working file's bytes for a rebuilt revision. False with `error` when a binary one
// cannot be decoded.
[[nodiscard]] bool WorkingContent(const std::string& stored, bool binary, std::string& bytes, std::string& error);

}  // namespace vexal::cms
