// A project's key under the root key: its workspace and build settings (project state), its
// files, users, version-control options and releases (project data), and the user name.
#pragma once
#include <string>

#include "shell/settings/settings_records.h"
#include "shell/settings/settings_session.h"

namespace vexal {

// Bits of the SaveProjectData selector.
enum ProjectDataParts : int { kProjectFilesAndUsers = 1, kProjectReleases = 2 };

// Writes the project's state into its key; a failed write is reported and the rest is still
// written. Nothing while the switch is off or the project has no name.
bool SaveProjectState(SettingsContext& context, const ProjectState& state);
// Reads the key of `state.name` into `state`.
bool LoadProjectState(SettingsContext& context, ProjectState& state);

// Returns how many of the selected parts were written (0 while the switch is off).
int SaveProjectData(SettingsContext& context, const ProjectSettings& project, int parts);
// Reads files, users, options and releases; when the key cannot be opened the project's name
// is cleared and false returned.
bool LoadProjectData(SettingsContext& context, ProjectSettings& project);

// "UserName" of the project's key, written only when not empty.
bool SaveUserName(SettingsContext& context, const ProjectSettings& project);
// Reads and upper-cases "UserName" when none is set yet (only while the switch is on), then
// the project data.
bool LoadUserName(SettingsContext& context, ProjectSettings& project);

// Removes `name` from `projects` and deletes its key with everything under it.
bool DeleteProjectKey(SettingsContext& context, std::vector<std::string>& projects, const std::string& name);

}  // namespace vexal
