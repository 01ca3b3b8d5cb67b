// The room events of the house: the long fall into a dark room, the companion that leads her to
// the open door there, and the hold when she comes home at the end.
#include "GameRunFixture.h"

#include "events/BackToRoom.h"
#include "events/FallInDarkness.h"
#include "events/RoomKept.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/PlimboDarkness.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class RoomEventsRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        run = startZone("QuickTest");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));
        her = run->player;
    }
    bool settled() const { return run->player->controllable && !run->player->inCutscene; }
    // A map object of the current room, made as the room builder makes it.
    template <class T> T* build(const std::string& className, const Vec2& at, ValueMap data = {}) {
        data["Position"] = Value("{" + std::to_string(at.x) + "," + std::to_string(at.y) + "}");
        data["ZDepth"] = Value(4);
        data["ID"] = Value(900 + static_cast<int>(run->map->currentRoom->objects.size()));
        auto maker = ObjectFactory::creators().find(className);
        if (maker == ObjectFactory::creators().end()) return nullptr;
        auto* object = dynamic_cast<T*>(maker->second(data, nullptr));
        if (!object) return nullptr;
        object->syncPosition();
        keepInRoom(run->map->currentRoom, object);
        return object;
    }
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }

    Brambleway* run = nullptr;
    PlayerObject* her = nullptr;
};

TEST_F(RoomEventsRunTest, TheFallCarriesHerDownHoldsHerAndEndsWithoutControl) {
    GameRoom* room = run->map->currentRoom;
    room->cameraLimits = Rect(0, 0, 480, 400); // left, bottom; right, top
    her->setObjectPosition(Vec2(200, 380));
    auto* fall = build<FallInDarkness>("FallInDarkness", Vec2(200, 200));
    ASSERT_NE(fall, nullptr);
    fall->startFall();
    EXPECT_FALSE(her->controllable);
    EXPECT_FLOAT_EQ(fall->pinnedX, 200);
    fall->startFall(); // a second start changes nothing
    // 180 px at 18 px/s to the middle, 5 s there, then 236 px down below the room.
    seconds(10.0f);
    EXPECT_NEAR(her->getPositionY(), 200, 1);
    her->body->velocity.x = 3; // anything pushing her sideways is cancelled
    seconds(4.0f);
    EXPECT_NEAR(her->getPositionY(), 200, 1);
    EXPECT_FLOAT_EQ(her->getPositionX(), 200);
    ASSERT_TRUE(stepUntil([&] { return fall->finished; }, 15 * 60));
    EXPECT_FALSE(her->controllable);
    EXPECT_TRUE(her->body->gravity);
    EXPECT_GT(her->body->getMaxVelocity().y, 0);

    // Until someone gives control back her x stays pinned; then she walks freely.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(her->getPositionX(), 200);
    her->unlockControls();
    step();
    her->setObjectPosition(Vec2(150, her->getPositionY()));
    step(2);
    EXPECT_FLOAT_EQ(her->getPositionX(), 150);
}

TEST_F(RoomEventsRunTest, RayPlacesAreDrawnInAnyRoomWithoutHanging) {
    // A room with no size at all, and one too small to keep the rays of a layer apart.
    for (const Rect& limits : {Rect(0, 0, 0, 0), Rect(100, 50, 104, 60)}) {
        run->map->currentRoom->cameraLimits = limits;
        her->setObjectPosition(Vec2(limits.origin.x, 100));
        auto* fall = build<FallInDarkness>("FallInDarkness", her->getPosition());
        ASSERT_NE(fall, nullptr);
        fall->startFall();
        step(3);
        ASSERT_TRUE(stepUntil([&] { return fall->finished; }, 20 * 60));
        her->unlockControls();
        fall->destroyObject();
        fall->release(); // the registry's reference goes with it
    }
    // Places keep apart within a layer where there is room.
    std::vector<Vec2> taken;
    const Rect big(0, 0, 2000, 2000);
    for (int i = 0; i < 13; ++i)
        taken.push_back(FallInDarkness::drawRayPlace(big, false, taken));
    for (size_t i = 0; i < taken.size(); ++i)
        for (size_t j = i + 1; j < taken.size(); ++j)
            EXPECT_FALSE(std::fabs(taken[i].y - taken[j].y) < 100 && std::fabs(taken[i].x - taken[j].x) < 16);
}

TEST_F(RoomEventsRunTest, TheComeBackHoldsHerASecondOnceSheHasControl) {
    her->lockControls();
    her->setFacing(-1);
    auto* back = BackToRoom::create();
    ASSERT_NE(back, nullptr);
    keepInRoom(run->map->currentRoom, back);
    // Under a cut-scene it only keeps her facing right.
    step(30);
    EXPECT_EQ(her->facing, 1);
    EXPECT_TRUE(back->pending);
    her->unlockControls();
    step(2);
    EXPECT_FALSE(back->pending);
    EXPECT_FALSE(her->controllable);
    seconds(0.9f);
    EXPECT_FALSE(her->controllable);
    seconds(0.2f);
    EXPECT_TRUE(her->controllable);
    EXPECT_TRUE(back->done);
    // Done for good: losing and regaining control holds her no more.
    her->lockControls();
    her->unlockControls();
    step(2);
    EXPECT_TRUE(her->controllable);
}

TEST_F(RoomEventsRunTest, TheCompanionMeetsHerAndLeadsHerToTheOpenDoor) {
    const Vec2 at = her->getPosition() + Vec2(100, 0);
    ValueMap doorData;
    doorData["Type"] = Value("MapTP");
    doorData["EditorName"] = Value("door_opened");
    doorData["LockerName"] = Value("");
    doorData["LinkedMap"] = Value("");
    GameObject* door = nullptr;
    {
        const ObjectFactory::Choice choice = ObjectFactory::choose(doorData);
        door = build<GameObject>(choice.className, at + Vec2(200, 0), doorData);
    }
    ASSERT_NE(door, nullptr);
    auto* plimbo = build<PlimboDarkness>("PlimboDarkness", at);
    ASSERT_NE(plimbo, nullptr);
    her->setObjectPosition(at + Vec2(-72, 0));
    step(2);
    EXPECT_TRUE(plimbo->waiting);

    her->setObjectPosition(plimbo->getPosition() + Vec2(-71, 0));
    her->body->setActive(false);
    step();
    EXPECT_FALSE(plimbo->waiting);
    EXPECT_FALSE(her->controllable);
    // 0.5 + roll (8 frames x 0.06) + 0.5 + 1 + 1.25 s.
    seconds(3.6f);
    EXPECT_FALSE(her->controllable);
    seconds(0.2f);
    EXPECT_TRUE(her->controllable);
    EXPECT_TRUE(plimbo->finished);
    EXPECT_NEAR(plimbo->getPositionX(), door->getPositionX(), 12);
}

TEST_F(RoomEventsRunTest, TheCompanionWithoutAnOpenDoorStaysInert) {
    for (GameObject* door : ObjectRegistry::findObjectsByType("DoorOpened"))
    {
        door->destroyObject();
        door->release(); // the registry's reference goes with it
    }
    auto* plimbo = build<PlimboDarkness>("PlimboDarkness", her->getPosition() + Vec2(100, 0));
    ASSERT_NE(plimbo, nullptr);
    her->setObjectPosition(plimbo->getPosition());
    her->body->setActive(false);
    step(2);
    EXPECT_TRUE(plimbo->finished);
    EXPECT_TRUE(her->controllable);
}

} // namespace
