// Anguis's first form and its opening scene in real runs of the cave of the first meeting: the scene
// plays once, only for her standing in its area, and is kept over a save; each arena fights with its
// own phase's attacks, never the same twice in a row; blows and the flight; balls waiting unseen
// burst on a blow; the taunts; and every pattern in the smallest arena comes back to the scheduler.
#include "GameRunFixture.h"

#include "audio/SoundEngine.h"
#include "bosses/Anguis.h"
#include "bosses/AnguisStartLolEvent.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/LazerBall.h"
#include "core/SaveSlots.h"
#include "core/SharedSheets.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

USING_NS_CC;

namespace {

class AnguisRunTest : public KeyboardRunTest {
protected:
    void TearDown() override {
        GameRandom::clearScript();
        KeyboardRunTest::TearDown();
    }
    void startCave() {
        run = startZone("tutocave");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return !run->mapTransition && run->player->body->grounded; }, 900));
        scene = dynamic_cast<AnguisStartLolEvent*>(ObjectRegistry::findObjectByName("AnguisStartLol"));
    }
    // The arena of a phase (rooms 1 to 3), entered through its door.
    void enterArena(int room) {
        run->goToMap("", room, room * 10 + 1);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == room; }, 900));
        step(30);
        GameRoom* current = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(current->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<Anguis*>(current->findObjectByName("Anguis"));
        ASSERT_NE(event, nullptr);
        ASSERT_NE(boss, nullptr);
        Interface::heartContainers = 10;
        Interface::life = 20;
    }
    // She steps onto the arena's floor; through the opening up to the first pattern.
    void startFight() {
        run->player->setObjectPosition(Vec2(event->getPositionX() - 150, run->player->getPositionY()));
        run->player->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return !event->armed; }, 120));
        ASSERT_TRUE(stepUntil([&] { return !boss->patternList.empty(); }, 60 * 12));
    }
    // The script under way stopped, both boxes on, out of reach of her.
    void holdBoss() {
        boss->stopAllActions();
        boss->triggerCollider->setEnabled(true);
        boss->touchBox->setEnabled(true);
    }
    bool doorsShut() const {
        for (GameObject* door : run->map->currentRoom->findObjectsByType("MagicalDoor"))
            if (!dynamic_cast<MagicalDoor*>(door)->closed) return false;
        return true;
    }
    static std::vector<LazerBall*> balls() {
        std::vector<LazerBall*> found;
        for (GameObject* object : GameObject::allObjects)
            if (auto* ball = dynamic_cast<LazerBall*>(object); ball && !ball->destroyed) found.push_back(ball);
        return found;
    }

    AnguisStartLolEvent* scene = nullptr;
    BossRoomEvent* event = nullptr;
    Anguis* boss = nullptr;
};

// Entering the room with the scene to play silences the music and turns her right; the figure
// stands there and holds the shared sheets.
TEST_F(AnguisRunTest, TheOpeningSceneWaitsWithTheMusicFadedAndHerTurnedRight) {
    startCave();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->started);
    EXPECT_TRUE(scene->armed);
    EXPECT_EQ(run->player->facing, 1);
    EXPECT_TRUE(scene->resourcesLoaded);
    ASSERT_NE(scene->sprite, nullptr);
    EXPECT_GT(SharedSheets::users("anguis_1"), 0);
    EXPECT_TRUE(stepUntil([] { return SoundEngine::getInstance()->musicFade == 0; }, 60 * 4));

    // Leaving the room and coming back: the figure is back, flipped as before, its area where it
    // was, and the music is not faded a second time.
    const Rect area = scene->triggerCollider->getRect();
    const bool flipped = scene->sprite->isFlippedX();
    enterArena(1);
    EXPECT_FALSE(scene->resourcesLoaded);
    run->goToMap("", 0, 5);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
    ASSERT_NE(scene->sprite, nullptr);
    // The arena's Anguis gave its sheets back on leaving; the figure's frames stay while it holds them.
    EXPECT_GT(SharedSheets::users("anguis_1"), 0);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("anguis_stand_0000.png"), nullptr);
    EXPECT_EQ(scene->sprite->isFlippedX(), flipped);
    EXPECT_EQ(scene->triggerCollider->getRect().origin, area.origin);
    scene->setFlipX(true);
    EXPECT_EQ(scene->triggerCollider->getRect().origin, area.origin);
    EXPECT_EQ(scene->sprite->isFlippedX(), flipped);
}

// Jumping through the area starts nothing; landing inside does, once, and the scene runs to its end:
// she is free, the figure and its sheets are gone, and "Done" is kept over a save and continue.
TEST_F(AnguisRunTest, TheOpeningScenePlaysOnceForHerStandingAndIsKept) {
    const int slot = 2;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    startCave();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(waitForControl());
    const Rect area = scene->triggerCollider->getRect();
    PlayerObject* heroine = run->player;

    // A jump from before the area, carried into it: in the air over the area, nothing starts.
    heroine->setObjectPosition(Vec2(area.getMinX() - 40, heroine->getPositionY()));
    heroine->syncPosition();
    step(5);
    hold(Key::RightArrow);
    hold(Key::L);
    int airborneOver = 0;
    bool left = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            const float x = heroine->getPositionX();
            if (!heroine->body->grounded && x > area.getMinX() && x < area.getMaxX()) {
                ++airborneOver;
                EXPECT_TRUE(scene->armed) << "in the air at " << x;
            }
            left = left || !heroine->body->grounded;
            return left && heroine->body->grounded;
        },
        120));
    releaseAll();
    EXPECT_GT(airborneOver, 0);

    // Dropped into the area from above: nothing while she falls, the landing starts it.
    if (scene->armed) {
        heroine->setObjectPosition(Vec2(area.getMidX(), heroine->getPositionY() + 40));
        heroine->syncPosition();
        step();
        EXPECT_TRUE(scene->armed);
    }
    ASSERT_TRUE(stepUntil([&] { return !scene->armed; }, 60));
    EXPECT_TRUE(heroine->body->grounded);
    EXPECT_FALSE(heroine->controllable);
    const float walkFrom = heroine->getPositionX();
    ASSERT_TRUE(stepUntil([&] { return scene->done; }, 60 * 20));
    EXPECT_NEAR(heroine->getPositionX() - walkFrom, 100, 8);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);
    EXPECT_FALSE(scene->resourcesLoaded);
    EXPECT_EQ(scene->sprite, nullptr);
    EXPECT_EQ(SharedSheets::users("anguis_5"), 0);
    scene->startEvent();
    EXPECT_TRUE(heroine->controllable);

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
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map && run->map->currentRoom; }, 900));
    EXPECT_EQ(run->map->mapName.rfind("tutocave", 0), 0u);
    scene = dynamic_cast<AnguisStartLolEvent*>(ObjectRegistry::findObjectByName("AnguisStartLol"));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->done);
    EXPECT_FALSE(scene->armed);
    EXPECT_EQ(scene->sprite, nullptr);
    step(60);
    EXPECT_FALSE(scene->started);
    EXPECT_GT(SoundEngine::getInstance()->musicFade, 0);
}

// Each arena takes its phase from the map; the opening moves come only on a fresh list, the attack
// is one of the phase's, never the one before, also across blows; a phase with no attacks leaves
// the list empty and starts nothing.
TEST_F(AnguisRunTest, EachPhaseDrawsItsOwnAttacksWithoutRepeat) {
    startCave();
    struct Case {
        int room, phase;
        std::set<int> attacks;
    };
    for (const Case& k : {Case{1, 0, {4, 5, 11}}, Case{2, 1, {7, 8, 10}}, Case{3, 2, {9, 12, 13, 14}}}) {
        SCOPED_TRACE(k.phase);
        enterArena(k.room);
        EXPECT_EQ(boss->phase, k.phase);
        boss->measureArena();
        int previous = -1;
        for (int refill = 0; refill < 40; ++refill) {
            if (refill % 3 == 1) boss->life -= 1; // a blow since the last refill
            if (boss->life < 2) boss->life = 5;
            const bool fresh = boss->life == boss->lifeAtLastRefill;
            boss->refillPatterns();
            const std::vector<int>& list = boss->patternList;
            ASSERT_GE(list.size(), 2u);
            EXPECT_EQ(list.back(), Anguis::MoveAboveBand);
            const int attack = list[list.size() - 2];
            EXPECT_TRUE(k.attacks.count(attack)) << attack;
            EXPECT_NE(attack, previous);
            previous = attack;
            if (fresh) {
                ASSERT_GE(list.size(), 4u);
                EXPECT_EQ(list[0], 0);
                EXPECT_EQ(list[1], 0);
                EXPECT_EQ(list[list.size() - 3], Anguis::MoveToBand);
            } else {
                EXPECT_EQ(list.size(), 2u);
            }
        }
        // A scripted repeat is drawn again.
        boss->lastAttack = Anguis::attacksOfPhase(k.phase)[0];
        boss->lifeAtLastRefill = -1;
        GameRandom::script({0, 0, 1});
        boss->refillPatterns();
        GameRandom::clearScript();
        EXPECT_EQ(boss->patternList, (std::vector<int>{Anguis::attacksOfPhase(k.phase)[1], 1}));
        run->goToMap("", 0, k.room + 4);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
    }
    enterArena(1);
    boss->measureArena();
    boss->phase = 3;
    boss->patternIndex = 0;
    boss->patternList.clear();
    boss->nextPattern();
    EXPECT_TRUE(boss->patternList.empty());
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0);
}

// Four blows of her sword, through the contact path: each costs one point and cancels the script,
// the boxes stay off through the hurt; the fourth sends Anguis off to the right, hidden, and the
// arena opens. Her death and a retry bring back a phase-1 Anguis, whole and seen.
TEST_F(AnguisRunTest, FourBlowsDriveItOffAndARetryKeepsThePhase) {
    startCave();
    enterArena(2);
    startFight();
    EXPECT_TRUE(doorsShut());
    PlayerObject* heroine = run->player;
    for (int blow = 1; blow <= 4; ++blow) {
        SCOPED_TRACE(blow);
        ASSERT_TRUE(stepUntil([&] { return boss->triggerCollider->enabled && heroine->controllable && !heroine->hurt; },
                              60 * 30));
        holdBoss();
        boss->touchBox->setEnabled(false);
        boss->setObjectPosition(heroine->getPosition() + Vec2(heroine->facing * 40.0f, 0));
        step();
        const int before = boss->life;
        hold(Key::P);
        step();
        release(Key::P);
        ASSERT_TRUE(stepUntil([&] { return boss->life == before - 1; }, 40));
        EXPECT_FALSE(boss->triggerCollider->enabled);
        EXPECT_FALSE(boss->touchBox->enabled);
        EXPECT_TRUE(boss->patternList.empty());
    }
    EXPECT_EQ(boss->life, 1);
    ASSERT_TRUE(stepUntil([&] { return !boss->sprite->isVisible(); }, 60 * 10));
    EXPECT_GT(boss->getPositionX(), event->triggerCollider->getRect().getMaxX());
    EXPECT_FALSE(doorsShut());
    EXPECT_FALSE(Camera2D::current->useSecondaryBounds);
    step(60);
    EXPECT_FALSE(heroine->inCutscene);
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0);

    // The room reset of her death: the map's phase, full life, seen and touchable where it stood.
    event->reset();
    EXPECT_EQ(boss->phase, 1);
    EXPECT_EQ(boss->life, 5);
    EXPECT_TRUE(boss->sprite->isVisible());
    EXPECT_TRUE(boss->triggerCollider->enabled);
    EXPECT_EQ(boss->getPosition(), boss->getInitialPosition());
}

// A blow bursts every ball still waiting unseen, however many stand in a row in the registry, and
// the balls already flying fly on.
TEST_F(AnguisRunTest, ABlowBurstsTheWaitingBallsAndLeavesTheFlyingOnes) {
    startCave();
    enterArena(1);
    startFight();
    holdBoss();
    Interface::life = 1; // life orbs come most often now: a burst may add to the registry
    const Vec2 at = boss->getPosition() + Vec2(0, 96);
    LazerBall* flying = boss->spawnLazerBall(false, at, at + Vec2(0, -100), 0.1f);
    flying->retain();
    std::vector<LazerBall*> waiting;
    for (int i = 0; i < 8; ++i) {
        LazerBall* ball = boss->spawnLazerBall(false, at + Vec2(10.0f * i, 0), at, 2);
        ball->sprite->setVisible(false);
        ball->body->setActive(false);
        ball->retain();
        waiting.push_back(ball);
    }
    boss->onSwordHit();
    for (LazerBall* ball : waiting) {
        EXPECT_TRUE(ball->destroyed);
        ball->release();
    }
    EXPECT_FALSE(flying->destroyed);
    flying->release();
    Interface::life = 20;
}

// She hurt while Anguis floats above its height: the laugh first, then the list goes on; at its
// height only the laugh's sound, and the list goes on at once. After the burrow the rain follows.
TEST_F(AnguisRunTest, TauntsComeOnlyFromAboveAndTheBurrowCallsTheRain) {
    startCave();
    enterArena(1);
    startFight();
    struct Case {
        float above;
        bool taunt;
    };
    for (const Case& k : {Case{30, true}, Case{0, false}}) {
        SCOPED_TRACE(k.above);
        holdBoss();
        boss->setObjectPosition(boss->getInitialPosition() + Vec2(0, k.above));
        boss->patternList = {0, 99, 99};
        boss->patternIndex = 0;
        boss->lastPlayerLife = Interface::life;
        Interface::life -= 2;
        boss->nextPattern();
        EXPECT_EQ(boss->patternIndex, k.taunt ? 0 : 1);
        EXPECT_EQ(boss->lastPlayerLife, Interface::life);
        if (k.taunt) {
            const int frames = static_cast<int>((6 * boss->dur(Anguis::Haha) + 0.3f) * 60);
            step(frames - 5);
            EXPECT_EQ(boss->patternIndex, 0);
            step(10);
            EXPECT_EQ(boss->patternIndex, 1);
        }
    }
    holdBoss();
    boss->patternList = {0, 2, 14, 1};
    boss->patternIndex = 2;
    boss->burrow();
    EXPECT_EQ(boss->patternList, (std::vector<int>{0, 2, 14, 6, 1}));
}

// The far sides throw from the side at speed 3.6, within 350 px (the edge included) from below at 2.8.
TEST_F(AnguisRunTest, TheSingleBallComesFromTheSideTheHeroineIsOn) {
    startCave();
    enterArena(1);
    startFight();
    struct Case {
        float d;
        Vec2 origin;
        float speed;
    };
    for (const Case& k : {Case{-351, Vec2(-60, -48), 3.6f}, Case{-350, Vec2(0, -59), 2.8f},
                          Case{350, Vec2(0, -59), 2.8f}, Case{351, Vec2(60, -48), 3.6f}}) {
        SCOPED_TRACE(k.d);
        holdBoss();
        for (LazerBall* ball : balls())
            ball->burst();
        step();
        boss->setObjectPosition(Vec2(run->player->getPositionX() - k.d, boss->getInitialPosition().y));
        step();
        const Vec2 from = boss->getPosition() + k.origin;
        boss->castBall();
        ASSERT_TRUE(stepUntil([&] { return !balls().empty(); }, 120));
        LazerBall* ball = balls().front();
        EXPECT_LT(ball->getPosition().distance(from), 8);
        EXPECT_NEAR(ball->body->velocity.length(), 2 * k.speed, 0.05f);
    }
}

// Whether p keeps the swarm's rules after the points before it, for her at hero: 72 px from her,
// 240 px from the point before, 96 px from each top corner of the arena, 48 px from every earlier
// point, and no ninth point in the lower half nor eleventh in the left half.
bool keepsSwarmRules(const Rect& arena, Vec2 hero, const std::vector<Vec2>& before, Vec2 p) {
    const auto low = std::count_if(before.begin(), before.end(), [&](Vec2 q) { return q.y < arena.getMidY(); });
    const auto left = std::count_if(before.begin(), before.end(), [&](Vec2 q) { return q.x < arena.getMidX(); });
    if (p.distance(hero) < 72 || (!before.empty() && p.distance(before.back()) < 240)) return false;
    if (p.distance(Vec2(arena.getMinX(), arena.getMaxY())) < 96 || p.distance(Vec2(arena.getMaxX(), arena.getMaxY())) < 96)
        return false;
    if ((p.y < arena.getMidY() && low >= 8) || (p.x < arena.getMidX() && left >= 10)) return false;
    return std::none_of(before.begin(), before.end(), [&](Vec2 q) { return q.distance(p) < 48; });
}

// The swarm's fourteen points over many seeds, her standing at many places of the floor, in the
// phase-2 arena and in the smallest one (just over 48 x 72): each point lies in the draw range and
// keeps every rule unless no spot of the range would keep them after the points before it. In the
// smallest arena no spot ever does, and the swarm is still made.
TEST_F(AnguisRunTest, TheSwarmKeepsItsRulesWhereverTheArenaLeavesRoom) {
    startCave();
    enterArena(3);
    boss->measureArena();
    struct Case {
        const char* name;
        Size size; // zero: the arena as the map gives it
        bool noRoom;
    };
    for (const Case& k : {Case{"phase-2 arena", Size::ZERO, false}, Case{"smallest arena", Size(49, 73), true}}) {
        SCOPED_TRACE(k.name);
        if (k.size.width > 0) {
            event->triggerCollider->setRect(Rect(Vec2::ZERO, k.size));
            event->triggerCollider->setPosition(event->getPosition());
            boss->measureArena();
        }
        const Rect arena = boss->arena;
        const float spanX = std::max(arena.size.width - 48, 1.0f), spanY = std::max(arena.size.height - 72, 1.0f);
        const Rect range(arena.getMinX() + 24, arena.getMinY() + 12, spanX - 1, spanY - 1);
        // Every spot the draw can give, for the check of a point that breaks a rule.
        auto anySpotKeeps = [&](Vec2 hero, const std::vector<Vec2>& before) {
            for (float y = range.getMinY(); y <= range.getMaxY(); ++y)
                for (float x = range.getMinX(); x <= range.getMaxX(); ++x)
                    if (keepsSwarmRules(arena, hero, before, Vec2(x, y))) return true;
            return false;
        };
        int kept = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(seed);
            const Vec2 hero(arena.getMinX() + static_cast<float>(seed * 37 % static_cast<uint32_t>(arena.size.width)),
                            run->player->getPositionY());
            GameRandom::seed(seed);
            const std::vector<Vec2> points = boss->swarmPoints(hero, 14);
            ASSERT_EQ(points.size(), 14u);
            for (size_t i = 0; i < points.size(); ++i) {
                const Vec2 p = points[i];
                EXPECT_TRUE(range.containsPoint(p)) << i;
                const std::vector<Vec2> before(points.begin(), points.begin() + static_cast<long>(i));
                if (keepsSwarmRules(arena, hero, before, p)) {
                    ++kept;
                    continue;
                }
                EXPECT_FALSE(anySpotKeeps(hero, before)) << "point " << i << " breaks a rule while a spot keeps them";
            }
        }
        if (k.noRoom) {
            EXPECT_EQ(kept, 0);
        }
    }
}

// In the smallest arena (just over 48 x 72) every pattern comes back to the scheduler within a
// bound of frames: no draw loops for ever and no range is empty.
TEST_F(AnguisRunTest, EveryPatternEndsInTheSmallestArena) {
    startCave();
    enterArena(3);
    startFight();
    holdBoss();
    event->triggerCollider->setRect(Rect(0, 0, 49, 73));
    event->triggerCollider->setPosition(event->getPosition());
    boss->measureArena();
    for (int pattern = 0; pattern < Anguis::PatternCount; ++pattern) {
        SCOPED_TRACE(pattern);
        boss->stopAllActions();
        boss->setObjectPosition(boss->getInitialPosition());
        boss->patternList = {pattern, 99};
        boss->patternIndex = 0;
        boss->lastPlayerLife = Interface::life = 20;
        boss->startPattern(pattern);
        ASSERT_TRUE(stepUntil([&] { return boss->patternIndex >= 1; }, 60 * 60)) << "pattern " << pattern;
        Interface::life = 20;
    }
    // And the fight itself goes on there, pattern after pattern.
    boss->stopAllActions();
    boss->patternList.clear();
    boss->patternIndex = 0;
    int started = 0, last = -1;
    boss->nextPattern();
    for (int frame = 0; frame < 60 * 90; ++frame) {
        Interface::life = 20;
        step();
        if (boss->patternIndex != last) {
            last = boss->patternIndex;
            ++started;
        }
    }
    EXPECT_GT(started, 5);
}

} // namespace
