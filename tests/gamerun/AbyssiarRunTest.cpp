// The first boss in a real run of the water palace's arena, on a scripted timeline: the arena shuts
// and the music changes on entry; the chooser's rules by life; the recoils; the fan of balls in each
// of its six orders; a bolt standing on the floor; the heroine's sword and the boss's touch through
// the contact path; the death show to the reward with "Done" kept; a save and continue; her death
// in the fight and a clean restart.
#include "GameRunFixture.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/AbyBall.h"
#include "bosses/AbyBolt.h"
#include "bosses/Abyssiar.h"
#include "bosses/BossRoomEvent.h"
#include "core/SaveSlots.h"
#include "objects/IcedObject.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"
#include "effects/LightingShader.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;

namespace {

class AbyssiarRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        AbyBolt::resetSpawnCountForTests();
        enterArena();
    }
    void TearDown() override {
        GameRandom::clearScript();
        KeyboardRunTest::TearDown();
    }
    void enterArena() {
        run = startZone("waterpalace");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        run->goToMap("", 1, 6);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        findArena();
        Interface::heartContainers = 6;
        Interface::life = 12;
    }
    void findArena() {
        GameRoom* room = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<Abyssiar*>(room->findObjectByName("Abyssiar"));
        doors.clear();
        for (GameObject* door : room->findObjectsByType("MagicalDoor"))
            doors.push_back(dynamic_cast<MagicalDoor*>(door));
    }
    // She steps onto the arena's floor, off its middle: walked in, the fight starts.
    void stepIn() {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(event->getPositionX() - 150, heroine->getPositionY()));
        heroine->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return boss->sprite && boss->sprite->getOpacity() == 255; }, 600));
    }
    // Through the boss's entrance, up to its first pattern.
    void startFight() {
        stepIn();
        ASSERT_TRUE(stepUntil([&] { return boss->currentPattern >= 0; }, 600));
    }
    // The pattern under way stopped, the boss out in the open with both its boxes on.
    void holdBoss() {
        boss->hurtStage = 3;
        boss->stopAllActions();
        boss->triggerCollider->setEnabled(true);
        boss->touchBox->setEnabled(true);
    }
    bool shut() const {
        for (MagicalDoor* door : doors)
            if (!door->closed) return false;
        return !doors.empty();
    }
    std::vector<AbyBall*> balls() const {
        std::vector<AbyBall*> found;
        for (GameObject* object : GameObject::allObjects)
            if (auto* ball = dynamic_cast<AbyBall*>(object)) found.push_back(ball);
        return found;
    }

    BossRoomEvent* event = nullptr;
    Abyssiar* boss = nullptr;
    std::vector<MagicalDoor*> doors;
};

TEST_F(AbyssiarRunTest, EnteringShutsTheArenaStartsTheBattleMusicAndTheArenaCamera) {
    ASSERT_NE(event, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(doors.size(), 2u);
    EXPECT_FALSE(shut());
    EXPECT_EQ(boss->sprite->getOpacity(), 0);
    stepIn();
    EXPECT_TRUE(shut());
    EXPECT_FALSE(event->armed);
    EXPECT_TRUE(Camera2D::current->useSecondaryBounds);
    step(60);
    EXPECT_EQ(SoundEngine::getInstance()->currentMusic, AudioStrut::Battle);
    // All twelve points came from the room's markers.
    ASSERT_EQ(boss->points.size(), 12u);
    EXPECT_EQ(boss->getPoint("PopBoltLineLeft"), Vec2(276, 230));
    EXPECT_EQ(boss->getPoint("Nowhere"), Boss::kNoPoint);
    // A second time in the area starts nothing.
    event->startEvent();
    EXPECT_FALSE(event->armed);
}

// The chooser keeps to the patterns its life allows and never repeats the last one; a refused draw
// or a repeat draws again.
TEST_F(AbyssiarRunTest, PatternsFollowTheLifeRulesWithoutRepeat) {
    startFight();
    struct Case {
        int life, previous;
        std::vector<int> draws;
        int chosen;
    };
    for (const Case& k : {Case{20, -1, {2, 3, 0}, 0}, Case{11, 0, {0, 2, 3, 1}, 1}, Case{11, 1, {1, 3, 0}, 0},
                          Case{10, 1, {0, 3, 1, 2}, 2}, Case{5, 2, {2, 0, 3, 1}, 1}, Case{4, 2, {2, 0, 3}, 3},
                          Case{4, 3, {3, 1}, 1}}) {
        SCOPED_TRACE(k.life);
        boss->life = k.life;
        boss->hurtStage = 3; // no recoil in between
        boss->currentPattern = k.previous;
        GameRandom::script(k.draws);
        boss->chooseNextPattern();
        EXPECT_EQ(boss->currentPattern, k.chosen);
        GameRandom::clearScript();
    }
}

TEST_F(AbyssiarRunTest, RecoilsComeOnceBelowHalfAndOnceBelowAFifth) {
    startFight();
    struct Case {
        int life, stage;
    };
    for (const Case& k : {Case{11, 0}, Case{10, 0}, Case{9, 1}, Case{5, 1}, Case{4, 1}, Case{3, 2}, Case{1, 2}}) {
        boss->life = k.life;
        step();
        EXPECT_EQ(boss->hurtStage, k.stage) << "life " << k.life;
    }
    // A recoil takes it back to its start point with its boxes off, then on again.
    EXPECT_FALSE(boss->touchBox->enabled);
    ASSERT_TRUE(stepUntil([&] { return boss->touchBox->enabled; }, 120));
}

// The three balls fan out down, down-left and down-right, in the order drawn: each of the six.
TEST_F(AbyssiarRunTest, TheBallFanComesInEachOfItsSixOrders) {
    startFight();
    holdBoss();
    boss->setObjectPosition(boss->standingSpot("PopWaterfallMiddle"));
    const Vec2 down(0, -1.6f), left(-1.607f * 0.8f, -1.190f * 0.8f), right(1.607f * 0.8f, -1.190f * 0.8f);
    const Vec2 fan[3] = {down, left, right};
    struct Case {
        int a, flip, first, second, third;
    };
    for (const Case& k : {Case{0, 0, 0, 2, 1}, Case{0, 1, 0, 1, 2}, Case{1, 0, 1, 0, 2}, Case{1, 1, 1, 2, 0},
                          Case{2, 0, 2, 1, 0}, Case{2, 1, 2, 0, 1}}) {
        SCOPED_TRACE(k.a * 2 + k.flip);
        for (AbyBall* ball : balls())
            ball->burst();
        step();
        GameRandom::script({k.a, k.flip});
        boss->throwBallFan();
        GameRandom::clearScript();
        // Each ball's velocity as it was made, in the order they come.
        std::vector<AbyBall*> seen;
        std::vector<Vec2> velocities;
        ASSERT_TRUE(stepUntil(
            [&] {
                for (AbyBall* ball : balls())
                    if (std::find(seen.begin(), seen.end(), ball) == seen.end()) {
                        seen.push_back(ball);
                        velocities.push_back(ball->body->direction);
                    }
                return velocities.size() == 3;
            },
            300));
        const int order[3] = {k.first, k.second, k.third};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(velocities[i].x, fan[order[i]].x, 0.01f) << i;
            EXPECT_NEAR(velocities[i].y, fan[order[i]].y, 0.01f) << i;
        }
        boss->stopAllActions();
    }
}

// A bolt stands on the solid floor under its point, through the one-way platform above it; the
// next bolt of the kind stands at her x.
TEST_F(AbyssiarRunTest, BoltsStandOnTheFloorAndEverySecondOneAtHerX) {
    AbyBolt* first = AbyBolt::create(Vec2(480, 119));
    ASSERT_NE(first, nullptr);
    // Held by the test: a finished bolt is freed with the frame it leaves in.
    first->retain();
    EXPECT_FLOAT_EQ(first->getPositionY(), 24 + 123);
    EXPECT_FLOAT_EQ(first->getPositionX(), 480);
    AbyBolt* second = AbyBolt::create(Vec2(600, 119));
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getPositionX(), run->player->getPositionX());
    // Only its strike hurts: live from 1.8 s to 1.9 s, gone at 2.2 s.
    EXPECT_FALSE(first->triggerCollider->enabled);
    step(110);
    EXPECT_TRUE(first->triggerCollider->enabled);
    step(30);
    EXPECT_TRUE(first->destroyed);
    first->release();
}

TEST_F(AbyssiarRunTest, HerSwordCostsOnePointPerContactAndItsTouchCostsHerItsPower) {
    startFight();
    holdBoss();
    PlayerObject* heroine = run->player;
    // Its touch box on her: its attack power, and no more while she blinks.
    boss->setObjectPosition(heroine->getPosition() + Vec2(0, 20));
    const int life = Interface::life;
    step(3);
    EXPECT_EQ(Interface::life, life - boss->attackPower);
    // Out of reach of its touch, in reach of her blade: one point for the swing, held as it lasts.
    ASSERT_TRUE(stepUntil([&] { return !heroine->hurt && !heroine->flashing && heroine->controllable; }, 200));
    boss->touchBox->setEnabled(false);
    boss->setObjectPosition(heroine->getPosition() + Vec2(heroine->facing * 26.0f, 24));
    step();
    const Vec2 place = boss->getPosition();
    hold(Key::P);
    step();
    release(Key::P);
    ASSERT_TRUE(stepUntil([&] { return boss->life == 19; }, 40));
    step(20);
    EXPECT_EQ(boss->life, 19);
    EXPECT_EQ(boss->getPosition(), place); // no knock-back
}

// The last blow of the last stand: the show runs to its end, the reward lies there, the arena opens
// and "Done" is kept; after a save and continue the arena stays open without its boss, and the
// reward is back until it is taken.
TEST_F(AbyssiarRunTest, TheDeathShowEndsWithTheRewardAndTheWinIsKept) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    startFight();
    boss->life = 1;
    boss->hurtStage = 2;
    boss->takeDamage(1);
    EXPECT_EQ(boss->hurtStage, 3);
    EXPECT_EQ(boss->life, 6);
    step(90);
    boss->invulnerabilityTimer = 0;
    boss->life = 1;
    boss->takeDamage(1);
    bool veilLifted = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            veilLifted = veilLifted || LightingShader::fadeFactor == 0.0f;
            return event->done;
        },
        1500));
    EXPECT_TRUE(veilLifted);
    EXPECT_FALSE(shut());
    ASSERT_NE(boss->reward, nullptr);
    EXPECT_TRUE(boss->bossDead);
    ValueMap roomState;
    event->saveState(roomState);
    const ValueMap& entry = roomState[event->savedStateKey()].asValueMap();
    EXPECT_TRUE(entry.at("Done").asBool());
    EXPECT_FALSE(entry.at("LifePicked").asBool());
    step(120);
    EXPECT_EQ(LightingShader::fadeFactor, 1.0f);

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
    run->goToMap("", 1, 6);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
    findArena();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->done);
    EXPECT_FALSE(shut());
    EXPECT_EQ(boss->sprite, nullptr);
    ASSERT_NE(boss->reward, nullptr);
    auto* reward = dynamic_cast<IcedObject*>(boss->reward);
    ASSERT_NE(reward, nullptr);
    reward->pickUp();
    EXPECT_TRUE(reward->pickedUp);
    ValueMap taken;
    event->saveState(taken);
    EXPECT_TRUE(taken[event->savedStateKey()].asValueMap()["LifePicked"].asBool());

    // Taken and saved: the next visit has neither the boss nor the reward.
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
    run->goToMap("", 1, 6);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
    findArena();
    EXPECT_TRUE(event->done);
    EXPECT_EQ(boss->reward, nullptr);
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("IcedObject").empty());
}

// She dies in the fight and continues: back at the map's start, on its floor, the arena is built
// again, open and armed, its boss whole; stepping in starts a fresh fight.
TEST_F(AbyssiarRunTest, HerDeathMidFightAndContinueRestartTheFight) {
    startFight();
    boss->life = 12;
    step(5);
    run->player->takeDamage(Interface::life, true);
    step(120);
    run->continueAfterDeath();
    ASSERT_TRUE(stepUntil([&] { return Interface::life > 0 && settled(); }, 1200));
    // Back at the start point she stands on the floor under its beam, and stays there.
    const float standing = run->player->getPosition().y;
    step(60);
    EXPECT_TRUE(run->player->body->grounded);
    EXPECT_NEAR(run->player->getPosition().y, standing, 1.0f);
    run->goToMap("", 1, 6);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
    findArena();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->life, 20);
    EXPECT_EQ(boss->hurtStage, 0);
    EXPECT_TRUE(event->armed);
    EXPECT_FALSE(shut());
    EXPECT_FALSE(Camera2D::current->useSecondaryBounds);
    startFight();
    EXPECT_TRUE(shut());
}

// Map mistakes are logged and played around: a room point naming no marker keeps the boss where
// the map placed it; a bolt line of no width puts its bolts at its left end; an arena without its
// boss never shuts her in, and its saved win removes nothing.
TEST_F(AbyssiarRunTest, MapMistakesAreLoggedNotFollowed) {
    boss->data["PopSuffer"] = Value(424242);
    startFight();
    EXPECT_EQ(boss->getPoint("PopSuffer"), boss->getInitialPosition());
    holdBoss();
    for (BossPoint& point : boss->points)
        if (point.name == "PopBoltLineRight") point.position = boss->getPoint("PopBoltLineLeft");
    boss->callBoltStorm();
    ASSERT_TRUE(stepUntil([&] { return !ObjectRegistry::findObjectsByType("BossElement").empty(); }, 300));
    for (GameObject* bolt : ObjectRegistry::findObjectsByType("BossElement"))
        if (dynamic_cast<AbyBolt*>(bolt) && bolt->getPositionX() != run->player->getPositionX())
            EXPECT_FLOAT_EQ(bolt->getPositionX(), 276);

    run->goToMap("", 0, 5);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
    ValueMap data{{"Position", Value("{200, 60}")}, {"SpriteSize", Value("{100, 60}")}, {"ID", Value(9000)}};
    BossRoomEvent* lonely = BossRoomEvent::create(data);
    ASSERT_NE(lonely, nullptr);
    lonely->syncPosition();
    EXPECT_EQ(lonely->startEvent(), 0);
    EXPECT_EQ(lonely->boss, nullptr);
    EXPECT_FALSE(lonely->armed);
    EXPECT_TRUE(run->player->controllable);
    ValueMap won{{lonely->savedStateKey(), Value(ValueMap{{"Done", Value(true)}})}};
    lonely->loadState(won);
    EXPECT_TRUE(lonely->done);
    EXPECT_EQ(lonely->triggerCollider, nullptr);
}

} // namespace
