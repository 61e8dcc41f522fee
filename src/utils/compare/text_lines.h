// A file's bytes as lines, exactly as they are on disk: split after each LF, nothing cut or
// translated, so a CR before the LF stays part of the line and a last line without LF keeps
// its missing line end. Joining the lines gives back the bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::compare {

using Lines = std::vector<std::string_view>;

// The views point into `bytes`, which must outlive them.
Lines SplitLines(std::string_view bytes);

// The line without its LF (and without the CR of a CR LF end when dropCr is set).
std::string_view LineBody(std::string_view line, bool dropCr = false);

}  // namespace vexal::compare
