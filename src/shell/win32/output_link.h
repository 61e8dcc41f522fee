// The output window as the running program sets it up: fonts, colours, the stored list height
// and the error box handed to the pane before the frame creates it.
#pragma once

namespace vexal {

void PrepareOutputWindow();

}  // namespace vexal
