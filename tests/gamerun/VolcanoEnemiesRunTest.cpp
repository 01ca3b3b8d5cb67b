// The enemies of the ember hall in a real run: the room makes them from the map, each acts by its
// own rules, the heroine's blows wear them down, and nothing of them outlives the map.
#include "GameRunFixture.h"

#include "actors/EnemyStandIns.h"
#include "core/GameRandom.h"
#include "enemies/BigCrystal.h"
#include "enemies/BigEarth.h"
#include "enemies/Crobz.h"
#include "enemies/DarkHead.h"
#include "enemies/DeathFlower.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

USING_NS_CC;

namespace {

class VolcanoEnemiesRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        EnemyStandIns::reset();
        GameRandom::clearScript();
        GameRandom::seed(11);
    }
    void TearDown() override {
        GameRandom::clearScript();
        GameRunTest::TearDown();
    }
    // The hall with its four enemies; all but `active` are held still (no plans, no drift).
    bool startHall() {
        run = startZone("volcano");
        return run && flower() && crobz() && head() && earth();
    }
    template <class T> static T* find() {
        for (GameObject* o : GameObject::allObjects)
            if (auto* found = dynamic_cast<T*>(o)) return found;
        return nullptr;
    }
    static DeathFlower* flower() { return find<DeathFlower>(); }
    static Crobz* crobz() { return find<Crobz>(); }
    static DarkHead* head() { return find<DarkHead>(); }
    static BigEarth* earth() { return find<BigEarth>(); }
    static std::vector<NeoEnnemi*> enemies() { return {flower(), crobz(), head(), earth()}; }
    // Holds every enemy but `keep` still (the whole hall is in view, so none is out of play), so
    // the one under test acts alone.
    void holdAllBut(NeoEnnemi* keep) {
        for (NeoEnnemi* e : enemies())
            if (e != keep) {
                e->stopCurrentAction();
                e->disabled = true;
                if (e->body) e->body->setActive(false);
            }
    }
    // Moves her, her colliders with her at once.
    void placePlayer(Vec2 at) {
        run->player->setObjectPosition(at);
        run->player->body->velocity = Vec2::ZERO;
        run->player->GameObject::update(0);
    }
    // The ids of the shots listed now.
    static std::set<int> shots() {
        std::set<int> ids;
        for (GameObject* o : GameObject::allObjects)
            if (dynamic_cast<Projectile*>(o) && !o->markedForRemoval) ids.insert(o->id);
        return ids;
    }
    static std::vector<Projectile*> shotList() {
        std::vector<Projectile*> list;
        for (GameObject* o : GameObject::allObjects)
            if (auto* p = dynamic_cast<Projectile*>(o); p && !o->markedForRemoval) list.push_back(p);
        return list;
    }
    ContactInfo sword(NeoEnnemi* enemy) {
        Collider* s = run->player->swordCollider;
        ContactInfo contact(s, enemy->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    int marbles() const {
        int n = 0;
        for (const std::string& call : EnemyStandIns::calls)
            n += call.rfind("Bille::createAt", 0) == 0;
        return n;
    }
    Brambleway* run = nullptr;
};

// Each enemy of the hall, as the room makes it from the map.
TEST_F(VolcanoEnemiesRunTest, TheRoomMakesEachEnemyWithItsNumbers) {
    ASSERT_TRUE(startHall());
    struct Row {
        NeoEnnemi* enemy;
        const char* type;
        int life, attack, drop, effectSize;
        bool rich, knockback;
    };
    const Row rows[] = {
        {flower(), "DeathFlower", 3, 1, 40, 2, false, false},
        {crobz(), "Crobz", 2, 1, 40, 2, false, true},
        {head(), "DarkHead", 50, 1, 0, 2, false, false},
        {earth(), "BigEarth", 6, 2, 40, 1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        NeoEnnemi* e = row.enemy;
        EXPECT_EQ(e->getName(), row.type);
        EXPECT_TRUE(e->isType("Ennemi") && e->isType("Hittable") && e->isType(row.type));
        EXPECT_EQ(e->life, row.life);
        EXPECT_EQ(e->maxLife, row.life);
        EXPECT_EQ(e->attackPower, row.attack);
        EXPECT_EQ(e->dropChance, row.drop);
        EXPECT_EQ(e->deathEffectSize, row.effectSize);
        EXPECT_EQ(e->richLoot, row.rich);
        EXPECT_EQ(e->knockbackOnHit, row.knockback);
        ASSERT_NE(e->triggerCollider, nullptr);
        EXPECT_TRUE(e->triggerCollider->trigger);
        EXPECT_NE(e->sprite, nullptr);
    }
    EXPECT_TRUE(earth()->flipX); // placed facing left
    EXPECT_EQ(earth()->walkDirection, -1);
}

// One blow that does not kill, then one that does: the walkers are knocked back and die after
// the knock-back (the double spike after a second of trembling and its shards); the flower and the
// head stand their ground and die at once. Each leaves its loot and stops acting.
TEST_F(VolcanoEnemiesRunTest, StruckUntilDeadEachLeavesLootAndStops) {
    ASSERT_TRUE(startHall());
    // The loot is read from the record: a real marble at the death spot would burst the double
    // spike's shards that fly into it, and they are counted here.
    const EnemyStandIns::MarbleMaker maker = EnemyStandIns::marbleMaker;
    EnemyStandIns::marbleMaker = nullptr;
    struct Restore {
        EnemyStandIns::MarbleMaker maker;
        ~Restore() { EnemyStandIns::marbleMaker = maker; }
    } restore{maker};
    struct Row {
        NeoEnnemi* enemy;
        bool knockedBack;
        int framesToVanish;
        int shardsAtDeath;
    };
    const Row rows[] = {
        {flower(), false, 1, 0},
        {crobz(), true, 15, 0},
        {head(), false, 1, 0},
        {earth(), true, 90, 8},
    };
    for (const Row& row : rows) {
        NeoEnnemi* e = row.enemy;
        SCOPED_TRACE(e->getName());
        EnemyStandIns::reset();
        e->setObjectPosition(Vec2(200, e->getPositionY()));
        e->dropChance = 101; // the loot roll always gives a marble
        step(2);
        const std::set<int> before = shots();
        ContactInfo contact = sword(e);
        EXPECT_EQ(e->onWeaponHit(contact, 1), NeoEnnemi::HitTaken);
        EXPECT_EQ(e->knockedBack, row.knockedBack);
        EXPECT_EQ(e->onWeaponHit(contact, 1), NeoEnnemi::HitIgnored); // still blinking
        step(40);
        e->invulnerabilityTimer = 0;
        EXPECT_EQ(e->onWeaponHit(contact, e->life), NeoEnnemi::HitTaken);
        EXPECT_EQ(e->life, 0);
        EXPECT_TRUE(e->disabled);
        EXPECT_EQ(e->currentAction, nullptr);
        step(row.framesToVanish + 10);
        EXPECT_FALSE(e->sprite->isVisible());
        step(10);
        EXPECT_GE(marbles(), 1);
        if (row.shardsAtDeath) {
            int shards = 0;
            for (Projectile* p : shotList())
                if (!before.count(p->id)) {
                    ++shards;
                    EXPECT_EQ(p->impactEffect, "particule2_0000"); // the double spike's shards burst in a puff
                }
            EXPECT_EQ(shards, row.shardsAtDeath);
        }
        // Dead, it plans nothing more: no seed, shot or walk follows.
        const Vec2 at = e->getPosition();
        const std::set<int> after = shots();
        step(120);
        for (int id : shots())
            EXPECT_TRUE(after.count(id) || row.shardsAtDeath) << "a shot after death";
        EXPECT_EQ(e->currentAction, nullptr);
        if (!e->body || !e->body->active) {
            EXPECT_EQ(e->getPosition(), at);
        }
    }
}

// The flower faces the heroine, waits its drawn time (2.5 s for the lowest draw), turns again and
// throws five seeds 0.155 s apart toward her; they arc up over the shelf's side and burst once they
// come down on its top.
TEST_F(VolcanoEnemiesRunTest, FlowerWaitsThenThrowsFiveSeedsTowardTheHeroine) {
    ASSERT_TRUE(startHall());
    DeathFlower* f = flower();
    holdAllBut(f);
    f->setObjectPosition(Vec2(250, f->getPositionY()));
    placePlayer(Vec2(400, 60)); // on the shelf, to the right
    f->stopCurrentAction();
    step();
    GameRandom::script({0}); // the shortest wait
    f->think();
    const std::set<int> before = shots();
    step(int(2.5f * 60) + 2);
    EXPECT_EQ(f->direction, 1);
    EXPECT_EQ(shots(), before);
    step(int(0.8f * 60));
    std::vector<Projectile*> seeds;
    for (Projectile* p : shotList())
        if (!before.count(p->id)) seeds.push_back(p);
    ASSERT_EQ(seeds.size(), 5u);
    for (Projectile* s : seeds) {
        s->retain();
        EXPECT_GT(s->body->velocity.x, 0);
        EXPECT_FALSE(s->burstOnSolid);
        EXPECT_TRUE(s->burstOnLanding);
    }
    // 1.32 px a frame to the right, up at 2.15 and falling back: they come down on the shelf.
    for (int i = 0; i < 400; ++i)
        step();
    for (Projectile* s : seeds) {
        EXPECT_TRUE(s->markedForRemoval || s->destroyed);
        EXPECT_GE(s->getPositionY(), 47); // burst on the shelf's top, not against its side
        s->release();
    }

    // Exactly at her x the flower faces left.
    placePlayer(Vec2(f->getPositionX(), 60));
    step();
    f->facePlayer();
    EXPECT_EQ(f->direction, -1);
}

// Killing the flower in the middle of a burst stops it: no later seed.
TEST_F(VolcanoEnemiesRunTest, KillingTheFlowerMidBurstStopsTheSeeds) {
    ASSERT_TRUE(startHall());
    DeathFlower* f = flower();
    holdAllBut(f);
    f->stopCurrentAction();
    step();
    GameRandom::script({0});
    f->think();
    step(int(2.5f * 60) + 12); // the first seed is out
    const std::set<int> thrown = shots();
    ASSERT_FALSE(thrown.empty());
    ContactInfo contact = sword(f);
    f->onWeaponHit(contact, 3);
    ASSERT_EQ(f->life, 0);
    step(60);
    for (int id : shots())
        EXPECT_TRUE(thrown.count(id));
}

// The crobz paces its shelf in 60 px steps, turns at the shelf's end, and when the heroine stands
// in its strip it faces her, crouches and rushes to 72 px beyond her.
TEST_F(VolcanoEnemiesRunTest, CrobzPacesTurnsAtTheLedgeAndRushesPastTheHeroine) {
    ASSERT_TRUE(startHall());
    Crobz* c = crobz();
    holdAllBut(c);
    placePlayer(Vec2(60, 40));
    c->setObjectPosition(Vec2(400, 60));
    c->walkDirection = 1;
    c->stopCurrentAction();
    step();
    // Right toward the shelf's end at x 468: it stops with its front over the edge and turns.
    int frames = 0;
    while (c->walkDirection == 1 && frames < 400) {
        step();
        ++frames;
    }
    EXPECT_EQ(c->walkDirection, -1);
    EXPECT_LE(c->getPositionX() + 10, 470);
    EXPECT_GT(c->getPositionX() + 10, 466);
    EXPECT_EQ(c->moveDirection, -1); // the next step goes back
    const float from = c->getPositionX();
    step(int(3.0f * 60));
    EXPECT_NEAR(c->getPositionX(), from - 60, 2);

    // The heroine on the shelf to its left, inside the strip: it faces her and rushes past her.
    placePlayer(Vec2(c->getPositionX() - 20, 60));
    for (int i = 0; i < 20 && c->selectedSequence != Crobz::RushPlan; ++i)
        step();
    ASSERT_EQ(c->selectedSequence, Crobz::RushPlan);
    EXPECT_EQ(c->walkDirection, -1);
    EXPECT_EQ(c->direction, -1);
    const float target = run->player->getPositionX() - 72;
    step(int(6 * 0.06f * 60) + 1); // the crouch, in place
    EXPECT_NEAR(c->getPositionX(), target + 72 + 20, 1);
    placePlayer(Vec2(60, 40)); // she leaves, the rush goes on
    for (int i = 0; i < 180 && c->selectedSequence == Crobz::RushPlan; ++i)
        step();
    EXPECT_NEAR(c->getPositionX(), target, 2);
}

// Level with the crobz, the heroine makes it rush toward +x; and a rush planned while the walk
// points away from her aims 72 px beyond her on that side, which can lie behind the crobz.
TEST_F(VolcanoEnemiesRunTest, CrobzRushAimsBeyondTheHeroineOnItsWalkSide) {
    ASSERT_TRUE(startHall());
    Crobz* c = crobz();
    holdAllBut(c);
    c->setObjectPosition(Vec2(340, 60));
    step(2);
    c->stopCurrentAction();
    c->selectedSequence = Crobz::WalkPlan;
    placePlayer(Vec2(c->getPositionX(), 60));
    c->updateBehaviour(0);
    EXPECT_EQ(c->walkDirection, 1);
    EXPECT_EQ(c->moveDirection, 1);

    c->stopCurrentAction();
    placePlayer(Vec2(c->getPositionX() - 10, 60)); // just left of it, while it walks right
    c->walkDirection = 1;
    c->think();
    ASSERT_EQ(c->selectedSequence, Crobz::RushPlan);
    EXPECT_EQ(c->moveDirection, 1); // to 330 + 72: away from her
}

// With the heroine out of its area, a drawn 3 in four picks the volley: twelve shots straight
// ahead, one every 0.47 s, all the way it faced when the volley began. A probe failure cuts the
// volley and turns the next walk around.
TEST_F(VolcanoEnemiesRunTest, DoubleSpikeFiresAVolleyStraightAheadUntilItsWayIsBlocked) {
    ASSERT_TRUE(startHall());
    BigEarth* e = earth();
    holdAllBut(e);
    e->setObjectPosition(Vec2(360, 80)); // on the shelf
    placePlayer(Vec2(60, 40));           // far left, outside its area
    step(30);
    e->stopCurrentAction();
    GameRandom::script({3});
    e->think();
    ASSERT_EQ(e->selectedSequence, BigEarth::TurnAttack);
    const std::set<int> before = shots();
    step(int(0.1f * 60) + 2);     // the turn
    EXPECT_EQ(e->direction, -1);  // toward her
    placePlayer(Vec2(700, 40));   // now behind it: the volley keeps its way
    std::set<int> volley;
    for (int i = 0; i < int(5.84f * 60) - 10; ++i) {
        step();
        for (Projectile* p : shotList())
            if (!before.count(p->id) && volley.insert(p->id).second) {
                EXPECT_FLOAT_EQ(p->body->direction.x, -4.8f);
            }
    }
    EXPECT_EQ(volley.size(), 12u);
    EXPECT_EQ(e->selectedSequence, BigEarth::TurnAttack);

    // Another volley, its last walk having gone left, cut by a hazard dropped just left of it: the
    // next walk goes right.
    placePlayer(Vec2(60, 40));
    step(30);
    e->stopCurrentAction();
    e->moveDirection = -1;
    GameRandom::script({3});
    e->think();
    ASSERT_EQ(e->walkDirection, -1);
    step(60);
    GameObject* pit = GameObject::create();
    pit->addType("DeadZone");
    pit->setTriggerCollider(Collider::create(10, 10, "DeadZone", "DeadZone", pit));
    pit->setObjectPosition(e->collider->getPosition() - Vec2(19, 0));
    pit->update(0);
    GameRandom::script({0, 0}); // the plan after the cut: stand, then walk
    step();
    EXPECT_EQ(e->walkDirection, 1);
    EXPECT_EQ(e->selectedSequence, BigEarth::StandWalk);
    EXPECT_EQ(e->moveDirection, 1);
    pit->destroyObject();
    pit->release(); // the registry's reference, which a listed object's destroyer gives back
}

// The head starts up and to the right; the ceiling turns its climb around, a corner turns both
// ways at once, two walls in one frame give one bounce, and the heroine or a trigger never bounce it.
TEST_F(VolcanoEnemiesRunTest, DarkHeadBouncesOffSolidsOnly) {
    ASSERT_TRUE(startHall());
    DarkHead* h = head();
    holdAllBut(h);
    EXPECT_EQ(h->body->velocity, Vec2(1, 1));
    EXPECT_FALSE(h->aiEnabled);
    h->setObjectPosition(Vec2(200, 240));
    int frames = 0;
    while (h->body->velocity.y > 0 && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_EQ(h->body->velocity, Vec2(1, -1));
    EXPECT_LT(frames, 30);
    EXPECT_LE(h->getPositionY(), 258);

    // Contacts handed to the head directly: a solid box at a side, at a corner, a trigger, her.
    auto touch = [h](Vec2 centre, bool trigger, GameObject* owner) {
        Collider* other = Collider::create(20, 20, "Box", "Box", owner);
        other->trigger = trigger;
        other->setPosition(centre);
        ContactInfo c(h->triggerCollider, other);
        c.positionA = h->getPosition();
        h->onTriggerEnter(c);
    };
    struct Case {
        Vec2 offset;
        bool trigger, player;
        Vec2 before, after;
    };
    const Case cases[] = {
        {{17, 0}, false, false, {1, 1}, {-1, 1}},    // wall to the right
        {{0, -17}, false, false, {-1, -1}, {-1, 1}}, // floor below
        {{17, 17}, false, false, {1, 1}, {-1, -1}},  // corner up right
        {{17, 0}, true, false, {1, 1}, {1, 1}},      // an area
        {{17, 0}, false, true, {1, 1}, {1, 1}},      // the heroine
    };
    for (const Case& k : cases) {
        h->bounced = false;
        h->body->velocity = h->body->direction = k.before;
        touch(h->getPosition() + k.offset, k.trigger, k.player ? run->player : nullptr);
        EXPECT_EQ(h->body->velocity, k.after);
        EXPECT_EQ(h->body->direction, k.after);
    }
    // Two walls in one frame: only the first bounces.
    h->bounced = false;
    h->body->velocity = h->body->direction = Vec2(1, 1);
    touch(h->getPosition() + Vec2(17, 0), false, nullptr);
    touch(h->getPosition() + Vec2(-17, 0), false, nullptr);
    EXPECT_EQ(h->body->velocity, Vec2(-1, 1));
    step();
    EXPECT_FALSE(h->bounced);
}

// Leaving the map with shots in the air: every enemy and shot is destroyed and freed.
TEST_F(VolcanoEnemiesRunTest, NothingOutlivesTheMap) {
    ASSERT_TRUE(startHall());
    earth()->shoot();
    flower()->shoot();
    BigCrystal::burst(earth(), "");
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi")) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_EQ(kept.size(), 4u + 10u);
    step(5);
    // Off to another map, whose first frame sweeps the shots the hall let go of.
    run->unloadMap();
    run->loadMap("forest.plist");
    run->map->enterRoom(0);
    step(3);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
}

} // namespace
