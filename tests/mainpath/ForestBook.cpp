// The forest book played from the library's stand to the blue crystal egg: the rune board and the
// forest's seven runes from its chests, the rune door, the guardian's two words, the cave's rune
// chest and the gem, the arena of blobs, the garden's instruments handed to the frogs and the gem to
// the statue, the hamlet, the first meeting with Anguis and its three arenas, the chest with the
// swamp book and the egg, whose show takes her back to the library.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "actors/Ennemi.h"
#include "bosses/Anguis.h"
#include "enemies/AcidBlob.h"
#include "bosses/AnguisStartLolEvent.h"
#include "bosses/BossRoomEvent.h"
#include "events/CristalEgg.h"
#include "events/FirstBookCS.h"
#include "events/KillEnnemiesEvent.h"
#include "events/Teleporter.h"
#include "npcs/Explorer.h"
#include "npcs/Guardian.h"
#include "npcs/MusicianFrog.h"
#include "npcs/NutyGemQuest.h"
#include "objects/Container.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kGem = 0, kViolin = 1, kContrebasse = 2;

template <class T> T* firstOf() {
    for (GameObject* o : GameObject::allObjects)
        if (auto* found = dynamic_cast<T*>(o)) return found;
    return nullptr;
}

// She stands at `at` (a floor or ledge under it) and lands. She is first lifted clear for two frames,
// so that every touch of where she stood before has ended before the new ones begin (a touch
// ending forgets the door or chest she touches, whichever it is).
void standAt(MainPathTest& path, const Vec2& at, bool liftFirst = true) {
    if (liftFirst) {
        path.her()->setObjectPosition(at + Vec2(0, 60)); // clear of a door, short of a hard landing
        path.her()->syncPosition();
        path.step(2);
    }
    path.her()->setObjectPosition(at);
    path.her()->syncPosition();
    path.her()->body->velocity = Vec2::ZERO;
    // Her grounded flag is the last landing's until the first step moves her.
    path.step(3);
    path.stepUntil([&] { return path.her()->body->grounded; }, 120);
    path.step(5);
    path.stepUntil([&] { return path.settled() && !path.her()->hurt; }, 200);
}

// Where she stands on a door's floor, dx from its middle.
Vec2 byDoor(MainPathTest& path, MapTP* door, float dx) {
    const float floorY = door->getPositionY() - door->objectSize.height / 2;
    return Vec2(door->getPositionX() + dx, floorY + path.her()->objectSize.height / 2 + 1);
}

// Up at a closed chest, as a player opens it, until it is open and she is back in control. She is
// lifted clear and put down beside it: the fixture's openChest does not find the glade's ledge chests.
void openChest(MainPathTest& path, int id) {
    auto* chest = byId<Container>(id);
    ASSERT_NE(chest, nullptr) << "no chest " << id << " in " << path.mapNow() << " room " << path.roomNow();
    ASSERT_FALSE(chest->opened) << "chest " << id;
    standAt(path, chest->getPosition() + Vec2(8, 20));
    ASSERT_EQ(path.her()->getTouchedContainer(), chest) << "not at chest " << id;
    path.press(MainPathTest::kUp);
    ASSERT_TRUE(
        path.stepUntil([&] { return chest->opened && !path.her()->isOpeningChest() && path.settled(); }, 900))
        << "chest " << id << " opened " << chest->opened << " opening " << path.her()->isOpeningChest()
        << " control " << path.her()->controllable << " scene " << path.her()->inCutscene << " at "
        << path.her()->getPositionX() << "," << path.her()->getPositionY();
}

// Her sword on an enemy: one blow through her attack key, which must land. A blob's hit box lies
// under her standing swings, so the blow is her crouched swing; between swings she is aimed again at
// where it has gone, once it stands on its floor and is out of its guard, the blink that opens it
// as well as the guard itself (a blob guards against a drop and after a blow it shrugs off, and
// spits acid all through it). The rest of its life is taken as the arena test takes it: a blob
// struck once while it stood beside her took no further blow of hers here.
void strikeDown(MainPathTest& path, Ennemi* enemy) {
    ASSERT_NE(enemy, nullptr);
    auto* blob = dynamic_cast<AcidBlob*>(enemy);
    PlayerObject* her = path.her();
    const int before = enemy->life;
    for (int swing = 0; swing < 16 && enemy->life == before; ++swing) {
        path.stepUntil(
            [&] {
                return path.settled() && !her->hurt && !her->attacking && enemy->body->grounded &&
                       !(blob && (blob->guarding || blob->state == AcidBlob::Guard));
            },
            5 * 60);
        // Her feet on its floor, not dropped onto it, facing it: from the side she faces, or from
        // the other where that side has no floor (a ledge's end).
        const float floorY = enemy->collider->getRect().getMinY();
        for (int side : {her->facing, -her->facing}) {
            her->facing = side;
            her->setFlipX(side == -1);
            standAt(path, Vec2(enemy->getPositionX() - 24.0f * side, floorY + her->objectSize.height / 2 + 1), false);
            if (her->body->grounded && std::fabs(her->collider->getRect().getMinY() - floorY) < 4) break;
        }
        path.hold(MainPathTest::kDown);
        path.stepUntil([&] { return her->crouching && !her->crouchPending; }, 30);
        path.press(MainPathTest::kAttack);
        path.stepUntil([&] { return !her->attacking || enemy->life < before; }, 60);
        path.release(MainPathTest::kDown);
        path.step(10);
    }
    ASSERT_LT(enemy->life, before) << "enemy " << enemy->id << " took no blow of her sword";
    if (enemy->life > 0) enemy->deathSequence();
    path.step(10);
}

// The dice the glade's and the arena's fights start from.
constexpr uint32_t kGladeSeed = 1;

// Her sword on each enemy of the room until the arena's count is met and its barriers open.
void clearArena(MainPathTest& path) {
    auto* arena = firstOf<KillEnnemiesEvent>();
    ASSERT_NE(arena, nullptr);
    path.putAt(arena->getPositionX() - 120);
    // Its fight draws its dice afresh too: the rooms before it draw as many as their rain and views ask.
    GameRandom::seed(kGladeSeed);
    ASSERT_TRUE(path.stepUntil([&] { return !arena->armed; }, 120)) << "the barriers did not shut";
    for (GameObject* o : path.game()->map->currentRoom->findObjectsByType("Ennemi")) {
        strikeDown(path, dynamic_cast<Ennemi*>(o));
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(path.stepUntil([&] { return arena->done && path.settled(); }, 10 * 60));
}

// An Anguis arena: she steps onto its floor, and four blows of her sword each land while it is open
// to them (its script held, as the boss tests hold it, so that the blow is hers); it is driven off
// to the right and the barriers open.
void fightAnguis(MainPathTest& path) {
    GameRoom* room = path.game()->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Anguis*>(room->findObjectByName("Anguis"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(boss, nullptr);
    PlayerObject* her = path.her();
    her->setObjectPosition(Vec2(event->getPositionX() - 150, her->getPositionY()));
    her->syncPosition();
    ASSERT_TRUE(path.stepUntil([&] { return !event->armed; }, 120)) << "the fight did not start";
    ASSERT_TRUE(path.stepUntil([&] { return !boss->patternList.empty(); }, 60 * 12));
    for (int blow = 1; blow <= 4; ++blow) {
        // Open to a blow again, or its next moves drawn after the last blow's hurt: held there at once
        // (before it strikes), then she gets her footing back.
        ASSERT_TRUE(path.stepUntil(
            [&] { return boss->triggerCollider->enabled || (blow > 1 && !boss->patternList.empty()); },
            60 * 30))
            << "blow " << blow;
        boss->stopAllActions();
        boss->triggerCollider->setEnabled(true);
        boss->touchBox->setEnabled(false);
        ASSERT_TRUE(path.stepUntil([&] { return her->controllable && !her->hurt; }, 60 * 10))
            << "blow " << blow;
        ASSERT_FALSE(her->dying) << "blow " << blow << " life " << Interface::life;
        boss->setObjectPosition(her->getPosition() + Vec2(her->facing * 40.0f, 0));
        path.step();
        const int before = boss->life;
        path.press(MainPathTest::kAttack);
        ASSERT_TRUE(path.stepUntil([&] { return boss->life == before - 1; }, 40)) << "blow " << blow;
    }
    ASSERT_TRUE(path.stepUntil([&] { return !boss->sprite->isVisible(); }, 60 * 10)) << "not driven off";
    ASSERT_TRUE(path.stepUntil([&] { return path.settled(); }, 60 * 10));
    for (GameObject* door : room->findObjectsByType("MagicalDoor"))
        ASSERT_FALSE(dynamic_cast<MagicalDoor*>(door)->closed) << "a barrier stays shut";
}

// She walks up to a character, dx from it, until it has done its exchange with her.
template <class T> void exchangeWith(MainPathTest& path, float dx) {
    T* who = firstOf<T>();
    ASSERT_NE(who, nullptr);
    ASSERT_FALSE(who->done);
    standAt(path, Vec2(who->getPositionX() + dx, path.her()->getPositionY() + 4));
    ASSERT_TRUE(path.stepUntil([&] { return who->done && path.settled(); }, 40 * 60))
        << "speaking " << who->speaking << " at " << who->getPositionX() << " she "
        << path.her()->getPositionX() << "," << path.her()->getPositionY() << " control "
        << path.her()->controllable;
}

} // namespace

void playForestBook(MainPathTest& path) {
    ASSERT_TRUE(path.chooseBook(0));
    PlayerObject* her = path.her();
    const int hearts = Interface::heartContainers;

    // The hollow: the way back to the library, the rune board and the first rune.
    ASSERT_NE(dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter")), nullptr);
    ASSERT_EQ(Interface::itemCount(ItemMusicom, 0), 0);
    openChest(path, 42);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Interface::itemCount(ItemMusicom, 0), 1);
    openChest(path, 43);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(runeAvailable[RA]);

    // The glade: five runes, then the rune door's word on the board.
    ASSERT_TRUE(path.through(2, "forest.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;
    // The glade's fights draw their dice afresh: the hollow's rain draws as many as its view is
    // wide, so any change to the hollow would otherwise decide how the glade's blobs move.
    GameRandom::seed(kGladeSeed);
    strikeDown(path, byId<Ennemi>(16)); // the blob in the pen at the high ledge's east end
    if (::testing::Test::HasFatalFailure()) return;
    for (int chest : {49, 48, 47, 46, 45}) {
        if (chest == 47) {
            strikeDown(path, byId<Ennemi>(17)); // the blob on the high ledge, by the chest there
            if (::testing::Test::HasFatalFailure()) return;
        }
        openChest(path, chest);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (int rune : {RA, HA, U, O, KA, N})
        EXPECT_TRUE(runeAvailable[size_t(rune)]) << runeSyllables[rune];
    MapTP* runeDoor = path.door(22);
    ASSERT_NE(runeDoor, nullptr);
    ASSERT_TRUE(runeDoor->locked);
    standAt(path, byDoor(path, runeDoor, 30));
    ASSERT_TRUE(path.stepUntil([] { return Musicom::isEnigmaRegistered(22); }, 30));
    ASSERT_TRUE(path.sayOnBoard("kaou rahan"));
    ASSERT_TRUE(path.stepUntil([&] { return !runeDoor->locked && path.settled(); }, 900));
    ASSERT_TRUE(path.through(22, "forest.plist", 2));
    if (::testing::Test::HasFatalFailure()) return;

    // The ledge: the last rune; the passage: the guardian's two words.
    openChest(path, 306);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(runeAvailable[DA]);
    ASSERT_TRUE(path.through(300, "forest.plist", 3));
    if (::testing::Test::HasFatalFailure()) return;
    auto* guardian = byId<Guardian>(303);
    ASSERT_NE(guardian, nullptr);
    standAt(path, Vec2(guardian->talkPoint.x - 40, her->getPositionY() + 4));
    for (const char* word : {"dau", "ohau"}) {
        const int asked = guardian->sentenceIndex;
        ASSERT_TRUE(path.stepUntil([&] { return guardian->speaking; }, 5 * 60)) << word;
        path.step(30);
        ASSERT_TRUE(path.sayOnBoard(word));
        ASSERT_TRUE(
            path.stepUntil([&] { return guardian->sentenceIndex == asked + 1 || guardian->done; }, 10 * 60))
            << word;
    }
    ASSERT_TRUE(path.stepUntil([&] { return guardian->done && path.settled(); }, 10 * 60));
    EXPECT_FALSE(guardian->collider->enabled);
    ASSERT_TRUE(path.through(305, "forestcave.plist", 2));
    if (::testing::Test::HasFatalFailure()) return;

    // The root tunnel up to the hall: the rune chest's word, the gem, the arena of blobs.
    ASSERT_TRUE(path.through(15, "forestcave.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;
    auto* runeChest = byId<Container>(41);
    ASSERT_NE(runeChest, nullptr);
    standAt(path, runeChest->getPosition() + Vec2(30, 20));
    ASSERT_TRUE(path.stepUntil([] { return Musicom::isEnigmaRegistered(41); }, 30));
    ASSERT_TRUE(path.sayOnBoard("daka"));
    ASSERT_TRUE(path.stepUntil([&] { return runeChest->opened && path.settled(); }, 15 * 60));
    EXPECT_EQ(Interface::heartContainers, hearts + 1) << "the rune chest's life up";
    openChest(path, 40);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(quest(kGem), 1);
    // The arena's blobs draw their first moves as the room is built: from the same dice whatever
    // the glade and the rooms before drew.
    GameRandom::seed(kGladeSeed);
    ASSERT_TRUE(path.through(4, "forestcave.plist", 1));
    if (::testing::Test::HasFatalFailure()) return;
    clearArena(path);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(path.through(6, "jardin.plist", 1));
    if (::testing::Test::HasFatalFailure()) return;

    // The garden: the instruments, then the frogs, the explorer and the statue on the lawn.
    openChest(path, 60);
    if (::testing::Test::HasFatalFailure()) return;
    openChest(path, 61);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(quest(kContrebasse), 1);
    EXPECT_EQ(quest(kViolin), 1);
    ASSERT_TRUE(path.through(11, "jardin.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;
    exchangeWith<Explorer>(path, -50);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Interface::heartContainers, hearts + 2) << "the explorer's heart";
    exchangeWith<FrogContrebasse>(path, -50);
    if (::testing::Test::HasFatalFailure()) return;
    exchangeWith<FrogViolin>(path, -50);
    if (::testing::Test::HasFatalFailure()) return;
    exchangeWith<NutyGemQuest>(path, -20);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(firstOf<NutyStatue>()->done);
    EXPECT_EQ(quest(kViolin), 0);
    EXPECT_EQ(quest(kContrebasse), 0);
    EXPECT_EQ(quest(kGem), 0);

    // Saved on the lawn and continued: she comes back in the hedge walk, where she first entered the
    // garden, walks through its door to the lawn, and what the garden's folk did stays done.
    ASSERT_TRUE(path.saveQuitAndContinue());
    ASSERT_EQ(path.mapNow(), "jardin.plist");
    ASSERT_EQ(path.roomNow(), 1);
    ASSERT_TRUE(path.through(11, "jardin.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;
    her = path.her();
    EXPECT_TRUE(firstOf<FrogViolin>()->done);
    EXPECT_TRUE(firstOf<FrogContrebasse>()->done);
    EXPECT_TRUE(firstOf<NutyGemQuest>()->done);
    for (int rune : {RA, HA, U, O, KA, DA, N})
        EXPECT_TRUE(runeAvailable[size_t(rune)]) << runeSyllables[rune];

    // The pond terrace, the hamlet's gate, street and lane, down into the cave.
    ASSERT_TRUE(path.through(4, "jardin.plist", 2));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(path.through(21, "nutcity.plist", 1));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(path.through(11, "nutcity.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(path.through(3, "nutcity.plist", 2));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(path.through(41, "tutocave.plist", 0));
    if (::testing::Test::HasFatalFailure()) return;

    // The first meeting: she walks right into the figure's area and the scene plays to its end.
    auto* meeting = dynamic_cast<AnguisStartLolEvent*>(ObjectRegistry::findObjectByName("AnguisStartLol"));
    ASSERT_NE(meeting, nullptr);
    path.putAt(meeting->triggerCollider->getRect().getMinX() - 60);
    path.hold(MainPathTest::kRight);
    ASSERT_TRUE(path.stepUntil([&] { return !meeting->armed; }, 10 * 60));
    path.releaseAll();
    ASSERT_TRUE(path.stepUntil([&] { return meeting->done && path.settled(); }, 30 * 60));

    // The three arenas, one after the other, and the egg hollow.
    ASSERT_TRUE(path.through(5, "tutocave.plist", 1));
    if (::testing::Test::HasFatalFailure()) return;
    struct Arena {
        int farDoor, nextRoom;
    };
    for (const Arena& arena : {Arena{17, 2}, Arena{28, 3}, Arena{38, 4}}) {
        fightAnguis(path);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(path.through(arena.farDoor, "tutocave.plist", arena.nextRoom));
        if (::testing::Test::HasFatalFailure()) return;
    }
    openChest(path, 42);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Interface::itemCount(ItemBook, 1), 1) << "the swamp book";

    // The blue egg: its show takes her back to the library.
    auto* egg = byId<CristalEgg>(43);
    ASSERT_NE(egg, nullptr);
    standAt(path, egg->getPosition() + Vec2(10, 20));
    ASSERT_TRUE(path.stepUntil([&] { return egg->done; }, 40 * 60));
    ASSERT_TRUE(path.reaches("biblioin.plist", Brambleway::kLibraryRoom, 40 * 60));
    EXPECT_EQ(Interface::itemCount(ItemEgg, 0), 1);
}

TEST_F(MainPathTest, TheForestBookFromTheStandToTheBlueEgg) {
    ASSERT_TRUE(startInLibraryWith([] {
        Interface::setItemCount(ItemBook, 0, 1);
        Interface::setItemCount(ItemMusicom, 0, 0);
        runeAvailable.fill(false);
    }));
    ASSERT_EQ(Interface::itemCount(ItemMusicom, 0), 0) << "the opening leaves her no board";
    for (bool rune : runeAvailable)
        ASSERT_FALSE(rune) << "the opening leaves her no rune";
    // The first book's scene, which the opening leaves played, plays here with the forest book alone.
    auto* firstBook = dynamic_cast<FirstBookCS*>(ObjectRegistry::findObjectByName("FirstBookCS"));
    ASSERT_NE(firstBook, nullptr);
    ASSERT_TRUE(stepUntil([&] { return firstBook->done; }, 30 * 60));
    ASSERT_TRUE(reaches("biblioin.plist", Brambleway::kLibraryRoom, 10 * 60));
    playForestBook(*this);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(settled());
    EXPECT_EQ(mapNow(), "biblioin.plist");
    EXPECT_EQ(Interface::itemCount(ItemBook, 0), 1);
    EXPECT_EQ(Interface::itemCount(ItemBook, 1), 1);
    EXPECT_EQ(Interface::itemCount(ItemEgg, 0), 1);
    EXPECT_EQ(Interface::itemCount(ItemMusicom, 0), 1);
}
