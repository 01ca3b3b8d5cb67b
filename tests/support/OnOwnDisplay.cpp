// The command a window test program's ctest entries run: the program itself (named when the build
// is configured) with the same arguments, on a virtual X server of its own (on-own-display.sh) when
// there is one to start. Being the command itself, it holds whatever a CMake version does with its
// launcher properties, which newer versions apply to tests only when cross-compiling.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
#ifdef BW_NO_LEAK_CHECK
    // The software GL driver keeps allocations it never frees; leaks in our own code show in the
    // headless tests, which run the same drawing code without a driver.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
    std::vector<char*> command;
#ifdef BW_OWN_DISPLAY
    command.push_back(const_cast<char*>(BW_OWN_DISPLAY));
#endif
    command.push_back(const_cast<char*>(BW_PROGRAM));
    for (int i = 1; i < argc; ++i)
        command.push_back(argv[i]);
    command.push_back(nullptr);
    execv(command[0], command.data());
    std::perror(command[0]);
    return 127;
}
