// The scanner's rows of the command table: 1168 function list (dialog 300, F12), 1175
// structures list, 1185 "Search a function..." (dialog 6800), 1158 "Search definition" (F8)
// 1116 the matching delimiter (F11) and the parser parameters (dialog 6900).
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::analysis::win32 {

void AddScannerCommands(CommandTable& table);

}  // namespace vexal::analysis::win32
