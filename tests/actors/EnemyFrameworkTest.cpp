// Life and loot, behaviour planning, and the enemy base's hits, knock-back and death, on small
// enemies of the test's own in a running scene.
#include "ActorFixture.h"
#include "support/LootLog.h"

#include "actors/ArenaLock.h"
#include "actors/Boss.h"
#include "actors/NeoEnnemi.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "ui/Interface.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// A hittable that counts its deaths.
struct Jar final : Hittable {
    void die() override { ++deaths; }
    int deaths = 0;
};

// An enemy that plans one sequence: stand, then a marked step it does not handle, then a call.
class Walker final : public NeoEnnemi {
public:
    static Walker* create(ValueMap& data) {
        auto* w = new Walker();
        w->initWithData(data);
        w->autorelease();
        return w;
    }
    bool initWithData(ValueMap& data) override {
        NeoEnnemi::initWithData(data);
        stand = addRecord(new ActionStand(0.5f, 0.5f));
        sequences.push_back({stand, addRecord(new ActionFlyTo()), stand});
        return true;
    }
    void onActionFinished() override { nextAction(); }
    void think() override {
        ++plans;
        Vector<FiniteTimeAction*> steps;
        for (ActionIA* record : sequences[0]) {
            if (auto* timed = dynamic_cast<ActionStand*>(record)) {
                steps.pushBack(CallFunc::create([this] { ++stands; }));
                steps.pushBack(DelayTime::create(timed->drawDuration()));
            }
        }
        runPlan(steps);
    }
    ActionStand* stand = nullptr;
    int plans = 0;
    int stands = 0;

private:
    Walker() = default;
};

class EnemyFrameworkTest : public ActorFixture {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        ActorFixture::SetUp();
        GameRandom::clearScript();
        Interface::heartContainers = 5;
        Interface::life = 10;
    }
    void TearDown() override {
        GameRandom::clearScript();
        ActorFixture::TearDown();
    }
    Walker* walkerAt(float x) {
        ValueMap data;
        data["Position"] = Value(std::to_string(x) + ",0");
        Walker* w = Walker::create(data);
        w->setObjectPosition(Vec2(x, 0));
        w->setSpriteSheet(true, "playerSpriteSheet6", "playerSpriteSheet");
        w->setSprite(Sprite::createWithSpriteFrameName("hero_run_0000.png"));
        Collider* hitBox = Collider::create(10, 10, "HitBox", "HitBox", w);
        w->setTriggerCollider(hitBox);
        w->onEnter();
        return w;
    }
    // A heroine whose sword strikes: the contact the sword hands the enemy it meets.
    ContactInfo swordOn(NeoEnnemi* enemy) {
        if (!heroine) {
            heroine = ProbeObject::create();
            heroine->setName("Player");
            heroine->setObjectPosition(Vec2(0, 0));
            sword = Collider::create(20, 10, "Sword", "Weapon", heroine);
            sword->retain();
        }
        sword->setPosition(enemy->getPosition() - Vec2(8, 0));
        ContactInfo contact(sword, enemy->triggerCollider);
        contact.positionA = sword->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    void step(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
            cocos2d::Director::getInstance()->mainLoop(1.0f / 60);
    }
    ProbeObject* heroine = nullptr;
    Collider* sword = nullptr;

    ~EnemyFrameworkTest() override {
        if (sword) sword->release();
    }
};

TEST_F(EnemyFrameworkTest, LifeClampsAndDiesOnce) {
    Jar jar;
    jar.maxLife = 3;
    jar.life = 3;
    jar.setMaxLife(5);
    EXPECT_EQ(jar.life, 5);
    jar.setMaxLife(3);
    jar.setLife(2);
    jar.setMaxLife(5);
    EXPECT_EQ(jar.life, 2);
    jar.setMaxLife(1);
    EXPECT_EQ(jar.life, 1);
    jar.maxLife = 3;
    jar.life = 1;
    EXPECT_EQ(jar.getLifePercent(), 33);
    jar.life = 2;
    jar.takeDamage(3);
    jar.takeDamage(1);
    EXPECT_EQ(jar.life, 0);
    EXPECT_EQ(jar.deaths, 1);
    jar.maxLife = 0;
    EXPECT_EQ(jar.getLifePercent(), 0);
}

// The loot roll by the heroine's life, with the drawn value: marble, life orb (and which size),
// or nothing. Five heart containers, so full life is 10 half hearts.
TEST_F(EnemyFrameworkTest, LootRollFollowsTheHeroinesLife) {
    struct Case {
        int life, r, sizeDraw;
        std::string drop;
    };
    const std::vector<Case> cases = {
        {10, 19, 0, "Bille::createAt 4 8 5 5"},   // below the marble chance
        {10, 20, 0, ""},                          // full life: no orb chance
        {9, 30, 0, "LifeOrb::createAt 4 8 big"},  // 1.5 C > L is false, L < 2C: 10 more
        {9, 31, 0, ""},
        {7, 40, 3, "LifeOrb::createAt 4 8 small"},  // 1.5 C > L: 20 more; one in ten is big
        {4, 50, 0, "LifeOrb::createAt 4 8 big"},    // L < C: 30 more
        {2, 80, 0, "LifeOrb::createAt 4 8 big"},    // below 3 half hearts: 60 more, one in two big
        {2, 80, 1, "LifeOrb::createAt 4 8 small"},
        {2, 81, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life) + " r " + std::to_string(c.r));
        LootLog::calls().clear();
        Interface::life = c.life;
        Jar jar;
        jar.dropChance = 20;
        GameRandom::script({c.r, c.sizeDraw});
        jar.dropLoot(Vec2(4, 8));
        EXPECT_EQ(LootLog::calls(), c.drop.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.drop});
    }
}

TEST_F(EnemyFrameworkTest, PlannedSequenceRunsToItsEndThenPlansAgain) {
    Walker* walker = walkerAt(100);
    step(2.0f / 60); // planned in the first frame, started in the next
    EXPECT_EQ(walker->plans, 1);
    EXPECT_EQ(walker->stands, 1);
    step(0.45f);
    EXPECT_EQ(walker->stands, 1);
    step(0.1f);
    EXPECT_EQ(walker->stands, 2); // the unhandled step adds nothing
    step(0.5f);
    EXPECT_EQ(walker->plans, 2);
}

TEST_F(EnemyFrameworkTest, SwordKillKnocksBackThenDiesWithLootAndKill) {
    Walker* walker = walkerAt(100);
    walker->life = walker->maxLife = 2;
    walker->dropChance = 101; // every roll is a marble
    step(0.1f);
    ContactInfo contact = swordOn(walker);
    EXPECT_EQ(walker->onWeaponHit(contact, 1), NeoEnnemi::HitTaken);
    EXPECT_EQ(walker->onWeaponHit(contact, 1), NeoEnnemi::HitIgnored);
    EXPECT_TRUE(walker->knockedBack);
    EXPECT_EQ(walker->knockbackDirection, 1); // away from the heroine on its left
    step(0.55f);
    EXPECT_EQ(walker->onWeaponHit(contact, 1), NeoEnnemi::HitTaken);
    EXPECT_EQ(walker->life, 0);
    EXPECT_TRUE(walker->disabled);
    const int plans = walker->plans;
    EXPECT_TRUE(walker->sprite->isVisible()); // the death waits for the knock-back to end
    step(0.25f);
    EXPECT_FALSE(walker->sprite->isVisible());
    step(0.2f);
    EXPECT_EQ(walker->plans, plans); // no more planning once dead
    EXPECT_EQ(LootLog::calls(), std::vector<std::string>{"Bille::createAt 100 0 5 5"});
}

// An arena in the room: counts the kills reported to it.
class CountingArena final : public GameObject, public ArenaLock {
public:
    static CountingArena* create() {
        auto* arena = new CountingArena();
        arena->init();
        arena->autorelease();
        arena->setName("KillEnnemiesEvent");
        return arena;
    }
    void start() override {}
    void addKill() override { ++kills; }
    int kills = 0;
};

// Without a knock-back the killing blow is the death itself; a dead enemy of the room's arena
// counts once there unless it is a head.
TEST_F(EnemyFrameworkTest, DeathWithoutKnockbackStillEndsAndCounts) {
    CountingArena* arena = CountingArena::create();
    for (bool head : {false, true}) {
        SCOPED_TRACE(head ? "head" : "plain");
        LootLog::calls().clear();
        arena->kills = 0;
        Walker* walker = walkerAt(100);
        if (head) walker->addType("DarkHead");
        walker->knockbackOnHit = false;
        walker->dropChance = 0;
        Interface::life = 10;
        walker->takeDamage(1);
        EXPECT_TRUE(walker->disabled);
        EXPECT_FALSE(walker->sprite->isVisible());
        EXPECT_EQ(arena->kills, head ? 0 : 1);
    }
}

// A boss that counts its deaths.
class CountingBoss final : public Boss {
public:
    static CountingBoss* create() {
        auto* boss = new CountingBoss();
        boss->init();
        boss->autorelease();
        return boss;
    }
    bool init() override {
        GameObject::init();
        return Boss::init();
    }
    void die() override { ++deaths; }
    int deaths = 0;
};

// Once dead a boss takes no more blows: no second death, no flash and no fresh invulnerability.
TEST_F(EnemyFrameworkTest, ADeadEnemyIgnoresFurtherBlows) {
    CountingBoss* boss = CountingBoss::create();
    boss->life = 1;
    boss->takeDamage(1);
    EXPECT_EQ(boss->deaths, 1);
    boss->invulnerabilityTimer = 0;
    boss->flashing = false;
    boss->takeDamage(1);
    EXPECT_EQ(boss->deaths, 1);
    EXPECT_FALSE(boss->flashing);
    EXPECT_LE(boss->invulnerabilityTimer, 0);
}

TEST_F(EnemyFrameworkTest, GuardStopsABlowFromItsSide) {
    Walker* walker = walkerAt(100);
    step(0.1f);
    walker->guard.guardUp = true;
    walker->guard.guardStrength = 10;
    walker->guard.guardSize = Vec2(30, 30);
    walker->guard.guardCentre = Vec2(95, 0);
    walker->guard.guardFacingRight = 0;
    ContactInfo contact = swordOn(walker);
    EXPECT_EQ(walker->onWeaponHit(contact, 2), NeoEnnemi::HitGuarded);
    EXPECT_EQ(walker->life, 1);
    walker->guard.guardFacingRight = 1;
    walker->defence = 2;
    EXPECT_EQ(walker->onWeaponHit(contact, 2), NeoEnnemi::HitTooWeak);
}

} // namespace
