// Tara in a real run of the ice burrow's arena, on a scripted timeline counted in frames: the fight
// starts after its introduction; the standing cycle's volley, gem opening and spore showers at each
// stage; blows on the gem, the tail and the eye in their fixed order, with the rune word typed on the
// board; the windows that close after 15 s; the word taken back by a room change and by her death;
// the death show to the reward with "Done" kept over a save and continue; a retry after her death.
#include "GameRunFixture.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Tara.h"
#include "core/SaveSlots.h"
#include "enemies/Projectile.h"
#include "objects/Coffre.h"
#include "objects/IcedObject.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

USING_NS_CC;

namespace {

constexpr int kArenaRoom = 2, kArenaDoor = 12, kHallRoom = 1, kHallDoor = 8;

class TaraRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        run = startZone("snowcave");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    }
    void TearDown() override {
        GameRandom::clearScript();
        KeyboardRunTest::TearDown();
    }
    void goTo(int room, int door) {
        run->goToMap("", room, door);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == room; }, 900));
    }
    void enterArena() {
        goTo(kArenaRoom, kArenaDoor);
        findArena();
        ASSERT_NE(event, nullptr);
        ASSERT_NE(boss, nullptr);
        Interface::heartContainers = 20;
        Interface::life = 40;
    }
    void findArena() {
        GameRoom* room = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<Tara*>(room->findObjectByName("Tara"));
        doors.clear();
        for (GameObject* door : room->findObjectsByType("MagicalDoor"))
            doors.push_back(dynamic_cast<MagicalDoor*>(door));
    }
    // She steps onto the arena's floor: walked in, the fight starts; after its introduction she is
    // free and the first standing cycle runs.
    void startFight() {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(event->getPositionX(), heroine->getPositionY()));
        heroine->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return cycleRunning(); }, 600));
        ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 60));
    }
    bool cycleRunning() const { return boss->getActionByTag(Tara::cycleActionTag) != nullptr; }
    bool shut() const {
        for (MagicalDoor* door : doors)
            if (!door->closed) return false;
        return !doors.empty();
    }
    // A blow of her blade on one of Tara's colliders, through Tara's own contact handling.
    void blow(Collider* zone) {
        ContactInfo contact(zone, run->player->getSwordCollider());
        boss->onTriggerEnter(contact);
    }
    // A blow, then long enough for the flash and the hit reaction to end.
    void countedBlow(Collider* zone) {
        blow(zone);
        seconds(0.7f);
    }
    // Steps, keeping her alive through what Tara throws at her.
    template <class Each> void stepFrames(int frames, Each each) {
        for (int i = 0; i < frames; ++i) {
            Interface::life = 40;
            step();
            each(i + 1);
        }
    }
    std::vector<Projectile*> projectiles() const {
        std::vector<Projectile*> found;
        for (GameObject* object : GameObject::allObjects)
            if (auto* shot = dynamic_cast<Projectile*>(object))
                if (!shot->markedForRemoval) found.push_back(shot);
        return found;
    }
    void typeRune(int rune) {
        Musicom* board = Musicom::getInstance();
        for (int i = 0; i < 24 && board->cursorIndex != rune; ++i)
            press(Key::RightArrow, 2);
        press(Key::L, 2);
        step(40);
    }
    // She opens the board on the floor and types "iza".
    void answer() {
        run->player->body->velocity = Vec2::ZERO;
        ASSERT_TRUE(stepUntil([&] { return run->player->body->grounded && run->player->controllable; }, 300));
        press(Key::O, 2);
        ASSERT_TRUE(Musicom::isOpen());
        step(50);
        typeRune(I);
        typeRune(ZA);
    }
    // Through the gem and the tail to the rune word, by blows alone.
    void breakToTheWord() {
        boss->startCycle();
        step();
        boss->setGemOpen(true);
        for (int i = 0; i < Tara::kHitsNeeded; ++i)
            countedBlow(boss->gemZone);
        ASSERT_TRUE(stepUntil([&] { return boss->tailZone->enabled; }, 120));
        for (int i = 0; i < Tara::kHitsNeeded; ++i)
            countedBlow(boss->tailZone);
        ASSERT_TRUE(stepUntil([&] { return Musicom::isEnigmaRegistered(boss->id); }, 120));
    }

    BossRoomEvent* event = nullptr;
    Tara* boss = nullptr;
    std::vector<MagicalDoor*> doors;
};

// The zone as the level selection starts it has no "i" and no "za": the door at the east end of the
// first room leads to the hall, whose two chests give them, and the hall's far door to the arena.
TEST_F(TaraRunTest, TheWayToTheArenaPassesTheHallsRunes) {
    EXPECT_FALSE(runeAvailable[I]);
    EXPECT_FALSE(runeAvailable[ZA]);
    EXPECT_TRUE(Interface::itemCount(ItemMusicom, 0) > 0) << "the zone starts with the rune board";
    PlayerObject* heroine = run->player;
    // The first room's fish kids are held out of her way: their lunges would push her off the door.
    for (GameObject* enemy : run->map->currentRoom->findObjectsByType("Ennemi"))
        enemy->deactivate();
    auto throughDoor = [&](int doorId, int room) {
        GameObject* door = ObjectRegistry::findObjectById(doorId);
        ASSERT_NE(door, nullptr);
        heroine->setObjectPosition(Vec2(door->getPositionX() + 4, heroine->getPositionY()));
        heroine->body->velocity = Vec2::ZERO;
        heroine->syncPosition();
        // Landed a few frames before she asks for the door.
        ASSERT_TRUE(stepUntil([&] { return heroine->body->grounded; }, 120));
        step(5);
        ASSERT_EQ(heroine->touchedDoor, dynamic_cast<MapTP*>(door));
        press(Key::UpArrow, 2);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == room; }, 900));
    };
    throughDoor(7, kHallRoom);
    for (int id : {9, 10}) {
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
        auto* chest = dynamic_cast<Coffre*>(ObjectRegistry::findObjectById(id));
        ASSERT_NE(chest, nullptr);
        heroine->setObjectPosition(Vec2(chest->getPositionX() + 8, heroine->getPositionY()));
        heroine->body->velocity = Vec2::ZERO;
        heroine->syncPosition();
        step(10);
        ASSERT_EQ(heroine->getTouchedContainer(), chest);
        press(Key::UpArrow, 2);
        ASSERT_TRUE(stepUntil([&] { return !heroine->isOpeningChest() && chest->opened; }, 900));
        // Away from it first: leaving one chest in the same step as touching the next forgets both.
        heroine->setObjectPosition(Vec2(240, heroine->getPositionY()));
        heroine->syncPosition();
        step(5);
    }
    EXPECT_TRUE(runeAvailable[I]);
    EXPECT_TRUE(runeAvailable[ZA]);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    throughDoor(11, kArenaRoom);
    findArena();
    EXPECT_NE(boss, nullptr);
}

// Made by the room from its map object; waiting, then shut in with her and fighting after its 4 s
// introduction, facing her.
TEST_F(TaraRunTest, TheArenaShutsAndTheCycleStartsAfterTheIntroduction) {
    enterArena();
    EXPECT_EQ(boss->life, 1000);
    EXPECT_TRUE(boss->flipX);
    EXPECT_FALSE(shut());
    EXPECT_FALSE(cycleRunning());
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(event->getPositionX(), heroine->getPositionY()));
    heroine->syncPosition();
    ASSERT_TRUE(stepUntil([&] { return shut(); }, 300));
    int frames = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            ++frames;
            return cycleRunning();
        },
        600));
    // 0.5 s of the arena's own, then 0.8 + 2.5 + 0.7 s.
    EXPECT_NEAR(frames, 270, 8);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_TRUE(boss->flipX) << "she stands to its left";
}

// The cycle at each stage, counted in frames from its start: the volley's shots, the gem opening
// after it and staying open through ten spore showers.
TEST_F(TaraRunTest, TheStandingCycleKeepsItsTimelineAtEachStage) {
    enterArena();
    startFight();
    struct Case {
        int stage, shots;
        float shotPause, sporePause, gemOpenSeconds;
    };
    for (const Case& k : {Case{0, 7, 0.4f, 0.85f, 10.6f}, Case{1, 14, 0.35f, 0.65f, 8.6f},
                          Case{2, 21, 0.3f, 0.45f, 6.6f}}) {
        SCOPED_TRACE(k.stage);
        for (Projectile* shot : projectiles())
            shot->explode();
        step();
        boss->stage = k.stage;
        boss->startCycle();
        const float opensAt = 5.0f + boss->duration(TaraOpenMouth) + k.shots * (0.1f + k.shotPause) + 0.3f +
                              boss->duration(TaraPreGemStand);
        std::set<int> shots;
        int opened = -1, closed = -1;
        const int limit = static_cast<int>((opensAt + k.gemOpenSeconds) * 60) + 30;
        stepFrames(limit, [&](int frame) {
            for (Projectile* shot : projectiles())
                if (!shot->body->gravity) shots.insert(shot->id);
            const bool open = Tara::zoneOpen(boss->gemZone);
            if (open && opened < 0) opened = frame;
            if (!open && opened >= 0 && closed < 0) closed = frame;
        });
        EXPECT_EQ(static_cast<int>(shots.size()), k.shots);
        EXPECT_NEAR(opened, opensAt * 60, 3);
        EXPECT_NEAR(closed - opened, k.gemOpenSeconds * 60, 3);
        EXPECT_TRUE(cycleRunning()) << "the cycle begins again";
    }
}

// A shot leaves the gem's side 6 px above or below its middle and flies level at 5 px a frame; the
// spores of a shower, as many as the stage asks, rise from 12 px above Tara and drift aside.
TEST_F(TaraRunTest, ShotsAndSporesLeaveAsDrawn) {
    enterArena();
    startFight();
    boss->stopAllActions();
    const Vec2 at = boss->getPosition();
    struct Shot {
        int draw;
        float y;
    };
    for (const Shot& k : {Shot{0, -100}, Shot{1, -112}}) {
        GameRandom::script({k.draw});
        boss->shootProjectile();
        Projectile* shot = projectiles().back();
        EXPECT_FLOAT_EQ(shot->getPositionX(), at.x - 68);
        EXPECT_FLOAT_EQ(shot->getPositionY(), at.y + k.y);
        EXPECT_EQ(shot->damage, 3);
        step(3);
        EXPECT_NEAR(shot->getPositionY(), at.y + k.y, 0.01f);
        const float x = shot->getPositionX();
        step();
        EXPECT_NEAR(shot->getPositionX(), x - 5, 0.01f);
        shot->explode();
    }
    struct Shower {
        int stage, countDraw, count;
    };
    for (const Shower& k : {Shower{0, 0, 7}, Shower{0, 4, 11}, Shower{1, 0, 10}, Shower{2, 4, 17}}) {
        SCOPED_TRACE(k.count);
        boss->stage = k.stage;
        const size_t before = projectiles().size();
        // The count, then the first spore's side step, direction, rise and drift.
        GameRandom::script({k.countDraw, 0, 0, 0, 389});
        boss->throwSpores();
        const std::vector<Projectile*> all = projectiles();
        ASSERT_EQ(all.size(), before + static_cast<size_t>(k.count));
        Projectile* spore = all[before];
        EXPECT_EQ(spore->getPosition(), at + Vec2(-2, 12));
        EXPECT_FLOAT_EQ(spore->body->velocity.y, 3.75f);
        EXPECT_NEAR(spore->body->velocity.x, -(389 / 90.0f + 1.75f), 1e-4);
        EXPECT_FALSE(spore->guardable) << "her blade passes through a spore";
        for (Projectile* shot : projectiles())
            shot->explode();
        step();
    }
}

// The fixed order by blows: the closed gem deflects her blade; four blows on the open gem, each after
// the last one's flash, make it collapse and burst every shot in play; four on the tail break the back
// gem and set the word; the word typed on the board opens the eye; four on the eye end the stage.
TEST_F(TaraRunTest, BlowsAndTheWordLeadThroughTheOrderToTheNextStage) {
    enterArena();
    startFight();
    PlayerObject* heroine = run->player;
    // Her own swing on the closed gem: the blade is turned, Tara loses nothing.
    heroine->setObjectPosition(Vec2(boss->gemZone->getPosition().x - 20, heroine->getPositionY()));
    heroine->syncPosition();
    heroine->facing = 1;
    heroine->setFlipX(false);
    step(5);
    press(Key::P);
    step(10);
    EXPECT_EQ(boss->life, 1000);
    EXPECT_TRUE(heroine->hasSwingStruck()) << "the blade was deflected";

    boss->setGemOpen(true);
    blow(boss->gemZone);
    EXPECT_EQ(boss->gemHits, 1);
    blow(boss->gemZone);
    EXPECT_EQ(boss->gemHits, 1) << "nothing counts during the flash";
    EXPECT_EQ(boss->life, 999);
    seconds(0.7f);
    countedBlow(boss->gemZone);
    countedBlow(boss->gemZone);
    Projectile* stray = Projectile::create(heroine->getPosition() + Vec2(0, 80));
    ASSERT_NE(stray, nullptr);
    // Held by the test: a burst shot is freed with the frame it leaves in.
    stray->retain();
    blow(boss->gemZone);
    EXPECT_FALSE(boss->gemZone->enabled);
    step(2);
    EXPECT_TRUE(stray->markedForRemoval || !stray->isInWorld()) << "every shot in play bursts";
    stray->release();
    ASSERT_TRUE(stepUntil([&] { return boss->tailZone->enabled; }, 120));
    EXPECT_FALSE(boss->triggerCollider->enabled) << "lying down, it hurts no one";

    for (int i = 0; i < Tara::kHitsNeeded; ++i)
        countedBlow(boss->tailZone);
    ASSERT_TRUE(stepUntil([&] { return Musicom::isEnigmaRegistered(boss->id); }, 120));
    EXPECT_FALSE(Tara::zoneOpen(boss->eyeZone));
    // The runes of the hall's chests.
    runeAvailable[I] = runeAvailable[ZA] = true;
    answer();
    ASSERT_TRUE(stepUntil([&] { return Tara::zoneOpen(boss->eyeZone); }, 300));
    EXPECT_FALSE(Musicom::isEnigmaRegistered(boss->id));
    heroine->unlockControls();

    for (int i = 0; i < Tara::kHitsNeeded; ++i)
        countedBlow(boss->eyeZone);
    EXPECT_EQ(boss->stage, 1);
    ASSERT_TRUE(stepUntil([&] { return boss->triggerCollider->enabled && cycleRunning(); }, 120));
    EXPECT_EQ(boss->life, 1000 - 12);
}

// Each window closes after its 15 s: Tara gets up and a fresh cycle starts; the word is taken back,
// and the blows counted in the window are forgotten.
TEST_F(TaraRunTest, EveryWindowClosesAfterFifteenSeconds) {
    enterArena();
    startFight();
    struct Case {
        const char* name;
        std::function<void()> open;
        float before;
    };
    for (const Case& k : {Case{"collapse", [&] { boss->collapse(); }, boss->duration(TaraFall)},
                          Case{"word", [&] { boss->onTailBroken(); }, boss->duration(TaraBackGemDie)},
                          Case{"eye", [&] { boss->exposeEye(); }, boss->duration(TaraUnspiked)}}) {
        SCOPED_TRACE(k.name);
        // The word and the eye come with Tara lying down, as after its collapse.
        boss->setCrouched(true);
        k.open();
        stepFrames(static_cast<int>((k.before + Tara::kWindow - 0.2f) * 60), [](int) {});
        EXPECT_FALSE(boss->triggerCollider->enabled) << "still down";
        stepFrames(static_cast<int>((0.4f + boss->duration(TaraGetUp)) * 60), [](int) {});
        EXPECT_TRUE(boss->triggerCollider->enabled) << "up again";
        EXPECT_FALSE(boss->tailZone->enabled);
        EXPECT_FALSE(boss->eyeZone->enabled);
        EXPECT_FALSE(Musicom::isEnigmaRegistered(boss->id));
        EXPECT_EQ(boss->tailHits + boss->eyeHits + boss->gemHits, 0);
        EXPECT_TRUE(cycleRunning());
    }
}

// The word on the board belongs to the fight under way: a reset of the fight takes it back, so does
// leaving the room (the word typed elsewhere opens nothing), and so does Tara's removal.
TEST_F(TaraRunTest, TheWordIsTakenBackByAResetARoomChangeAndTheRemoval) {
    enterArena();
    startFight();
    breakToTheWord();
    boss->reset();
    EXPECT_FALSE(Musicom::isEnigmaRegistered(boss->id)) << "reset";

    breakToTheWord();
    goTo(kHallRoom, kHallDoor);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(boss->id)) << "room change";
    runeAvailable[I] = runeAvailable[ZA] = true;
    answer();
    step(300);
    run->player->unlockControls();
    EXPECT_FALSE(Tara::zoneOpen(boss->eyeZone));

    goTo(kArenaRoom, kArenaDoor);
    findArena();
    startFight();
    breakToTheWord();
    boss->removeBody();
    EXPECT_FALSE(Musicom::isEnigmaRegistered(boss->id)) << "removal";
}

// The fourth blow on the eye in the third stage: the death show runs to its end, the reward lies
// there, the arena opens and "Done" is kept; after a save and continue the arena is open without its
// boss, and the reward is back until it is taken.
TEST_F(TaraRunTest, TheLastStageEndsInTheDeathShowAndTheWinIsKept) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    enterArena();
    startFight();
    boss->stage = Tara::kStages - 1;
    boss->setCrouched(true);
    boss->exposeEye();
    ASSERT_TRUE(stepUntil([&] { return Tara::zoneOpen(boss->eyeZone); }, 120));
    for (int i = 0; i < Tara::kHitsNeeded; ++i)
        countedBlow(boss->eyeZone);
    EXPECT_EQ(boss->stage, Tara::kStages);
    EXPECT_TRUE(run->player->inCutscene);
    EXPECT_FALSE(boss->triggerCollider->enabled);
    int frames = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            ++frames;
            return event->done;
        },
        900));
    EXPECT_NEAR(frames, 9.8f * 60 - 0.7f * 60 + boss->duration(TaraHitWeak) * 60, 10);
    EXPECT_FALSE(shut());
    ASSERT_NE(boss->reward, nullptr);
    EXPECT_TRUE(boss->bossDead);
    EXPECT_FALSE(boss->sprite->isVisible());
    step(90);
    EXPECT_FALSE(run->player->inCutscene);

    currentSaveSlot = slot;
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    director()->reset();
    destroyListedObjects();
    resetRunState();
    GameMap::applyMapStartData = true;
    PhysicEngine::getInstance()->init();
    run = startZone("continue" + std::to_string(slot));
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    goTo(kArenaRoom, kArenaDoor);
    findArena();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->done);
    EXPECT_FALSE(shut());
    EXPECT_EQ(boss->sprite, nullptr);
    EXPECT_EQ(boss->gemZone, nullptr);
    ASSERT_NE(boss->reward, nullptr);
    auto* reward = dynamic_cast<IcedObject*>(boss->reward);
    ASSERT_NE(reward, nullptr);
}

// She dies in the fight and continues: the arena is built again, open and armed, Tara whole; stepping
// in starts a fresh fight.
TEST_F(TaraRunTest, HerDeathMidFightAndContinueRestartTheFight) {
    enterArena();
    startFight();
    boss->stage = 1;
    boss->collapse();
    step(60);
    run->player->takeDamage(Interface::life, true);
    step(120);
    run->continueAfterDeath();
    ASSERT_TRUE(stepUntil([&] { return Interface::life > 0 && settled(); }, 1200));
    goTo(kArenaRoom, kArenaDoor);
    findArena();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->life, 1000);
    EXPECT_EQ(boss->stage, 0);
    EXPECT_TRUE(event->armed);
    EXPECT_FALSE(shut());
    Interface::life = 40;
    startFight();
    EXPECT_TRUE(shut());
}

} // namespace
