// The builder is reproducible: building the same sources again gives the same bytes.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(ResourceBuilder, RebuildingTheSameSourcesGivesTheSameTree) {
    TempFolder folder;
    const fs::path out = folder.path();
    std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + BW_CONTENT_DIR + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out / "Resources")) {
        if (!e.is_regular_file()) continue;
        ++files;
        fs::path built = fs::path("Resources") / fs::relative(e.path(), out / "Resources");
        ASSERT_TRUE(fs::exists(built)) << built;
        EXPECT_TRUE(slurp(e.path()) == slurp(built)) << built << " differs between two builds";
    }
    EXPECT_GT(files, 0);
}
