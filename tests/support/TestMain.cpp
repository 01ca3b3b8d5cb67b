// The main of every test program: each test process gets a writable folder of its own, so tests
// that run in parallel never read a settings file, save slot or fixture another one is writing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    char pattern[] = "/tmp/bw-home-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (home) ::setenv("XDG_DATA_HOME", home, 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
