// What the place check admits, the physics holds: in every built map, every place a way can send
// her to (a door's far side, a respawn marker, a start point, a pad, the house's open door, the
// map's own start) that the check lets her in at, she is set down at as the check reads it, in a
// real game run, and stands on the floor it found for two seconds of the game's own frames, never
// caught; and the check measures her on every door and marker where the room as built sets her.
#include "gamerun/GameRunFixture.h"

#include "physics/RigidBody.h"
#include "support/BuiltMaps.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

USING_NS_CC;

namespace {

class PlacesHoldHerTest : public KeyboardRunTest {
protected:
    // The places of the room that a way sends her to, each with what asks for it.
    struct Place {
        std::string what;
        Vec2 at; // her position, as the check reads it
    };
    static std::vector<Place> placesOf(const GameMap* map, const GameRoom* room) {
        std::vector<Place> places;
        Vec2 at;
        const int id = room->roomId;
        if (map->fallbackRoomId == id && map->askedSpot(id, GameMap::Landing::MapStart, -1, Vec2::ZERO, &at))
            places.push_back({"the map's start", at});
        for (auto landing : {GameMap::Landing::StartPoint, GameMap::Landing::Teleporter, GameMap::Landing::OpenDoor})
            if (map->askedSpot(id, landing, -1, Vec2::ZERO, &at))
                places.push_back({"landing " + std::to_string(int(landing)), at});
        // Every object a door or the respawn data can name: each one with an id.
        auto objects = room->roomDictionary.find("Objects");
        if (objects == room->roomDictionary.end()) return places;
        for (const auto& entry : objects->second.asValueMap()) {
            ValueMap object = entry.second.asValueMap();
            const std::string kind = object["EditorName"].asString();
            if (!object.count("ID") || object["Type"].asString() != "MapTP") continue;
            if (kind == "start_game" || kind == "teleport") continue; // read above
            if (map->askedSpot(id, GameMap::Landing::Object, object["ID"].asInt(), Vec2::ZERO, &at))
                places.push_back({kind + " " + std::to_string(object["ID"].asInt()), at});
        }
        return places;
    }
    Vector<GameMap*> held;
};

TEST_F(PlacesHoldHerTest, EveryAdmittedPlaceOfEveryMapHoldsHerForTwoSeconds) {
    const auto began = std::chrono::steady_clock::now();
    run = startZone("forest");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForControl());
    PlayerObject* heroine = run->player;
    // Her own fall, as she plays: an arrival cut short here (a start point's slow drop) keeps its own.
    const float fallSpeed = heroine->getMaxFallSpeed();
    int checked = 0, measured = 0;
    for (const std::string& file : builtMapFiles()) {
        const std::string name = std::filesystem::path(file).stem().string();
        if (name == "QuickTest") continue;
        // The map as the gate reads it, to ask the check.
        GameMap* data = GameMap::create(name + ".plist");
        ASSERT_NE(data, nullptr) << name;
        // Held across the frames the run steps: the gate's reading is let go of at a frame's end.
        held.pushBack(data);
        for (GameRoom* dataRoom : data->rooms) {
            const std::vector<Place> places = placesOf(data, dataRoom);
            if (places.empty()) continue;
            // Into the room through the game's own switch, once; she is then set down at each place.
            if (!run->map || run->map->getFileName() != name + ".plist") run->changeMap(name, dataRoom->roomId, -1);
            if (run->map && (!run->map->currentRoom || run->map->currentRoom->roomId != dataRoom->roomId))
                run->map->enterRoom(dataRoom->roomId);
            ASSERT_TRUE(run->map && run->map->currentRoom && run->map->currentRoom->roomId == dataRoom->roomId)
                << name << " room " << dataRoom->roomId;
            step(2);
            // The check, reading the map before any room of it is built, puts her on each door and
            // marker where the room as built sets her: her feet on its bottom line, by its size.
            for (GameObject* object : run->map->currentRoom->objects) {
                if (!dynamic_cast<MapTP*>(object) || object->id < 0) continue;
                Vec2 at;
                ASSERT_TRUE(data->askedSpot(dataRoom->roomId, GameMap::Landing::Object, object->id, Vec2::ZERO, &at))
                    << name << " room " << dataRoom->roomId << " object " << object->id;
                const Vec2 built = object->getPosition() +
                                   Vec2(0, heroine->objectSize.height / 2 - object->objectSize.height / 2 + 0.001f);
                EXPECT_EQ(at, built) << name << " room " << dataRoom->roomId << " object " << object->id << " ("
                                     << object->getName() << ", " << object->objectSize.height << " px tall)";
                ++measured;
            }
            for (const Place& place : places) {
                std::string why;
                if (!data->standsAt(dataRoom->roomId, place.at, &why)) continue;
                const GameRoom::Footing footing = dataRoom->footing(GameRoom::heroineBody(place.at));
                if (footing.kind != GameRoom::Footing::Floor) continue; // an exit zone takes her on
                const std::string where = name + " room " + std::to_string(dataRoom->roomId) + ", " + place.what;
                heroine->setMaxFallSpeed(fallSpeed);
                setDownAsAPutBack(place.at);
                testing::internal::CaptureStderr();
                step(90);
                const Vec2 before = heroine->getPosition();
                step(30);
                const std::string log = testing::internal::GetCapturedStderr();
                const Vec2 now = heroine->getPosition();
                EXPECT_EQ(log.find("fell out of room"), std::string::npos) << where << ": caught";
                // At rest on the floor found, or on what the room built over it (a chest under a
                // start light): never under it, never still falling (the house at the end walks her
                // along its floor).
                EXPECT_LT(std::fabs(now.y - before.y), 0.5f) << where << ": still moving at " << now.x << "," << now.y;
                EXPECT_GE(GameRoom::heroineBody(now).getMinY(), footing.top - 1.5f)
                    << where << ": set down at " << place.at.x << "," << place.at.y << ", now at " << now.x << ","
                    << now.y;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(measured, 100);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%d places held her, %d doors and markers measured alike, checked in %.1f s\n", checked, measured, seconds);
}

} // namespace
