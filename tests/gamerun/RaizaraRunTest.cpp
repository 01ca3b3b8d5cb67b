// Raizara in a real run of the glass palace's arena, on a scripted timeline: her entrance to the
// arena's middle and her first choice; the chooser's draws and rules; the weak spot, the weakness
// window and the rodeo; the heroine flung by her sword; the falling blocks; map mistakes; the death
// show to the reward with "Done" kept through a save and continue; a retry after the heroine's death.
#include "GameRunFixture.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Raizara.h"
#include "core/GameGlobals.h"
#include "core/SaveSlots.h"
#include "enemies/Projectile.h"
#include "enemies/SoulProjectile.h"
#include "objects/IcedObject.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

USING_NS_CC;

namespace {

class RaizaraRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        difficultyBonus = 0;
        enterArena();
    }
    void TearDown() override {
        GameRandom::clearScript();
        difficultyBonus = 0;
        KeyboardRunTest::TearDown();
    }
    void enterArena(const std::string& zone = "icepalace") {
        run = startZone(zone);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        goToArena();
    }
    void goToArena() {
        run->goToMap("", 1, 20);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        GameRoom* room = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<Raizara*>(room->findObjectByName("Raizara"));
        door = nullptr;
        for (GameObject* found : room->findObjectsByType("MagicalDoor"))
            door = dynamic_cast<MagicalDoor*>(found);
        Interface::heartContainers = 10;
        Interface::life = 20;
    }
    // She steps onto the arena's floor: the fight starts, and runs to the boss's first choice.
    void startFight() {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(300, heroine->getPositionY()));
        heroine->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return boss->player != nullptr; }, 300));
        ASSERT_TRUE(stepUntil([&] { return boss->lastMove != 6; }, 900));
    }
    // The move under way stopped; she stands at x with only her touch box on.
    void holdBoss(float x) {
        boss->stopAllActions();
        boss->setObjectPosition(Vec2(x, boss->mustJump.y - 12 + boss->sprite->getContentSize().height / 2));
        boss->checksArmed = false;
        boss->jumping = false;
        step();
    }
    void placeHeroine(Vec2 at) {
        run->player->setObjectPosition(at);
        run->player->syncPosition();
    }
    // The heroine's blade on one of the boss's zones, as the boss's contact step reports it.
    void strike(Collider* zone) {
        ContactInfo contact(zone, run->player->getSwordCollider());
        boss->onTriggerEnter(contact);
    }
    static int countOf(const std::string& type) {
        return static_cast<int>(ObjectRegistry::findObjectsByType(type).size());
    }
    static std::vector<Projectile*> blocks() {
        std::vector<Projectile*> found;
        for (GameObject* o : ObjectRegistry::findObjectsByType("BossElement"))
            if (auto* p = dynamic_cast<Projectile*>(o)) found.push_back(p);
        return found;
    }
    static std::vector<SoulProjectile*> souls() {
        std::vector<SoulProjectile*> found;
        for (GameObject* o : ObjectRegistry::findObjectsByType("BossElement"))
            if (auto* p = dynamic_cast<SoulProjectile*>(o)) found.push_back(p);
        return found;
    }
    void clearShots() {
        for (GameObject* o : ObjectRegistry::findObjectsByType("BossElement")) {
            if (auto* p = dynamic_cast<Projectile*>(o)) p->explode();
            if (auto* s = dynamic_cast<SoulProjectile*>(o)) s->removeShot();
        }
        ASSERT_TRUE(stepUntil([] { return ObjectRegistry::findObjectsByType("BossElement").empty(); }, 10));
    }

    BossRoomEvent* event = nullptr;
    Raizara* boss = nullptr;
    MagicalDoor* door = nullptr;
};

// Walked in: the arena shuts, she jumps from her place to the arena's middle in 1.6 f s from 3.5 s
// on, lands there, screams, and makes her first choice at 6.3 + 1.6 f s + her scream.
TEST_F(RaizaraRunTest, TheEntranceJumpsToTheMiddleAndEndsInTheFirstChoice) {
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(event, nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(boss->jumpDest, Vec2(620, 36));
    EXPECT_EQ(boss->mustJump, Vec2(150, 36));
    const Vec2 start = boss->getPosition();
    const float mid = (boss->jumpDest.x + boss->mustJump.x) / 2;
    const float f = std::fabs((start.x - mid) / (boss->mustJump.x - boss->jumpDest.x));
    const float landY = boss->mustJump.y - 12 + boss->sprite->getContentSize().height / 2;
    const float firstChoice = 6.3f + 1.6f * f + boss->duration(Raizara::Scream);
    placeHeroine(Vec2(300, run->player->getPositionY()));
    ASSERT_TRUE(stepUntil([&] { return boss->player != nullptr; }, 300));
    EXPECT_TRUE(door->closed);
    EXPECT_FALSE(run->player->controllable);
    seconds(3.4f);
    EXPECT_EQ(boss->getPosition(), start);
    seconds(0.1f + 1.6f * f + 0.1f);
    EXPECT_NEAR(boss->getPositionX(), mid, 0.5f);
    EXPECT_NEAR(boss->getPositionY(), landY, 0.5f);
    // Her choice comes, with the heroine's control back, at the time it is due and not before.
    int frames = 0;
    while (boss->lastMove == 6 && frames < 600) {
        step();
        ++frames;
    }
    const float at = 3.5f + 1.6f * f + 0.2f + frames / 60.0f;
    // Within the few frames the action steps take to hand over.
    EXPECT_NEAR(at, firstChoice, 0.12f);
    EXPECT_TRUE(run->player->controllable);
}

// The chooser draws r % 4 first, the close-attack draw only when the last move allows a close
// attack, and each later draw only when the earlier branches were not taken.
TEST_F(RaizaraRunTest, TheChooserFollowsItsDrawsAndRules) {
    startFight();
    // near: in the third of the arena by mustJump; far: in its far third.
    const float near = 250, far = 600;
    struct Case {
        const char* what;
        int lastMove, phase;
        float bossX;
        bool heroClose, heroHigh;
        std::vector<int> draws; // exactly the draws the chooser makes
        int chosen;
    };
    const Case cases[] = {
        {"charge strike", 6, 0, near, true, false, {1, 0, 1}, 0},
        {"fake charge after a strike", 0, 0, near, true, false, {0, 0}, 1},
        {"no second strike: walks", 0, 0, near, true, false, {1, 1, 1, 1, 2}, 2},
        {"phase 2 close draw is r % 4", 1, 2, near, true, false, {1, 2, 1, 1, 1, 2}, 2},
        {"phase 0 close draw is r % 2", 1, 0, near, true, false, {1, 2, 1}, 0},
        {"soul attack in the far third", 2, 0, far, false, false, {1, 1, 0}, 5},
        {"no soul attack or run near", 2, 0, near, false, false, {1, 1, 0, 0, 1, 0}, 2},
        {"soul attack anywhere when she is high", 2, 0, near, false, true, {1, 1, 0}, 5},
        {"never two soul attacks", 5, 0, far, false, false, {1, 1, 0}, 3},
        {"charge run in the far half", 2, 0, far, false, false, {1, 1, 1, 0}, 3},
        {"never two charge runs", 3, 0, far, false, false, {1, 1, 1, 1, 1}, 2},
    };
    constexpr int kSentinel = 7777;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        holdBoss(k.bossX);
        boss->lastMove = k.lastMove;
        boss->phase = k.phase;
        const Rect touch = boss->triggerCollider->getRect();
        const float heroY = k.heroHigh ? 200 : 40;
        placeHeroine(Vec2(k.heroClose ? touch.getMinX() - 30 : 180, heroY));
        run->player->collider->setPosition(run->player->getPosition());
        std::vector<int> draws = k.draws;
        draws.push_back(kSentinel);
        GameRandom::script(draws);
        boss->chooseNextMove();
        EXPECT_EQ(boss->lastMove, k.chosen);
        // Every scripted draw was taken, and no more.
        EXPECT_EQ(GameRandom::next(), kSentinel);
        GameRandom::clearScript();
        boss->stopAllActions();
        clearShots();
    }
}

// New Game+: the bonus the boss got when it was placed lasts until her first choice, as the fight
// was tuned; the charge run raises her power to 4.
TEST_F(RaizaraRunTest, TheNewGamePlusBonusLastsUntilHerFirstMove) {
    // A slot of a second round at difficulty 3, continued: the map places her with a bonus of 2.
    const int slot = 2;
    currentSaveSlot = slot;
    run->storeProgress();
    run->progress["EndGame"] = Value(ValueMap{{"Difficulty", Value(3)}});
    ASSERT_TRUE(run->saveGame());
    director()->reset();
    destroyListedObjects();
    resetRunState();
    GameMap::applyMapStartData = true;
    PhysicEngine::getInstance()->init();
    enterArena("continue" + std::to_string(slot));
    ASSERT_EQ(difficultyBonus, 2);
    EXPECT_EQ(boss->attackPower, 4);
    startFight();
    EXPECT_EQ(boss->attackPower, 2);
    holdBoss(600);
    boss->chargeRun();
    seconds(boss->duration(Raizara::Scream) + 0.05f);
    EXPECT_EQ(boss->attackPower, 4);
}

// The charge strike opens the weak spot for 2.5 s. A blow there counts once, makes her recoil toward
// jumpDest by at most 36 px and jump back; after the landing she lies weakened with her back solid.
// A rodeo from the high ground then counts; from low ground it is refused and repels the heroine.
TEST_F(RaizaraRunTest, TheWeakSpotAndTheRodeo) {
    startFight();
    holdBoss(400);
    boss->chargeStrike();
    step();
    EXPECT_TRUE(boss->hitBox->enabled);
    EXPECT_EQ(boss->triggerCollider->getRect().size, Size(44, 60));
    placeHeroine(Vec2(360, 40));
    run->player->setFallPeakY(40);
    strike(boss->hitBox);
    EXPECT_EQ(boss->pendingHits, 1);
    EXPECT_EQ(boss->life, 999);
    EXPECT_FALSE(boss->hitBox->enabled);
    // Within its invulnerability a second blow counts nothing.
    strike(boss->hitBox);
    EXPECT_EQ(boss->pendingHits, 1);
    // 0.2 s still, then 1.0 s of recoil by 36 px slowing down: 0.96 of it at 0.8 s in.
    seconds(1.0f);
    EXPECT_NEAR(boss->getPositionX(), 400 + 36 * 0.96f, 1.0f);
    ASSERT_TRUE(stepUntil([&] { return boss->backCollider->enabled; }, 300));
    EXPECT_NEAR(boss->getPositionX(), boss->jumpDest.x, 0.5f);
    EXPECT_TRUE(boss->rodeoReceiver->enabled);
    EXPECT_FALSE(boss->triggerCollider->enabled);

    // A dive from below the high ground: refused, the window ends and she is repelled.
    PlayerObject* heroine = run->player;
    placeHeroine(boss->getPosition() + Vec2(0, 60));
    heroine->rodeo = true;
    heroine->setFallPeakY(boss->fallBlocLeft.y - 20);
    strike(boss->rodeoReceiver);
    EXPECT_EQ(boss->phase, 0);
    EXPECT_EQ(boss->pendingHits, 0);
    EXPECT_FALSE(boss->backCollider->enabled);
    EXPECT_LT(heroine->body->velocity.x, 0);

    // Once more, and this time from the high ground: the rodeo hit.
    step(30);
    holdBoss(boss->jumpDest.x);
    boss->pendingHits = 1;
    boss->enterWeakness();
    step();
    placeHeroine(boss->getPosition() + Vec2(0, 60));
    heroine->rodeo = true;
    heroine->setFallPeakY(boss->fallBlocLeft.y + 30);
    strike(boss->rodeoReceiver);
    EXPECT_EQ(boss->phase, 1);
    EXPECT_EQ(boss->pendingHits, 0);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 300));
}

// Her sword and her run fling the heroine west, the harder the nearer she stands to jumpDest; her
// touch box outside a run only hurts. Through the heroine's own contact path.
TEST_F(RaizaraRunTest, HerSwordFlingsTheHeroineByWhereSheStands) {
    startFight();
    PlayerObject* heroine = run->player;
    struct Case {
        float heroX, k;
    };
    for (const Case& c : {Case{620, 1.1f}, Case{126, 0.275f}, Case{100, 0.275f}, Case{373, 0.55f}}) {
        SCOPED_TRACE(c.heroX);
        ASSERT_TRUE(stepUntil([&] { return !heroine->hurt && !heroine->flashing; }, 400));
        holdBoss(c.heroX + 44);
        boss->swordBox->setEnabled(true);
        boss->triggerCollider->setEnabled(false);
        heroine->unlockControls();
        placeHeroine(Vec2(c.heroX, boss->getPositionY()));
        const int life = Interface::life;
        step(2);
        EXPECT_EQ(Interface::life, life - boss->attackPower);
        EXPECT_FALSE(heroine->controllable);
        EXPECT_TRUE(heroine->isUnlockOnLanding() || heroine->inCutscene);
        boss->swordBox->setEnabled(false);
        // The fling as it is set with her where she stood (the frames since have moved her).
        placeHeroine(Vec2(c.heroX, boss->getPositionY()));
        heroine->body->velocity = Vec2::ZERO;
        ContactInfo touch(heroine->triggerCollider, boss->swordBox);
        boss->onPlayerTouch(touch);
        EXPECT_NEAR(heroine->body->velocity.x, -16 * c.k, 0.01f);
        EXPECT_NEAR(heroine->body->velocity.y, 3 * c.k, 0.01f);
        step(60);
        heroine->resetBodyParameters();
    }
    // The touch box, not running: nothing but the hurt.
    heroine->body->velocity = Vec2::ZERO;
    ContactInfo touch(heroine->triggerCollider, boss->triggerCollider);
    boss->playAnimation(Raizara::Stand, true);
    boss->onPlayerTouch(touch);
    EXPECT_EQ(heroine->body->velocity, Vec2::ZERO);
    boss->playAnimation(Raizara::Run, true);
    boss->onPlayerTouch(touch);
    EXPECT_LT(heroine->body->velocity.x, 0);
}

// Her landing drops four single blocks in four different columns and pairs in the others; the hops'
// rain never has more than three blocks or three gaps in a row; the soul attacks' counts.
TEST_F(RaizaraRunTest, BlocksAndSoulsFallAsTheirRulesSay) {
    startFight();
    holdBoss(600);
    const int n = static_cast<int>((boss->fallBlocRight.x - boss->fallBlocLeft.x) / 36);
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u, 1234u}) {
        SCOPED_TRACE(seed);
        GameRandom::seed(seed);
        std::vector<int> marked = boss->markColumns(n);
        ASSERT_EQ(marked.size(), 4u);
        EXPECT_EQ(std::abs(marked[0] - marked[1]), 1);
        for (size_t i = 2; i < 4; ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(std::abs(marked[i] - marked[j]), 2);
        clearShots();
        boss->dropBlockColumns();
        int singles = 0;
        for (Projectile* b : blocks())
            if (!b->burstOnSolid) ++singles;
        EXPECT_EQ(singles, 4);
        EXPECT_EQ(static_cast<int>(blocks().size()), 4 + 2 * (n - 4));
        clearShots();
        boss->dropBlockRain();
        std::vector<bool> filled(static_cast<size_t>(boss->fallBlocRight.x - boss->fallBlocLeft.x) / 18, false);
        for (Projectile* b : blocks())
            filled[static_cast<size_t>(std::lround((b->getPositionX() - boss->fallBlocLeft.x) / 18))] = true;
        int run = 0, gap = 0;
        for (bool f : filled) {
            run = f ? run + 1 : 0;
            gap = f ? 0 : gap + 1;
            EXPECT_LE(run, 3);
            EXPECT_LE(gap, 3);
        }
    }
    clearShots();
    placeHeroine(Vec2(200, 48)); // on the floor: her feet at its top
    holdBoss(300);
    boss->shootSouls();
    EXPECT_EQ(souls().size(), 10u);
    clearShots();
    holdBoss(600);
    boss->shootSouls();
    EXPECT_EQ(souls().size(), 32u);
    clearShots();
    // Souls that leave the view go: every one made is counted as it comes, the boss in view.
    placeHeroine(Vec2(540, 48));
    step(90);
    clearShots();
    // Each soul counted is held, so a soul made after another went cannot reuse its address.
    std::set<SoulProjectile*> made;
    boss->strongSoulAttack();
    for (int i = 0; i < 100; ++i) {
        for (SoulProjectile* soul : souls())
            if (made.insert(soul).second) soul->retain();
        step();
    }
    EXPECT_EQ(made.size(), 66u);
    for (SoulProjectile* soul : made) soul->release();
}

// Map mistakes: two points with one x (the arena has no width) or a missing key leave the boss out
// with a log line; a fall strip under 12 columns is logged and its column drop makes no block,
// while the rest of the fight goes on.
TEST_F(RaizaraRunTest, BadPointsAndAShortFallStripAreDataErrors) {
    auto make = [](std::initializer_list<std::pair<const char*, int>> changes, bool drop = false) {
        ValueMap data{{"Position", Value("{400, 91}")}, {"ID", Value(9100)}};
        const int values[8] = {620, 36, 150, 36, 168, 162, 636, 162};
        for (int i = 0; i < 8; ++i)
            data[Raizara::kPointKeys[i]] = Value(values[i]);
        for (const auto& c : changes)
            data[c.first] = Value(c.second);
        if (drop) data.erase("FallBlocRightY");
        return Raizara::create(data);
    };
    EXPECT_EQ(make({{"MustJumpX", 620}}), nullptr);
    EXPECT_EQ(make({{"MustJumpX", 700}}), nullptr);
    EXPECT_EQ(make({}, true), nullptr);
    for (int right : {168 + 431, 168 + 35, 168, 100}) {
        SCOPED_TRACE(right);
        Raizara* narrow = make({{"FallBlocRightX", right}});
        ASSERT_NE(narrow, nullptr);
        EXPECT_FALSE(narrow->fallStripUsable());
        narrow->dropBlockColumns();
        EXPECT_TRUE(blocks().empty());
        narrow->dropBlockRain();
        EXPECT_LE(static_cast<int>(blocks().size()), std::max(0, (right - 168) / 18));
        clearShots();
        narrow->removeBody();
    }
    Raizara* exact = make({{"FallBlocRightX", 168 + 432}});
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(exact->fallStripUsable());
    exact->dropBlockColumns();
    EXPECT_EQ(static_cast<int>(blocks().size()), 4 + 2 * 8);
    clearShots();
    exact->removeBody();
}

// The last blow on the weak spot in her final weakness: the show runs its 9.8 s with the heroine
// held, the reward lies there, the arena opens and "Done" is kept; a dead boss takes no more blows;
// after a save and continue the arena is open and without her.
TEST_F(RaizaraRunTest, TheDeathShowEndsWithTheRewardAndTheWinIsKept) {
    const int slot = 2;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    startFight();
    holdBoss(500);
    boss->phase = 3;
    boss->pendingHits = 0;
    boss->enterFinalWeakness();
    EXPECT_TRUE(boss->hitBox->enabled);
    EXPECT_FALSE(boss->triggerCollider->enabled);
    placeHeroine(Vec2(460, 40));
    strike(boss->hitBox);
    EXPECT_FALSE(run->player->controllable);
    EXPECT_FALSE(run->player->body->active);
    seconds(9.7f);
    EXPECT_FALSE(event->done);
    EXPECT_FALSE(run->player->controllable);
    ASSERT_TRUE(stepUntil([&] { return event->done; }, 30));
    EXPECT_TRUE(boss->bossDead);
    EXPECT_FALSE(boss->sprite->isVisible());
    EXPECT_FALSE(door->closed);
    ASSERT_NE(boss->reward, nullptr);
    step();
    EXPECT_TRUE(run->player->controllable);
    EXPECT_TRUE(run->player->body->active);

    // Dead: a blow on any of her zones changes nothing.
    const int life = boss->life;
    boss->invulnerabilityTimer = 0;
    for (Collider* zone : {boss->hitBox, boss->rodeoReceiver, boss->triggerCollider})
        strike(zone);
    boss->takeDamage(1);
    EXPECT_EQ(boss->life, life);
    EXPECT_FALSE(boss->flashing);

    ValueMap roomState;
    event->saveState(roomState);
    EXPECT_TRUE(roomState[event->savedStateKey()].asValueMap().at("Done").asBool());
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
    EXPECT_FALSE(door->closed);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->sprite, nullptr);
    EXPECT_EQ(boss->hitBox, nullptr);
    ASSERT_NE(dynamic_cast<IcedObject*>(boss->reward), nullptr);
}

// She dies in the fight and continues: the arena is built again, open and armed, the boss whole at
// her place; stepping in starts a fresh fight.
TEST_F(RaizaraRunTest, HerDeathMidFightAndContinueRestartTheFight) {
    startFight();
    boss->phase = 2;
    step(5);
    run->player->takeDamage(Interface::life, true);
    step(120);
    run->continueAfterDeath();
    ASSERT_TRUE(stepUntil([&] { return Interface::life > 0 && settled(); }, 1200));
    goToArena();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->phase, 0);
    EXPECT_EQ(boss->life, 1000);
    EXPECT_EQ(boss->lastMove, 6);
    EXPECT_TRUE(event->armed);
    EXPECT_FALSE(door->closed);
    EXPECT_EQ(boss->getPosition(), boss->getInitialPosition());
    startFight();
    EXPECT_TRUE(door->closed);
}

} // namespace
