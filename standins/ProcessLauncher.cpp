// Process start-up through posix_spawn, with no descriptors inherited beyond the standard three.
#include "ProcessLauncher.h"

#include "base/Macros.h"

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace platform {

pid_t spawnProcess(const std::string& absolutePath, const std::vector<std::string>& args) {
    CC_GUARD(!absolutePath.empty() && absolutePath[0] == '/', -1,
             "spawnProcess: '%s' is not an absolute path", absolutePath.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(absolutePath.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // Open files, sockets and the window's connection stay with this process.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The new process starts with no blocked signals, whatever this thread blocks.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, absolutePath.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        CCLOG("could not start %s: %s", absolutePath.c_str(), std::strerror(error));
        return -1;
    }
    return pid;
}

bool relaunchSelf() {
    return spawnProcess("/proc/self/exe", {"-fs"}) > 0;
}

} // namespace platform
