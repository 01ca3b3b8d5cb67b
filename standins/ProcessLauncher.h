// Starting processes: the relaunch of the running program (to switch between window and full screen).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts the executable at the absolute path with the given arguments (after the program name),
// the current environment and directory, and only the standard input, output and error
// descriptors. Relative paths are refused: they would let the current directory choose the
// program. Returns the new process id, or -1 when nothing was started.
pid_t spawnProcess(const std::string& absolutePath, const std::vector<std::string>& args);

// Starts the running program again, from /proc/self/exe, with the single argument "-fs".
// True when the new process started.
bool relaunchSelf();

} // namespace platform
