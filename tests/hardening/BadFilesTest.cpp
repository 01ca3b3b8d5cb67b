// Damaged or hostile maps and saves: counts far beyond the game's tables, reals where integers
// belong and names that climb out of the resource tree. Each is logged and cut down, and the game
// goes on.
#include "gamerun/GameRunFixture.h"
#include "support/TempFolder.h"

#include "SteamStore.h"
#include "shell/Game.h"
#include "core/GameGlobals.h"
#include "core/SaveSlots.h"
#include "core/Settings.h"
#include "ui/Interface.h"
#include "ui/SlotSelection.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/TiledSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

USING_NS_CC;

namespace {

class BadFilesTest : public GameRunTest {
protected:
    Game* gameOf(Scene* scene) { return dynamic_cast<Game*>(scene->getChildren().at(0)); }
    Brambleway* runOf(Scene* scene) {
        for (Node* child : gameOf(scene)->getChildren())
            if (auto* run = dynamic_cast<Brambleway*>(child)) return run;
        return nullptr;
    }
    // Continues slot 0 holding `state` and steps through the whole preload.
    Brambleway* continueWith(const ValueMap& state) {
        writeSaveSlot(0, state, false);
        Scene* scene = Game::createScene("continue0");
        director()->runWithScene(scene);
        for (int i = 0; i < 900; ++i) {
            step();
            // A slot whose map cannot be entered ends the run at the title, its scene gone.
            Scene* now = director()->getRunningScene();
            if (now && childOf<StartMenu>(now)) return nullptr;
            Brambleway* run = runOf(scene);
            if (run && run->map && run->map->currentRoom) {
                step(3);
                return run;
            }
        }
        return runOf(scene);
    }
    static ValueMap save(const std::string& entryMap, ValueMap player) {
        return ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value(entryMap)},
                                                  {"EntryRoom", Value(0)},
                                                  {"EntryObject", Value(3)}})},
                        {"Player", Value(player)}};
    }
};

TEST_F(BadFilesTest, HugeHeartCountsInASaveAreCutToTheHeartBar) {
    Brambleway* run = continueWith(save("maison", {{"MaxLife", Value(2e9)}, {"Life", Value(1e10)}}));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->map->currentRoom, nullptr);
    EXPECT_EQ(Interface::heartContainers, kMaxHeartContainers);
    EXPECT_GE(Interface::life, 0);
    EXPECT_LE(Interface::life, 2 * kMaxHeartContainers);
}

TEST_F(BadFilesTest, ASavedMapNameOutsideTheResourcesLoadsNoFile) {
    // A map file that does exist, one folder above the resource root.
    TempFolder outside;
    const std::string escape = outside.path() + "escape";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(
        FileUtils::getInstance()->getValueMapFromFile("maison.plist"), escape + ".plist"));
    const std::string root = FileUtils::getInstance()->getDefaultResourceRootPath();
    std::string climb;
    for (char c : root)
        if (c == '/') climb += "../";
    for (const std::string& name : {escape, "Resources/Maps/../../" + climb + escape.substr(1)}) {
        SCOPED_TRACE(name);
        Brambleway* run = continueWith(save(name, {{"MaxLife", Value(3)}}));
        EXPECT_TRUE(loadSaveSlot(0).empty()) << "a slot whose map leaves the resources reads as damaged";
        // Read as damaged, the slot names no map to enter: the run goes back to the title.
        EXPECT_EQ(run, nullptr);
        ASSERT_NE(director()->getRunningScene(), nullptr);
        EXPECT_NE(childOf<StartMenu>(director()->getRunningScene()), nullptr);
        director()->reset();
        destroyListedObjects();
    }
}

// Damaged slots read the way the slot screen and a continued run read them: each is cut down to
// what the game can use or read as an empty slot, and the run that follows has a world to play in.
TEST_F(BadFilesTest, DamagedSlotsAreReadAsTheGameCanUseThem) {
    auto withDifficulty = [](const Value& difficulty) {
        ValueMap state = save("maison", {{"MaxLife", Value(3)}});
        state["EndGame"] = Value(ValueMap{{"Difficulty", difficulty}});
        return state;
    };
    constexpr int kReadsEmpty = -1;
    const struct {
        const char* name;
        ValueMap state;
        int bonus; // the enemies' difficulty bonus of the continued run, or kReadsEmpty
    } cases[] = {
        {"the largest difficulty", withDifficulty(Value(INT_MAX)), kMaxDifficulty - 1},
        {"the smallest difficulty", withDifficulty(Value(INT_MIN)), 0},
        {"a difficulty beyond any int", withDifficulty(Value(-1e300)), 0},
        {"the heroine without an entry", ValueMap{{"Player", Value(ValueMap{{"MaxLife", Value(3)}})}}, kReadsEmpty},
        {"an entry naming no map", save("nowhere", {{"MaxLife", Value(3)}}), kReadsEmpty},
        {"an entry whose map is no name", save("", {}), kReadsEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bonus == kReadsEmpty) {
            ASSERT_TRUE(writeSaveSlot(0, c.state, false));
            EXPECT_TRUE(SlotSelection::isEmptySlot(loadSaveSlot(0))) << "the slot screen offers a new game";
            EXPECT_TRUE(FileUtils::getInstance()->isFileExist(saveSlotPath(0))) << "the file stays";
            continue;
        }
        Brambleway* run = continueWith(c.state);
        ASSERT_NE(run, nullptr);
        EXPECT_NE(run->map->currentRoom, nullptr);
        EXPECT_EQ(difficultyBonus, c.bonus);
        director()->reset();
        destroyListedObjects();
    }
}

// Keys of the wrong kind in the player's files are named in one log line per file, as the game
// reads each file.
TEST_F(BadFilesTest, WrongKindsInThePlayersFilesAreNamedInOneLine) {
    FileUtils* files = FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const struct {
        const char* name;
        std::function<void()> damageAndRead;
        std::vector<std::string> keys;
    } cases[] = {
        {"settings",
         [&] {
             ASSERT_TRUE(files->writeToFile(ValueMap{{"VolumeMusic", Value("loud")},
                                                     {"KBCustom", Value(ValueMap{{"Jump", Value(ValueVector{})}})},
                                                     {"GPCustom", Value(3)},
                                                     {"Fullscreen", Value(true)}},
                                            writable + kSettingsFileName));
             initSettings();
         },
         {"\"GPCustom\"", "\"KBCustom/Jump\"", "\"VolumeMusic\""}},
        {"save slot",
         [&] {
             ValueMap state = save("maison", {{"MaxLife", Value(3)}});
             state["Entry"].asValueMap()["EntryRoom"] = Value("first");
             state["EndGame"] = Value(7);
             ASSERT_TRUE(writeSaveSlot(2, state, false));
             EXPECT_FALSE(loadSaveSlot(2).empty()) << "a slot with a map to enter still continues";
         },
         {"\"EndGame\"", "\"Entry/EntryRoom\""}},
        {"store file",
         [&] {
             ASSERT_TRUE(files->writeToFile(
                 ValueMap{{"Stats", Value(ValueMap{{"Coffres", Value("many")}, {"Kills", Value(4)}})},
                          {"Achievements", Value(ValueVector{})}},
                 writable + SteamStore::kFileName));
             SteamStore* store = SteamStore::getInstance();
             store->reset();
             store->start();
             store->RequestCurrentStats();
         },
         {"\"Achievements\"", "\"Stats/Coffres\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        c.damageAndRead();
        const std::string log = testing::internal::GetCapturedStderr();
        std::vector<std::string> lines;
        for (size_t start = 0, end; start < log.size(); start = end + 1) {
            end = std::min(log.find('\n', start), log.size());
            if (log.find("wrong kind", start) < end) lines.push_back(log.substr(start, end - start));
        }
        ASSERT_EQ(lines.size(), 1u) << log;
        for (const std::string& key : c.keys)
            EXPECT_NE(lines[0].find(key), std::string::npos) << key << " in " << lines[0];
    }
    SteamStore::getInstance()->reset();
    gameSettings.clear();
}

} // namespace
