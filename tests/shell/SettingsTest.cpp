// Settings: completion with defaults, the version stamp, bad files, and the move of settings and
// saves that an older release kept among the resource files.
#include "ShellFolders.h"

#include "shell/AppDelegate.h"
#include "core/SaveSlots.h"
#include "core/Settings.h"

#include <string>
#include <vector>

// Runs initSettings() and its helpers against real files in temporary folders. Most cases put a
// settings file or a save in the writable folder, or plant copies under the resource root, then
// start the settings and compare the global gameSettings map, configs.plist on disk and the save
// slots. Three things decide whether a planted copy moves: the version in the settings beside it,
// its age against the player's own file, and whether its content reads as a save. The move tests
// therefore hold two of these favourable and vary the third.
USING_NS_CC;

namespace {

class SettingsTest : public ShellFolders {
protected:
    void SetUp() override {
        ShellFolders::SetUp();
        // Has to follow the base SetUp, which destroys the FileUtils instance and makes a new one;
        // an order set earlier would be lost with the old instance.
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        // gameSettings is a global that outlives each test, so values left by the previous one
        // would pass for settings already present.
        gameSettings.clear();
    }

    // Built on each call, because writable has no value until SetUp has run.
    std::string settingsPath() const { return writable + "configs.plist"; }
    ValueMap settingsOnDisk() const { return FileUtils::getInstance()->getValueMapFromFile(settingsPath()); }

    // The parent folder is created first, since subfolders such as "Resources/" do not exist in a
    // fresh root. A failed ASSERT here leaves only this helper, so the calling test still runs on
    // with the failure recorded.
    static void writeSettings(const std::string& path, const ValueMap& settings) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(FileUtils::getInstance()->writeToFile(settings, path));
    }

    // A save slot file as an older release left it, at path.
    static void writeFoundSlot(const std::string& path, const ValueMap& state) {
        // A slot file is the Base64 text of a property list. The list goes to a side file first,
        // its bytes are encoded into path, and the side file is removed so that only the slot is
        // left to be found.
        const std::string xml = path + ".xml";
        writeSettings(xml, state);
        ASSERT_TRUE(writeBase64File(path, readFileData(xml)));
        std::filesystem::remove(xml);
    }

    // The smallest state that tells two saves apart: the tests compare the whole map, so
    // "mine.plist" or "found.plist" shows which file ended up in the slot.
    static ValueMap entry(const char* value) { return ValueMap{{"Entry", Value(value)}}; }
};

TEST_F(SettingsTest, FirstStartWritesEveryDefault) {
    initSettings();
    const ValueMap disk = settingsOnDisk();
    EXPECT_EQ(disk, gameSettings);
    // Eleven is the sum of the keys checked below: three indexes, four volumes, Fullscreen,
    // Version and the two custom control maps. It is an ASSERT because at() throws on a missing
    // key.
    ASSERT_EQ(disk.size(), 11u);
    for (const char* key : {"GPControls", "KBControls", "Langage"}) {
        // The type is compared as well as the number, because asInt() also converts reals and
        // strings and would hide a default stored as another kind.
        EXPECT_EQ(disk.at(key).getType(), Value::Type::INTEGER) << key;
        EXPECT_EQ(disk.at(key).asInt(), 0) << key;
    }
    for (const char* key : {"VolumeGlobal", "VolumeMusic", "VolumeSFX", "VolumeMusicom"}) {
        EXPECT_EQ(disk.at(key).getType(), Value::Type::INTEGER) << key;
        EXPECT_EQ(disk.at(key).asInt(), 50) << key;
    }
    EXPECT_EQ(disk.at("Fullscreen").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(disk.at("Fullscreen").asBool());
    EXPECT_EQ(disk.at("Version").asString(), "1.1.4");
    const ValueMap& pad = disk.at("GPCustom").asValueMap();
    const ValueMap& keyboard = disk.at("KBCustom").asValueMap();
    EXPECT_EQ(pad.size(), 13u);
    EXPECT_EQ(keyboard.size(), 13u);
    EXPECT_EQ(pad.at("Enter").asInt(), 7);
    EXPECT_EQ(keyboard.at("Start").asInt(), 58);
    EXPECT_EQ(keyboard.at("Erase").asInt(), 66);
    // Each count is 0 or 1, so a sum of zero means that neither map has the key: "Start" belongs
    // to the keyboard only and "Enter" to the pad only.
    EXPECT_EQ(pad.count("Start") + keyboard.count("Enter"), 0u);
}

// The file starts with four keys, so seven defaults are added to reach eleven. Three of the four
// keep their values, while Version goes from "0.9" to the current stamp whatever it held.
TEST_F(SettingsTest, PresentKeysAreKeptAsTheyAreAndTheVersionIsStamped) {
    ValueMap mine;
    mine["Fullscreen"] = Value(true);
    mine["VolumeMusic"] = Value(12.5);
    mine["GPCustom"] = Value(ValueMap{{"Ok", Value(4)}});
    mine["Version"] = Value("0.9");
    writeSettings(settingsPath(), mine);

    initSettings();
    const ValueMap disk = settingsOnDisk();
    EXPECT_EQ(disk.size(), 11u);
    EXPECT_TRUE(disk.at("Fullscreen").asBool());
    // The default volume is the integer 50, yet a stored real must come through unrounded.
    EXPECT_DOUBLE_EQ(disk.at("VolumeMusic").asDouble(), 12.5);
    // A partial dictionary is not completed.
    EXPECT_EQ(disk.at("GPCustom").asValueMap().size(), 1u);
    EXPECT_EQ(disk.at("VolumeGlobal").asInt(), 50);
    EXPECT_EQ(disk.at("Version").asString(), "1.1.4");
}

TEST_F(SettingsTest, BadSettingsFilesGiveTheDefaultsAndAreReplacedByAGoodOne) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Fullscreen</key><tr"},
        {"not a property list", "Fullscreen = yes"},
        {"a list", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
    };
    for (const auto& c : cases) {
        writeText(settingsPath(), c.second);
        // Without this, the defaults from the previous case would still be in memory and the bad
        // file would not be what is tested.
        gameSettings.clear();
        initSettings();
        // The [] lookup also yields false for a missing key, so this line alone would not show
        // that defaults were applied; the eleven keys counted on disk do.
        EXPECT_FALSE(gameSettings["Fullscreen"].asBool()) << c.first;
        EXPECT_EQ(settingsOnDisk().size(), 11u) << c.first;
    }
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWhole) {
    initSettings();
    const std::string before = readText(settingsPath());
    // Writing a file below "configs.plist.tmp" turns that name into a folder, so the temporary
    // file cannot be opened. The save has to give up before it touches configs.plist.
    writeText(settingsPath() + ".tmp/blocker", "x");
    gameSettings["Fullscreen"] = Value(true);
    saveConfigs();
    EXPECT_EQ(readText(settingsPath()), before);
}

// The second argument is the table's size, and valid indexes run from 0 to size - 1. With 17
// entries, 16 is kept while 17 and -1 both fall back to 0; with 3 entries, 2 is kept and 3 is not.
TEST_F(SettingsTest, IndexSettingsOutsideTheirTablesReadAsZero) {
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {16, 16}, {17, 0}, {-1, 0}, {1000000, 0}};
    for (const auto& c : cases) {
        gameSettings["Langage"] = Value(c.first);
        EXPECT_EQ(settingIndex("Langage", 17), c.second) << c.first;
    }
    gameSettings["GPControls"] = Value(3);
    EXPECT_EQ(settingIndex("GPControls", 3), 0);
    gameSettings["GPControls"] = Value(2);
    EXPECT_EQ(settingIndex("GPControls", 3), 2);
}

// In the 1.3 line the third number decides, with 7 the last one moved, so "1.3" without it is
// refused. "1.2" needs no third number to be accepted. "0.2.1" is accepted too, although it lies
// below the range in the test's name, whereas "2.2.0" is not.
TEST(SettingsVersionTest, OnlyReleasesFrom120To137AreMoved) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1.2.0", true},
        {"1.2.9", true},
        {"1.3.0", true},
        {"1.3.7", true},
        {"0.2.1", true},
        {"1.3.8", false},
        {"1.1.4", false},
        {"1.4.0", false},
        {"2.2.0", false},
        // Short strings are judged on the characters they have.
        {"1.2", true},
        {"1.3", false},
        {"1.3.", false},
        {"1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMovableSettingsVersion(c.first), c.second) << '"' << c.first << '"';
}

TEST_F(SettingsTest, SettingsAndSavesOfAMovableReleaseMoveToTheWritableFolder) {
    ValueMap mine;
    mine["Fullscreen"] = Value(false);
    mine["Langage"] = Value(3);
    writeSettings(settingsPath(), mine);
    // The player's file is aged by a day so that the copy written below counts as the newer one;
    // the slot is aged for the same reason.
    makeOld(settingsPath());
    writeSaveSlot(1, entry("mine.plist"), false);
    makeOld(saveSlotPath(1));

    ValueMap old;
    old["Version"] = Value("1.3.5");
    old["Fullscreen"] = Value(true);
    writeSettings(resources + "Resources/configs.plist", old);
    writeFoundSlot(resources + "Resources/savedStates1.bin", entry("found.plist"));

    initSettings();
    EXPECT_TRUE(gameSettings["Fullscreen"].asBool());
    EXPECT_TRUE(settingsOnDisk().at("Fullscreen").asBool());
    EXPECT_EQ(settingsOnDisk().count("Langage"), 1u);
    // The player's file had 3 here and the found one has no such key. Reading 0 shows that the
    // found file replaces the whole file and defaults fill the gaps, rather than the two being
    // merged.
    EXPECT_EQ(settingsOnDisk().at("Langage").asInt(), 0);
    EXPECT_EQ(loadSaveSlot(1), entry("found.plist"));
    EXPECT_FALSE(exists(resources + "Resources/configs.plist"));
    EXPECT_FALSE(exists(resources + "Resources/savedStates1.bin"));
}

TEST_F(SettingsTest, SettingsOfOtherReleasesAreLeftAloneWithTheirSaves) {
    // One version lies just past the last movable release and the other equals the stamp this game
    // writes itself.
    for (const char* version : {"1.3.8", "1.1.4"}) {
        writeSaveSlot(0, entry("mine.plist"), false);
        // With the player's slot older than the found one, age would allow the move. Only the
        // version in the neighbouring configs.plist holds the save back.
        makeOld(saveSlotPath(0));
        ValueMap other;
        other["Version"] = Value(version);
        other["Fullscreen"] = Value(true);
        writeSettings(resources + "configs.plist", other);
        writeFoundSlot(resources + "savedStates0.bin", entry("found.plist"));

        gameSettings.clear();
        initSettings();
        EXPECT_FALSE(gameSettings["Fullscreen"].asBool()) << version;
        EXPECT_EQ(loadSaveSlot(0), entry("mine.plist")) << version;
        EXPECT_TRUE(exists(resources + "configs.plist")) << version;
        EXPECT_TRUE(exists(resources + "savedStates0.bin")) << version;
    }
}

// No configs.plist lies beside the found save, so there is no version to refuse it, and being
// newer than the aged slot is enough. The moved copy is then removed from its folder.
TEST_F(SettingsTest, ASaveFoundWithoutSettingsReplacesTheSlot) {
    writeSaveSlot(0, entry("mine.plist"), false);
    makeOld(saveSlotPath(0));
    writeFoundSlot(resources + "Game/savedStates0.bin", entry("found.plist"));
    initSettings();
    EXPECT_EQ(loadSaveSlot(0), entry("found.plist"));
    EXPECT_FALSE(exists(resources + "Game/savedStates0.bin"));
}

TEST_F(SettingsTest, AFoundCopyThatStayedBehindNeverOverwritesNewerFiles) {
    // As after a move from a read-only install: the copies are still there, older than the
    // player's own files.
    ValueMap old;
    // A movable version, so that nothing but the age of the files can stop the move.
    old["Version"] = Value("1.2.1");
    old["Fullscreen"] = Value(true);
    writeSettings(resources + "configs.plist", old);
    writeFoundSlot(resources + "savedStates2.bin", entry("found.plist"));
    // The ages are the reverse of the other move tests: the found copies are a day old and the
    // player's files are fresh. If age were ignored, each start would bring the old settings and
    // save back over newer progress.
    makeOld(resources + "configs.plist");
    makeOld(resources + "savedStates2.bin");
    ValueMap mine;
    mine["Fullscreen"] = Value(false);
    writeSettings(settingsPath(), mine);
    writeSaveSlot(2, entry("mine.plist"), false);

    initSettings();
    EXPECT_FALSE(gameSettings["Fullscreen"].asBool());
    EXPECT_EQ(loadSaveSlot(2), entry("mine.plist"));
}

TEST_F(SettingsTest, AFoundSaveThatIsNotASaveIsLeftWhereItIs) {
    writeSaveSlot(1, entry("mine.plist"), false);
    // Age and the absence of settings would both let the found file through, which leaves its
    // unreadable content as the reason it is refused.
    makeOld(saveSlotPath(1));
    writeText(resources + "savedStates1.bin", "not a save");
    initSettings();
    EXPECT_EQ(loadSaveSlot(1), entry("mine.plist"));
    EXPECT_EQ(readText(resources + "savedStates1.bin"), "not a save");
}

} // namespace
