// The builder itself: building the same sources again gives the same bytes, and a misplaced line fails.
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

TEST(ResourceBuilder, AStampLineNeedsASinglePictureOrFrameAboveIt) {
    // A stamp paints over the picture or sheet frame line it follows: one with no such line above
    // it, or after a run of numbered pictures, is a mistake reported at its line, and the build fails.
    TempFolder folder;
    folder.write("in/manifest.txt", "sheets/t.sheet\n");
    folder.write("in/sheets/t.sheet",
                 "archive a.dat\n"
                 "stamp 1 1 4 4 star\n"
                 "picture p.png 8 8 panel\n"
                 "stamp 4 4 4 4 star\n"
                 "stamp 4 4 0 4 star\n"
                 "frames f 2 8 8 panel still\n"
                 "stamp 4 4 4 4 star\n"
                 "sheet s\n"
                 "size 8 8\n"
                 "frame one panel\n"
                 "stamp 4 4 4 4 star\n"
                 "anim run 2 panel still\n"
                 "stamp 4 4 4 4 star\n");
    const std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + folder.path() + "in\" \"" + folder.path() +
                            "out\" 2> \"" + folder.path() + "err.txt\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string err = slurp(fs::path(folder.path()) / "err.txt");
    for (const char* line : {"t.sheet:2:", "t.sheet:5:", "t.sheet:7:", "t.sheet:13:"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " in:\n" << err;
    for (const char* line : {"t.sheet:4:", "t.sheet:11:"}) EXPECT_EQ(err.find(line), std::string::npos) << line << " in:\n" << err;
}

TEST(ResourceBuilder, APlayerLineTakesOnlyTheKeysTheGameReadsEachOfItsKind) {
    // The start block of a map opened directly: an unknown key, a list name the game does not
    // know and a value of the wrong kind each fail at their line, as does a start room the map lacks.
    TempFolder folder;
    folder.write("in/manifest.txt", "maps/m.map\n");
    folder.write("in/maps/m.map",
                 "map m\n"
                 "player RoomID=0 Position=30,18 Life=5 ItemsQuest=gem,fish RunesAvailable=ra OrbRed=true\n"
                 "player Lives=5\n"
                 "player ItemsQuest=gem,sword\n"
                 "player Life=many\n"
                 "player DoubleJumpOn=yes\n"
                 "player RunesAvailable=ra,zo\n"
                 "player RoomID=4\n"
                 "room 0\n"
                 "object MapTP start_game 1 pos=30,18\n");
    const std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + folder.path() + "in\" \"" + folder.path() +
                            "out\" 2> \"" + folder.path() + "err.txt\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string err = slurp(fs::path(folder.path()) / "err.txt");
    for (const char* line : {"m.map:3:", "m.map:4:", "m.map:5:", "m.map:6:", "m.map:7:", "m.map:8:"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " in:\n" << err;
    EXPECT_EQ(err.find("m.map:2:"), std::string::npos) << err;
}

TEST(ResourceBuilder, AGridRowNarrowerOrWiderThanTheFirstFailsAtItsLine) {
    // A short row leaves empty cells along the room's edge (a hole in the floor at its end): each
    // row of a grid must be as wide as the first.
    TempFolder folder;
    folder.write("in/manifest.txt", "maps/m.map\n");
    folder.write("in/maps/m.map",
                 "map m\n"
                 "room 0\n"
                 "grid\n"
                 "  ######\n"
                 "  #....#\n"
                 "  #....##\n"
                 "  #....#\n"
                 "  #####\n"
                 "end\n"
                 "object MapTP start_game 1 pos=30,18\n");
    const std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + folder.path() + "in\" \"" + folder.path() +
                            "out\" 2> \"" + folder.path() + "err.txt\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string err = slurp(fs::path(folder.path()) / "err.txt");
    for (const char* line : {"m.map:6:", "m.map:8:"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " in:\n" << err;
    for (const char* line : {"m.map:4:", "m.map:5:", "m.map:7:"})
        EXPECT_EQ(err.find(line), std::string::npos) << line << " in:\n" << err;
}
