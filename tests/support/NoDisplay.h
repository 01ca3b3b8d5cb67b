// What a window test does when no window opens. Where no display can be made (no X server, no
// Xvfb) it skips; under CI (CI=true), where the window programs' launcher gives every test a display
// of its own, it fails instead, so a launcher that stopped doing so shows rather than every window
// test passing as skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool runningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

#define SKIP_WITHOUT_DISPLAY()                                                                           \
    do {                                                                                                 \
        if (runningUnderCi()) GTEST_FAIL() << "no display for a window under CI: the launcher gave none"; \
        GTEST_SKIP() << "no display for a window";                                                       \
    } while (false)
