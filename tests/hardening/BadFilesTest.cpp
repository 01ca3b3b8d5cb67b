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
#include "effects/LightSource.h"
#include "objects/ColorLight.h"
#include "objects/Grass.h"
#include "objects/PushableObject.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/SlotSelection.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/Rain.h"
#include "world/RainImpacts.h"
#include "world/Snow.h"
#include "world/TiledSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <type_traits>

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
    // Continues the slot (0 unless told) holding `state` and steps through the whole preload.
    Brambleway* continueWith(const ValueMap& state, int slot = 0) {
        writeSaveSlot(slot, state, false);
        Scene* scene = Game::createScene("continue" + std::to_string(slot));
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
    static ValueMap save(const std::string& entryMap, ValueMap player, int room = 0, int object = 3) {
        return ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value(entryMap)},
                                                  {"EntryRoom", Value(room)},
                                                  {"EntryObject", Value(object)}})},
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

// Damaged maps and slots through the game's own reading: the continued run enters the map (the
// heroine's glow and the room's lights drawn for a few frames) and the slot screen shows the slot.
// Every number comes out as what a colour, an opacity or the heart bar holds, with a log line
// naming where it came from, and a name leaving the resource tree opens no file: the room goes on
// without that picture.
// Each case continues a run of its own: one ctest entry each, with its own time.
class DamagedMapOrSlotTest : public BadFilesTest, public ::testing::WithParamInterface<int> {};
constexpr int kDamagedMapOrSlotCases = 22;

TEST_P(DamagedMapOrSlotTest, NumbersAndNamesAreCutDownAsTheGameReadsThem) {
    FileUtils* files = FileUtils::getInstance();
    // A real picture outside the resource tree, for a tile name to point at.
    TempFolder outside;
    const Data picture = files->getDataFromFile("level_selection_glow.png");
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(files->writeFileAtomically(outside.path() + "tiles.png", picture.getBytes(), size_t(picture.getSize())));
    const std::string outsideTiles = outside.path() + "tiles";
    // The damaged copies of the first map are found by the resource lookup, as a map of the game is.
    TempFolder maps;
    files->addSearchPath(maps.path(), true);

    using Damage = std::function<void(ValueMap& room, ValueMap& heroine)>;
    // `map` is the damaged map's file, each case's own.
    using Check = std::function<void(Brambleway* run, const std::string& log, const std::string& map)>;
    using CardCheck = std::function<void(Sprite* card)>;
    auto light = [](const Value& intensity) -> Damage {
        return [intensity](ValueMap& room, ValueMap&) {
            room["Light"] = Value(ValueMap{{"GlobalLight", Value("on")},
                                           {"GlobalLightIntensity", intensity},
                                           {"GlobalLightRed", Value(1e10)},
                                           {"GlobalLightGreen", Value(-5)},
                                           {"GlobalLightBlue", Value(300)}});
        };
    };
    auto litFully = [](Brambleway* run, const std::string& log, const std::string& map) {
        EXPECT_EQ(run->map->currentRoom->globalLightIntensity, 1.0f);
        EXPECT_EQ(run->map->currentRoom->globalLightColor, Color3B(255, 0, 255));
        EXPECT_NE(log.find(map + ", room 0: \"GlobalLightIntensity\""), std::string::npos) << log;
    };
    auto object = [](int id, ValueMap fields) -> Damage {
        return [id, fields](ValueMap& room, ValueMap&) {
            ValueMap made = fields;
            made["ID"] = Value(id);
            made["Position"] = Value("{200,120}");
            made["ZDepth"] = Value(3);
            room["Objects"].asValueMap()["Object_" + std::to_string(id)] = Value(made);
        };
    };
    auto life = [](const Value& value) -> Damage {
        return [value](ValueMap&, ValueMap& heroine) {
            heroine["MaxLife"] = Value(3);
            heroine["Life"] = value;
        };
    };
    auto noLife = [](Brambleway*, const std::string&, const std::string&) { EXPECT_EQ(Interface::life, 0); };
    // One field of an object of the demo room, by the object's ID.
    auto field = [](std::vector<int> ids, const char* key, const Value& value) -> Damage {
        return [ids, key, value](ValueMap& room, ValueMap&) {
            for (auto& entry : room["Objects"].asValueMap()) {
                ValueMap& o = entry.second.asValueMap();
                if (std::find(ids.begin(), ids.end(), o["ID"].asInt()) != ids.end()) o[key] = value;
            }
        };
    };
    auto meteo = [](const Value& intensity) -> Damage {
        return [intensity](ValueMap& room, ValueMap&) { room["Meteo"].asValueMap()["MeteoIntensity"] = intensity; };
    };
    auto logged = [](const std::string& log, const std::string& what) {
        EXPECT_NE(log.find(what), std::string::npos) << what << " in " << log;
    };
    // The rain's drops (reserved as well as made) and the splashes keep to their limits.
    auto rainWithin = [](Brambleway* run) {
        for (Rain* layer : {run->map->rainBack, run->map->rainFront}) {
            ASSERT_NE(layer, nullptr);
            EXPECT_LE(layer->drops.capacity(), size_t(WeatherLayer::kMaxDrops));
            EXPECT_EQ(layer->drops.size(), size_t(layer->dropCount));
        }
        ASSERT_NE(run->map->rainImpacts, nullptr);
        EXPECT_LE(run->map->rainImpacts->intensity, float(WeatherLayer::kMaxIntensity));
    };
    // She stands still in the room a second later, in control.
    auto settlesOnAFloor = [&](Brambleway* run) {
        step(90);
        const Vec2 at = run->player->getPosition();
        step(30);
        EXPECT_LT(run->player->getPosition().distance(at), 1.0f) << "from " << at.x << "," << at.y;
        EXPECT_GT(at.y, run->map->getRoomBottom());
        EXPECT_TRUE(run->player->controllable);
    };
    auto objectOf = [](Brambleway* run, int id) -> GameObject* {
        for (GameObject* o : run->map->currentRoom->objects)
            if (o->id == id) return o;
        return nullptr;
    };
    // The card shows what she will have: no heart full or half full.
    auto noHeartFilled = [](Sprite* card) {
        int filled = 0, empty = 0;
        for (const char* frame : {"ui_life2.png", "ui_life1.png", "ui_life0.png"}) {
            SpriteFrame* shown = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
            ASSERT_NE(shown, nullptr) << frame;
            for (Node* child : card->getChildren()) {
                auto* heart = dynamic_cast<Sprite*>(child);
                if (heart && heart->isVisible() && heart->isFrameDisplayed(shown))
                    ++(frame == std::string("ui_life0.png") ? empty : filled);
            }
        }
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(empty, 3) << "her three containers, empty";
    };
    const struct {
        const char* name;
        Damage damage;
        Check check;
        CardCheck cardCheck;
        // The demo map damaged, and the room and object the continue enters at.
        const char* demoMap = "maison";
        int room = 0;
        int entryObject = 3;
        // Damage to the map as a whole, beside its room's.
        std::function<void(ValueMap& map)> mapDamage = nullptr;
        // Where the damage leaves her no place to stand: how the map's refusal is logged, after its
        // file's name; the continue ends at the title.
        const char* refusal = nullptr;
    } cases[] = {
        {"a room lit far past full light", light(Value(1e10)), litFully, nullptr},
        {"a room lit beyond any float", light(Value(1e300)), litFully, nullptr},
        {"a coloured light beyond any int",
         object(9001, {{"Type", Value("Common")}, {"EditorName", Value("point_light")},
                       {"LightRadius", Value(60)}, {"LightRed", Value(2147483647)}, {"LightGreen", Value(1e10)},
                       {"LightBlue", Value(-1e10)}, {"LightIntensity", Value(1e10)}}),
         [](Brambleway* run, const std::string& log, const std::string& map) {
             ColorLight* lamp = nullptr;
             for (GameObject* o : run->map->currentRoom->objects)
                 if (!lamp) lamp = dynamic_cast<ColorLight*>(o);
             ASSERT_NE(lamp, nullptr);
             EXPECT_EQ(lamp->light->color, Color3B(255, 255, 0));
             EXPECT_EQ(lamp->light->intensity, 1.0f);
             for (const char* key : {"LightRed", "LightGreen", "LightBlue", "LightIntensity"})
                 EXPECT_NE(log.find(map + ", room 0, object 9001: \"" + key), std::string::npos)
                     << key << " in " << log;
         },
         nullptr},
        {"a tile name that is an absolute path",
         object(9002, {{"Type", Value("Editable")}, {"BlocType", Value("bloc")}, {"InitialID", Value(1)},
                       {"EditorName", Value("house_bloc")}, {"TiledSize", Value("{2,2}")},
                       {"TileSize", Value("{12,12}")}, {"SpriteSize", Value("{24,24}")},
                       {"TiledTileName", Value(outsideTiles)}, {"TilesIDs", Value("1-1-1-1")},
                       {"NewMethod", Value(true)}}),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             TextureCache* textures = Director::getInstance()->getTextureCache();
             EXPECT_EQ(textures->getTextureForKey(outsideTiles + ".png"), nullptr) << "the picture outside was read";
             auto& objects = run->map->currentRoom->objects;
             EXPECT_NE(std::find_if(objects.begin(), objects.end(), [](GameObject* o) { return o->id == 9002; }),
                       objects.end())
                 << "the block stands without its picture";
             EXPECT_NE(log.find(map + ", room 0, object 9002"), std::string::npos) << log;
         },
         nullptr},
        {"the smallest life", life(Value(INT_MIN)), noLife, noHeartFilled},
        {"a life below any int", life(Value(-1e10)), noLife, noHeartFilled},
        {"rain a million times heavier than the storm's", meteo(Value(1e6)),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(run->map->currentRoom->meteoIntensity, float(WeatherLayer::kMaxIntensity));
             rainWithin(run);
             logged(log, map + ", room 1: \"MeteoIntensity\"");
         },
         nullptr, "forest", 1, 3},
        {"snow beyond any float", meteo(Value(1e300)),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             ASSERT_NE(run->map->snowFront, nullptr);
             ASSERT_NE(run->map->snowFront->particles, nullptr);
             EXPECT_LE(run->map->snowFront->particles->getTotalParticles(), WeatherLayer::kMaxFlakes);
             logged(log, map + ", room 2: \"MeteoIntensity\"");
         },
         nullptr, "forest", 2, 23},
        // Limits far past the room's own pieces are kept to them, and the rain with them.
        {"a rainy room a million pixels across", field({12999}, "SpriteSize", Value("{-1000000,-1000000}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             rainWithin(run);
             logged(log, "map " + map + ", room 2: camera limits reach more than a screen beyond the room");
             EXPECT_LE(run->map->currentRoom->getCameraLimits().size.width, 1000.0f);
         },
         nullptr, "swamp", 2, 306},
        {"rain on a floor a million tiles wide", field({11000}, "TiledSize", Value("{1000000,1}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             rainWithin(run);
             // The splashes come every third of a second.
             testing::internal::CaptureStderr();
             step(60);
             logged(log + testing::internal::GetCapturedStderr(), map + ", room 1, object 11000: \"splash span\"");
         },
         nullptr, "swamp", 1, 301},
        {"grass at no place", field({20}, "Position", Value("{nan,nan}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(objectOf(run, 20), nullptr) << "the grass stands nowhere: the room has none";
             logged(log, map + ", room 0, object 20: \"Position\" {nan,nan}");
         },
         nullptr, "cave", 0, 300},
        {"grass a million tiles wide", field({20}, "TiledSize", Value("{1000000,1000000}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             auto* grass = dynamic_cast<Grass*>(objectOf(run, 20));
             ASSERT_NE(grass, nullptr);
             EXPECT_EQ(grass->blades.size(), size_t(TiledSprite::kMaxTilesPerAxis));
             logged(log, map + ", room 0, object 20: \"TiledSize\"");
         },
         nullptr, "cave", 0, 300},
        {"a pushable block a hundred billion pixels away", field({42}, "Position", Value("{1e11,60}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(objectOf(run, 42), nullptr);
             logged(log, map + ", room 0, object 42: \"Position\" {1e11,60}");
             // Her progress is stored as at every door, without the block.
             run->storeProgress();
             ValueMap& saved = run->progress[run->map->getMapName()].asValueMap();
             EXPECT_EQ(saved["Room_0"].asValueMap().count("Object_42"), 0u);
         },
         nullptr, "forestcave", 0, 3},
        // A start point at no place is no start point: a saved place at it starts her at the
        // map's own start, on the glade's floor.
        {"a start point at no place", field({13}, "Position", Value("{nan,nan}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(objectOf(run, 13), nullptr);
             logged(log, map + ", room 0, object 13: \"Position\" {nan,nan}");
             EXPECT_NEAR(run->player->getPositionX(), run->map->fallbackPosition.x, 2.0f);
             settlesOnAFloor(run);
         },
         nullptr, "forest", 0, 13},
        {"the map's start at no place",
         [](ValueMap&, ValueMap&) {},
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(run->map->fallbackRoomId, -1) << "the map gives no start";
             logged(log, map + ", start block: \"Position\" {inf,1}");
             settlesOnAFloor(run);
         },
         nullptr, "forest", 1, 3, [](ValueMap& map) { map["Player"].asValueMap()["Position"] = Value("{inf,1}"); }},
        {"a teleporter pad at no place", field({2}, "Position", Value("{nan,nan}")),
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             EXPECT_EQ(objectOf(run, 2), nullptr);
             logged(log, map + ", room 8, object 2: \"Position\" {nan,nan}");
         },
         nullptr, "biblioin", 8, 1},
        // Limits far below: the room's lowest line, and with it the catch of a fall out of it, stay
        // where the room is.
        {"camera limits a billion pixels below the floor",
         [](ValueMap& room, ValueMap&) {
             for (auto& entry : room["Objects"].asValueMap()) {
                 ValueMap& o = entry.second.asValueMap();
                 if (o["EditorName"].asString() == "camera_limits") o["SpriteSize"] = Value("{-936,-1e10}");
             }
         },
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             logged(log, map + ", room 0, object ");
             logged(log, "\"SpriteSize\" {-936,-1e10} lies beyond any place of a map");
             EXPECT_GT(run->map->getRoomBottom(), -1000.0f);
             const Rect limits = run->map->currentRoom->getCameraLimits();
             EXPECT_LT(std::fabs(limits.origin.y), float(GameMap::kMapReach));
         },
         nullptr, "forest", 0, 13},
        // A saved place below -1 names no object: she starts as at a missing one, at the map's
        // start (the cave's room 1 has no start point), standing.
        {"a saved place below -1 in a room without a start point", [](ValueMap&, ValueMap&) {},
         [&](Brambleway* run, const std::string& log, const std::string&) {
             logged(log, "has no object -2");
             EXPECT_EQ(run->map->currentRoom->roomId, run->map->fallbackRoomId);
             EXPECT_NEAR(run->player->getPositionX(), run->map->fallbackPosition.x, 2.0f);
             settlesOnAFloor(run);
         },
         nullptr, "cave", 1, -2},
        {"a saved place below -1 in a room with a start point", [](ValueMap&, ValueMap&) {},
         [&](Brambleway* run, const std::string& log, const std::string&) {
             logged(log, "has no object -5");
             EXPECT_EQ(run->map->currentRoom->roomId, 0);
             settlesOnAFloor(run);
         },
         nullptr, "forest", 0, -5},
        // A respawn naming the ending house, where she never gets control: a death brings her back
        // in the map she fell in, and a save names that map.
        {"a respawn in the ending house", [](ValueMap&, ValueMap&) {},
         [&](Brambleway* run, const std::string& log, const std::string& map) {
             // Refused where a way asks for it, the respawn, not when the map is read.
             EXPECT_EQ(log.find("maison2.plist cannot be entered"), std::string::npos) << log;
             run->storeProgress();
             EXPECT_EQ(run->progress["Entry"].asValueMap()["EntryMap"].asString() + ".plist", map);
             run->player->lockControls();
             testing::internal::CaptureStderr();
             run->continueAfterDeath();
             step(180);
             logged(testing::internal::GetCapturedStderr(),
                    "maison2.plist cannot be entered at room 0 (its room plays a last scene");
             EXPECT_EQ(run->map->getFileName(), map);
             EXPECT_TRUE(run->player->controllable);
         },
         nullptr, "forest", 1, 3,
         [](ValueMap& map) {
             map["RepopDatas"] = Value(ValueMap{{"RepopMapName", Value("maison2")},
                                                {"RepopRoomID", Value(0)},
                                                {"RepopObjectID", Value(1)}});
         }},
        // A piece of more tiles than a piece may draw loses rows: the hall's ceiling, a million
        // tiles wide and seventeen high, is cut to its widest and then to the rows that fit, and
        // still hangs clear of her door under it.
        {"a ceiling a million tiles wide and seventeen high", field({10000}, "TiledSize", Value("{1000000,17}")),
         [&](Brambleway* run, const std::string& log, const std::string&) {
             GameObject* piece = objectOf(run, 10000);
             ASSERT_NE(piece, nullptr);
             auto* tiles = dynamic_cast<TiledSprite*>(piece->sprite);
             ASSERT_NE(tiles, nullptr);
             constexpr int kRows = TiledSprite::kMaxTilesPerPiece / TiledSprite::kMaxTilesPerAxis;
             EXPECT_EQ(tiles->getGridSize().width, float(TiledSprite::kMaxTilesPerAxis));
             EXPECT_EQ(tiles->getGridSize().height, float(kRows));
             EXPECT_LE(tiles->getChildrenCount(), ssize_t(TiledSprite::kMaxTilesPerPiece));
             logged(log, "a piece of 1024 x 17 tiles is cut down to 1024 x " + std::to_string(kRows));
             settlesOnAFloor(run);
         },
         nullptr, "cave", 0, 300},
        // Pieces a million tiles wide and high bury her door and every other place of the hall, as
        // the map reads them: no place holds her, and the game goes back to the title.
        {"pieces a million tiles wide and high", field({10000, 10001}, "TiledSize", Value("{1000000,1000000}")),
         nullptr, nullptr, "cave", 0, 300, nullptr,
         "cannot be entered at room 0 (the place 60,60 in room 0 lies inside a block, which does not hold her"},
    };
    static_assert(std::extent_v<decltype(cases)> == kDamagedMapOrSlotCases, "an entry for each case");
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(c.name);
        // A map of its own for each case: a damaged value is logged once for each file.
        const std::string name = "damaged" + std::to_string(GetParam() + 1);
        ValueMap map = files->getValueMapFromFile(std::string(c.demoMap) + ".plist");
        ValueMap* entered = nullptr;
        for (auto& room : map["Rooms"].asValueMap())
            if (room.second.asValueMap()["RoomID"].asInt() == c.room) entered = &room.second.asValueMap();
        ASSERT_NE(entered, nullptr);
        ValueMap heroine{{"MaxLife", Value(3)}, {"Life", Value(6)}};
        c.damage(*entered, heroine);
        if (c.mapDamage) c.mapDamage(map);
        ASSERT_TRUE(files->writeToFile(map, maps.path() + name + ".plist"));
        files->purgeCachedEntries();

        const ValueMap state = save(name, heroine, c.room, c.entryObject);

        testing::internal::CaptureStderr();
        Brambleway* run = continueWith(state);
        step(10);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.refusal) {
            EXPECT_EQ(run, nullptr);
            ASSERT_NE(director()->getRunningScene(), nullptr);
            EXPECT_NE(childOf<StartMenu>(director()->getRunningScene()), nullptr) << "not at the title";
            logged(log, name + ".plist " + c.refusal);
            logged(log, ": the game goes back to the title");
            director()->reset();
            destroyListedObjects();
            return;
        }
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->map->currentRoom, nullptr) << log;
        c.check(run, log, name + ".plist");
        director()->reset();
        destroyListedObjects();
        if (!c.cardCheck) return;

        // The slot screen as the title menu opens it, over the menu, on the slot as it was damaged.
        ASSERT_TRUE(writeSaveSlot(0, state, false));
        Scene* scene = runScene(StartMenu::create(nullptr));
        SlotSelection* screen = SlotSelection::create([] {});
        scene->addChild(screen, 1);
        step(60);
        c.cardCheck(screen->getCard(0));
        director()->reset();
        destroyListedObjects();
    }
}
INSTANTIATE_TEST_SUITE_P(EachCase, DamagedMapOrSlotTest, ::testing::Range(0, kDamagedMapOrSlotCases));

// A value out of range is logged once for each damaged file, however many there are.
TEST_F(BadFilesTest, EachDamagedSlotNamesItsOwnFile) {
    testing::internal::CaptureStderr();
    for (int slot : {1, 2}) {
        ValueMap state = save("maison", {{"MaxLife", Value(3)}});
        state["EndGame"] = Value(ValueMap{{"Difficulty", Value(99)}});
        ASSERT_NE(continueWith(state, slot), nullptr);
        director()->reset();
        destroyListedObjects();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (int slot : {1, 2}) {
        const size_t line = log.find(saveSlotPath(slot) + ": \"Difficulty\"");
        EXPECT_NE(line, std::string::npos) << slot << " in " << log;
        EXPECT_EQ(log.find(saveSlotPath(slot) + ": \"Difficulty\"", line + 1), std::string::npos) << "one line";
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
