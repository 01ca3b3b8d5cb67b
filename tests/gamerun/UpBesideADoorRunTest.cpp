// Up beside a door: for every place of the built maps that answers Up (a start light, a pad, a chest,
// the book stand) with a door taken with Up beside it, she goes from the place to the door a pixel at
// a time, and at every step what the screen offers is what Up does: while the place's "Hold Up"
// prompt shows, Up never takes the door, and holding it answers the place; without the prompt, Up
// takes the door she stands in and nothing else. The built maps keep their doors apart from the
// places, so where a door and a place both answer is shown in a copy of the egg shrine's entry hall
// with a start light, a pad or a chest moved over a door: the one whose centre is nearer hers is the
// one the screen offers and Up takes, the door when both are as near.
#include "GameRunFixture.h"

#include "actors/UpPlace.h"
#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "events/StartingGame.h"
#include "events/Teleporter.h"
#include "objects/Container.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "support/BuiltMaps.h"
#include "support/TempFolder.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

USING_NS_CC;

namespace {

// How near a door a place must lie, across, for her to walk from one to the other in a few steps:
// a door's picture's width.
constexpr float kBeside = 48;

// A place that answers Up and the door beside it, in a room of a built map.
struct Beside {
    std::string map;
    int room = 0;
    int place = 0;
    int door = 0;
    std::string what;
};

float gapBetween(float minA, float maxA, float minB, float maxB) {
    return std::max(0.0f, std::max(minA - maxB, minB - maxA));
}

// Every place that answers Up and every unlocked door taken with Up, as the game's classes build them
// from every built map; the pairs of a room that lie beside each other on a common height.
std::vector<Beside> placesBesideDoors() {
    std::vector<Beside> found;
    const auto& creators = ObjectFactory::creators();
    for (const std::string& file : builtMapFiles()) {
        GameMap* map = GameMap::create(file);
        if (!map) continue;
        map->retain();
        const std::string name = std::filesystem::path(file).stem().string();
        for (GameRoom* gameRoom : map->rooms) {
            ValueMap& room = gameRoom->roomDictionary;
            if (room["Objects"].getType() != Value::Type::MAP) continue;
            struct Area {
                int id;
                Rect rect;
                std::string what;
            };
            std::vector<Area> places, doors;
            for (auto& entry : room["Objects"].asValueMap()) {
                if (entry.second.getType() != Value::Type::MAP) continue;
                ValueMap& data = entry.second.asValueMap();
                // Enemies and bosses answer no Up, and some start fights when made.
                if (textOf(data, "Type") == "Ennemi") continue;
                const ObjectFactory::Choice choice = ObjectFactory::choose(data);
                if (choice.result != ObjectFactory::Result::Object || !creators.count(choice.className))
                    continue;
                GameObject* object = creators.at(choice.className)(data, nullptr);
                if (!object) continue;
                object->syncPosition();
                auto* place = dynamic_cast<UpPlace*>(object);
                if (place && place->upArea()) {
                    auto* door = dynamic_cast<MapTP*>(object);
                    if (!door)
                        places.push_back({object->id, place->upArea()->getRect(), choice.className});
                    else if (!door->locked)
                        doors.push_back({object->id, place->upArea()->getRect(), choice.className});
                }
                const auto& all = GameObject::allObjects;
                if (std::find(all.begin(), all.end(), object) != all.end()) {
                    object->destroyObject();
                    object->release();
                }
            }
            for (const Area& p : places)
                for (const Area& d : doors) {
                    const Rect& a = p.rect;
                    const Rect& b = d.rect;
                    if (gapBetween(a.getMinY(), a.getMaxY(), b.getMinY(), b.getMaxY()) > 0) continue;
                    if (gapBetween(a.getMinX(), a.getMaxX(), b.getMinX(), b.getMaxX()) >= kBeside) continue;
                    found.push_back({name, room["RoomID"].asInt(), p.id, d.id, p.what});
                }
        }
        map->release();
    }
    return found;
}

class UpBesideADoorRunTest : public KeyboardRunTest {
protected:
    // The "Hold Up" prompt the place shows (a chest shows none).
    static bool promptShown(GameObject* place) {
        if (auto* start = dynamic_cast<StartingGame*>(place)) return start->prompt.isShown();
        if (auto* pad = dynamic_cast<Teleporter*>(place)) return pad->prompt.isShown();
        if (auto* stand = dynamic_cast<ChooseBookLauncher*>(place))
            return stand->getBook() && stand->getBook()->isPromptShown();
        return false;
    }
    // What the screen offers her Up where she stands: the place of the room whose "Hold Up" prompt
    // shows, or the shut chest she stands at (a chest offers itself and shows no prompt); null when
    // nothing is offered.
    GameObject* offered() const {
        for (GameObject* object : GameObject::allObjects) {
            if (promptShown(object)) return object;
            auto* chest = dynamic_cast<Container*>(object);
            if (chest && run->player->getTouchedContainer() == chest && chest->answersUpNow()) return chest;
        }
        return nullptr;
    }
    // In the room at the door, after any map change, in control and standing.
    bool inRoomAt(int roomId) {
        return stepUntil(
            [&] {
                return settled() && run->map->currentRoom && run->map->currentRoom->roomId == roomId &&
                       run->player->body->grounded;
            },
            20 * 60);
    }
    // She stands at x on the floor she stands on, still.
    void standAt(float x) {
        PlayerObject* her = run->player;
        her->setObjectPosition(Vec2(x, her->getPositionY()));
        her->body->setVelocity(0, her->body->getVelocity().y);
        step(2);
        stepUntil([&] { return her->body->grounded; }, 30);
    }
};

TEST_F(UpBesideADoorRunTest, WhatTheScreenOffersIsWhatUpDoesFromThePlaceToTheDoor) {
    // The places are built as a run builds them, after its preload: a chest's trigger is the size
    // of its picture.
    ASSERT_NE(heroineInControl("eggs"), nullptr);
    // Built loose, outside their rooms: the tiles' batch nodes they log as missing are no matter here.
    testing::internal::CaptureStderr();
    const std::vector<Beside> cases = placesBesideDoors();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(cases.empty()) << "no place that answers Up beside a door in the built maps";
    for (const Beside& c : cases) {
        const std::string where = c.map + " room " + std::to_string(c.room) + ": " + c.what + " " +
                                  std::to_string(c.place) + " beside door " + std::to_string(c.door);
        SCOPED_TRACE(where);
        std::printf("walked: %s\n", where.c_str());
        forgetTheRun();
        run = startZone(c.map);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(waitForControl(20 * 60));
        // In through the door, as she comes into the room.
        run->goToMap(c.map, c.room, c.door);
        ASSERT_TRUE(inRoomAt(c.room));
        GameObject* place = ObjectRegistry::findObjectById(c.place);
        auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(c.door));
        ASSERT_NE(place, nullptr);
        ASSERT_NE(door, nullptr);
        PlayerObject* her = run->player;
        const float from = dynamic_cast<UpPlace*>(place)->upArea()->getRect().getMidX();
        const float to = door->triggerCollider->getRect().getMidX();
        const int direction = to > from ? 1 : -1;

        // A pixel at a time from the place toward the door: Up pressed where something is offered
        // (held, it would answer that), and held where nothing is, until a door takes her.
        float lastOffered = NAN;
        bool taken = false;
        for (float x = std::round(from); (to - x) * direction >= 0 && !taken; x += direction) {
            standAt(x);
            GameObject* offer = offered();
            const bool inDoor = her->touchedDoor == door;
            const std::string at = where + ": at x " + std::to_string(int(x));
            if (offer) {
                const bool chest = dynamic_cast<Container*>(offer) != nullptr;
                if (offer == place && !chest) lastOffered = x;
                press(Key::UpArrow);
                taken = her->passingDoor;
                if (taken)
                    ADD_FAILURE() << at << (chest ? " she stands at a chest" : " a prompt shows")
                                  << " and Up takes the door";
                if (chest && !her->isOpeningChest())
                    ADD_FAILURE() << at << " she stands at a chest and Up does not open it";
                if (chest) stepUntil([&] { return settled(); }, 10 * 60);
                continue;
            }
            hold(Key::UpArrow);
            step(int(HoldUpPrompt::kHoldTime * 60) + 10);
            release(Key::UpArrow);
            taken = her->passingDoor;
            if (!taken && !her->controllable)
                ADD_FAILURE() << at << " nothing is offered and Up held takes her away";
            if (inDoor && !taken)
                ADD_FAILURE() << at
                              << " she stands in the door, nothing else is offered, and Up does nothing";
            if (taken && !inDoor) ADD_FAILURE() << at << " Up takes a door she does not stand in";
        }
        EXPECT_TRUE(taken) << where << ": she never went through the door";
        if (std::isnan(lastOffered)) {
            // A chest offers nothing on the screen: Up at it opens it, which the walk above saw as
            // no door taken.
            EXPECT_TRUE(place->isType("Container")) << where << ": the place never showed its prompt";
            continue;
        }
        if (!taken) continue;

        // Back through the door she came out by, to where the prompt showed last: held, Up answers
        // the place and not the door.
        if (!inRoomAt(door->linkedRoom)) {
            ADD_FAILURE() << where << ": she did not come out at the door's other end";
            continue;
        }
        press(Key::UpArrow);
        if (!inRoomAt(c.room)) {
            ADD_FAILURE() << where << ": she did not come back through the door";
            continue;
        }
        place = ObjectRegistry::findObjectById(c.place);
        ASSERT_NE(place, nullptr);
        standAt(lastOffered);
        EXPECT_TRUE(promptShown(place)) << where << ": at x " << lastOffered << " the prompt no longer shows";
        hold(Key::UpArrow);
        step(int(HoldUpPrompt::kHoldTime * 60) + 10);
        release(Key::UpArrow);
        EXPECT_FALSE(run->player->passingDoor)
            << where << ": at x " << lastOffered << " Up held takes the door";
        EXPECT_FALSE(run->player->controllable)
            << where << ": at x " << lastOffered << " Up held does not answer the prompt";
    }
}

// --- a door and a place whose areas overlap ---------------------------------------------------------------

// The kinds of place laid over the door: each asks her Up rule on its own way (the beam's and the
// pad's prompts, the chest's opening).
enum class OverlaidPlace { StartLight, Pad, Chest };

const char* overlaidPlaceName(OverlaidPlace kind) {
    switch (kind) {
    case OverlaidPlace::StartLight: return "StartLight";
    case OverlaidPlace::Pad: return "Pad";
    case OverlaidPlace::Chest: return "Chest";
    }
    return "";
}
void PrintTo(OverlaidPlace kind, std::ostream* os) { *os << overlaidPlaceName(kind); }

// Where the place's area lies and where she stands (her trigger's centre), each measured from the
// door's centre; both areas are 24 px wide.
struct UpOverlap {
    const char* name;
    float place;
    float her;
    bool placeNearer; // else the door is nearer her, or as near
};
const UpOverlap kUpOverlaps[] = {
    {"PlaceAsideSheByTheDoor", 16, 4, false},
    {"PlaceAsideSheByThePlace", 16, 12, true},
    {"PlaceAsideSheHalfway", 16, 8, false},
    {"PlaceOverlappingSheByTheDoor", -8, -2, false},
    {"PlaceOverlappingSheByThePlace", -8, -6, true},
    // A place laid right over the door never has her Up while she stands in the door.
    {"SameCentreSheAside", 0, 6, false},
};

// The egg shrine's entry hall has a long flat floor (its top at y 24) and no enemy; its east door
// is moved out onto the floor, clear of the walls and of the hall's scene, and the place laid over it.
constexpr int kOverlaidDoor = 11;
constexpr float kOverlaidDoorX = 360;
constexpr int kOverlaidStart = 1;
constexpr int kOverlaidPad = 9100;
constexpr int kOverlaidChest = 9101;

class UpOverlapRunTest : public KeyboardRunTest,
                         public ::testing::WithParamInterface<std::tuple<OverlaidPlace, int>> {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(folder.path(), true);
    }
    // The hall's copy, read ahead of the built one, with the place `place` px from the door.
    void writeHall(OverlaidPlace kind, float place) {
        FileUtils* files = FileUtils::getInstance();
        ValueMap map = files->getValueMapFromFile("eggs.plist");
        ASSERT_FALSE(map.empty());
        ValueMap& objects = map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap();
        auto at = [](float x, float y) { return Value("{" + std::to_string(x) + "," + std::to_string(y) + "}"); };
        ValueMap& door = objects["Object_" + std::to_string(kOverlaidDoor)].asValueMap();
        ASSERT_EQ(door["ID"].asInt(), kOverlaidDoor);
        door["Position"] = at(kOverlaidDoorX, PointFromString(door["Position"].asString()).y);
        const float x = kOverlaidDoorX + place;
        switch (kind) {
        case OverlaidPlace::StartLight: {
            ValueMap& start = objects["Object_" + std::to_string(kOverlaidStart)].asValueMap();
            ASSERT_EQ(start["EditorName"].asString(), "start_game");
            start["Position"] = at(x, PointFromString(start["Position"].asString()).y);
            break;
        }
        case OverlaidPlace::Pad:
            objects["Object_" + std::to_string(kOverlaidPad)] =
                Value(ValueMap{{"Type", Value("MapTP")}, {"EditorName", Value("teleport")},
                               {"ID", Value(kOverlaidPad)}, {"Position", at(x, 30)}, {"ZDepth", Value(4)}});
            break;
        case OverlaidPlace::Chest:
            objects["Object_" + std::to_string(kOverlaidChest)] =
                Value(ValueMap{{"Type", Value("Common")}, {"EditorName", Value("coffre_small")},
                               {"ID", Value(kOverlaidChest)}, {"Position", at(x, 34)}, {"Contain", Value("calos")},
                               {"Quantity", Value(1)}, {"ZDepth", Value(4)}});
            break;
        }
        ASSERT_TRUE(files->writeToFile(map, folder.path() + "eggs.plist"));
        files->purgeCachedEntries();
    }
    static int placeId(OverlaidPlace kind) {
        return kind == OverlaidPlace::StartLight ? kOverlaidStart
               : kind == OverlaidPlace::Pad      ? kOverlaidPad
                                                 : kOverlaidChest;
    }
    // The place's "Hold Up" prompt shows (a chest has none).
    static bool promptShows(GameObject* place) {
        if (auto* start = dynamic_cast<StartingGame*>(place)) return start->prompt.isShown();
        if (auto* pad = dynamic_cast<Teleporter*>(place)) return pad->prompt.isShown();
        return false;
    }
    // What her Up has done: taken the door, answered the place (gone up the beam or the pad's column,
    // or opening the chest), both, or neither.
    std::string whatUpDid(GameObject* place) const {
        PlayerObject* her = run->player;
        const bool door = her->passingDoor;
        bool answered = false;
        if (auto* chest = dynamic_cast<Container*>(place))
            answered = her->isOpeningChest() || chest->opened;
        else
            answered = !her->controllable && !door && her->body && !her->body->gravity;
        if (door && answered) return "both";
        return door ? "the door" : answered ? "the place" : "nothing";
    }
    TempFolder folder;
};

TEST_P(UpOverlapRunTest, TheNearerCentreIsOfferedAndTaken) {
    const OverlaidPlace kind = std::get<0>(GetParam());
    const UpOverlap& c = kUpOverlaps[std::get<1>(GetParam())];
    ASSERT_NO_FATAL_FAILURE(writeHall(kind, c.place));
    run = startZone("eggs");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 20 * 60));
    PlayerObject* her = run->player;
    GameObject* place = ObjectRegistry::findObjectById(placeId(kind));
    auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(kOverlaidDoor));
    ASSERT_NE(place, nullptr);
    ASSERT_NE(door, nullptr);
    auto* upPlace = dynamic_cast<UpPlace*>(place);
    ASSERT_NE(upPlace, nullptr);
    ASSERT_NE(upPlace->upArea(), nullptr);
    ASSERT_NE(door->upArea(), nullptr);
    const float doorMiddle = door->upArea()->getRect().getMidX();
    ASSERT_NEAR(upPlace->upArea()->getRect().getMidX() - doorMiddle, c.place, 0.5f) << "the place as the room built it";

    // She stands still with her trigger's centre where the row puts it.
    const float triggerFromHer = her->triggerCollider->getRect().getMidX() - her->getPositionX();
    her->setObjectPosition(Vec2(doorMiddle + c.her - triggerFromHer, her->getPositionY()));
    her->body->setVelocity(0, her->body->getVelocity().y);
    step(2);
    ASSERT_TRUE(stepUntil([&] { return her->body->grounded; }, 30));
    step(2);
    ASSERT_NEAR(her->triggerCollider->getRect().getMidX() - doorMiddle, c.her, 0.5f);
    ASSERT_TRUE(her->upAnswers(upPlace)) << "she does not stand at the place";
    ASSERT_TRUE(her->upAnswers(door)) << "she does not stand in the door";

    EXPECT_EQ(promptShows(place), c.placeNearer && kind != OverlaidPlace::Chest)
        << (c.placeNearer ? "the place is nearer her, and its prompt does not show"
                          : "the door is as near her or nearer, and the place's prompt shows");
    hold(Key::UpArrow);
    step(int(HoldUpPrompt::kHoldTime * 60) + 10);
    release(Key::UpArrow);
    EXPECT_EQ(whatUpDid(place), c.placeNearer ? "the place" : "the door");
}

INSTANTIATE_TEST_SUITE_P(
    OverTheDoor, UpOverlapRunTest,
    ::testing::Combine(::testing::Values(OverlaidPlace::StartLight, OverlaidPlace::Pad, OverlaidPlace::Chest),
                       ::testing::Range(0, int(std::size(kUpOverlaps)))),
    [](const ::testing::TestParamInfo<std::tuple<OverlaidPlace, int>>& info) {
        return std::string(overlaidPlaceName(std::get<0>(info.param))) + kUpOverlaps[std::get<1>(info.param)].name;
    });

} // namespace
