// Binary working files are stored uuencoded: a text of CR LF lines, "begin 0666 NAME", lines
// of at most 45 bytes, a backquote line and "end".
#pragma once
#include <string>
#include <string_view>

namespace vexal::cms {

// A working file is binary by its extension (O, OBJ, RES, ICO, CUR, BMP, GIF, LZH, EXE, COM,
// any case) or by its content (a NUL byte).
bool IsBinaryWorkingFile(std::string_view name, std::string_view bytes);

std::string UuEncode(std::string_view bytes, std::string_view name);

// Returns false with `error` set when the text ends before its end line.
bool UuDecode(std::string_view text, std::string& bytes, std::string& error);

}  // namespace vexal::cms
