// Doors in a real run on the forest and its cave: through a plain door to the next room and back,
// out to another map, a key door shut without its key and open with it (the key spent, the door
// still open when the room is built again), one transition at a time, a target that is not a
// door, an exit at a room's edge taken on contact; a rune door opened by typing its word on the
// rune board; an egg door opened by its ceremony and found closed still takes her through.
#include "GameRunFixture.h"

#include "core/ItemKinds.h"
#include "enemies/AcidBlob.h"
#include "objects/DoorLockBase.h"
#include "objects/DoorTrigger.h"
#include "physics/Collider.h"
#include "support/KeyCodes.h"
#include "ui/Inventory.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/MapTP.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class DoorRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        run = startZone("forest");
        ASSERT_NE(run, nullptr);
        // The glade's blobs are held still: their touch or their acid would push her off a door.
        for (GameObject* blob : ObjectRegistry::findObjectsByType("AcidBlob"))
            static_cast<AcidBlob*>(blob)->aiFrozen = true;
        ASSERT_TRUE(waitForControl());
        step(30);
    }
    static MapTP* door(int id) { return dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(id)); }
    int roomNow() const { return run->map && run->map->currentRoom ? run->map->currentRoom->roomId : -1; }
    std::string mapNow() const { return run->map ? run->map->getFileName() : std::string(); }
    // Travels as a door would, and waits until she stands there in control.
    void travel(const std::string& map, int room, int object) {
        run->goToMap(map, room, object);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900))
            << run->mapTransition << run->player->controllable << run->player->inCutscene << run->player->isWalkingTo()
            << " at " << run->player->getPosition().x << "," << run->player->getPosition().y << " hurt "
            << run->player->hurt << " hard " << run->player->hardLanding << " dying " << run->player->dying
            << " body " << run->player->body->active << " grounded " << run->player->body->grounded << " room "
            << roomNow();
    }
    // She stands on the floor in front of the door, dx from its middle and touching it, and presses
    // Up once.
    void pressUpAt(MapTP* target, float dx = 4) {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(target->getPosition().x + dx, heroine->getPosition().y));
        heroine->syncPosition();
        step(10);
        ASSERT_EQ(heroine->touchedDoor, target);
        hold(Key::UpArrow);
        step(2);
        release(Key::UpArrow);
    }
    // Her feet on the door's floor, the companion beside her, at the moment of the switch.
    void expectPlacedAt(MapTP* arrival) {
        PlayerObject* heroine = run->player;
        EXPECT_FLOAT_EQ(heroine->getPosition().x, arrival->getPosition().x);
        EXPECT_NEAR(heroine->getPosition().y - heroine->objectSize.height / 2,
                    arrival->getPosition().y - arrival->objectSize.height / 2, 0.01f);
        EXPECT_NEAR(run->companion->getPosition().x, heroine->getPosition().x + 16, 3.0f);
        EXPECT_NEAR(run->companion->getPosition().y, heroine->getPosition().y - 22, 3.0f);
    }

    // Moves the board's cursor right to each rune of the word and validates it.
    void typeOnBoard(const std::string& word) {
        Musicom* board = Musicom::getInstance();
        for (int rune : Musicom::splitRunes(word)) {
            if (rune < 0) continue;
            while (board->cursorIndex != rune)
                press(Key::RightArrow);
            press(Key::L);
            step(40);
        }
    }
};

TEST_F(DoorRunTest, APlainDoorLeadsToTheLinkedDoorOfTheNextRoomAndBack) {
    ASSERT_EQ(roomNow(), 0);
    pressUpAt(door(1));
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 1; }, 600));
    // A room change inside the map: black, and no new map.
    EXPECT_EQ(run->fadeOverlay->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(mapNow(), "forest.plist");
    ASSERT_NE(door(2), nullptr);
    expectPlacedAt(door(2));
    EXPECT_FALSE(run->player->controllable);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    // She came out and the door closed behind her.
    EXPECT_FALSE(door(2)->opened);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, door(2)->getPosition().x);

    pressUpAt(door(2));
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 0; }, 600));
    expectPlacedAt(door(1));
    EXPECT_TRUE(stepUntil([&] { return settled(); }, 600));
}

// The egg door, once its ceremony is over, stands unlocked; a room entered again closes its doors.
// Up at it, closed, still takes her through: the door answers at once, and her going-in waits for
// her walk to it, which would otherwise cancel it on arrival and leave her stranded out of sight.
// It stands clear of the chest on that floor, whose Up would be hers where she touched both.
TEST_F(DoorRunTest, AnUnlockedEggDoorFoundClosedTakesHerThroughAtUp) {
    ValueMap data{{"Type", Value("MapTP")},  {"EditorName", Value("door_big1")}, {"EggDoor", Value(true)},
                  {"ID", Value(950)},        {"Position", Value("{700,72}")},   {"LinkedMap", Value("")},
                  {"LinkedRoom", Value(1)}, {"LinkedDoor", Value(2)}};
    MapTP* eggDoor = dynamic_cast<MapTP*>(ObjectFactory::buildObject(run->map->currentRoom, data));
    ASSERT_NE(eggDoor, nullptr);
    ASSERT_EQ(eggDoor->lockKind, EggLock);
    for (int egg = 0; egg < 4; ++egg)
        Inventory::setItemCount(ItemEgg, egg, 1);

    // The ceremony: she walks to it with the four eggs and is free again once the door is gone.
    run->player->setObjectPosition(Vec2(eggDoor->getPosition().x + 6, run->player->getPosition().y));
    ASSERT_TRUE(stepUntil([&] { return run->player->inCutscene; }, 60));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    EXPECT_FALSE(eggDoor->locked);

    // Closed as the room's entry closes it; Up from the far side of her reach, a short walk away.
    eggDoor->setOpened(false);
    const float reach = eggDoor->triggerCollider->getRect().size.width / 2;
    pressUpAt(eggDoor, reach);
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 1; }, 600))
        << "controllable " << run->player->controllable << " in a scene " << run->player->inCutscene;
    expectPlacedAt(door(2));
    EXPECT_TRUE(stepUntil([&] { return settled(); }, 600));
    EXPECT_EQ(run->player->sprite->getOpacity(), 255);
}

// The glade's wooden door waits for "kaou rahan" while she stands before it: half its word leaves it
// sealed, its word typed on the board unseals it, and Up then takes her up to the ledge.
TEST_F(DoorRunTest, ARuneDoorOpensWithItsWordTypedOnTheBoard) {
    MapTP* runeDoor = door(22);
    ASSERT_NE(runeDoor, nullptr);
    ASSERT_EQ(runeDoor->lockKind, RuneLock);
    ASSERT_TRUE(runeDoor->locked);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(22)) << "not asked while she is far away";
    for (int rune : Musicom::splitRunes("kaou rahan"))
        if (rune >= 0) {
            ASSERT_TRUE(runeAvailable[size_t(rune)]) << "the forest gives her every rune";
        }

    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(runeDoor->getPosition().x + 30, heroine->getPosition().y));
    heroine->syncPosition();
    step(20);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(22));
    press(Key::O);
    ASSERT_TRUE(Musicom::isOpen());
    step(50);
    typeOnBoard("kaou");
    EXPECT_TRUE(runeDoor->locked) << "half the word";
    typeOnBoard("rahan");
    ASSERT_TRUE(stepUntil([&] { return !runeDoor->locked && settled(); }, 900));
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_FALSE(Musicom::isEnigmaRegistered(22));
    EXPECT_EQ(roomNow(), 0) << "unsealed, not passed";

    pressUpAt(runeDoor);
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 2; }, 600));
    expectPlacedAt(door(23));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    // Sealed no more when she comes back down: the room keeps the door's state.
    pressUpAt(door(23));
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 0 && settled(); }, 900));
    EXPECT_FALSE(door(22)->locked);
}

TEST_F(DoorRunTest, ADoorToAnotherMapLoadsItAndArrivesAtItsDoor) {
    travel("", 1, 2);
    pressUpAt(door(21));
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "forestcave.plist"; }, 900));
    EXPECT_EQ(run->fadeOverlay->getColor(), Color3B(177, 177, 177));
    ASSERT_NE(door(3), nullptr);
    expectPlacedAt(door(3));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    // Back through the cave's door to the forest's hollow.
    pressUpAt(door(3));
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "forest.plist" && roomNow() == 1; }, 900));
    expectPlacedAt(door(21));
}

TEST_F(DoorRunTest, AKeyDoorStaysShutWithoutItsKeyAndOpensWithItForGood) {
    travel("", 2, 10);
    MapTP* keyDoor = door(20);
    ASSERT_NE(keyDoor, nullptr);
    ASSERT_TRUE(keyDoor->locked);
    EXPECT_EQ(keyDoor->lockKind, KeyLock);

    Interface::setItemCount(ItemKey, 0, 0);
    pressUpAt(keyDoor);
    step(60);
    EXPECT_TRUE(settled());
    EXPECT_TRUE(keyDoor->locked);
    EXPECT_EQ(roomNow(), 2);

    Interface::setItemCount(ItemKey, 0, 1);
    pressUpAt(keyDoor);
    EXPECT_EQ(Interface::itemCount(ItemKey, 0), 0);
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "forestcave.plist"; }, 900));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    // The room left saved the open lock.
    ValueMap& forest = run->progress["forest.plist"].asValueMap();
    ValueMap& ledge = forest["Room_2"].asValueMap();
    EXPECT_FALSE(ledge["Object_20"].asValueMap()["Locked"].asBool());

    // The forest is built anew on the way back; the door is open without a key and shows no lock.
    pressUpAt(door(2));
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "forest.plist" && roomNow() == 2; }, 900));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    keyDoor = door(20);
    ASSERT_NE(keyDoor, nullptr);
    EXPECT_FALSE(keyDoor->locked);
    auto* lockDoor = dynamic_cast<DoorLockBase*>(keyDoor);
    ASSERT_NE(lockDoor, nullptr);
    EXPECT_FALSE(lockDoor->lockSprite->isVisible());
    pressUpAt(keyDoor);
    EXPECT_TRUE(stepUntil([&] { return mapNow() == "forestcave.plist"; }, 900));
}

TEST_F(DoorRunTest, ASecondRequestDuringATransitionIsDropped) {
    run->goToMap("", 1, 2);
    step(5);
    run->goToMap("forestcave", 0, 3);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    EXPECT_EQ(mapNow(), "forest.plist");
    EXPECT_EQ(roomNow(), 1);
    // Once uncovered, the next request is taken.
    travel("forestcave", 0, 3);
    EXPECT_EQ(mapNow(), "forestcave.plist");
}

TEST_F(DoorRunTest, ATargetThatIsNoDoorLeavesHerInTheRoomInControl) {
    // 999 names nothing; 11 is the hollow's painted wall, not a door.
    for (int target : {999, 11}) {
        SCOPED_TRACE(target);
        travel("", 1, target);
        EXPECT_EQ(roomNow(), 1);
        EXPECT_EQ(run->player->sprite->getOpacity(), 255);
        travel("", 0, 1);
    }
}

TEST_F(DoorRunTest, AnExitIsTakenOnContactWithoutUp) {
    PlayerObject* heroine = run->player;
    ValueMap data{{"Type", Value("MapTP")},           {"EditorName", Value("offscreen_exit")},
                  {"ID", Value(500)},                  {"LinkedRoom", Value(1)},
                  {"LinkedDoor", Value(2)},            {"TriggerArea", Value("{{0,0},{12,48}}")},
                  {"OutDirection", Value("Right")}};
    const Vec2 at = heroine->getPosition() + Vec2(40, 0);
    data["Position"] = Value("{" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + "}");
    DoorTrigger* exit = DoorTrigger::create(data);
    ASSERT_NE(exit, nullptr);
    exit->syncPosition();
    exit->retain(); // the room's own reference, as the factory's objects carry
    run->map->currentRoom->objects.push_back(exit);
    hold(Key::RightArrow);
    ASSERT_TRUE(stepUntil([&] { return heroine->touchedDoor == exit; }, 120));
    release(Key::RightArrow);
    // Her next frame takes it: she walks on to 24 px past the exit, and leaves.
    step();
    EXPECT_TRUE(heroine->isWalkingTo());
    EXPECT_FLOAT_EQ(heroine->getWalkTarget().x, exit->getPosition().x + 24);
    EXPECT_TRUE(stepUntil([&] { return roomNow() == 1; }, 600));
}

} // namespace
