// Doors from map data: each class's set-up (kind, lock, flags), the link keys and their bad values,
// the lock kept in the room's saved state, the items the heroine spends on each lock, the boss
// door's rune word registered while she stands before it, and the arena barrier.
#include "world/WorldFixtures.h"

#include "core/ItemKinds.h"
#include "objects/DoorBoss.h"
#include "objects/DoorKeyLocked.h"
#include "objects/DoorObject.h"
#include "objects/DoorOrbLocked.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/Musicom.h"
#include "world/MapTP.h"
#include "world/ObjectFactory.h"

#include <gtest/gtest.h>

#include <functional>

USING_NS_CC;
using namespace world_test;

namespace {

ValueMap doorData(const std::string& editor, const std::string& locker, ValueMap more = {}) {
    // These keys, like LockerName and ZDepth, overwrite whatever the caller passed, while ID and
    // Position are only defaults. A test that needs two doors with separate saved states has to
    // pass its own ID, or both use Object_40.
    more["Type"] = Value("MapTP");
    more["EditorName"] = Value(editor);
    more["LockerName"] = Value(locker);
    if (!more.count("ID")) more["ID"] = Value(40);
    if (!more.count("Position")) more["Position"] = Value("{100,30}");
    more["ZDepth"] = Value(4);
    return more;
}

// What the room builder makes of the data, made the way it makes it.
MapTP* build(ValueMap data, std::string* className = nullptr) {
    // The class is chosen from the data alone, and its name is handed out before the lookup, so a
    // test can report the wrong class even when null is returned. Null means that the class has no
    // creator or that the object made is not a MapTP.
    const ObjectFactory::Choice choice = ObjectFactory::choose(data);
    if (className) *className = choice.className;
    auto found = ObjectFactory::creators().find(choice.className);
    if (found == ObjectFactory::creators().end()) return nullptr;
    auto* door = dynamic_cast<MapTP*>(found->second(data, nullptr));
    if (door) door->syncPosition();
    return door;
}

class DoorTest : public MaterialsWorldTest {
protected:
    void SetUp() override {
        MaterialsWorldTest::SetUp();
        // The rune board the rune locks register with, as the run's HUD carries it.
        board = Musicom::create();
        // By the cocos2d convention create() returns an autoreleased object. Without this
        // reference the board could be freed at the end of a frame while a test is still stepping.
        board->retain();
    }
    void TearDown() override {
        board->release();
        Lexicom::destroyInstance();
        MaterialsWorldTest::TearDown();
    }
    // The word the board holds for the owner; empty when none.
    std::string wordFor(int ownerId) const {
        // Looked up with find, so asking for an owner without a word adds no empty entry to the
        // board.
        auto found = board->enigmas.find(ownerId);
        return found == board->enigmas.end() ? std::string() : found->second.word;
    }

    Musicom* board = nullptr;
};

// What a freshly built door must show before any state is loaded. An outDirection of -1 stands for
// no direction.
struct KindCase {
    ValueMap data;
    const char* className;
    int needsAction;
    int lockKind;
    bool locked;
    bool opened;
    int outDirection;
};

TEST_F(DoorTest, EachDoorClassSetsItsOwnKindLockAndFlags) {
    const ValueMap exitDown{{"TriggerArea", Value("{{-12,0},{24,48}}")}, {"OutDirection", Value("Down")}};
    // A direction the door doesn't know reads as -1, the same as none given, and the exit still
    // works as a DoorTrigger that needs no action.
    const ValueMap exitOdd{{"TriggerArea", Value("{{-12,0},{24,48}}")}, {"OutDirection", Value("Sideways")}};
    // The rows also pin which key wins. A door_wood with the red lock but a RuneToUnlock becomes a
    // DoorBoss with a RuneLock, not an orb door. A boss door without a word starts unlocked,
    // though its lock kind is still RuneLock.
    const KindCase cases[] = {
        {doorData("door_basic", ""), "DoorObject", 1, NoLock, false, false, -1},
        // The map's "Locked" has no lasting effect on any door.
        {doorData("door_metal", "", {{"Locked", Value(true)}}), "DoorObject", 1, NoLock, false, false, -1},
        {doorData("door_opened", ""), "DoorOpened", 1, NoLock, false, true, -1},
        {doorData("offscreen_exit", "", exitDown), "DoorTrigger", 0, NoLock, false, false, OutDown},
        {doorData("offscreen_exit", "", exitOdd), "DoorTrigger", 0, NoLock, false, false, -1},
        {doorData("door_basic", "door_lock_key"), "DoorKeyLocked", 1, KeyLock, true, false, -1},
        {doorData("door_basic", "door_lock_key", {{"Locked", Value(false)}}), "DoorKeyLocked", 1, KeyLock, true, false, -1},
        {doorData("door_basic", "door_lock_red"), "DoorOrbLocked", 1, RedOrbLock, true, false, -1},
        {doorData("door_basic", "door_lock_green"), "DoorOrbLocked", 1, GreenOrbLock, true, false, -1},
        {doorData("door_basic", "door_lock_blue"), "DoorOrbLocked", 1, BlueOrbLock, true, false, -1},
        {doorData("door_basic", "door_lock_yellow"), "DoorOrbLocked", 1, YellowOrbLock, true, false, -1},
        {doorData("door_basic", "door_lock_luciole"), "DoorLucioleLocked", 1, FireflyLock, true, false, -1},
        {doorData("door_basic", "door_lock_token"), "DoorTokenLocked", 1, TokenLock, true, false, -1},
        {doorData("door_basic", "door_lock_lavakey"), "DoorLavaKey", 1, LavaKeyLock, true, false, -1},
        {doorData("door_boss", ""), "DoorBoss", 1, RuneLock, false, false, -1},
        {doorData("door_wood", "door_lock_red", {{"RuneToUnlock", Value("ra ha")}}), "DoorBoss", 1, RuneLock, true, false, -1},
        {doorData("door_big1", "", {{"EggDoor", Value(true)}}), "DoorEggs", 1, EggLock, true, false, -1},
        {doorData("door_basic", "door_lock_ice"), "DoorIced", 1, SealedLock, true, false, -1},
        {doorData("door_basic", "door_lock_spike"), "DoorSpiked", 1, SealedLock, true, false, -1},
    };
    // An orb door made with a lock of no known colour: no item opens it.
    ValueMap purple = doorData("door_basic", "door_lock_purple", {{"ID", Value(39)}});
    // Made by the class's own create, past the factory. It stays locked while its kind is NoLock,
    // so the two fields must be read separately: NoLock alone does not mean that the door is open.
    DoorOrbLocked* odd = DoorOrbLocked::create(purple);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->lockKind, NoLock);
    EXPECT_TRUE(odd->locked);
    EXPECT_FALSE(PlayerObject::takeLockItems(odd->lockKind));

    for (const KindCase& c : cases) {
        std::string className;
        MapTP* door = build(c.data, &className);
        SCOPED_TRACE(c.className);
        // Checked before the pointer, so a wrong choice of class is reported by its name and not
        // as a null door.
        ASSERT_EQ(className, c.className);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->needsAction, c.needsAction);
        EXPECT_EQ(door->lockKind, c.lockKind);
        EXPECT_EQ(door->locked, c.locked);
        EXPECT_EQ(door->opened, c.opened);
        EXPECT_EQ(door->outDirection, c.outDirection);
        EXPECT_TRUE(door->isType("MapTP"));
        // The heroine finds every door by its trigger's tag, and the door owns it.
        ASSERT_NE(door->triggerCollider, nullptr);
        EXPECT_TRUE(door->triggerCollider->hasTag("MapTP"));
        EXPECT_EQ(door->triggerCollider->owner, door);
    }
}

TEST_F(DoorTest, LinksReadZeroWhenMissingAndLeadNowhereWhenBroken) {
    // The flag tells a key left out of the data from one present with a bad value: the first reads
    // 0, the second -1. Numeric text such as "7" counts as a number, while "seven", -4 and a
    // nested map all lead nowhere.
    struct Link {
        Value value;
        bool present;
        int expected;
    };
    const Link links[] = {{Value(), false, 0},        {Value(-1), true, -1},    {Value(7), true, 7},
                          {Value("7"), true, 7},      {Value("seven"), true, -1}, {Value(-4), true, -1},
                          {Value(ValueMap()), true, -1}};
    int id = 50;
    for (const Link& link : links) {
        ValueMap data = doorData("door_basic", "", {{"ID", Value(id++)}});
        if (link.present) {
            // Both keys get the same value, so one expected number serves for the room and the
            // door.
            data["LinkedRoom"] = link.value;
            data["LinkedDoor"] = link.value;
        }
        MapTP* door = build(data);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->linkedRoom, link.expected) << link.value.getDescription();
        EXPECT_EQ(door->linkedDoor, link.expected) << link.value.getDescription();
    }
}

TEST_F(DoorTest, TheLockIsKeptInTheRoomsSavedState) {
    auto* keyDoor = dynamic_cast<DoorKeyLocked*>(build(doorData("door_basic", "door_lock_key")));
    ASSERT_NE(keyDoor, nullptr);
    ValueMap room;
    keyDoor->saveState(room);
    // The entry's key is "Object_" followed by the door's ID, here the default 40.
    EXPECT_TRUE(room["Object_40"].asValueMap()["Locked"].asBool());

    // No entry: the set-up stands. An entry saying unlocked (or saying nothing) opens it at once.
    keyDoor->loadState(room);
    EXPECT_TRUE(keyDoor->locked);
    EXPECT_TRUE(keyDoor->lockSprite->isVisible());
    // The empty entry has no "Locked" at all, and that reads as false. An entry that exists
    // therefore unlocks the door unless it says otherwise, so a door that must stay locked has to
    // write its flag.
    for (ValueMap entry : {ValueMap{{"Locked", Value(false)}}, ValueMap{}}) {
        auto* again = dynamic_cast<DoorKeyLocked*>(build(doorData("door_basic", "door_lock_key", {{"ID", Value(41)}})));
        ValueMap saved{{"Object_41", Value(entry)}};
        again->loadState(saved);
        EXPECT_FALSE(again->locked);
        EXPECT_FALSE(again->lockSprite->isVisible());
    }
    // A plain door writes its flag too.
    MapTP* plain = build(doorData("door_basic", "", {{"ID", Value(42)}}));
    plain->saveState(room);
    // Checked first because operator[] would insert an empty entry, and the flag read from it
    // would be false even if nothing had been saved.
    ASSERT_TRUE(room.count("Object_42"));
    EXPECT_FALSE(room["Object_42"].asValueMap()["Locked"].asBool());
}

TEST_F(DoorTest, TheUnlockShowEndsUnlockedThenCallsBack) {
    auto* keyDoor = dynamic_cast<DoorKeyLocked*>(build(doorData("door_basic", "door_lock_key")));
    ASSERT_NE(keyDoor, nullptr);
    int calls = 0;
    // The callback checks the lock from inside, which proves the order: the flag is cleared first,
    // then the caller is told. Code that reacts to the callback may rely on the door being
    // unlocked.
    keyDoor->enter([&] {
        EXPECT_FALSE(keyDoor->locked);
        ++calls;
    });
    step(30);
    // Thirty steps in, the show is still running and the door still counts as locked. By seventy
    // it has ended and the callback has run once.
    EXPECT_TRUE(keyDoor->locked);
    step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(keyDoor->lockSprite->isVisible());
    // Open, then closed again: the flags follow the leaf, each set before its callback.
    keyDoor->open([&] { EXPECT_TRUE(keyDoor->opened); ++calls; });
    step(20);
    keyDoor->close([&] { EXPECT_FALSE(keyDoor->opened); ++calls; });
    step(20);
    // One call each from enter, open and close, so none of them called back twice.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(keyDoor->closedSprite->isVisible());
    EXPECT_FALSE(keyDoor->openSprite->isVisible());
}

TEST_F(DoorTest, EachLockTakesWhatItUsesUp) {
    struct LockCase {
        int lockKind;
        int category;
        int index;
        int held;
        bool opens;
        int left;
    };
    // The prices show in held against left: a token lock takes 5 (7 leaves 2) and a firefly lock
    // 50 (60 leaves 10). One short, at 4 or 49, the lock refuses and takes nothing. Orbs are only
    // shown, so the count stays 1, and the wrong colour doesn't open. Rune, sealed and egg locks
    // refuse what is held here and leave it untouched.
    const LockCase cases[] = {
        {KeyLock, ItemKey, 0, 2, true, 1},          {KeyLock, ItemKey, 0, 0, false, 0},
        {LavaKeyLock, ItemQuest, 7, 1, true, 0},    {TokenLock, ItemCollection, 4, 7, true, 2},
        {TokenLock, ItemCollection, 4, 4, false, 4}, {FireflyLock, ItemFirefly, 0, 60, true, 10},
        {FireflyLock, ItemFirefly, 0, 49, false, 49}, {RedOrbLock, ItemOrb, 2, 1, true, 1},
        {RedOrbLock, ItemOrb, 1, 1, false, 1},      {BlueOrbLock, ItemOrb, 0, 1, true, 1},
        {RuneLock, ItemKey, 0, 5, false, 5},        {SealedLock, ItemKey, 0, 5, false, 5},
        {EggLock, ItemEgg, 0, 1, false, 1},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lock " << c.lockKind << " holding " << c.held);
        // Reset for each row, or items left by the row before could open this lock.
        Interface::resetInventory();
        Interface::setItemCount(c.category, c.index, c.held);
        EXPECT_EQ(PlayerObject::takeLockItems(c.lockKind), c.opens);
        EXPECT_EQ(Interface::itemCount(c.category, c.index), c.left);
    }
}

TEST_F(DoorTest, TheBossDoorAsksForItsWordOnlyWhileSheStandsBeforeIt) {
    GameObject* heroine = GameObject::create();
    heroine->setName("Player");
    // A bare object with a 16 by 32 collider plays the heroine, so the door can be tested without
    // a whole PlayerObject.
    heroine->setCollider(Collider::create(16, 32, "Player", "Player", heroine));
    auto* door = dynamic_cast<DoorBoss*>(
        build(doorData("door_wood", "door_lock_red", {{"RuneToUnlock", Value("ra ha")}, {"Position", Value("{100,18}")}})));
    ASSERT_NE(door, nullptr);
    const float doorBottom = door->triggerCollider->getRect().getMinY();
    auto standAt = [&](float x, float bottom) {
        // The position is the collider's centre, so half its height of 32 is added to put her feet
        // at `bottom`. The update is given no time at all: the door must judge by where she
        // stands, not by time passed.
        heroine->setObjectPosition(Vec2(x, bottom + 16));
        heroine->syncPosition();
        door->update(0);
    };
    // The door is at x 100, so 130 and 70 are both 30 px away, one on each side, and both must
    // register the word. Leaving has to drop it again, whether she goes sideways or only up.
    standAt(130, doorBottom);
    EXPECT_TRUE(Musicom::isEnigmaRegistered(door->id));
    EXPECT_EQ(wordFor(door->id), "ra ha");
    standAt(160, doorBottom); // 60 px away
    EXPECT_FALSE(Musicom::isEnigmaRegistered(door->id));
    standAt(100, doorBottom + 40); // on a ledge above
    EXPECT_FALSE(Musicom::isEnigmaRegistered(door->id));
    standAt(70, doorBottom);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(door->id));
    // What the board calls once the word is typed (typing it is the run's test).
    std::function<void()> solved = board->enigmas.at(door->id).onSolved;
    // The callback was copied out of the board, because solving removes the board's entry and
    // would otherwise destroy the function while it runs.
    ASSERT_TRUE(solved);
    solved();
    // As long as the key door's whole show above, so the unlocking is over before the flags are
    // read.
    step(70);
    // Unlocked and its word dropped, but not passed: she still has to press Up.
    EXPECT_FALSE(door->locked);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(door->id));
    // She is still within reach, at x 70, so this update would register the word again if the door
    // didn't look at its lock first.
    door->update(0);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(door->id));

    // Without a word the lock never asks.
    auto* mute = dynamic_cast<DoorBoss*>(build(doorData("door_wood", "door_lock_red", {{"ID", Value(43)}, {"Position", Value("{100,18}")}})));
    standAt(100, doorBottom);
    // standAt updates only the first door, so this one needs its own call while she stands right
    // at its centre.
    mute->update(0);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(mute->id));
    EXPECT_TRUE(mute->locked);
}

TEST_F(DoorTest, ABarrierClosesAndOpensOnceAndOneNotToReopenStaysShut) {
    ValueMap data{{"Type", Value("Editable")}, {"EditorName", Value("door_bosslair")}, {"ID", Value(60)},
                  {"Position", Value("{50,50}")}};
    MagicalDoor* barrier = MagicalDoor::create(data);
    ASSERT_NE(barrier, nullptr);
    // A barrier starts open, so she can walk into the arena before anything closes it.
    EXPECT_FALSE(barrier->closed);
    EXPECT_FALSE(barrier->collider->enabled);
    barrier->setClosed(false); // already open: nothing starts
    EXPECT_EQ(barrier->getSprite()->getNumberOfRunningActions(), 0);
    barrier->setClosed(true);
    // The collider is enabled within the call itself, with no step in between, so nothing can slip
    // through while the barrier is appearing.
    EXPECT_TRUE(barrier->collider->enabled);
    EXPECT_TRUE(barrier->getSprite()->isVisible());
    barrier->setClosed(false);
    EXPECT_FALSE(barrier->collider->enabled); // passable from the first frame of the fade
    step(40);
    EXPECT_FALSE(barrier->getSprite()->isVisible());

    data["ID"] = Value(61);
    // Without this key, as on the barrier above, it can open again. With false, the first closing
    // is final: the later request changes neither the flag nor the collider.
    data["ReOpen"] = Value(false);
    MagicalDoor* final = MagicalDoor::create(data);
    final->setClosed(true);
    final->setClosed(false);
    EXPECT_TRUE(final->closed);
    EXPECT_TRUE(final->collider->enabled);
}

} // namespace
