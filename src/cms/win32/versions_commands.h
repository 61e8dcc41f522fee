// The commands of the Versions menu, the comparison commands "Show changes" (1177) and
// "Apply patch" (1251), added to the frame's command table.
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::cms::win32 {

inline constexpr int kCmdPut = 1222, kCmdGet = 1223, kCmdGetAll = 1224, kCmdSeeLocks = 1226, kCmdRevisions = 1227,
                     kCmdLoginAgain = 1233, kCmdGetRelease = 1234, kCmdSaveRelease = 1235, kCmdDefaults = 1236,
                     kCmdShowRelease = 1237, kCmdPutAll = 1238, kCmdSeeLog = 1239, kCmdErase = 1240,
                     kCmdChangeLocks = 1241, kCmdQuery = 1242, kCmdSeeOperations = 1243, kCmdFunctionHistory = 1244,
                     kCmdDifferences = 1232, kCmdShowChanges = 1177, kCmdApplyPatch = 1251;

void AddVersionsCommands(CommandTable& table);

}  // namespace vexal::cms::win32
