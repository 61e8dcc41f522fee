// The settings store of the running program: the registry under HKEY_CURRENT_USER.
#pragma once
#include <memory>

#include "platform/settings_store.h"

namespace vexal {
std::unique_ptr<SettingsStore> MakeRegistryStore();
}
