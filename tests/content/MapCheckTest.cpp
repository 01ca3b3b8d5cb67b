// The content check on the built demo maps (each map clean, its doors, objects and frames, and the
// world walked from a new game), its own findings on small broken maps, and the start block's quest
// items and groups read back through the game's map loading.
#include "MapCheck.h"

#include "support/TempFolder.h"
#include "world/WorldFixtures.h"

#include "core/AnimationBuilder.h"
#include "core/ItemKinds.h"
#include "core/ResourceArchives.h"
#include "enemies/DarkBlob.h"
#include "enemies/Knight.h"
#include "events/CristalEgg.h"
#include "ui/Interface.h"
#include "ui/RuneLanguage.h"
#include "world/GameMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

USING_NS_CC;

namespace {

// Faults of the built maps still to mend. Each line is a finding's text as the check prints it.
// Left: side rooms of the forest whose flowers and firefly ask words of runes found in later books,
// the town's second smith, who asks for the volcano's lava key pieces, and the snow guardian, met
// before the fir tree's fish can be had. The whole list of the tree's
// findings: tests/content/map-findings.sh.
const std::set<std::string> kKnownMapFaults = {
    "map forest room 1 object 34: asks the word \"iza\" before she can compose it: i (from map snowcave room 1 object 9), za (from map snowcave room 1 object 10) come later",
    "map forest room 1 object 33: asks the word \"tafa\" before she can compose it: ta (from map swampcave room 1 object 10), fa (from map swampcave room 2 object 13) come later",
    "map forest room 1 object 35: asks the word \"tafa\" before she can compose it: ta (from map swampcave room 1 object 10), fa (from map swampcave room 2 object 13) come later",
    "map forestcave room 0 object 44: asks the word \"tafa\" before she can compose it: ta (from map swampcave room 1 object 10), fa (from map swampcave room 2 object 13) come later",
    "map forestcave room 0 object 45: asks the word \"tafa\" before she can compose it: ta (from map swampcave room 1 object 10), fa (from map swampcave room 2 object 13) come later",
    "map nutcity room 0 object 22: asks for lavakey before she can have it: it comes later, from map volcano room 2 object 54",
    "map nutcity room 0 object 22: asks for lavastone1 before she can have it: it comes later, from map cave room 2 object 324",
    "map nutcity room 0 object 22: asks for lavastone2 before she can have it: it comes later, from map catacombs room 1 object 324",
    "map nutcity room 0 object 22: asks for lavastone3 before she can have it: it comes later, from map catacombs room 2 object 343",
    "map snow room 1 object 303: asks for fish before she can have it: it comes later, from map snow room 0 object 50",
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

    // Builds the given map sources with the resource builder, in the subfolder `under` of the test's
    // folder; the folder of the built maps, or "" when the build fails.
    std::string buildMaps(const std::vector<std::pair<std::string, std::string>>& maps,
                          const std::string& under = "") {
        const std::string root = folder.path() + under;
        std::string manifest;
        for (const auto& [name, text] : maps) {
            folder.write(under + "in/maps/" + name + ".map", text);
            manifest += "maps/" + name + ".map\n";
        }
        folder.write(under + "in/manifest.txt", manifest);
        const std::string cmd = std::string("\"") + BW_RESBUILD + "\" \"" + root + "in\" \"" + root +
                                "out\" > \"" + root + "build.txt\" 2>&1";
        if (std::system(cmd.c_str()) != 0) return "";
        return root + "out/Resources/Maps";
    }

    TempFolder folder;
};

std::vector<std::string> texts(const std::vector<mapcheck::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings)
        out.push_back(f.text());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(MapCheckTest, TheDemoWorldIsCleanAndWalkableFromANewGame) {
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
background forest
object MapTP door_basic 1 pos=30,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
object MapTP door_basic 3 pos=60,18 LinkedMap=s: LinkedRoom=5 LinkedDoor=1 LockerName=s:
object MapTP door_basic 4 pos=90,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=99 LockerName=s:
object MapTP door_basic 5 pos=120,18 LinkedMap=elsewhere LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP door_basic 6 pos=150,18 LinkedMap=s: LinkedRoom=2 LinkedDoor=7 LockerName=s:
object Common coffre_small 8 pos=190,18 Contain=gemm
object Common coffre_small 9 pos=210,18 Contain=gem
room 1
background forest
object MapTP door_basic 2 pos=30,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP door_opened 10 pos=60,18 LinkedMap=s: LinkedRoom=-1 LinkedDoor=-1 LockerName=s:
object MapTP door_basic 11 pos=90,18 LinkedMap=s: LinkedRoom=s:two LinkedDoor=1 LockerName=s:
room 2
background forest
object MapTP start_game 7 pos=30,18
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map broken room 0 object 3: leads to room 5 of broken, which does not exist",
                  "map broken room 0 object 4: leads to object 99 of room 1 of broken, which does not exist",
                  "map broken room 0 object 5: leads to map elsewhere, which does not exist",
                  "map broken room 0 object 6: no door of room 2 of broken leads back to room 0",
                  "map broken room 0 object 8: contains \"gemm\", which is no content kind",
                  "map broken room 1 object 11: building it logs \"door 11: LinkedRoom is not a number; the "
                  "door leads nowhere\"",
              }));
}

TEST_F(MapCheckTest, DoorsAreFollowedIntoOtherMapsAndBuiltFromTheSheetsTheirClassesRead) {
    // a's door leads into b, whose door leads back; b's second door leads into a room of a that
    // has no door to b. An object the factory does not know is named too, and doors of room 1 (each
    // leading into its own room) whose leaf, lock or frame count the sheets do not give.
    const std::string maps = buildMaps({{"a", R"(map a
room 0
background forest
object MapTP door_basic 1 pos=30,18 LinkedMap=b LinkedRoom=3 LinkedDoor=1 LockerName=s:
room 1
background forest
object MapTP start_game 2 pos=30,18
object Common no_such_thing 3 pos=60,18
object MapTP door_missing 4 pos=90,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
object MapTP door_basic 5 pos=120,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=door_lock_nothing
object MapTP door_lock_ice 6 pos=150,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=2 LockerName=s:
)"},
                                        {"b", R"(map b
room 3
background forest
object MapTP door_basic 1 pos=30,18 LinkedMap=a LinkedRoom=0 LinkedDoor=1 LockerName=s:
object MapTP offscreen_exit 2 pos=30,-80 TriggerArea={{0,0},{24,24}} OutDirection=Down LinkedMap=a LinkedRoom=1 LinkedDoor=2
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map a room 1 object 3: the factory knows no Common \"no_such_thing\"",
                  "map a room 1 object 4: building it logs \"door: no frame door_missing_0000.png\"",
                  "map a room 1 object 4: the door's animation door_missing has 0 frame(s); it opens from "
                  "the first to the last",
                  "map a room 1 object 5: building it logs \"door 5: no lock frame door_lock_nothing.png\"",
                  "map a room 1 object 6: its picture door_lock_ice_0000.png is drawn over x -5..5 about its "
                  "centre, wider than the part that answers Up (x -3..3): a door's picture is twice as wide as "
                  "the door drawn in it",
                  "map a room 1 object 6: the door's animation door_lock_ice has 1 frame(s); it opens from "
                  "the first to the last",
                  "map b room 3 object 2: no door of room 1 of a leads back to room 3",
              }));
}

TEST_F(MapCheckTest, TheWalkFromANewGameNamesWhatSheCannotReachAndWhatIsAskedBeforeSheCanHaveIt) {
    // A new game's house gives the forest book and leads to the library, whose book stand opens the
    // forest. The board and a key lie at the forest's start; the key opens room 2, which holds the
    // violin and the rune ra. Asked at the start already: the gem (nowhere), the violin and the word
    // "ra" of the door to room 3. Room 3's door asks "n", a rune that lies nowhere, before the arena
    // of room 4; room 2's guardian asks "ha" (nowhere) before the door on its far side to room 5's
    // arena. No book leads to the swamp.
    const std::string maps = buildMaps({{"maison", R"(map maison
room 0
background forest
object MapTP start_game 1 pos=30,18
object Common coffre_big 2 pos=60,18 Contain=forestbook
)"},
                                        {"biblioin", R"(map biblioin
room 8
background forest
object MapTP start_game 1 pos=120,120
object Common choose_book 4 pos=200,42 BooksPositionID=i:5
object Common point_light 5 pos=250,120 LightRadius=r:70
)"},
                                        {"forest", R"(map forest
room 1
background forest
object MapTP start_game 1 pos=30,120
object Common coffre_small 2 pos=60,18 Contain=musicom
object Common key 3 pos=90,18
object Ennemi nutyh 4 pos=120,38 Sentences="a:tadai tafa zaika|iza zaika|datan tafa|tadai tafa" Answers=a:ui_gem|ui_gem
object Ennemi frogviolin 5 pos=150,36 Sentences="a:zan ohaza|iza kada|datan tafa|tadai tafa" Answers=a:ui_violin|ui_violin
object MapTP door_basic 6 pos=180,18 LinkedMap=s: LinkedRoom=2 LinkedDoor=7 LockerName=door_lock_key
object MapTP door_wood 8 pos=210,18 LinkedMap=s: LinkedRoom=3 LinkedDoor=9 LockerName=door_lock_red RuneToUnlock=ra
room 2
background forest
object MapTP door_basic 7 pos=30,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=6 LockerName=s:
object Common coffre_small 10 pos=70,18 Contain=violin
object Common coffre_small 11 pos=90,18 Contain=runera
object MapTP repop_area 15 pos=150,18
object Ennemi forest_guardian 16 pos=200,198 GuardianMusicom=15 Sentences="a:tadai ohaza|" Answers=a:ha
object MapTP door_basic 17 pos=300,18 LinkedMap=s: LinkedRoom=5 LinkedDoor=18 LockerName=s:
room 3
background forest
object MapTP door_wood 9 pos=30,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=8 LockerName=s:
object MapTP door_wood 12 pos=60,18 LinkedMap=s: LinkedRoom=4 LinkedDoor=13 LockerName=door_lock_red RuneToUnlock=n
room 4
background forest
object MapTP door_wood 13 pos=30,18 LinkedMap=s: LinkedRoom=3 LinkedDoor=12 LockerName=s:
object Scalable BossRoomEvent 14 pos=200,100 SpriteSize=s:{300,200}
room 5
background forest
object MapTP door_basic 18 pos=30,18 LinkedMap=s: LinkedRoom=2 LinkedDoor=17 LockerName=s:
object Scalable BossRoomEvent 19 pos=200,100 SpriteSize=s:{300,200}
)"},
                                        {"swamp", R"(map swamp
room 0
background forest
object MapTP start_game 1 pos=30,120
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::vector<std::string>{"forest", "swamp"})),
              (std::vector<std::string>{
                  "map biblioin room 8 object 4: the way to map swamp room 0 stays shut: it needs 1 "
                  "swampbook (she has 0)",
                  "map forest room 1 object 4: asks for gem, which she never obtains",
                  "map forest room 1 object 5: asks for violin before she can have it: it comes later, from "
                  "map forest "
                  "room 2 object 10",
                  "map forest room 1 object 8: asks the word \"ra\" before she can compose it: ra (from map "
                  "forest room 2 "
                  "object 11) come later",
                  "map forest room 2 object 16: asks the word \"ha\", but she never gets ha",
                  "map forest room 2 object 16: the way to map forest room 2 stays shut: it needs the word "
                  "\"ha\" (never: ha)",
                  "map forest room 3 object 12: asks the word \"n\", but she never gets n",
                  "map forest room 3 object 12: the way to map forest room 4 stays shut: it needs the word "
                  "\"n\" (never: n)",
                  "map forest room 4 object 14: the boss arena is not reached from the library",
                  "map forest room 5 object 19: the boss arena is not reached from the library",
                  "map swamp: no way leads here from the library",
              }));
}

TEST_F(MapCheckTest, TheEggsLeadBackToTheLibraryAndTheEggDoorOpensOnlyWithAllFour) {
    // The forest, entered from the book stand, has no start point: its eggs are the way back. The
    // library's egg door leads to the dark palace, whose final form leads to Eden, and Eden home.
    struct Case {
        const char* name;
        const char* eggs;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"four", "egg_blue egg_green egg_yellow egg_red", {}},
        {"three",
         "egg_blue egg_green egg_yellow",
         {"map biblioin room 8 object 6: the way to map darkpalace room 0 stays shut: it needs 1 " +
              Interface::itemName(ItemEgg, CristalEgg::eggIndex("egg_red")) + " (she has 0)",
          "map darkpalace room 0 object 4: the boss arena is not reached from the library",
          "map darkpalace: no way leads here from the library",
          "map eden: no way leads here from the library", "map maison2: no way leads here from the library"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string forest = "map forest\nroom 1\nbackground forest\n";
        std::istringstream eggs(c.eggs);
        int id = 1;
        for (std::string egg; eggs >> egg; ++id)
            forest += "object Common " + egg + " " + std::to_string(id) + " pos=" + std::to_string(60 * id) +
                      ",32\n";
        const std::string maps = buildMaps(
            {{"maison", "map maison\nroom 0\nbackground forest\nobject MapTP start_game 1 pos=30,120\n"
                        "object Common coffre_big 2 pos=60,18 Contain=forestbook\n"},
             {"biblioin", R"(map biblioin
room 8
background forest
object MapTP start_game 1 pos=120,120
object Common choose_book 4 pos=200,42 BooksPositionID=i:5
object Common point_light 5 pos=250,120 LightRadius=r:70
object MapTP door_big1 6 pos=300,30 LinkedMap=darkpalace LinkedRoom=0 LinkedDoor=2 LockerName=s: EggDoor=true
)"},
             {"forest", forest},
             {"darkpalace", R"(map darkpalace
room 0
background forest
object MapTP door_basic 2 pos=30,18 LinkedMap=biblioin LinkedRoom=8 LinkedDoor=6 LockerName=s:
object Scalable BossRoomEvent 4 pos=300,100 SpriteSize=s:{400,200}
object Ennemi anguis_final 3 pos=300,60 Phase=3
)"},
             {"eden", "map eden\nroom 0\nbackground forest\nobject MapTP start_game 1 pos=120,120\nobject Common plimbo_eden 4 "
                      "pos=400,60\n"},
             {"maison2",
              "map maison2\nroom 0\nbackground forest\nobject MapTP door_opened 1 pos=30,18 LinkedMap=s: LinkedRoom=-1 "
              "LinkedDoor=-1 LockerName=s:\nobject Common room_continue 2 pos=240,135\n"}},
            std::string(c.name) + "/");
        ASSERT_FALSE(maps.empty());
        std::vector<std::string> expected = c.findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(
            texts(mapcheck::checkMapFolder(maps, std::vector<std::string>{"darkpalace", "eden", "maison2"})),
            expected);
    }
}

TEST_F(MapCheckTest, ARoomWithoutABackgroundIsRefusedUnlessItsMapMarksItDark) {
    // Room 0 has the forest's background, room 1 none, room 2 none but marked dark on purpose,
    // room 3 one the backgrounds archive does not hold.
    const std::string maps = buildMaps({{"rooms", R"(map rooms
room 0
background forest
room 1
room 2
background - dark
room 3
background nowhere
)"}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map rooms room 1: has no background, so it is drawn against black (a room dark on "
                  "purpose says so: background - dark)",
                  "map rooms room 3: its background \"nowhere\" has no picture nowherea_0000.png in "
                  "backgrounds.dat",
                  "map rooms room 3: its background \"nowhere\" has no picture nowhereb_0000.png in "
                  "backgrounds.dat",
                  "map rooms room 3: its background \"nowhere\" has no picture nowherec_0000.png in "
                  "backgrounds.dat",
              }));
}

TEST_F(MapCheckTest, NoEnemyStandsWithinReachOfAPlaceSheArrivesAt) {
    // Room 0: the map's start block, a start point, the respawn area, a pad and the door that room
    // 1's door leads to, each with an enemy just inside the clearance and one just outside it; the
    // second door of room 1, which no door leads to, is no arrival, so the enemy beside it is free.
    const int in = int(mapcheck::kEnemyClearance) - 1, out = int(mapcheck::kEnemyClearance) + 1;
    auto at = [](int x, int y) { return " pos=" + std::to_string(x) + "," + std::to_string(y); };
    std::string text = "map near\nrepop near 0 3\nplayer RoomID=0 Position=1000,500\nroom 0\nbackground forest\n"
                       "object MapTP start_game 1 pos=1000,1000\n"
                       "object MapTP repop_area 3 pos=2000,1000\n"
                       "object MapTP teleport 4 pos=3000,1000\n"
                       "object MapTP door_basic 5 pos=4000,1000 LinkedMap=s: LinkedRoom=1 LinkedDoor=6 LockerName=s:\n";
    int id = 10;
    for (int x : {1000, 2000, 3000, 4000}) {
        text += "object Ennemi acidblob " + std::to_string(id++) + at(x + in, 1000) + "\n";
        text += "object Ennemi knight1 " + std::to_string(id++) + at(x - out, 1000) + "\n";
    }
    text += "object Ennemi acidblob " + std::to_string(id++) + at(1000, 500 - in) + "\n";
    text += "room 1\nbackground forest\n"
            "object MapTP door_basic 6 pos=30,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=5 LockerName=s:\n"
            "object MapTP door_basic 7 pos=600,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=5 LockerName=s:\n"
            "object Ennemi acidblob 30 pos=630,18\n";
    const std::string maps = buildMaps({{"near", text}});
    ASSERT_FALSE(maps.empty());
    const std::string nearer = ", nearer than " + std::to_string(out - 1) + " px";
    const std::string just = std::to_string(in) + " px from ";
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map near room 0 object 10: AcidBlob stands " + just + "the start point (object 1)" + nearer,
                  "map near room 0 object 12: AcidBlob stands " + just + "the respawn area (object 3)" + nearer,
                  "map near room 0 object 14: AcidBlob stands " + just + "the pad (object 4)" + nearer,
                  "map near room 0 object 16: AcidBlob stands " + just + "the arrival at door 5" + nearer,
                  "map near room 0 object 18: AcidBlob stands " + just + "the map's start" + nearer,
              }));
}

TEST_F(MapCheckTest, AContinueStartsInTheRoomSheFirstEnteredTheMapBy) {
    // The book sets her down in the forest's room 1; room 0 lies past a door from there. The
    // respawn point must be in room 1, and be there.
    struct Case {
        const char* name;
        const char* repop;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"where the book sets her down", "repop forest 1 2", {}},
        {"a room further on",
         "repop forest 0 5",
         {"map forest: the respawn point (room 0 object 5 of forest) is not in room 1, the room she first "
          "enters forest by"}},
        {"an object of another room", "repop forest 1 5",
         {"map forest: the respawn point (room 1 object 5 of forest) does not exist"}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string maps = buildMaps(
            {{"maison", "map maison\nroom 0\nbackground forest\nobject MapTP start_game 1 pos=30,120\n"
                        "object Common coffre_big 2 pos=60,18 Contain=forestbook\n"},
             {"biblioin", R"(map biblioin
room 8
background forest
object MapTP start_game 1 pos=120,120
object Common choose_book 4 pos=200,42 BooksPositionID=i:5
object Common point_light 5 pos=250,120 LightRadius=r:70
)"},
             {"forest", std::string("map forest\n") + c.repop + R"(
room 1
background forest
object MapTP start_game 1 pos=30,120
object MapTP repop_area 2 pos=60,18
object MapTP door_basic 3 pos=400,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=4 LockerName=s:
room 0
background forest
object MapTP door_basic 4 pos=30,18 LinkedMap=s: LinkedRoom=1 LinkedDoor=3 LockerName=s:
object MapTP repop_area 5 pos=300,18
)"}},
            std::to_string(folder++) + "/");
        ASSERT_FALSE(maps.empty());
        EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::vector<std::string>{"forest"})), c.findings);
    }
}

TEST_F(MapCheckTest, AnAnimationShorterThanTheFrameItsClassActsOnIsNamed) {
    // The cache holds a three-frame animation under the name of the dark blob's shot (the shot
    // leaves at its kShotFrame) and of the knight's swing (its box is live from kFirstLiveFrame).
    const std::string maps = buildMaps({{"short", R"(map short
room 0
background forest
object Ennemi darkblob 1 pos=30,18
object Ennemi knight1 2 pos=90,18
)"}});
    ASSERT_FALSE(maps.empty());
    loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName(
            animationFrameStem("door_basic", i) + ".png"));
    const std::string shot = DarkBlob::animationNames[4], swing = Knight::animationNames[Knight::Attack];
    for (const std::string& name : {shot, swing})
        AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, 0.1f), name);
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map short room 0 object 1: the animation " + shot +
                      " has 3 frame(s); DarkBlob acts on its frame " + std::to_string(DarkBlob::kShotFrame) +
                      ", so it needs " + std::to_string(DarkBlob::kShotFrame + 1),
                  "map short room 0 object 2: the animation " + swing +
                      " has 3 frame(s); Knight acts on its frame " + std::to_string(Knight::kFirstLiveFrame) +
                      ", so it needs " + std::to_string(Knight::kFirstLiveFrame + 1),
              }));
}

TEST_F(MapCheckTest, AMapOpenedDirectlyGivesTheQuestItemsOrbsAndRunesOfItsPlayerLine) {
    // The quest items are keyed by the content names the game reads; an orb or rune given alone
    // still writes its whole group, so the others read as not held rather than being skipped.
    const std::string maps = buildMaps({{"start", R"(map start
player RoomID=0 Position=30,18 ItemsQuest=gem,lavakeyrestored,fish OrbGreen=true RunesAvailable=ra,n
room 0
background forest
object MapTP start_game 1 pos=30,18
)"}});
    ASSERT_FALSE(maps.empty());
    Interface::resetInventory();
    GameMap::applyMapStartData = true;
    GameMap* map = GameMap::create(maps + "/start.plist");
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Interface::itemCount(ItemQuest, i), (i == 0 || i == 7 || i == 11) ? 1 : 0) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Interface::itemCount(ItemOrb, i), i == 1 ? 1 : 0) << i;
    for (int i = 0; i < RuneLetterCount; ++i)
        EXPECT_EQ(runeAvailable[size_t(i)], i == 0 || i == 11) << i;
}

TEST_F(MapCheckTest, ADoorDrawnWiderThanThePartThatAnswersUpIsNamed) {
    // The cache holds a door set whose shut picture is the 24 px wide chest, painted over nearly all
    // its width, where the door answers Up over the middle 12 px; the demo door beside it is drawn
    // within its trigger.
    const std::string maps = buildMaps({{"doors", R"(map doors
room 0
background forest
object MapTP door_basic 1 pos=30,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=2 LockerName=s:
object MapTP door_chest 2 pos=90,18 LinkedMap=s: LinkedRoom=0 LinkedDoor=1 LockerName=s:
)"}});
    ASSERT_FALSE(maps.empty());
    loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 2; ++i) {
        SpriteFrame* chest = SpriteFrameCache::getInstance()->getSpriteFrameByName(animationFrameStem("coffre_small", i) + ".png");
        ASSERT_NE(chest, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(chest, animationFrameStem("door_chest", i) + ".png");
        frames.pushBack(chest);
    }
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, 0.1f), "door_chest");
    EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)),
              (std::vector<std::string>{
                  "map doors room 0 object 2: its picture door_chest_0000.png is drawn over x -11..11 about its "
                  "centre, wider than the part that answers Up (x -6..6): a door's picture is twice as wide as the "
                  "door drawn in it",
              }));
}

TEST_F(MapCheckTest, TheRulesOfWhereSheStandsAndWhatSheSeesRefuseEachBrokenRoom) {
    // Each room a walled box of 12 px cells, 480 x 276 unless said: what the view, the camera and
    // the HUD make of it.
    auto box = [](int cols, const std::string& extra) {
        std::string text = "tileset house\n" + extra + "grid\n  " + std::string(size_t(cols), '#') + "\n";
        for (int r = 0; r < 21; ++r) text += "  #" + std::string(size_t(cols - 2), '.') + "#\n";
        return text + "  " + std::string(size_t(cols), '#') + "\nend\n";
    };
    // The left wall three cells thick, as the forest's hollow has it.
    auto thickLeftWall = [](std::string text) {
        for (size_t at = text.find("  #."); at != std::string::npos; at = text.find("  #.", at))
            text.replace(at, 5, "  ###");
        return text;
    };
    struct Case {
        const char* name;
        std::string room;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"a clean room",
         "camera 1 1\nbackground forest\n" + box(40, "") +
             "object MapTP start_game 1 pos=240,60\nobject Common coffre_small 2 pos=120,22\n",
         {}},
        {"limits that stop short of the left wall",
         "camera 1 1\nbackground forest\n" + box(50, "camera_limits off\n") +
             "object Scalable camera_limits 2 pos=318,138 SpriteSize=s:{-564,-276}\n",
         {"map rooms room 0: she can stand at x 12..588 on y 12..12, where her body as drawn spans x 1..599 y "
          "12..50, outside the camera limits x 36..600 y 0..276: the camera stops and she leaves the view",
          "map rooms room 0: the wall that stops her at x 12 on y 12 (the block at x 0..12 y 0..264) shows 0 px "
          "inside the camera limits x 36..600 y 0..276: she stops against nothing the screen shows"}},
        // Her collider stops at the thick wall's face, where the limits end: her picture reaches past
        // it, and none of the wall is in view.
        {"limits at the face of a thick wall",
         "camera 1 1\nbackground forest\n" + thickLeftWall(box(50, "camera_limits off\n")) +
             "object Scalable camera_limits 2 pos=318,138 SpriteSize=s:{-564,-276}\n",
         {"map rooms room 0: she can stand at x 36..588 on y 12..12, where her body as drawn spans x 25..599 y "
          "12..50, outside the camera limits x 36..600 y 0..276: the camera stops and she leaves the view",
          "map rooms room 0: the wall that stops her at x 36 on y 12 (the block at x 0..36 y 0..264) shows 0 px "
          "inside the camera limits x 36..600 y 0..276: she stops against nothing the screen shows"}},
        {"a chest in the wall, and a snake lying in the floor on purpose",
         "camera 1 1\nbackground forest\n" + box(40, "") +
             "object Common coffre_small 2 pos=6,100\nobject Ennemi watersnake 3 pos=200,4 InSolid=true\n",
         {"map rooms room 0 object 2: Coffre (its foot at x -5..17 y 90) sinks into the ground: the ground "
          "under it is at y 264",
          "map rooms room 0 object 2: Common \"coffre_small\" lies inside solid ground (the block at x 0..12 "
          "y 0..264); one there on purpose says so: InSolid=true"}},
        {"a view zoomed out past its background",
         "camera 0.64 0.64\nbackground forest\n" + box(80, "") + "object MapTP start_game 1 pos=240,60\n",
         {"map rooms room 0: its background \"forest\" does not fill the view at zoom 0.64: its back layer "
          "spans x -895..1255 y 48..221 of the view's 0..480 x 0..270"}},
        {"a start by the counter boxes",
         "camera 1 1\nbackground forest\n" + box(40, "") + "object MapTP start_game 1 pos=36,150\n",
         {"map rooms room 0: the start point (object 1) draws her under the HUD's counter box "
          "luciole_miniquete at zoom 1 (she at x 29..43 y 128..160, the panel at x 17..55 y 135..161 of "
          "the view)"}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string maps =
            buildMaps({{"rooms", "map rooms\ntiles house\nroom 0\n" + c.room}}, std::to_string(folder++) + "/");
        ASSERT_FALSE(maps.empty());
        EXPECT_EQ(texts(mapcheck::checkMapFolder(maps, std::nullopt)), c.findings);
    }
}

TEST_F(MapCheckTest, NoPlaceThatAnswersUpOverADoorAndWhatStandsStandsOnTheGround) {
    // A walled room 720 px wide, its floor at y 12, a falling slope in the cell at x 240..252 (from
    // y 24 down to the floor). Start point 1 stands by the slope: the game sets its beam on the
    // slope's surface at the beam's west end, 6 px over the floor, and the beam hangs over the lower
    // part of the slope and the floor beyond it; start point
    // 2 stands over door 3, and a chest at door 4. Beside door 13, the beam of start point 12 ends
    // 6 px short of it, narrower than her trigger (10 px), and the book stand 14 lies 12 px from it,
    // narrower than her body (14 px), by which the stand knows her; chest 16 lies 10 px from door 4,
    // as wide as her trigger: clean. A chest in the air, a torch sunk into the floor beside one on it,
    // a table in the air;
    // a window and a bat up high, which hang and fly.
    std::string text =
        "map up\ntiles house\ndecos house\nroom 0\ncamera 1 1\nbackground forest\ntileset house\n"
        "grid\n  " +
        std::string(60, '#') + "\n";
    for (int r = 0; r < 21; ++r)
        text += "  #" + std::string(58, '.') + "#\n";
    text.replace(text.rfind('.') - 38, 1, "\\");
    text += "  " + std::string(60, '#') +
            "\nend\n"
            "object MapTP start_game 1 pos=258,120\n"
            "object MapTP start_game 2 pos=100,100\n"
            "object MapTP door_basic 3 pos=100,30 LinkedMap=s: LinkedRoom=0 LinkedDoor=4 LockerName=s:\n"
            "object MapTP door_basic 4 pos=400,30 LinkedMap=s: LinkedRoom=0 LinkedDoor=3 LockerName=s:\n"
            "object Common coffre_small 5 pos=400,22\n"
            "object Common coffre_small 6 pos=150,40\n"
            "object Common torche 7 pos=170,20\n"
            "object Common torche 8 pos=190,24\n"
            "object Deco house_table 9 pos=500,60\n"
            "object Deco house_window 10 pos=550,150\n"
            "object Ennemi bat 11 pos=424,240\n"
            "object MapTP start_game 12 pos=590,100\n"
            "object MapTP door_basic 13 pos=620,30 LinkedMap=s: LinkedRoom=0 LinkedDoor=3 LockerName=s:\n"
            "object Common choose_book 14 pos=656,24\n"
            "object Common coffre_small 16 pos=434,22\n";
    const std::string maps = buildMaps({{"up", text}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(
        texts(mapcheck::checkMapFolder(maps, std::nullopt)),
        (std::vector<std::string>{
            "map up room 0 object 12: the start point's light column (x 578..602 y -140..100) lies 6 px "
            "across and 0 px up or down from the trigger of door 13 (x 608..632 y 12..48): she, 10 px wide "
            "and 32 px tall, touches both at once",
            "map up room 0 object 14: the book stand (x 644..668 y 12..36) lies 12 px across and 0 px up or "
            "down from the trigger of door 13 (x 608..632 y 12..48): she, 14 px wide and 32 px tall, "
            "touches both at once",
            "map up room 0 object 1: the start point's light column (its foot at y 18) hangs over a drop "
            "at x 247..270 by up to 6 px: a column of light stands on flat ground",
            "map up room 0 object 2: the start point's light column (x 88..112 y -140..100) lies 0 px "
            "across and 0 px up or down from the trigger of door 3 (x 88..112 y 12..48): she, 10 px wide "
            "and 32 px tall, touches both at once",
            "map up room 0 object 5: the chest (x 388..412 y 12..32) lies 0 px across and 0 px up or down "
            "from the trigger of door 4 (x 388..412 y 12..48): she, 10 px wide and 32 px tall, touches "
            "both at once",
            "map up room 0 object 6: Coffre (its foot at x 139..161 y 30) stands in the air: the ground "
            "under it is at y 12",
            "map up room 0 object 7: LightObject (its foot at x 168..172 y 8) sinks into the ground: the "
            "ground under it is at y 12",
            "map up room 0 object 9: the decoration house_table (its foot at x 485..515 y 52) stands in the "
            "air: the ground under it is at y 12",
        }));
}

TEST_F(MapCheckTest, AColumnOfLightStandsOnFlatGroundUnderItsWholeSwayingBeam) {
    // A walled room 720 px wide, its floor at y 12; a one-cell step at x 264..276 and, from x 504 to
    // the east wall, a floor one cell higher (y 24). The rays sweep 12 px either side of the
    // column's point. Start point 1 and pad 2 stand on flat floor; start point 3 stands by the step,
    // its beam seated on the step and hanging over the floor beside it; start point 4 stands on the
    // high floor against the east wall (x 708..720, above the start point), which no beam is seated
    // on, and its beam is drawn into the wall.
    std::string text =
        "map columns\ntiles house\nroom 0\ncamera 1 1\nbackground forest\ntileset house\ngrid\n  " +
        std::string(60, '#') + "\n";
    for (int r = 0; r < 20; ++r)
        text += "  #" + std::string(58, '.') + "#\n";
    text += "  #" + std::string(21, '.') + "#" + std::string(19, '.') + std::string(17, '#') + "#\n";
    text += "  " + std::string(60, '#') +
            "\nend\n"
            "object MapTP start_game 1 pos=100,120\n"
            "object MapTP teleport 2 pos=180,18\n"
            "object MapTP start_game 3 pos=282,120\n"
            "object MapTP start_game 4 pos=700,120\n";
    const std::string maps = buildMaps({{"columns", text}});
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(
        texts(mapcheck::checkMapFolder(maps, std::nullopt)),
        (std::vector<std::string>{
            "map columns room 0 object 3: the start point's light column (its foot at y 24) hangs over a "
            "drop at x 276..294 by up to 12 px: a column of light stands on flat ground",
            "map columns room 0 object 4: the start point's light column (its foot at y 24) sinks into the "
            "ground at x 708..712 by up to 240 px: a column of light stands on flat ground",
        }));
}
