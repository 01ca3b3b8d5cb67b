// The swamp book's part of the main path: from the library's stand to Mistfen, past the swamp
// guardian's two enigmas, through the grotto's rune chests, the quiet yard's rune-sealed gate and
// the tide palace's rune chest, Abyssiar's arena, the snow book's chest and the green egg, whose
// show takes her back to the library.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "bosses/Abyssiar.h"
#include "bosses/BossRoomEvent.h"
#include "events/CristalEgg.h"
#include "events/StartingGame.h"
#include "events/Teleporter.h"
#include "npcs/SwampGuardian.h"
#include "objects/Coffre.h"
#include "objects/DoorBoss.h"
#include "objects/MusicomCoffre.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"

namespace {

// The swamp world's pieces, by map and id.
constexpr int kSwampPad = 4, kSwampStart = 1, kToSunkenWay = 300, kGuardian = 303, kToReedBank = 305,
              kRuneEChest = 308, kToGrotto = 310;
constexpr int kGrottoToGallery = 5, kRuneTaChest = 10, kGalleryToShaft = 7, kRuneFaChest = 13, kShaftToYard = 9;
constexpr int kYardToGate = 5, kSealedGate = 7, kStairsToPalace = 14;
constexpr int kEtaChest = 40, kToArena = 5, kArenaToEggHall = 13, kSnowBookChest = 17, kEgg = 19;
// The west face of the low step between the snow book's chest and the egg.
constexpr float kEggHallStep = 240;
// The pools of the grotto and of the palace's hall: the banks' edges and the ledge over the water.
constexpr float kPoolWest = 168, kPoolEast = 312, kLedgeWest = 216, kLedgeEast = 264;

// She stands still on her floor at x, the way the rooms' tests put her by a chest.
void standStillAt(MainPathTest& path, float x, float dy = 0.0f) {
    PlayerObject* her = path.her();
    her->setObjectPosition(cocos2d::Vec2(x, her->getPositionY() + dy));
    her->body->velocity = cocos2d::Vec2::ZERO;
    her->syncPosition();
    path.step(20);
}

// A jump with her keys, the jump key held for a full one, while she keeps walking.
void jump(MainPathTest& path) {
    path.hold(MainPathTest::kOk);
    path.step(20);
    path.release(MainPathTest::kOk);
}

// She stands still until the room's leaping fish has just fallen back into the water: it then lies
// under the surface for three and a half seconds at least, more than a crossing takes.
void waitOutTheFish(MainPathTest& path) {
    for (GameObject* o : path.game()->map->currentRoom->findObjectsByType("BigFish")) {
        Collider* leap = o->triggerCollider;
        if (!leap) continue;
        if (!leap->enabled) path.stepUntil([&] { return leap->enabled; }, 7 * 60);
        path.stepUntil([&] { return !leap->enabled; }, 3 * 60);
    }
}

// She crosses the pool with her keys, walking toward `direction` (-1 west, 1 east): a jump from
// the bank's edge onto the ledge over the water, and one from the ledge to the far bank, dry. Each
// leg starts, standing, as the fish's leap ends.
::testing::AssertionResult crossThePool(MainPathTest& path, int direction) {
    PlayerObject* her = path.her();
    const float from = direction < 0 ? kPoolEast : kPoolWest;
    const float ledgeFar = direction < 0 ? kLedgeWest : kLedgeEast;
    const float to = direction < 0 ? kPoolWest : kPoolEast;
    auto past = [&](float x) { return (her->getPositionX() - x) * float(direction) > 0; };
    auto grounded = [&] { return her->body->grounded; };
    auto standing = [&] { return her->body->grounded && path.settled() && !her->hurt; };
    const int key = direction < 0 ? MainPathTest::kLeft : MainPathTest::kRight;

    bool ok = path.stepUntil(standing, 5 * 60);
    const int life = Interface::life;
    waitOutTheFish(path);
    path.hold(key);
    ok = ok && path.stepUntil([&] { return past(from - float(direction) * 6); }, 10 * 60);
    if (ok) jump(path);
    ok = ok && path.stepUntil(grounded, 3 * 60) && !past(ledgeFar);
    const float onLedge = her->getPositionY();
    path.release(key);
    ok = ok && path.stepUntil(standing, 3 * 60) && !past(ledgeFar);
    waitOutTheFish(path);
    path.hold(key);
    if (ok) ok = path.stepUntil([&] { return past(ledgeFar - float(direction) * 6); }, 5 * 60);
    if (ok) jump(path);
    ok = ok && path.stepUntil(grounded, 3 * 60) && past(to);
    path.release(key);
    path.step(10);
    if (!ok || Interface::life != life)
        return ::testing::AssertionFailure() << "she did not cross dry: at " << her->getPositionX() << ","
                                             << her->getPositionY() << " (on the ledge at " << onLedge << "), life "
                                             << Interface::life << " of " << life;
    return ::testing::AssertionSuccess();
}

// The guardian's enigma: she walks right until it speaks, then answers on the board; whether it
// took the answer (`taken` true once it did).
::testing::AssertionResult answerGuardian(MainPathTest& path, SwampGuardian* guardian, const std::string& word,
                                          const std::function<bool()>& taken) {
    path.hold(MainPathTest::kRight);
    const bool spoke = path.stepUntil([&] { return guardian->speaking; }, 10 * 60);
    path.release(MainPathTest::kRight);
    if (!spoke) return ::testing::AssertionFailure() << "the guardian did not speak";
    path.step(20);
    if (auto said = path.sayOnBoard(word); !said) return said;
    if (!path.stepUntil([&] { return taken() && path.settled(); }, 20 * 60))
        return ::testing::AssertionFailure() << "the guardian did not take \"" << word << "\"";
    return ::testing::AssertionSuccess();
}

// The arena: she walks in from its door, and the boss is fought with her sword until its death
// show hands the room back. The platforming of a flying boss is not what is played here: while it
// can be struck she is put just outside its touch, facing it, and swings.
void fightAbyssiar(MainPathTest& path) {
    GameRoom* room = path.game()->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Abyssiar*>(room->findObjectByName("Abyssiar"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(event->armed);

    path.hold(MainPathTest::kRight);
    ASSERT_TRUE(path.stepUntil([&] { return !event->armed; }, 20 * 60)) << "walking in did not start the fight";
    path.release(MainPathTest::kRight);
    ASSERT_TRUE(path.stepUntil([&] { return boss->currentPattern >= 0 && path.settled(); }, 20 * 60));

    PlayerObject* her = path.her();
    const int frames = 240 * 60;
    int frame = 0;
    for (; frame < frames && !boss->bossDead; ++frame) {
        const bool open = boss->sprite && boss->sprite->getOpacity() == 255 && boss->triggerCollider &&
                          boss->triggerCollider->enabled && boss->life > 0;
        if (!open || !path.settled() || her->hurt) {
            path.step();
            continue;
        }
        const cocos2d::Rect hit = boss->triggerCollider->getRect();
        const float halfWidth = her->collider->getRect().size.width / 2;
        float left = hit.getMinX() + 4;
        if (boss->touchBox && boss->touchBox->enabled) left = std::min(left, boss->touchBox->getRect().getMinX() - 2);
        her->facing = 1;
        her->setObjectPosition(cocos2d::Vec2(left - halfWidth, hit.getMidY()));
        her->body->velocity = cocos2d::Vec2::ZERO;
        her->syncPosition();
        const int life = boss->life;
        path.hold(MainPathTest::kAttack);
        path.step();
        path.release(MainPathTest::kAttack);
        path.stepUntil([&] { return boss->life != life; }, 30);
        frame += 30;
    }
    ASSERT_TRUE(boss->bossDead) << "the boss still has " << boss->life << " life after the fight";
    ASSERT_TRUE(path.stepUntil([&] { return event->done && path.settled(); }, 60 * 60)) << "the death show did not end";
}

} // namespace

void playSwampBook(MainPathTest& path) {
    ASSERT_TRUE(path.chooseBook(1));

    // Mistfen's landing: the start point she arrived at, and the pad back to the library.
    ASSERT_NE(byId<StartingGame>(kSwampStart), nullptr);
    ASSERT_NE(byId<Teleporter>(kSwampPad), nullptr);
    ASSERT_TRUE(path.through(kToSunkenWay, "swamp.plist", 1));

    // The sunken way: the guardian's two enigmas, "dau" then "nora", with a walk away between them.
    auto* guardian = byId<SwampGuardian>(kGuardian);
    ASSERT_NE(guardian, nullptr);
    ASSERT_TRUE(answerGuardian(path, guardian, "dau", [&] { return guardian->halfDone; }));
    path.holdFor(MainPathTest::kLeft, 2.5f);
    path.step(60);
    ASSERT_TRUE(answerGuardian(path, guardian, "nora", [&] { return guardian->done; }));
    EXPECT_FALSE(guardian->collider->enabled) << "it sank out of the way";
    const float beyond = guardian->getPositionX() + 60;
    path.hold(MainPathTest::kRight);
    EXPECT_TRUE(path.stepUntil([&] { return path.her()->getPositionX() > beyond; }, 10 * 60)) << "she cannot walk past it";
    path.release(MainPathTest::kRight);
    ASSERT_TRUE(path.through(kToReedBank, "swamp.plist", 2));

    // The reed bank's chest: the rune "e"; up the banks to the grotto.
    ASSERT_FALSE(runeAvailable[E]);
    ASSERT_TRUE(path.openChest(kRuneEChest));
    EXPECT_TRUE(runeAvailable[E]);
    ASSERT_TRUE(path.through(kToGrotto, "swampcave.plist", 0));

    // The grotto: "ta" on the gallery's shelf, "fa" in the shaft, then up to the yard.
    ASSERT_TRUE(path.through(kGrottoToGallery, "swampcave.plist", 1));
    ASSERT_TRUE(path.openChest(kRuneTaChest));
    EXPECT_TRUE(runeAvailable[TA]);
    ASSERT_TRUE(path.through(kGalleryToShaft, "swampcave.plist", 2));
    ASSERT_TRUE(path.openChest(kRuneFaChest));
    EXPECT_TRUE(runeAvailable[FA]);
    ASSERT_TRUE(path.through(kShaftToYard, "cimetiere.plist", 0));

    // The quiet yard: the gate's lock fades at "fae" said in front of it; then it is a door.
    ASSERT_TRUE(path.through(kYardToGate, "cimetiere.plist", 1));
    auto* gate = byId<DoorBoss>(kSealedGate);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->locked);
    standStillAt(path, gate->getPositionX() - 20);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(kSealedGate));
    ASSERT_TRUE(path.sayOnBoard("fae"));
    ASSERT_TRUE(path.stepUntil([&] { return !gate->locked && path.settled(); }, 20 * 60)) << "the gate stayed sealed";
    ASSERT_TRUE(path.through(kSealedGate, "cimetiere.plist", 2));
    ASSERT_TRUE(path.through(kStairsToPalace, "waterpalace.plist", 0));

    // The tide palace: the rune chest's "eta" gives a heart container.
    auto* runeChest = byId<MusicomCoffre>(kEtaChest);
    ASSERT_NE(runeChest, nullptr);
    const int containers = Interface::heartContainers;
    standStillAt(path, runeChest->getPositionX() + 20);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(kEtaChest));
    ASSERT_TRUE(path.sayOnBoard("eta"));
    ASSERT_TRUE(path.stepUntil([&] { return runeChest->opened && path.settled(); }, 20 * 60));
    EXPECT_EQ(Interface::heartContainers, containers + 1);
    ASSERT_TRUE(crossThePool(path, -1));

    // Saved from the pause menu and continued: she wakes at the palace's start, the runes kept.
    ASSERT_TRUE(path.saveQuitAndContinue());
    ASSERT_EQ(path.mapNow(), "waterpalace.plist");
    for (int rune : {E, TA, FA, RA, N}) EXPECT_TRUE(runeAvailable[size_t(rune)]) << runeSyllables[rune];

    // Abyssiar's arena, behind the west door.
    ASSERT_TRUE(path.through(kToArena, "waterpalace.plist", 1));
    fightAbyssiar(path);
    if (::testing::Test::HasFatalFailure()) return;
    // The barriers are open again: she walks out east to the egg hall's door.
    MapTP* out = MainPathTest::door(kArenaToEggHall);
    ASSERT_NE(out, nullptr);
    path.hold(MainPathTest::kRight);
    EXPECT_TRUE(path.stepUntil([&] { return path.her()->touchedDoor == out; }, 20 * 60))
        << "she did not reach the way out; she is at " << path.her()->getPositionX();
    path.release(MainPathTest::kRight);
    ASSERT_TRUE(path.through(kArenaToEggHall, "waterpalace.plist", 2));

    // The egg hall: the snow book's chest, then the green egg, whose show ends in the library.
    ASSERT_TRUE(path.openChest(kSnowBookChest));
    EXPECT_EQ(Interface::itemCount(ItemBook, kSnowBook), 1);
    ASSERT_NE(byId<CristalEgg>(kEgg), nullptr);
    // She walks to it, jumping the low step on the way.
    path.hold(MainPathTest::kRight);
    ASSERT_TRUE(path.stepUntil([&] { return path.her()->getPositionX() > kEggHallStep - 30; }, 10 * 60));
    path.press(MainPathTest::kOk);
    ASSERT_TRUE(path.stepUntil([&] { return path.her()->inCutscene; }, 20 * 60))
        << "the egg's show did not start; she is at " << path.her()->getPositionX();
    path.release(MainPathTest::kRight);
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 60 * 60));
    EXPECT_EQ(Interface::itemCount(ItemEgg, kGreenEgg), 1);
}

TEST_F(MainPathTest, TheSwampBookFromTheLibraryToTheGreenEgg) {
    ASSERT_TRUE(startInLibraryWith([] {
        // What the forest book leaves her: two books, the blue egg, the board and its seven runes.
        Interface::setItemCount(ItemBook, 0, 1);
        Interface::setItemCount(ItemBook, 1, 1);
        Interface::setItemCount(ItemEgg, 0, 1);
        Interface::setItemCount(ItemMusicom, 0, 1);
        runeAvailable.fill(false);
        for (int rune : {RA, HA, U, O, KA, DA, N}) runeAvailable[size_t(rune)] = true;
    }));
    ASSERT_FALSE(runeAvailable[E]) << "the library's start gave her runes of her own";
    playSwampBook(*this);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(settled());
    EXPECT_EQ(mapNow(), "biblioin.plist");
    EXPECT_EQ(Interface::itemCount(ItemBook, kSnowBook), 1);
    EXPECT_EQ(Interface::itemCount(ItemEgg, kGreenEgg), 1);
    EXPECT_EQ(Interface::itemCount(ItemEgg, 0), 1);
}
