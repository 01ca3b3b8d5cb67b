// The main of every test program: each test process gets a writable folder of its own, so tests
// that run in parallel never read a settings file, save slot or fixture another one is writing.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    int result = 0;
    {
        TempFolder home;
        if (!home.path().empty()) ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
