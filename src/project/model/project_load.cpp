// A project record read from its key by the settings store.
#include "project/model/project_record.h"
#include "shell/settings/project_settings.h"

namespace vexal::project {

bool LoadProjectRecord(SettingsContext& context, const std::string& name, ProjectRecord& record) {
  record = ProjectRecord{};
  record.stored.state.name = name;
  if (!LoadProjectState(context, record.stored.state)) return false;
  if (!LoadProjectData(context, record.stored)) return false;
  record.stored.state.name = name;
  if (record.kind() == TargetKind::Dll) record.entryName = "LibMain";
  return true;
}

}  // namespace vexal::project
