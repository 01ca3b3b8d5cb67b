// Teleporters and the scripted journeys in a real run: a world pad carries her to the library pad,
// which is then linked back and carries her home to the pad she left; the start-point return and the
// journeys to Eden and home end where they should with her control back; a room without a pad still
// lands her in the library; a pad's light goes out once she stands, landed on the pad or come down
// past it.
#include "GameRunFixture.h"

#include "events/RoomContinue.h"

#include "events/Teleporter.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <gtest/gtest.h>

USING_NS_CC;

namespace {

constexpr int kForestPad = 40;
// Seconds after she stands by which a pad's light has gone out: its fade lasts 3.
constexpr int kColumnGoesOut = 4;

class TeleporterRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        run = startZone("forest");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
        step(30);
    }
    int roomNow() const { return run->map && run->map->currentRoom ? run->map->currentRoom->roomId : -1; }
    std::string mapNow() const { return run->map ? run->map->getFileName() : std::string(); }
    static Teleporter* pad() { return dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter")); }
    // She stands on the floor over the pad, in control.
    void standOn(Teleporter* target) {
        run->player->setObjectPosition(Vec2(target->getPosition().x, target->getPosition().y + 20));
        run->player->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return run->player->body->grounded; }, 120));
        step(2);
    }
    // Holds Up until she is carried off, and lets go.
    void holdUpToDepart() {
        hold(Key::UpArrow);
        ASSERT_TRUE(stepUntil([&] { return !run->player->controllable; }, 60));
        release(Key::UpArrow);
    }
};

TEST_F(TeleporterRunTest, AWorldPadLeadsToTheLibraryPadWhichThenLeadsBack) {
    Teleporter* forestPad = pad();
    ASSERT_NE(forestPad, nullptr);
    ASSERT_EQ(forestPad->id, kForestPad);
    EXPECT_FALSE(forestPad->isLibrary);
    standOn(forestPad);
    // The prompt comes with the first touch, before Up is held.
    EXPECT_TRUE(forestPad->prompt.isShown());
    // A short press is not enough.
    hold(Key::UpArrow);
    step(20);
    release(Key::UpArrow);
    step(5);
    EXPECT_TRUE(run->player->controllable);

    holdUpToDepart();
    const float liftStart = run->player->getPosition().y;
    step(60);
    EXPECT_GT(run->player->getPosition().y, liftStart + 20); // she floats up into the light
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 600));
    EXPECT_EQ(roomNow(), 8);
    EXPECT_EQ(run->fadeOverlay->getColor(), Color3B(177, 177, 177));

    Teleporter* libraryPad = pad();
    ASSERT_NE(libraryPad, nullptr);
    EXPECT_TRUE(libraryPad->isLibrary);
    EXPECT_TRUE(libraryPad->activated);
    EXPECT_EQ(libraryPad->linkedMapName, "forest");
    EXPECT_EQ(libraryPad->linkedRoomID, 0);
    EXPECT_EQ(libraryPad->linkedTPID, kForestPad);
    EXPECT_FALSE(libraryPad->arrived);
    EXPECT_FALSE(run->player->controllable);
    // She drifts down onto the library pad and takes back control there.
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    EXPECT_TRUE(libraryPad->arrived);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, libraryPad->getPosition().x);
    EXPECT_TRUE(run->player->body->grounded);
    EXPECT_FLOAT_EQ(run->player->getMaxFallSpeed(), 6.0f);

    // A saved link that says "not activated" never puts a linked pad back to sleep.
    ValueMap stale;
    stale["Object_" + std::to_string(libraryPad->id)] =
        Value(ValueMap{{"LinkedMapName", Value("forest")}, {"LinkedRoomID", Value(0)},
                       {"LinkedTPID", Value(kForestPad)}, {"Activated", Value(false)}});
    libraryPad->loadState(stale);
    EXPECT_TRUE(libraryPad->activated);

    const int libraryPadId = libraryPad->id; // the pad goes with the library when she leaves
    step(30);
    holdUpToDepart();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "forest.plist"; }, 600));
    EXPECT_EQ(roomNow(), 0);
    // The link went into the library's saved state as she left.
    ValueMap& library = run->progress["biblioin.plist"].asValueMap()["Room_8"].asValueMap();
    ValueMap& link = library["Object_" + std::to_string(libraryPadId)].asValueMap();
    EXPECT_EQ(link["LinkedMapName"].asString(), "forest");
    EXPECT_EQ(link["LinkedTPID"].asInt(), kForestPad);
    EXPECT_TRUE(link["Activated"].asBool());

    forestPad = pad();
    ASSERT_NE(forestPad, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    EXPECT_FLOAT_EQ(run->player->getPosition().x, forestPad->getPosition().x);
    EXPECT_TRUE(run->player->body->grounded);
    // The world pad's column goes dark under her landing.
    step(200);
    EXPECT_EQ(forestPad->lightColumn->getOpacity(), 0);
}

TEST_F(TeleporterRunTest, TheLibraryPadSleepsUntilLinked) {
    run->returnToLibrary();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 600));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    Teleporter* libraryPad = pad();
    ASSERT_NE(libraryPad, nullptr);
    EXPECT_FALSE(libraryPad->activated);
    standOn(libraryPad);
    hold(Key::UpArrow);
    step(60);
    EXPECT_FALSE(libraryPad->prompt.isShown());
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(TeleporterRunTest, ReturnToLibraryEndsAtItsStartPointWithControlBack) {
    run->returnToLibrary();
    EXPECT_TRUE(run->fadeOverlay->isVisible());
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 600));
    EXPECT_EQ(roomNow(), Brambleway::kLibraryRoom);
    // The forest room she left was stored on the way out.
    EXPECT_TRUE(run->progress["forest.plist"].asValueMap().count("Room_0"));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    GameObject* start = ObjectRegistry::findObjectByName("StartingGame");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, start->getPosition().x);
    EXPECT_TRUE(run->player->body->grounded);
    ASSERT_TRUE(stepUntil([&] { return !run->fadeOverlay->isVisible(); }, 200));
}

TEST_F(TeleporterRunTest, GoHomeComesInThroughTheOpenDoorOfTheHouse) {
    run->goHome();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "maison2.plist"; }, 600));
    EXPECT_EQ(roomNow(), 0);
    std::vector<GameObject*> doors = ObjectRegistry::findObjectsByType("DoorOpened");
    ASSERT_FALSE(doors.empty());
    EXPECT_FLOAT_EQ(run->player->getPosition().x, doors.front()->getPosition().x);
    EXPECT_NE(ObjectRegistry::findObjectByName("BackToRoom"), nullptr);
    // Hidden while the house fades in; no control before the door arrival.
    step(2);
    EXPECT_EQ(run->player->sprite->getOpacity(), 0);
    step(150);
    EXPECT_FALSE(run->player->controllable);
    EXPECT_EQ(run->player->sprite->getOpacity(), 0);
    // In control at the door, she is taken at once by the house's last scene.
    auto* last = dynamic_cast<RoomContinue*>(ObjectRegistry::findObjectByName("RoomContinue"));
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(stepUntil([&] { return !last->armed; }, 600));
    EXPECT_EQ(run->player->sprite->getOpacity(), 255);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, doors.front()->getPosition().x);
}

TEST_F(TeleporterRunTest, GoToEdenArrivesAtItsStartPointAndLeavesTheProgressAsItWas) {
    const ValueMap before = run->progress;
    ASSERT_FALSE(before.count("forest.plist")); // a store on the way would add the forest's rooms
    run->goToEden();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "eden.plist"; }, 600));
    EXPECT_EQ(roomNow(), 0);
    // Nothing stored on the way out, nothing read back in.
    EXPECT_EQ(Value(run->progress), Value(before));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    GameObject* start = ObjectRegistry::findObjectByName("StartingGame");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, start->getPosition().x);
    EXPECT_TRUE(run->player->body->grounded);
}

TEST_F(TeleporterRunTest, TeleportingFromARoomWithoutAPadLandsHerAtTheLibraryStart) {
    run->goToMap("", 2, 10);
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 2 && settled(); }, 900));
    ASSERT_EQ(run->map->currentRoom->findObjectByName("Teleporter"), nullptr);
    run->teleportToLibrary();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 600));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
    EXPECT_EQ(roomNow(), Brambleway::kLibraryRoom);
    ASSERT_NE(pad(), nullptr);
    EXPECT_FALSE(pad()->activated);
    GameObject* start = ObjectRegistry::findObjectByName("StartingGame");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, start->getPosition().x);
}

// A journey from the forest's pad to the library's, whose pad stands as built or hangs 100 px
// higher (a copy of the library map, read ahead of the built one): she drifts down onto the pad, or
// past it to the floor under it, and either way its light goes out once she stands.
class PadArrivalRunTest : public TeleporterRunTest, public ::testing::WithParamInterface<float> {
protected:
    // The library map with its pads `raised` px higher, ahead of the built one.
    void raiseTheLibraryPads(float raised) {
        FileUtils* files = FileUtils::getInstance();
        files->addSearchPath(folder.path(), true);
        ValueMap library = files->getValueMapFromFile(Brambleway::kLibraryMap);
        int raisedPads = 0;
        for (auto& [roomKey, room] : library["Rooms"].asValueMap())
            for (auto& [objectKey, object] : room.asValueMap()["Objects"].asValueMap()) {
                ValueMap& data = object.asValueMap();
                if (ObjectFactory::choose(data).className != "Teleporter") continue;
                const Vec2 at = PointFromString(data["Position"].asString());
                data["Position"] =
                    Value("{" + std::to_string(at.x) + ", " + std::to_string(at.y + raised) + "}");
                ++raisedPads;
            }
        ASSERT_GT(raisedPads, 0) << "no pad in the library";
        ASSERT_TRUE(files->writeToFile(library, folder.path() + Brambleway::kLibraryMap));
        files->purgeCachedEntries();
    }
    TempFolder folder;
};

TEST_P(PadArrivalRunTest, ThePadsLightGoesOutOnceSheStands) {
    if (GetParam() != 0) ASSERT_NO_FATAL_FAILURE(raiseTheLibraryPads(GetParam()));
    Teleporter* forestPad = pad();
    ASSERT_NE(forestPad, nullptr);
    standOn(forestPad);
    holdUpToDepart();
    ASSERT_TRUE(stepUntil([&] { return mapNow() == Brambleway::kLibraryMap; }, 600));
    Teleporter* libraryPad = pad();
    ASSERT_NE(libraryPad, nullptr);
    ASSERT_NE(libraryPad->lightColumn, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 1200));
    const float padFoot = libraryPad->getPositionY() - libraryPad->objectSize.height / 2;
    const float feet = run->player->getPositionY() - run->player->objectSize.height / 2;
    if (GetParam() != 0) ASSERT_LT(feet, padFoot - 50) << "she did not come down past the hung pad";
    const GLubyte standing = libraryPad->lightColumn->getOpacity();
    step(kColumnGoesOut * 60);
    EXPECT_EQ(libraryPad->lightColumn->getOpacity(), 0)
        << "at " << int(standing) << " when she stood, and " << kColumnGoesOut << " s later still lit";
}

INSTANTIATE_TEST_SUITE_P(PadHeights, PadArrivalRunTest, ::testing::Values(0.0f, 100.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::string(info.param == 0 ? "AsBuilt" : "HungHigh");
                         });

} // namespace
