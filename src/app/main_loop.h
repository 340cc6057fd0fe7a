// Who turns the frames. On a desktop the process does, in a loop; in the browser the page
// does, one animation frame at a time, and must get control back between frames.
#pragma once

#include <functional>

namespace burrow::app {

// Calls `frame` until it returns false, then `finish`, whose value is the exit status. In the
// browser this hands the loop over and never returns: the status ends the page's run instead.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace burrow::app
