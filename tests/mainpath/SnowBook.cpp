// The snow book's part of the main path: from the library's stand to Frostpeak, down the pine slope
// and through the ice burrow (the runes "i" and "za", Tara and its word, the tree's decorations),
// back to the sad fir tree for its fish, across the icy water on the snow guardian's back, through
// the glass palace and Raizara, to the egg shrine: the companion taken, the volcano book and the
// yellow crystal egg, whose show takes her back to the library.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Raizara.h"
#include "bosses/Tara.h"
#include "events/CristalEgg.h"
#include "events/KillPlimboEvent.h"
#include "npcs/SapinSad.h"
#include "npcs/SnowGuardian.h"
#include "objects/Coffre.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/Plimbo.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"

USING_NS_CC;

namespace {

constexpr int kBalls = 3, kGarland = 4, kGlasses = 5, kFish = 11;

// The one object of class T in play.
template <class T> T* find() {
    for (GameObject* o : GameObject::allObjects)
        if (auto* found = dynamic_cast<T*>(o); found && !o->markedForRemoval) return found;
    return nullptr;
}

// Her life kept full through the fights: they are won by the order of their blows, not by how
// much she can take.
void heal() { Interface::life = Interface::heartContainers * 2; }

// She stands by the chest (dropped onto its floor or shelf), presses Up and waits for the opening.
// A blow that pushes her off it before Up counts puts her back by it for another try.
::testing::AssertionResult openChestBeside(MainPathTest& path, int id) {
    auto* chest = dynamic_cast<Coffre*>(MainPathTest::object(id));
    if (!chest) return ::testing::AssertionFailure() << "no chest " << id;
    PlayerObject* her = path.her();
    for (int tries = 0; tries < 3 && !chest->opened && !her->isOpeningChest(); ++tries) {
        path.stepUntil([&] { return path.settled() && !her->hurt; }, 5 * 60);
        // Off the last chest first: leaving one and touching the next in the same step forgets both.
        her->setObjectPosition(Vec2(chest->getPositionX() - 60, her->getPositionY()));
        path.step(5);
        her->setObjectPosition(chest->getPosition() + Vec2(6, 24));
        her->body->velocity = Vec2::ZERO;
        if (!path.stepUntil([&] { return her->body->grounded && her->getTouchedContainer() == chest; }, 120))
            return ::testing::AssertionFailure() << "not by chest " << id << " at " << her->getPositionX() << ","
                                                 << her->getPositionY() << " chest " << chest->getPositionX() << ","
                                                 << chest->getPositionY() << " touching " << her->getTouchedContainer();
        path.step(5);
        if (!path.settled() || her->hurt || her->getTouchedContainer() != chest) continue;
        path.press(MainPathTest::kUp);
        path.stepUntil([&] { return chest->opened || her->isOpeningChest(); }, 30);
    }
    if (!path.stepUntil([&] { return chest->opened && !her->isOpeningChest() && path.settled(); }, 900))
        return ::testing::AssertionFailure() << "chest " << id << " did not open: opening " << her->isOpeningChest()
                                             << " touching " << (her->getTouchedContainer() == chest) << " hurt "
                                             << her->hurt << " at " << her->getPositionX() << "," << her->getPositionY();
    return ::testing::AssertionSuccess();
}

// Through a door of this room into `room` of `map`: she is put on the door's floor in front of it
// (its foot is 18 px under its middle), lands, and presses Up once she stands in control, unhurt.
// A blow that takes the Up puts her back at the door for another try.
::testing::AssertionResult throughDoor(MainPathTest& path, int id, const std::string& map, int room) {
    MapTP* door = MainPathTest::door(id);
    if (!door) return ::testing::AssertionFailure() << "no door " << id << " in " << path.mapNow() << " room " << path.roomNow();
    PlayerObject* her = path.her();
    for (int tries = 0; tries < 3; ++tries) {
        if (!path.stepUntil([&] { return path.settled() && !her->hurt; }, 600))
            return ::testing::AssertionFailure() << "not settled";
        her->setObjectPosition(door->getPosition() + Vec2(0, her->objectSize.height / 2 - 18 + 1));
        her->body->velocity = Vec2::ZERO;
        if (!path.stepUntil([&] { return her->body->grounded && her->touchedDoor == door; }, 60))
            return ::testing::AssertionFailure() << "not at door " << id << " at " << her->getPositionX() << ","
                                                 << her->getPositionY();
        path.step(5);
        if (!path.settled() || her->hurt) continue;
        path.press(MainPathTest::kUp);
        if (path.stepUntil([&] { return path.game()->mapTransition || her->inCutscene; }, 30)) break;
    }
    return path.reaches(map, room, 20 * 60);
}

// She walks right as a player walks, jumping and striking on her way, until `there` holds.
template <class There> bool walkAndClimb(MainPathTest& path, There there) { return path.walkUntil(1, there); }

// She stands on the arena's floor just left of the zone, turns to it and swings her sword, then
// waits out the boss's flash.
void swingAt(MainPathTest& path, Collider* zone) {
    PlayerObject* her = path.her();
    her->setObjectPosition(Vec2(zone->getPosition().x - 24, 48));
    her->body->velocity = Vec2::ZERO;
    path.stepUntil([&] { return her->body->grounded && her->controllable; }, 60);
    path.hold(MainPathTest::kRight);
    path.step(2);
    path.release(MainPathTest::kRight);
    path.press(MainPathTest::kAttack);
    for (int i = 0; i < 40; ++i) {
        heal();
        path.step();
    }
}

// Tara: each of its three stages opens the gem on its own timeline; her sword on the gem until it
// lies down, on the tail until it asks for its word, "iza" on the board for the eye, and her sword on
// the eye until the stage ends.
void fightTara(MainPathTest& path) {
    GameRoom* room = path.game()->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* tara = dynamic_cast<Tara*>(room->findObjectByName("Tara"));
    ASSERT_TRUE(event && tara);
    PlayerObject* her = path.her();
    heal();
    path.putAt(event->getPositionX());
    ASSERT_TRUE(path.stepUntil([&] { return tara->getActionByTag(Tara::cycleActionTag) != nullptr; }, 600));
    auto keepUntil = [&](auto done, int frames) {
        return path.stepUntil(
            [&] {
                heal();
                return done();
            },
            frames);
    };
    for (int stage = 0; stage < Tara::kStages; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(keepUntil([&] { return Tara::zoneOpen(tara->gemZone); }, 30 * 60));
        // A swing can come while it is still flashing from the last one: she swings until it lies down.
        for (int i = 0; i < 3 * Tara::kHitsNeeded && !tara->tailZone->enabled; ++i)
            swingAt(path, tara->gemZone);
        ASSERT_TRUE(keepUntil([&] { return tara->tailZone->enabled; }, 120));
        for (int i = 0; i < 3 * Tara::kHitsNeeded && !Musicom::isEnigmaRegistered(tara->id); ++i)
            swingAt(path, tara->tailZone);
        ASSERT_TRUE(keepUntil([&] { return Musicom::isEnigmaRegistered(tara->id); }, 120));
        ASSERT_TRUE(keepUntil([&] { return her->body->grounded && her->controllable; }, 300));
        ASSERT_TRUE(path.sayOnBoard("iza"));
        ASSERT_TRUE(keepUntil([&] { return Tara::zoneOpen(tara->eyeZone); }, 300));
        ASSERT_TRUE(keepUntil([&] { return !Musicom::isOpen(); }, 300));
        const int stageNow = tara->stage;
        for (int i = 0; i < 3 * Tara::kHitsNeeded && tara->stage == stageNow; ++i)
            swingAt(path, tara->eyeZone);
        ASSERT_EQ(tara->stage, stage + 1);
    }
    ASSERT_TRUE(keepUntil([&] { return event->done; }, 20 * 60));
    EXPECT_TRUE(tara->bossDead);
    ASSERT_TRUE(keepUntil([&] { return path.settled(); }, 600));
}

// Raizara: walked in, the fight starts with her entrance; her three weaknesses each end in the dive
// onto her back from the high ground, and a blow on her weak spot in the last ends the fight.
void fightRaizara(MainPathTest& path) {
    GameRoom* room = path.game()->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* raizara = dynamic_cast<Raizara*>(room->findObjectByName("Raizara"));
    ASSERT_TRUE(event && raizara);
    PlayerObject* her = path.her();
    heal();
    path.putAt(300);
    ASSERT_TRUE(path.stepUntil([&] { return raizara->player != nullptr; }, 300));
    ASSERT_TRUE(path.stepUntil(
        [&] {
            heal();
            return raizara->lastMove != 6;
        },
        900));
    auto holdAt = [&](float x) {
        raizara->stopAllActions();
        raizara->setObjectPosition(Vec2(x, raizara->mustJump.y - 12 + raizara->sprite->getContentSize().height / 2));
        raizara->checksArmed = false;
        raizara->jumping = false;
        path.step();
    };
    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        holdAt(raizara->jumpDest.x);
        raizara->pendingHits = 1;
        raizara->enterWeakness();
        path.step();
        her->setObjectPosition(raizara->getPosition() + Vec2(0, 60));
        her->rodeo = true;
        her->setFallPeakY(raizara->fallBlocLeft.y + 30);
        ContactInfo dive(raizara->rodeoReceiver, her->getSwordCollider());
        raizara->onTriggerEnter(dive);
        ASSERT_EQ(raizara->phase, phase + 1);
        ASSERT_TRUE(path.stepUntil(
            [&] {
                heal();
                return her->controllable;
            },
            600));
    }
    holdAt(500);
    raizara->pendingHits = 0;
    raizara->enterFinalWeakness();
    her->setObjectPosition(Vec2(460, 40));
    ContactInfo last(raizara->hitBox, her->getSwordCollider());
    raizara->onTriggerEnter(last);
    ASSERT_TRUE(path.stepUntil([&] { return event->done; }, 15 * 60));
    EXPECT_TRUE(raizara->bossDead);
    ASSERT_TRUE(path.stepUntil([&] { return path.settled(); }, 600));
}

} // namespace

void playSnowBook(MainPathTest& path) {
    ASSERT_TRUE(path.chooseBook(kSnowBook));
    PlayerObject* her = path.her();
    // Frostpeak's snowfield: her way back to the library is there from the first step.
    ASSERT_NE(path.game()->map->currentRoom->findObjectByName("Teleporter"), nullptr);

    // The pine slope: the tree's balls and garland.
    ASSERT_TRUE(throughDoor(path, 310, "snow.plist", 2));
    ASSERT_TRUE(openChestBeside(path, 322));
    ASSERT_TRUE(openChestBeside(path, 323));
    EXPECT_EQ(quest(kBalls), 1);
    EXPECT_EQ(quest(kGarland), 1);

    // The ice burrow: the hall's runes, then Tara.
    ASSERT_TRUE(throughDoor(path, 321, "snowcave.plist", 0));
    ASSERT_TRUE(throughDoor(path, 7, "snowcave.plist", 1));
    EXPECT_FALSE(runeAvailable[I]);
    ASSERT_TRUE(openChestBeside(path, 9));
    ASSERT_TRUE(openChestBeside(path, 10));
    EXPECT_TRUE(runeAvailable[I]);
    EXPECT_TRUE(runeAvailable[ZA]);
    ASSERT_TRUE(throughDoor(path, 11, "snowcave.plist", 2));
    fightTara(path);
    if (::testing::Test::HasFatalFailure()) return;

    // The grotto behind the arena: the glasses, and the way back up to the slope's shelf.
    ASSERT_TRUE(throughDoor(path, 17, "snowcave.plist", 3));
    ASSERT_TRUE(openChestBeside(path, 40));
    EXPECT_EQ(quest(kGlasses), 1);
    ASSERT_TRUE(throughDoor(path, 41, "snow.plist", 2));
    ASSERT_TRUE(throughDoor(path, 320, "snow.plist", 0));

    // The sad fir tree takes its decorations and gives a fish.
    auto* tree = find<SapinSad>();
    ASSERT_NE(tree, nullptr);
    path.putAt(tree->getPositionX() - 50);
    ASSERT_TRUE(path.stepUntil([&] { return tree->done && quest(kFish) == 1 && path.settled(); }, 40 * 60));
    EXPECT_EQ(quest(kGlasses), 0);

    ASSERT_TRUE(path.saveQuitAndContinue());
    her = path.her();
    ASSERT_EQ(path.mapNow(), "snow.plist");
    EXPECT_EQ(quest(kFish), 1);

    // The icy water: the guardian takes the fish, then carries her over on its back.
    ASSERT_TRUE(throughDoor(path, 300, "snow.plist", 1));
    auto* guardian = find<SnowGuardian>();
    ASSERT_NE(guardian, nullptr);
    her->setObjectPosition(Vec2(guardian->westCoast.x - 10, guardian->westCoast.y + 10));
    ASSERT_TRUE(path.stepUntil([&] { return guardian->done && path.settled(); }, 30 * 60));
    EXPECT_EQ(quest(kFish), 0);
    // Onto its back with a running jump from the shore.
    path.hold(MainPathTest::kRight);
    path.press(MainPathTest::kOk);
    ASSERT_TRUE(path.stepUntil([&] { return guardian->crossing; }, 120)) << her->getPositionX();
    path.release(MainPathTest::kRight);
    ASSERT_TRUE(path.stepUntil([&] { return !guardian->crossing && path.settled(); }, 20 * 60));
    // Off its back, up the pillar onto the east shore.
    ASSERT_TRUE(walkAndClimb(path, [&] { return her->getPositionX() > guardian->eastCoast.x + 20 && her->body->grounded; }))
        << her->getPositionX() << "," << her->getPositionY();

    // The glass palace: Raizara behind its west door, then the frost gallery down to the shrine.
    ASSERT_TRUE(throughDoor(path, 305, "icepalace.plist", 0));
    ASSERT_TRUE(throughDoor(path, 9, "icepalace.plist", 1));
    fightRaizara(path);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(throughDoor(path, 26, "icepalace.plist", 2));
    ASSERT_TRUE(throughDoor(path, 31, "eggs.plist", 0));

    // The shrine: the villain takes the companion as she walks in.
    auto* capture = dynamic_cast<KillPlimboEvent*>(path.game()->map->currentRoom->findObjectByName("KillPlimbo"));
    ASSERT_NE(capture, nullptr);
    path.holdFor(MainPathTest::kRight, 2.5f);
    ASSERT_TRUE(path.stepUntil([&] { return capture->done && path.settled(); }, 30 * 60));
    EXPECT_TRUE(path.game()->companion->disappeared);

    // The volcano book, then the yellow egg and its show back to the library.
    ASSERT_TRUE(throughDoor(path, 11, "eggs.plist", 1));
    ASSERT_TRUE(openChestBeside(path, 21));
    EXPECT_EQ(Interface::itemCount(ItemBook, kLavaBook), 1);
    ASSERT_TRUE(throughDoor(path, 22, "eggs.plist", 2));
    auto* egg = dynamic_cast<CristalEgg*>(path.game()->map->currentRoom->findObjectByName("CristalEgg"));
    ASSERT_NE(egg, nullptr);
    // Up onto its dais: the show starts as she comes within its reach.
    ASSERT_TRUE(walkAndClimb(path, [&] { return her->inCutscene; })) << her->getPositionX();
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 60 * 60));
    EXPECT_EQ(Interface::itemCount(ItemEgg, kYellowEgg), 1);
}

TEST_F(MainPathTest, TheSnowBookLeadsThroughFrostpeakToTheYellowEgg) {
    ASSERT_TRUE(startInLibraryWith([] {
        for (int book : {kForestBook, kSwampBook, kSnowBook})
            Interface::setItemCount(ItemBook, book, 1);
        Interface::setItemCount(ItemEgg, kBlueEgg, 1);
        Interface::setItemCount(ItemEgg, kGreenEgg, 1);
        Interface::setItemCount(ItemMusicom, 0, 1);
        runeAvailable.fill(false);
        for (int rune : {RA, HA, U, O, KA, DA, N, E, TA, FA})
            runeAvailable[size_t(rune)] = true;
    }));
    playSnowBook(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mapNow(), "biblioin.plist");
    EXPECT_TRUE(settled());
    EXPECT_EQ(Interface::itemCount(ItemBook, kLavaBook), 1);
    EXPECT_EQ(Interface::itemCount(ItemEgg, kYellowEgg), 1);
    EXPECT_EQ(Interface::itemCount(ItemEgg, kGreenEgg), 1);
    EXPECT_TRUE(runeAvailable[I] && runeAvailable[ZA]);
}
