// The internal-error numbers the document model reports with "InternalError %d"; its message
// texts come from the message table (base/message_numbers.h names them).
#pragma once
#include "base/error_box.h"
#include "base/message_table.h"

namespace vexal::text_messages {

inline constexpr int kInsertBeyondLimit = 29512;
inline constexpr int kDeleteHiddenView = 201;

}  // namespace vexal::text_messages
