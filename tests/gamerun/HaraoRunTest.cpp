// The serpent of the maze in a real run of the earth palace's arena, on a scripted timeline: the
// entrance route around her cell, and its fallback when she cuts the bottom stub off; the bomb rule;
// the roaming crawl's element, flowers and timing; the choice of the next pattern; the flower
// reaction, also on the last cell of a route; the fourth blow's retreat around her cell; the bomb
// that ends itself; the final stand to the death show, the reward and "Done" kept over a save and
// continue; her death and a retry; leaving the arena mid-fight and coming back.
#include "GameRunFixture.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Harao.h"
#include "bosses/HaraoBody.h"
#include "bosses/HaraoBomb.h"
#include "core/GameGlobals.h"
#include "core/SaveSlots.h"
#include "enemies/DarkHead.h"
#include "enemies/Projectile.h"
#include "objects/Flower.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

using Cell = Harao::Cell;

class HaraoRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        enterArena();
    }
    void TearDown() override {
        GameRandom::clearScript();
        KeyboardRunTest::TearDown();
    }
    void enterArena() {
        run = startZone("earthpalace");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        goToArena();
        Interface::heartContainers = 20;
        Interface::life = 40;
    }
    void goToArena() {
        run->goToMap("", 1, 3);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        findArena();
    }
    void findArena() {
        GameRoom* room = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<Harao*>(room->findObjectByName("Harao"));
        roomFlowers.clear();
        for (GameObject* flower : room->findObjectsByType("Flower"))
            roomFlowers.push_back(dynamic_cast<Flower*>(flower));
    }
    // Her place at the centre of a cell of the maze, standing on its floor.
    void putHeroineAt(Cell cell) {
        PlayerObject* heroine = run->player;
        const Vec2 p = boss->cellPosition(cell);
        heroine->setObjectPosition(Vec2(p.x, p.y - 24 + heroine->objectSize.height / 2 + 1));
        heroine->syncPosition();
    }
    // She steps into the arena's area: walked in, the fight starts with the entrance.
    void stepIn() {
        putHeroineAt({5, 2});
        ASSERT_TRUE(stepUntil([&] { return boss->sprite && boss->sprite->isVisible(); }, 600));
    }
    // Through the entrance up to the first roaming crawl.
    void startRoaming() {
        stepIn();
        ASSERT_TRUE(stepUntil([&] { return boss->isFire || boss->isIce; }, 60 * 30));
    }
    void freeze() {
        boss->stopAllActions();
        if (boss->sprite) boss->sprite->stopAllActions();
        for (HaraoBody* segment : boss->segments) {
            segment->stopAllActions();
            if (segment->sprite) segment->sprite->stopAllActions();
        }
    }
    int listedSegments() const {
        int n = 0;
        for (GameObject* object : GameObject::allObjects)
            if (dynamic_cast<HaraoBody*>(object)) ++n;
        return n;
    }
    static bool isEntry(Cell c) {
        return std::find(std::begin(Harao::entryCells), std::end(Harao::entryCells), c) != std::end(Harao::entryCells);
    }
    // Every step of a route goes one cell along one axis through open cells.
    static void expectConnected(const std::vector<Cell>& route) {
        for (size_t i = 1; i < route.size(); ++i)
            EXPECT_EQ(std::abs(route[i].x - route[i - 1].x) + std::abs(route[i].y - route[i - 1].y), 1) << i;
        for (size_t i = 1; i < route.size(); ++i)
            EXPECT_TRUE(Harao::isOpen(route[i].x, route[i].y)) << route[i].x << "," << route[i].y;
    }
    static bool contains(const std::vector<Cell>& route, Cell c) {
        return std::find(route.begin(), route.end(), c) != route.end();
    }
    void expectAt(GameObject* object, Cell cell) {
        const Vec2 p = boss->cellPosition(cell);
        EXPECT_NEAR(object->getPositionX(), p.x, 0.5f);
        EXPECT_NEAR(object->getPositionY(), p.y, 0.5f);
    }

    BossRoomEvent* event = nullptr;
    Harao* boss = nullptr;
    std::vector<Flower*> roomFlowers;
};

TEST_F(HaraoRunTest, TheMazeAndTheRouteSearch) {
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(roomFlowers.size(), 5u);
    EXPECT_EQ(boss->segments.size(), 10u);
    EXPECT_EQ(boss->gridOrigin, Vec2(36, 36));
    int open = 0;
    for (int y = 0; y < Harao::kGridSize; ++y)
        for (int x = 0; x < Harao::kGridSize; ++x)
            open += Harao::isOpen(x, y);
    EXPECT_EQ(open, 55);
    // To itself, one cell; to a closed target, nothing; from a closed start, a route all the same.
    EXPECT_EQ(Harao::findPath({}, 6, 6, 6, 6), (std::vector<Cell>{Cell{6, 6}}));
    const std::vector<Cell> closed = Harao::findPath({}, 6, 0, 0, 0);
    EXPECT_TRUE(closed.empty());
    const std::vector<Cell> fromWall = Harao::findPath({}, 5, 1, 6, 0);
    ASSERT_FALSE(fromWall.empty());
    EXPECT_EQ(fromWall.back(), (Cell{6, 0}));
    // Between two openings, a connected route from one to the other.
    const std::vector<Cell> across = Harao::findPath({}, 0, 6, 7, 12);
    ASSERT_FALSE(across.empty());
    EXPECT_EQ(across.front(), (Cell{0, 6}));
    EXPECT_EQ(across.back(), (Cell{7, 12}));
    expectConnected(across);
    // Her cell rounds to the nearest; halfway goes to the lower cell.
    EXPECT_EQ(boss->cellAt(Vec2(36 + 48 * 3 + 23, 36 + 48 * 2)), (Cell{3, 2}));
    EXPECT_EQ(boss->cellAt(Vec2(36 + 48 * 3 + 24, 36 + 48 * 2)), (Cell{3, 2}));
    EXPECT_EQ(boss->cellAt(Vec2(36 + 48 * 3 + 25, 36 + 48 * 2)), (Cell{4, 2}));
}

// The bomb rule: corners (3), T junctions (5) and crossings (8) take bombs; straight cells (2) and
// dead ends (1) never; in phase 1 only on every third step, in phase 2 on every step.
TEST_F(HaraoRunTest, BombsFallOnCornersAndJunctionsByPhase) {
    struct Weight {
        Cell cell;
        int q;
    };
    for (const Weight& w : {Weight{{6, 1}, 2}, Weight{{6, 0}, 1}, Weight{{2, 2}, 3}, Weight{{6, 10}, 5},
                            Weight{{6, 6}, 8}, Weight{{0, 6}, 1}, Weight{{7, 12}, 1}})
        EXPECT_EQ(Harao::junctionWeight(w.cell), w.q) << w.cell.x << "," << w.cell.y;
    struct Drop {
        int phase, step;
        Cell cell;
        bool bomb;
    };
    for (const Drop& d : {Drop{0, 3, {6, 6}, false}, Drop{1, 3, {6, 6}, true}, Drop{1, 4, {6, 6}, false},
                          Drop{1, 6, {2, 2}, true}, Drop{2, 1, {2, 2}, true}, Drop{2, 1, {6, 1}, false},
                          Drop{3, 3, {6, 6}, false}})
        EXPECT_EQ(Harao::dropsBombAt(d.phase, d.step, d.cell), d.bomb) << d.phase << " " << d.step;
}

// The entrance runs from the bottom opening to the top right one in 16 to 32 cells around her cell;
// standing in the bottom stub she cuts every route off, and the entrance then goes through her cell
// instead of searching for ever. Either way the maze is whole again afterwards.
TEST_F(HaraoRunTest, TheEntranceGoesAroundHerAndThroughHerWhenSheCutsTheStub) {
    stepIn();
    const std::vector<unsigned char> maze(std::begin(Harao::grid), std::end(Harao::grid));
    for (Cell her : {Cell{6, 6}, Cell{6, 1}}) {
        SCOPED_TRACE(her.y);
        freeze();
        putHeroineAt(her);
        boss->enterArena();
        ASSERT_GE(boss->path.size(), 16u);
        ASSERT_LE(boss->path.size(), 32u);
        EXPECT_EQ(boss->path.front(), (Cell{6, 0}));
        EXPECT_EQ(boss->path.back(), (Cell{7, 12}));
        expectConnected(boss->path);
        EXPECT_EQ(contains(boss->path, her), her.y == 1);
        EXPECT_EQ(std::vector<unsigned char>(std::begin(Harao::grid), std::end(Harao::grid)), maze);
    }
    // The entrance takes 0.335 s a step in phase 0, the segments 0.402 s apart behind the head.
    freeze();
    putHeroineAt({6, 6});
    boss->enterArena();
    const size_t steps = boss->path.size() - 1;
    step(static_cast<int>(std::ceil(steps * 0.335f * 60)) + 1);
    expectAt(boss, boss->path.back());
    EXPECT_GT(boss->segments[0]->getPosition().distance(boss->getPosition()), 10.0f);
    step(static_cast<int>(std::ceil(0.402f * 60)) + 1);
    expectAt(boss->segments[0], boss->path.back());
}

// The door to the crystal chamber waits in a niche at the foot of the bottom stub, beside the
// cell left of the opening: standing there starts the fight, so the rope down from the middle
// corridor does not lead past it.
TEST_F(HaraoRunTest, TheNicheOfTheWayOnLiesInsideTheArena) {
    GameObject* door = ObjectRegistry::findObjectById(13);
    ASSERT_NE(door, nullptr);
    EXPECT_LT(door->getPosition().distance(boss->cellPosition({5, 0})), 30.0f);
    ASSERT_TRUE(event->armed);
    putHeroineAt({5, 0});
    ASSERT_TRUE(stepUntil([&] { return !event->armed; }, 120));
    EXPECT_TRUE(stepUntil([&] { return boss->sprite && boss->sprite->isVisible(); }, 600));
}

// A roaming crawl: the element drawn, every flower turned to it, a route between two distinct
// openings walked at 0.5 s a step, the segments 0.6 s apart; 8 s after the end, the next crawl.
TEST_F(HaraoRunTest, RoamingCrawlsOnAScriptedTimeline) {
    startRoaming();
    freeze();
    struct Case {
        int element, from, to;
        bool fire;
    };
    for (const Case& k : {Case{0, 0, 2, true}, Case{1, 3, 1, false}, Case{1, 4, 4, false}}) {
        SCOPED_TRACE(k.from);
        freeze();
        // A repeat of the start opening is drawn again: the second draw of the last case is 0.
        std::vector<int> draws = {k.element, k.from, k.to};
        if (k.from == k.to) draws.push_back(0);
        GameRandom::script(draws);
        boss->roam();
        GameRandom::clearScript();
        const Cell start = Harao::entryCells[k.from];
        const Cell end = Harao::entryCells[k.from == k.to ? 0 : k.to];
        EXPECT_EQ(boss->isFire, k.fire);
        EXPECT_EQ(boss->isIce, !k.fire);
        for (Flower* flower : roomFlowers)
            EXPECT_EQ(flower->isFrost, !k.fire);
        ASSERT_FALSE(boss->path.empty());
        EXPECT_EQ(boss->path.front(), start);
        EXPECT_EQ(boss->path.back(), end);
        expectConnected(boss->path);
        expectAt(boss, start);
        const int steps = static_cast<int>(boss->path.size()) - 1;
        // Halfway through the third step, the head is between its second and third cells.
        step(static_cast<int>(2.25f * 0.5f * 60));
        EXPECT_EQ(boss->pathIndex, 3);
        step(static_cast<int>(std::ceil((steps - 2.25f) * 0.5f * 60)) + 1);
        expectAt(boss, end);
        // The last of ten segments comes 6 s behind.
        step(6 * 60 + 1);
        expectAt(boss->segments.back(), end);
    }
    // The tail: 8 s on the last cell, then a new crawl from another opening.
    const std::vector<Cell> old = boss->path;
    step(2 * 60 - 30);
    EXPECT_EQ(boss->path, old);
    step(60);
    EXPECT_NE(boss->getPosition(), boss->cellPosition(old.back()));
}

// What follows a retreat or a final stand, by phase and blows: a segment more after the first two
// phases, a faster crawl, the final stand after the third, and back to phase 2 after a stand without
// a strike.
TEST_F(HaraoRunTest, TheNextPatternByPhaseAndBlows) {
    startRoaming();
    struct Case {
        int phase, hits;
        int nextPhase;
        size_t segments;
        float stepTime;
        bool roams, stands;
    };
    size_t segments = 10;
    for (const Case& k : {Case{0, 2, 0, 10, 1.0f, true, false}, Case{0, 4, 1, 11, 0.85f, true, false},
                          Case{1, 4, 2, 12, 0.7f, true, false}, Case{2, 4, 3, 12, 0.7f, false, true},
                          Case{3, 0, 2, 12, 0.7f, false, false}}) {
        SCOPED_TRACE(k.phase * 10 + k.hits);
        freeze();
        boss->phase = k.phase;
        boss->hitCount = k.hits;
        boss->isFire = boss->isIce = false;
        segments = boss->segments.size();
        boss->chooseNextPattern();
        EXPECT_EQ(boss->phase, k.nextPhase);
        EXPECT_EQ(boss->segments.size(), k.segments);
        EXPECT_FLOAT_EQ(boss->stepTime, k.stepTime);
        EXPECT_EQ(boss->isFire || boss->isIce, k.roams);
        if (k.stands) {
            ASSERT_EQ(boss->path.size(), 5u);
            EXPECT_EQ(boss->path.back(), (Cell{6, 4}));
            // The hit box opens once the head has risen four cells, 2.4 s.
            step(140);
            EXPECT_FALSE(boss->hitBox->enabled);
            step(8);
            EXPECT_TRUE(boss->hitBox->enabled);
            expectAt(boss, {6, 4});
        }
        if (k.phase == 3) {
            // No strike: back to phase 2 by a retreat to an opening.
            EXPECT_TRUE(isEntry(boss->path.back()));
            EXPECT_EQ(boss->path.front(), (Cell{6, 4}));
        }
        if (k.segments > segments) {
            // The new one starts at the head, not yet on the route, and its blade-turning box is on.
            HaraoBody* added = boss->segments.back();
            EXPECT_EQ(added->pathIndex, 0);
            EXPECT_TRUE(added->triggerCollider->enabled);
            EXPECT_EQ(added->player, run->player);
        }
    }
    EXPECT_EQ(listedSegments(), 12);
}

// A flower of the other element under the head: it finishes its step, takes one more in 1 s, and is
// weak for 8 s with its segments packed one cell apart; then it retreats. On the last cell of its
// route it has no step left and stays on its cell.
TEST_F(HaraoRunTest, TheFlowerReactionStunsTheHeadAlsoOnItsLastCell) {
    startRoaming();
    const bool fire = boss->isFire;
    // Far enough for the whole body to be on the route.
    ASSERT_TRUE(stepUntil([&] { return boss->segments.back()->pathIndex >= 1; }, 60 * 12));
    const int P = boss->pathIndex;
    ASSERT_LT(P + 1, static_cast<int>(boss->path.size()));
    const std::vector<Cell> route = boss->path;
    Flower* first = roomFlowers[0];
    Flower* second = roomFlowers[1];
    for (Flower* flower : {first, second}) {
        if (flower->isFrost == !fire) flower->toggleElement();
        flower->setObjectPosition(boss->getPosition());
        flower->syncPosition();
    }
    step();
    EXPECT_FALSE(boss->isFire || boss->isIce);
    EXPECT_FALSE(boss->hitBox->enabled);
    ASSERT_TRUE(stepUntil([&] { return boss->hitBox->enabled; }, 150));
    expectAt(boss, route[static_cast<size_t>(P + 1)]);
    EXPECT_EQ(boss->pathIndex, P + 1);
    // The last segments close up from furthest behind: 2.5 s is enough for all of them.
    step(150);
    for (int k = 0; k < static_cast<int>(boss->segments.size()) && P - k > 0; ++k) {
        SCOPED_TRACE(k);
        expectAt(boss->segments[static_cast<size_t>(k)], route[static_cast<size_t>(P - k)]);
        EXPECT_EQ(boss->segments[static_cast<size_t>(k)]->pathIndex, P - k);
    }
    // 8 s weak, then the retreat from its cell to another opening.
    step(5 * 60);
    EXPECT_TRUE(boss->hitBox->enabled);
    step(60);
    EXPECT_FALSE(boss->hitBox->enabled);
    EXPECT_EQ(boss->path.front(), route[static_cast<size_t>(P + 1)]);
    EXPECT_TRUE(isEntry(boss->path.back()));

    // On the last cell of a crawl, in its 8 s tail.
    freeze();
    boss->isFire = true;
    boss->isIce = false;
    boss->path = {Cell{6, 1}, Cell{6, 0}};
    boss->pathIndex = 1;
    boss->setObjectPosition(boss->cellPosition({6, 0}));
    if (!first->isFrost) first->toggleElement();
    first->setObjectPosition(boss->getPosition());
    first->syncPosition();
    step();
    EXPECT_FALSE(boss->isFire);
    ASSERT_TRUE(stepUntil([&] { return boss->hitBox->enabled; }, 150));
    expectAt(boss, {6, 0});
    EXPECT_EQ(boss->pathIndex, 1);
}

// Four blows in a weak spell: hit by hit one life point, the fourth starts the retreat 0.4 s later
// around her cell. She stands in the stub the head is in, so no opening can be reached around her:
// the retreat goes through her cell instead of drawing for ever, and the maze is whole again.
TEST_F(HaraoRunTest, TheFourthBlowRetreatsAroundHerOrThroughHerWhenSheShutsItIn) {
    startRoaming();
    freeze();
    boss->isFire = boss->isIce = false;
    boss->path = {Cell{6, 0}, Cell{6, 1}};
    boss->pathIndex = 1;
    boss->setObjectPosition(boss->cellPosition({6, 1}));
    boss->setWeak();
    putHeroineAt({6, 2});
    step();
    const std::vector<unsigned char> maze(std::begin(Harao::grid), std::end(Harao::grid));
    ContactInfo blow(boss->hitBox, run->player->getSwordCollider());
    for (int i = 1; i <= 4; ++i) {
        boss->invulnerabilityTimer = 0;
        boss->onTriggerEnter(blow);
        EXPECT_EQ(boss->hitCount, i);
        EXPECT_EQ(boss->life, 1000 - i);
    }
    // Within the invulnerability, nothing more.
    boss->onTriggerEnter(blow);
    EXPECT_EQ(boss->hitCount, 4);
    step(20);
    EXPECT_TRUE(boss->hitBox->enabled);
    step(10);
    EXPECT_FALSE(boss->hitBox->enabled);
    ASSERT_GE(boss->path.size(), 2u);
    EXPECT_EQ(boss->path.front(), (Cell{6, 1}));
    EXPECT_TRUE(isEntry(boss->path.back()));
    EXPECT_NE(boss->path.back(), (Cell{6, 0}));
    EXPECT_TRUE(contains(boss->path, {6, 2}));
    expectConnected(boss->path);
    EXPECT_EQ(std::vector<unsigned char>(std::begin(Harao::grid), std::end(Harao::grid)), maze);
}

// A bomb lies 8.75 s and bursts into four missiles along the axes; its fuse ends it from inside its
// own script, and it outlives that step. Two bombs burst each on its own time.
TEST_F(HaraoRunTest, BombsBurstIntoFourMissilesAndEndThemselves) {
    HaraoBomb* first = HaraoBomb::create();
    ASSERT_NE(first, nullptr);
    first->setPosition(boss->cellPosition({6, 6}));
    step(60);
    HaraoBomb* second = HaraoBomb::create();
    ASSERT_NE(second, nullptr);
    second->setPosition(boss->cellPosition({10, 6}));
    auto missiles = [] {
        std::vector<Projectile*> found;
        for (GameObject* object : ObjectRegistry::findObjectsByType("BossElement"))
            if (auto* shot = dynamic_cast<Projectile*>(object)) found.push_back(shot);
        return found;
    };
    step(static_cast<int>(HaraoBomb::kFuseTime * 60) - 62);
    EXPECT_TRUE(missiles().empty());
    EXPECT_EQ(ObjectRegistry::findObjectsByType("HaraoBomb").size(), 2u);
    step(3);
    std::vector<Projectile*> shots = missiles();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(ObjectRegistry::findObjectsByType("HaraoBomb").size(), 1u);
    int horizontal = 0;
    for (Projectile* shot : shots) {
        const Size size = shot->triggerCollider->getRect().size;
        const Vec2 v = shot->body->velocity;
        EXPECT_EQ(shot->damage, 3 + difficultyBonus);
        EXPECT_FLOAT_EQ(std::fabs(v.x) + std::fabs(v.y), 6.0f);
        if (v.y == 0) {
            ++horizontal;
            EXPECT_EQ(size, Size(36, 7));
        } else {
            EXPECT_EQ(size, Size(7, 36));
        }
    }
    EXPECT_EQ(horizontal, 2);
    step(60);
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("HaraoBomb").empty());
}

// The final stand: only a downward air strike counts; it starts the death show, which ends with
// the reward, the room handed back, the dark head struck down once and "Done" kept; after a save
// and continue the arena is open, without its boss or any of its segments.
TEST_F(HaraoRunTest, TheDownwardStrikeEndsTheFightAndTheWinIsKept) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    startRoaming();
    auto* head = dynamic_cast<DarkHead*>(run->map->currentRoom->findObjectsByType("DarkHead").at(0));
    ASSERT_NE(head, nullptr);
    boss->phase = 2;
    boss->hitCount = 4;
    boss->chooseNextPattern();
    ASSERT_EQ(boss->phase, 3);
    ASSERT_TRUE(stepUntil([&] { return boss->hitBox->enabled; }, 200));
    PlayerObject* heroine = run->player;
    ContactInfo strike(boss->hitBox, heroine->getSwordCollider());
    heroine->attacking = true;
    heroine->attackKind = AttackGround;
    boss->onTriggerEnter(strike);
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(boss->hitCount, 0);
    heroine->attackKind = AttackDown;
    boss->onTriggerEnter(strike);
    heroine->attacking = false;
    EXPECT_EQ(boss->phase, 4);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return event->done; }, 60 * 12));
    EXPECT_TRUE(boss->bossDead);
    ASSERT_NE(boss->reward, nullptr);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(boss->sprite->isVisible());
    for (HaraoBody* segment : boss->segments)
        EXPECT_FALSE(segment->triggerCollider->enabled);
    EXPECT_EQ(head->life, 0);
    // The dead head takes no more: no knock-back, no new invulnerability.
    head->invulnerabilityTimer = 0;
    head->knockedBack = false;
    head->takeDamage(100);
    EXPECT_FALSE(head->knockedBack);
    EXPECT_EQ(head->invulnerabilityTimer, 0);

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
    goToArena();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->done);
    EXPECT_EQ(boss->sprite, nullptr);
    EXPECT_TRUE(boss->segments.empty());
    EXPECT_EQ(listedSegments(), 0);
    ASSERT_NE(boss->reward, nullptr);
    putHeroineAt({5, 2});
    step(120);
    EXPECT_FALSE(boss->isFire || boss->isIce);
}

// She dies in the fight and continues, or leaves the arena mid-fight and comes back: either way the
// next fight starts one crawl, gathers each flower once, and no old segment lingers.
TEST_F(HaraoRunTest, ARetryStartsOneCrawlWithEachFlowerOnce) {
    startRoaming();
    run->player->takeDamage(Interface::life, true);
    step(120);
    run->continueAfterDeath();
    ASSERT_TRUE(stepUntil([&] { return Interface::life > 0 && settled(); }, 1200));
    goToArena();
    EXPECT_EQ(listedSegments(), 10);
    EXPECT_EQ(boss->phase, 0);
    EXPECT_TRUE(event->armed);
    startRoaming();
    EXPECT_EQ(boss->flowers.size(), roomFlowers.size());

    // Out through the door mid-crawl, and back.
    run->goToMap("", 0, 2);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
    step(60);
    goToArena();
    EXPECT_FALSE(boss->sprite->isVisible());
    EXPECT_TRUE(boss->flowers.empty());
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0);
    for (HaraoBody* segment : boss->segments) {
        EXPECT_EQ(segment->getNumberOfRunningActions(), 0);
        EXPECT_FALSE(segment->triggerCollider->enabled);
    }
    EXPECT_TRUE(event->armed);
    startRoaming();
    EXPECT_EQ(boss->flowers.size(), roomFlowers.size());
    // One crawl: the head runs one move script, and each segment one.
    EXPECT_EQ(boss->getNumberOfRunningActions(), 1);
    for (HaraoBody* segment : boss->segments)
        EXPECT_EQ(segment->getNumberOfRunningActions(), 1);
    EXPECT_EQ(listedSegments(), 10);
}

} // namespace
