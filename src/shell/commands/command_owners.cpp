// The rows of the command handler table, grouped by the part that holds each operation.
#include "shell/commands/command_owners.h"

#include <algorithm>
#include <initializer_list>

namespace vexal {

namespace {

// Static tables and switches map a numbered command to the part that owns it and build the text
// that tells the user the part is absent. OwnerOfCommand scans kRows for the id, and
// NotAvailableText passes the owner it finds to OwnerTitle for the start of its sentence.
// OwnerAvailable looks at the owner alone, so bringing a part in means moving its case there. No
// state changes at run time.
struct OwnerRows {
  CommandOwner owner;
  std::initializer_list<int> commands;
};

const OwnerRows kRows[] = {
    {CommandOwner::Shell, {1130, 1183, 1184, 1248, 1254, 1291, 1296, 1297, 1455, 1456, 14000}},
    {CommandOwner::Text, {1101, 1103, 1139, 1151, 1167, 1177, 1182}},
    {CommandOwner::Undo, {1110, 1111, 1113, 1213}},
    {CommandOwner::Search, {1120, 1135, 1136, 1137}},
    {CommandOwner::Input, {1115, 1143, 1144, 1145, 1153, 1154, 1155, 1163, 1164, 1170, 1171, 1172, 1188, 1189, 1190,
                           1191, 1199, 1209, 1210, 1211, 1212, 1273}},
    {CommandOwner::Project, {1102, 1127, 1198, 1225, 1229, 1231, 1246, 1262, 1265, 1274, 1275, 1276, 1463}},
    {CommandOwner::Build, {1267, 1270, 1271, 1290, 1295}},
    {CommandOwner::Config, {1119}},
    {CommandOwner::Debugger, {100, 210, 220, 300, 330, 340, 350, 360, 370, 500, 510, 520, 540, 550, 660, 670, 1146,
                              1245, 1250, 3004, 3007, 3008, 3009, 3010}},
    {CommandOwner::Versions, {1222, 1223, 1224, 1226, 1227, 1230, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239,
                              1240, 1241, 1242, 1243, 1244, 1251}},
    {CommandOwner::Analysis, {1116, 1168, 1175, 1185, 1201, 1179, 1180, 1203, 1195, 1181, 1193, 1194}},
    {CommandOwner::Utilities, {1161, 1150, 1204, 1205, 1200, 1257, 1169, 1219}},
};

std::string_view OwnerTitle(CommandOwner owner) {
  switch (owner) {
    case CommandOwner::Search: return "Search and replace";
    case CommandOwner::Project: return "Working with projects";
    case CommandOwner::Build: return "Building with make and the compiler";
    case CommandOwner::Config: return "The configuration dialog";
    case CommandOwner::Debugger: return "The debugger";
    case CommandOwner::Versions: return "Version control";
    case CommandOwner::Analysis: return "Source analysis";
    case CommandOwner::Utilities: return "This utility";
    // The owners that OwnerAvailable accepts, apart from Search, have no title here and fall to
    // this neutral wording, as does None.
    default: return "This command";
  }
}

}  // namespace

// Rows are tried from the top, so an id listed under two owners would belong to the upper one.
CommandOwner OwnerOfCommand(int command) {
  for (const OwnerRows& r : kRows)
    if (std::find(r.commands.begin(), r.commands.end(), command) != r.commands.end()) return r.owner;
  return CommandOwner::None;
}

bool OwnerAvailable(CommandOwner owner) {
  switch (owner) {
    case CommandOwner::Shell:
    case CommandOwner::Text:
    case CommandOwner::Undo:
    case CommandOwner::Input:
    case CommandOwner::Search:
      return true;
    default:
      return false;
  }
}

// For 1119 the owner is Config, which gives "The configuration dialog (command 1119) is not
// available yet in this version of Vexal."
std::string NotAvailableText(int command) {
  return std::string(OwnerTitle(OwnerOfCommand(command))) + " (command " + std::to_string(command) +
         ") is not available yet in this version of Vexal.";
}

// Counts the command ids, not the owner lines: Undo adds 4 and Config adds 1.
int HandlerTableSize() {
  int n = 0;
  for (const OwnerRows& r : kRows) n += static_cast<int>(r.commands.size());
  return n;
}

}  // namespace vexal
