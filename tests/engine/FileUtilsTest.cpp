// The resource lookup (search paths, resolution folders, the cache), reads, the writable folder
// and the small file operations.
#include "support/TempFolder.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <unistd.h>

USING_NS_CC;

namespace {

// Runs each test with a fresh FileUtils whose resource root is a temporary folder.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.enter());
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder root;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, ResourceRootIsTheStartFolder) {
    EXPECT_EQ(files->getDefaultResourceRootPath(), root.path());
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{root.path()});
}

TEST_F(FileUtilsTest, FirstResolutionFolderHoldingTheNameWinsAndTheRootComesLast) {
    root.write("Maps/a.plist", "maps");
    root.write("Resources/Maps/a.plist", "resources maps");
    root.write("Resources/Maps/b.plist", "resources maps");
    root.write("b.plist", "root");
    root.write("c.plist", "root");
    root.write("Shaders/c.plist/placeholder", "a folder named like the file does not count");
    files->setSearchResolutionsOrder({"Shaders", "Maps", "Resources/Maps"});

    const struct {
        const char* name;
        std::string expected;
        bool exists;
    } cases[] = {
        {"a.plist", root.path() + "Maps/a.plist", true},
        {"b.plist", root.path() + "Resources/Maps/b.plist", true},
        {"c.plist", root.path() + "c.plist", true},
        {"missing.plist", "", false},
        {"/abs/olute.png", "", false}, // outside the tree: refused, not passed through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files->isFileExist(c.name), c.exists);
    }

    // The order decides: with the folders swapped the other copy wins.
    files->setSearchResolutionsOrder({"Resources/Maps", "Maps"});
    EXPECT_EQ(files->fullPathForFilename("a.plist"), root.path() + "Resources/Maps/a.plist");
    EXPECT_EQ(files->getDataFromFile("a.plist").getSize(), 14);
    EXPECT_EQ(files->getStringFromFile("b.plist"), "resources maps");
}

TEST_F(FileUtilsTest, EachSearchPathIsSearchedWholeBeforeTheNext) {
    root.write("Game/x.txt", "root game");
    root.write("extra/x.txt", "extra bare");
    root.write("extra/Game/y.txt", "extra game");
    root.write("y.txt", "root bare");
    files->setSearchResolutionsOrder({"Game"});
    files->setSearchPaths({"extra"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root.path() + "extra/", root.path()}));
    EXPECT_EQ(files->getStringFromFile("x.txt"), "extra bare");
    EXPECT_EQ(files->getStringFromFile("y.txt"), "extra game");
}

TEST_F(FileUtilsTest, CachedLookupsChangeOnlyAfterAPurge) {
    files->setSearchResolutionsOrder({"Resources"});
    root.write("configs.plist", "root");
    const std::string inRoot = root.path() + "configs.plist";
    const std::string inFolder = root.path() + "Resources/configs.plist";
    EXPECT_EQ(files->fullPathForFilename("configs.plist"), inRoot);

    root.write("Resources/configs.plist", "folder");
    EXPECT_EQ(files->fullPathForFilename("configs.plist"), inRoot) << "a file that appears is seen after a purge";
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("configs.plist"), inFolder);

    ASSERT_TRUE(files->removeFile(inFolder));
    EXPECT_EQ(files->fullPathForFilename("configs.plist"), inFolder) << "a file that goes is forgotten after a purge";
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("configs.plist"), inRoot);

    ASSERT_TRUE(files->removeFile(inRoot));
    files->purgeCachedEntries();
    EXPECT_FALSE(files->isFileExist("configs.plist"));
    EXPECT_TRUE(files->getDataFromFile("configs.plist").isNull());
}

TEST_F(FileUtilsTest, WritableFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (root.path() + "home").c_str(), 1);
    FileUtils::setApplicationFolder("Brambleway2");

    const struct {
        const char* xdg; // null: unset
        std::string expected;
    } cases[] = {
        {"DATA", root.path() + "DATA/Brambleway2/"},
        {nullptr, root.path() + "home/.local/share/Brambleway2/"},
        {"", root.path() + "home/.local/share/Brambleway2/"},
        {"relative/ignored", root.path() + "home/.local/share/Brambleway2/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (!c.xdg)
            ::unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "DATA")
            ::setenv("XDG_DATA_HOME", (root.path() + "DATA").c_str(), 1);
        else
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        EXPECT_EQ(files->getWritablePath(), c.expected);
        EXPECT_TRUE(files->isDirectoryExist(c.expected)) << "created on first use";
    }

    files->setWritablePath(root.path() + "override");
    EXPECT_EQ(files->getWritablePath(), root.path() + "override/");
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), root.path() + "home/.local/share/Brambleway2/");

    // A program that names no folder of its own gets its executable's name.
    FileUtils::setApplicationFolder("");
    EXPECT_EQ(FileUtils::getApplicationFolder(), program_invocation_short_name);
    EXPECT_EQ(files->getWritablePath(), root.path() + "home/.local/share/" + program_invocation_short_name + "/");

    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(FileUtilsTest, FileOperations) {
    const std::string folder = root.path() + "saves/deep/";
    ASSERT_TRUE(files->createDirectory(folder));
    EXPECT_TRUE(files->isDirectoryExist(folder));
    EXPECT_TRUE(files->isDirectoryExist("saves/deep"));

    root.write("saves/deep/savedStates1.tmp", "new");
    root.write("saves/deep/savedStates1.bin", "old");
    ASSERT_TRUE(files->renameFile(root.path() + "saves/deep", "savedStates1.tmp", "savedStates1.bin"));
    EXPECT_FALSE(files->isFileExist(folder + "savedStates1.tmp"));
    EXPECT_EQ(files->getStringFromFile(folder + "savedStates1.bin"), "new");

    EXPECT_FALSE(files->renameFile(folder, "missing", "other"));
    EXPECT_FALSE(files->removeFile(folder + "missing"));
    EXPECT_TRUE(files->removeFile(folder + "savedStates1.bin"));
    EXPECT_TRUE(files->removeDirectory(root.path() + "saves"));
    EXPECT_FALSE(files->isDirectoryExist(folder));
}

// Names from data files: only names inside the resource tree are resource names, and the lookup
// never climbs out of it, even where the file outside exists.
TEST_F(FileUtilsTest, NamesLeavingTheResourceTreeAreRefused) {
    TempFolder outside;
    outside.write("secret.plist", "<plist/>");
    root.write("maps/inside.plist", "<plist/>");
    std::string climb;
    for (char c : root.path())
        if (c == '/') climb += "../";
    const std::string escape = climb + outside.path().substr(1) + "secret.plist";
    ASSERT_TRUE(std::filesystem::exists(root.path() + escape));
    const struct {
        std::string name;
        bool resource;
    } cases[] = {
        {"maps/inside.plist", true},  {"inside..plist", true},  {"..hidden/x", true},
        {escape, false},              {"..", false},            {"maps/../maps/inside.plist", false},
        {"maps/..", false},           {outside.path() + "secret.plist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->isResourceName(c.name, "a test map"), c.resource);
        if (!c.resource) {
            EXPECT_EQ(files->fullPathForFilename(c.name), "");
        }
    }
    EXPECT_EQ(files->fullPathForFilename("maps/inside.plist"), root.path() + "maps/inside.plist");

    // The lookup takes back the full paths it gives out, but no absolute path that leaves the tree.
    const std::string inside = root.path() + "maps/inside.plist";
    EXPECT_EQ(files->fullPathForFilename(inside), inside);
    EXPECT_EQ(files->fullPathForFilename(root.path() + escape), "");
    EXPECT_EQ(files->fullPathForFilename(root.path() + "maps/../maps/inside.plist"), "");
    EXPECT_EQ(files->getStringFromFile(root.path() + escape), "") << "a read looks a \"..\" path up too";
    // A path the game opens itself, such as its writable folder's, is read as given.
    EXPECT_EQ(files->getStringFromFile(outside.path() + "secret.plist"), "<plist/>");
}

// Writes of the player's files replace the file in one step: a failed write keeps the old file
// whole and leaves no temporary file; stale temporary files go at start.
TEST_F(FileUtilsTest, AtomicWritesKeepTheOldFileOnFailureAndStaleTemporariesGo) {
    const std::string writable = root.path() + "home/";
    files->setWritablePath(writable);
    const std::string path = files->getWritablePath() + "configs.plist";
    ASSERT_TRUE(files->writeFileAtomically(path, "old", 3));
    EXPECT_EQ(files->getStringFromFile(path), "old");
    // A folder in the way of the temporary file: the write fails, the old file stays.
    root.write("home/configs.plist.tmp/blocker", "x");
    EXPECT_FALSE(files->writeFileAtomically(path, "new", 3));
    EXPECT_EQ(files->getStringFromFile(path), "old");
    EXPECT_TRUE(files->removeDirectory(writable + "configs.plist.tmp"));
    ASSERT_TRUE(files->writeToFile(ValueMap{{"Gen", Value(2)}}, path));
    EXPECT_EQ(files->getValueMapFromFile(path)["Gen"].asInt(), 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    root.write("home/savedStates0.tmp", "cut");
    root.write("home/storestats.plist.tmp", "");
    files->removeStaleTempFiles();
    EXPECT_FALSE(std::filesystem::exists(writable + "savedStates0.tmp"));
    EXPECT_FALSE(std::filesystem::exists(writable + "storestats.plist.tmp"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A symbolic link planted at a temporary file's name, to a file outside the writable folder or to
// none: each write removes the link and writes a new file of its own, and the outside stays as it was.
TEST_F(FileUtilsTest, WritesNeverFollowALinkPlantedAtTheTemporaryName) {
    files->setWritablePath(root.path() + "home/");
    const std::string path = files->getWritablePath() + "savedStates1.bin";
    const std::string tmp = FileUtils::tempPathFor(path);
    const struct {
        const char* name;
        std::function<bool()> write;
    } writers[] = {
        {"writeFileAtomically", [&] { return files->writeFileAtomically(path, "new", 3); }},
        {"writeToFile", [&] { return files->writeToFile(ValueMap{{"Gen", Value(3)}}, path); }},
        // The verified save's half: its temporary file, read back before it replaces the slot.
        {"writeFileSynced",
         [&] { return files->writeFileSynced(tmp, "new", 3) && files->replaceFile(tmp, path); }},
    };
    for (const auto& writer : writers) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(std::string(writer.name) + (targetExists ? ", link to a file" : ", dangling link"));
            const std::string outside = root.path() + "outside/victim";
            std::filesystem::remove_all(root.path() + "outside");
            if (targetExists) root.write("outside/victim", "keep me");
            ASSERT_TRUE(files->writeFileAtomically(path, "old", 3));
            std::filesystem::create_directories(root.path() + "outside");
            std::filesystem::create_symlink(outside, tmp);

            EXPECT_TRUE(writer.write());
            if (targetExists)
                EXPECT_EQ(files->getStringFromFile(outside), "keep me");
            else
                EXPECT_FALSE(std::filesystem::exists(outside)) << "a file was made through the link";
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
            EXPECT_NE(files->getStringFromFile(path), "old");
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
        }
    }
}

} // namespace
