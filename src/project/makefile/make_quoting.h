// Writing paths and values into a makefile so that they stay what they are: make must not read
// a blank, "#", "$", ";" or "%" in a name as syntax, and the command make starts (directly, or
// through cmd.exe when the line holds shell characters) must get each value as one argument.
// What cannot be expressed is refused with the name in the message.
#pragma once
#include <string>

namespace vexal::project {

struct MakeText {
  std::string text;
  std::string problem;  // empty when `text` is usable
  bool ok() const { return problem.empty(); }
};

// A file in a target or prerequisite list. A plain path stays as it is; one holding characters
// make cannot take there is written relative to the make folder (a blank in a common parent
// then disappears), and blanks, "#" and "$" left over are escaped.
MakeText RulePath(const std::string& path, const std::string& makeDir);

// One argument of a command line in a recipe: "$" doubled, quoted when it holds a blank or a
// character cmd.exe would act on.
MakeText RecipeArgument(const std::string& arg);

// The same argument inside a variable definition (CFLAGS=...), where "#" starts a comment.
MakeText AssignedArgument(const std::string& arg);

// A whole command the user wrote for a file processor: "$" doubled, no line breaks.
MakeText RecipeCommand(const std::string& command);

// `path` relative to the folder `base` (both absolute, same drive, compared without regard to
// case); empty when there is no such path.
std::string RelativePath(const std::string& path, const std::string& base);

}  // namespace vexal::project
