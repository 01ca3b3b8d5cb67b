// Starting processes: an absolute program only, and none of this process's open files.
#include "ProcessLauncher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessLauncherTest, TheNewProcessGetsTheArgumentsButNoInheritedFiles) {
    TempFolder folder;
    const std::string out = folder.path() + "out";
    // Opened without close-on-exec, as a library might, and held high, where no file the new
    // process opens itself lands (its `ls` reads the folder through the lowest free number).
    const int opened = ::open((folder.path() + "held").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(opened, 3);
    const int fd = ::fcntl(opened, F_DUPFD, 100);
    ::close(opened);
    ASSERT_GE(fd, 100);

    const std::string script = "echo \"$1\" > \"$2\"; ls /proc/self/fd >> \"$2\"";
    const pid_t pid = platform::spawnProcess("/bin/sh", {"-c", script, "sh", "-fs", out});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid), 0);
    ::close(fd);

    std::ifstream in(out);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, "-fs");
    std::string listed;
    bool inherited = false;
    while (std::getline(in, listed))
        inherited = inherited || listed == std::to_string(fd);
    EXPECT_FALSE(inherited);
}

TEST(ProcessLauncherTest, ARelativeOrMissingProgramStartsNothing) {
    TempFolder folder;
    const std::string program = folder.write("brambleway2", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(folder.enter());

    EXPECT_EQ(platform::spawnProcess("brambleway2", {"-fs"}), -1);
    EXPECT_EQ(platform::spawnProcess("./brambleway2", {"-fs"}), -1);
    EXPECT_EQ(platform::spawnProcess(folder.path() + "missing", {"-fs"}), -1);
}

} // namespace
