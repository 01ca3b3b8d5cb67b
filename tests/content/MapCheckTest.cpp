// The content check on the built demo maps, its own findings on small broken maps, and the start
// block's quest items and groups read back through the game's map loading.
#include "MapCheck.h"

#include "support/TempFolder.h"
#include "world/WorldFixtures.h"

#include "core/ItemKinds.h"
#include "ui/Interface.h"
#include "ui/RuneLanguage.h"
#include "world/GameMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

USING_NS_CC;

namespace {

// Faults of the built maps that their owners are still mending. Each line is a finding's text as
// the check prints it; the lead empties this list as the maps are fixed.
const std::set<std::string> kKnownMapFaults = {
};

class MapCheckTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    }
    void TearDown() override {
        GameMap::applyMapStartData = true;
        Interface::resetInventory();
        WorldTest::TearDown();
    }

    // Builds the given map sources with the resource builder; the folder of the built maps, or ""
    // when the build fails.
    std::string buildMaps(const std::vector<std::pair<std::string, std::string>>& maps) {
        std::string manifest;
        for (const auto& [name, text] : maps) {
            folder.write("in/maps/" + name + ".map", text);
            manifest += "maps/" + name + ".map\n";
        }
        folder.write("in/manifest.txt", manifest);
        const std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + folder.path() + "in\" \"" + folder.path() +
                                "out\" > \"" + folder.path() + "build.txt\" 2>&1";
        if (std::system(cmd.c_str()) != 0) return "";
        return folder.path() + "out/Resources/Maps";
    }

    TempFolder folder;
};

std::vector<std::string> texts(const std::vector<mapcheck::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.text());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(MapCheckTest, EveryDemoMapLoadsAndBuildsCleanAndEveryDoorLeadsToAPlaceWithAWayBack) {
    const std::string maps = std::filesystem::absolute("Resources/Maps").string();
    ASSERT_TRUE(std::filesystem::exists(maps + "/maison.plist"));
    std::set<std::string> seen;
    for (const mapcheck::Finding& f : mapcheck::checkMapFolder(maps)) {
        const std::string text = f.text();
        seen.insert(text);
        if (kKnownMapFaults.count(text))
            std::printf("known map fault: %s\n", text.c_str());
        else
            ADD_FAILURE() << text;
    }
    for (const std::string& known : kKnownMapFaults)
        if (!seen.count(known)) std::printf("mended, take it off the known list: %s\n", known.c_str());
}

TEST_F(MapCheckTest, ReportsEachBrokenDoorAndContentByMapRoomAndObject) {
    // Room 0 and 1 are joined both ways. From room 0: a door to a room that does not exist, one to
    // an object its room lacks, one to a map that does not exist, one to room 2, which has no door
    // back; a chest of a content kind misspelt beside a chest of a quest item. In room 1, a door
    // she only arrives through (links of -1) and one whose room is no number.
    const std::string maps = buildMaps({{"broken", R"(map broken
room 0
object MapTP door_basic 1 pos=30,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
object MapTP door_basic 3 pos=60,18 LinkedMap=s: LinkedRoom=5 LinkedDoor=1 LockerName=s:
object MapTP door_basic 4 pos=90,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=99 LockerName=s:
object MapTP door_basic 5 pos=120,18 LinkedMap=elsewhere LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP door_basic 6 pos=150,18 LinkedMap=s: LinkedRoom=2 LinkedDoor=7 LockerName=s:
object Common coffre_small 8 pos=180,18 Contain=gemm
object Common coffre_small 9 pos=210,18 Contain=gem
room 1
object MapTP door_basic 2 pos=30,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP door_opened 10 pos=60,18 LinkedMap=s: LinkedRoom=-1 LinkedDoor=-1 LockerName=s:
object MapTP door_basic 11 pos=90,18 LinkedMap=s: LinkedRoom=s:two LinkedDoor=1 LockerName=s:
room 2
object MapTP start_game 7 pos=30,18
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps)),
              (std::vector<std::string>{
                  "map broken room 0 object 3: leads to room 5 of broken, which does not exist",
                  "map broken room 0 object 4: leads to object 99 of room 1 of broken, which does not exist",
                  "map broken room 0 object 5: leads to map elsewhere, which does not exist",
                  "map broken room 0 object 6: no door of room 2 of broken leads back to room 0",
                  "map broken room 0 object 8: contains \"gemm\", which is no content kind",
                  "map broken room 1 object 11: building it logs \"door 11: LinkedRoom is not a number; the door leads nowhere\"",
              }));
}

TEST_F(MapCheckTest, DoorsAreFollowedIntoOtherMapsAndBuiltFromTheSheetsTheirClassesRead) {
    // a's door leads into b, whose door leads back; b's second door leads into a room of a that
    // has no door to b. An object the factory does not know is named too, and doors of room 1 (each
    // leading into its own room) whose leaf, lock or frame count the sheets do not give.
    const std::string maps = buildMaps({{"a", R"(map a
room 0
object MapTP door_basic 1 pos=30,18 LinkedMap=b LinkedRoom=3 LinkedDoor=1 LockerName=s:
room 1
object MapTP start_game 2 pos=30,18
object Common no_such_thing 3 pos=60,18
object MapTP door_missing 4 pos=90,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
object MapTP door_basic 5 pos=120,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=door_lock_nothing
object MapTP door_lock_ice 6 pos=150,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
)"},
                                        {"b", R"(map b
room 3
object MapTP door_basic 1 pos=30,18 LinkedMap=a LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP offscreen_exit 2 pos=30,-80 TriggerArea={{0,0},{24,24}} OutDirection=Down LinkedMap=a LinkedRoom=1 LinkedDoor=2
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps)),
              (std::vector<std::string>{
                  "map a room 1 object 3: the factory knows no Common \"no_such_thing\"",
                  "map a room 1 object 4: building it logs \"door: no frame door_missing_0000.png\"",
                  "map a room 1 object 4: the door's animation door_missing has 0 frame(s); it opens from the first to the last",
                  "map a room 1 object 5: building it logs \"door 5: no lock frame door_lock_nothing.png\"",
                  "map a room 1 object 6: the door's animation door_lock_ice has 1 frame(s); it opens from the first to the last",
                  "map b room 3 object 2: no door of room 1 of a leads back to room 3",
              }));
}

TEST_F(MapCheckTest, AMapOpenedDirectlyGivesTheQuestItemsOrbsAndRunesOfItsPlayerLine) {
    // The quest items are keyed by the content names the game reads; an orb or rune given alone
    // still writes its whole group, so the others read as not held rather than being skipped.
    const std::string maps = buildMaps({{"start", R"(map start
player RoomID=0 Position=30,18 ItemsQuest=gem,lavakeyrestored,fish OrbGreen=true RunesAvailable=ra,n
room 0
object MapTP start_game 1 pos=30,18
)"}});
    ASSERT_FALSE(maps.empty());
    Interface::resetInventory();
    GameMap::applyMapStartData = true;
    GameMap* map = GameMap::create(maps + "/start.plist");
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Interface::itemCount(ItemQuest, i), (i == 0 || i == 7 || i == 11) ? 1 : 0) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Interface::itemCount(ItemOrb, i), i == 1 ? 1 : 0) << i;
    for (int i = 0; i < RuneLetterCount; ++i) EXPECT_EQ(runeAvailable[size_t(i)], i == 0 || i == 11) << i;
}
