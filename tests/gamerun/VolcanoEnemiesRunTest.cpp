// The enemies of the volcano in a real run: the ember hall's, the hornets' gallery's and the shells'
// den's. The rooms make them from the map, each acts by its own rules, the heroine's blows wear
// them down, and nothing of them outlives the map.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "core/GameRandom.h"
#include "effects/LightingShader.h"
#include "enemies/BigCrystal.h"
#include "enemies/BigEarth.h"
#include "enemies/Crobz.h"
#include "enemies/DarkHead.h"
#include "enemies/DeathFlower.h"
#include "enemies/Hornet.h"
#include "enemies/MagmaFlower.h"
#include "enemies/RedMouth.h"
#include "enemies/SkullShell.h"
#include "enemies/SoulProjectile.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

USING_NS_CC;

namespace {

class VolcanoEnemiesRunTest : public GameRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        GameRunTest::SetUp();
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
    // The enemy the map placed under that id (the gallery's and the den's, 40 and up).
    static NeoEnnemi* placed(int mapId) {
        for (GameObject* o : GameObject::allObjects)
            if (auto* e = dynamic_cast<NeoEnnemi*>(o); e && e->id == mapId) return e;
        return nullptr;
    }
    static Hornet* hornet(int mapId) { return dynamic_cast<Hornet*>(placed(mapId)); }
    static SkullShell* shell() { return dynamic_cast<SkullShell*>(placed(50)); }
    static SkullShellSup* shellSup() { return dynamic_cast<SkullShellSup*>(placed(51)); }
    static RedMouth* mouth() { return dynamic_cast<RedMouth*>(placed(52)); }
    static MagmaFlower* magma() { return dynamic_cast<MagmaFlower*>(placed(46)); }
    // The heroine in that room (0 hall, 1 gallery, 2 den), parked where she meets nothing.
    void goTo(int room) {
        run->map->enterRoom(room);
        placePlayer(room == 0 ? Vec2(60, 40) : room == 1 ? Vec2(312, 190) : Vec2(100, 40));
        step(2);
    }
    // The same, with every enemy of the room but `keep` held still.
    void enterRoom(int room, NeoEnnemi* keep = nullptr) {
        goTo(room);
        holdRoomBut(room, keep);
    }
    // Every enemy of the room but `keep` held still (no plans, no drift); `keep` let go again.
    void holdRoomBut(int room, NeoEnnemi* keep) {
        for (GameObject* o : GameObject::allObjects)
            if (auto* e = dynamic_cast<NeoEnnemi*>(o); e && e->roomId == room && e->isType("Ennemi") &&
                                                      !e->isType("Projectile")) {
                const bool held = e != keep;
                e->stopCurrentAction();
                e->disabled = held;
                if (e->body) e->body->setActive(!held);
            }
        step();
    }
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
    // Moves her, her colliders with her at once, and holds her there: the floor does not hold her
    // where she is put, and a fall out of the room would take her away from the enemy under test.
    void placePlayer(Vec2 at) {
        run->player->setObjectPosition(at);
        run->player->body->gravity = false;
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
        Collider* s = run->player->getSwordCollider();
        ContactInfo contact(s, enemy->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    int marbles() const {
        int n = 0;
        for (const std::string& call : LootLog::calls())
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
    std::vector<Row> rows = {
        {flower(), "DeathFlower", 3, 1, 40, 2, false, false},
        {crobz(), "Crobz", 2, 1, 40, 2, false, true},
        {head(), "DarkHead", 50, 1, 0, 2, false, false},
        {earth(), "BigEarth", 6, 2, 40, 1, true, true},
    };
    // The gallery and the den build their enemies when first entered.
    EXPECT_EQ(placed(40), nullptr);
    enterRoom(1);
    // The hornets have a loot chance of their own: as the other small enemies'.
    rows.push_back({hornet(40), "Hornet", 1, 1, 40, 2, false, true});
    rows.push_back({magma(), "MagmaFlower", 4, 1, 40, 2, false, false});
    enterRoom(2);
    rows.push_back({placed(53), "IceHornet", 3, 1, 40, 2, false, true});
    rows.push_back({shell(), "SkullShell", 6, 2, 40, 1, true, true});
    rows.push_back({shellSup(), "SkullShellSup", 6, 2, 40, 1, true, true});
    rows.push_back({mouth(), "RedMouth", 10, 1, 40, 2, false, false});
    EXPECT_TRUE(rows[3].enemy->flipX); // the double spike, placed facing left
    EXPECT_EQ(rows[3].enemy->walkDirection, -1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ASSERT_NE(row.enemy, nullptr);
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
}

// One blow that does not kill, then one that does: the walkers are knocked back and die after
// the knock-back (the double spike after a second of trembling and its shards); the flower and the
// head stand their ground and die at once. Each leaves its loot and stops acting.
TEST_F(VolcanoEnemiesRunTest, StruckUntilDeadEachLeavesLootAndStops) {
    ASSERT_TRUE(startHall());
    // The loot is read from the record: a real marble at the death spot would burst the double
    // spike's shards that fly into it, and they are counted here.
    loot.makeRealMarbles(false);
    struct Row {
        int room;
        NeoEnnemi* (*find)();
        bool knockedBack;
        int framesToVanish;
        int shardsAtDeath;
    };
    const Row rows[] = {
        {0, [] -> NeoEnnemi* { return flower(); }, false, 1, 0},
        {0, [] -> NeoEnnemi* { return crobz(); }, true, 15, 0},
        {0, [] -> NeoEnnemi* { return head(); }, false, 1, 0},
        {0, [] -> NeoEnnemi* { return earth(); }, true, 90, 8},
        {1, [] { return placed(40); }, true, 15, 0},
        {1, [] -> NeoEnnemi* { return magma(); }, false, 1, 0},
        {2, [] { return placed(53); }, true, 15, 0},
        {2, [] -> NeoEnnemi* { return shell(); }, true, 15, 0},
        {2, [] -> NeoEnnemi* { return shellSup(); }, true, 15, 0},
        {2, [] -> NeoEnnemi* { return mouth(); }, false, 1, 0},
    };
    int room = 0;
    for (const Row& row : rows) {
        if (row.room != room) goTo(room = row.room);
        NeoEnnemi* e = row.find();
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->getName());
        // The gallery's and the den's others keep still, so no shot of theirs counts here.
        if (room != 0) holdRoomBut(room, e);
        LootLog::calls().clear();
        // In the hall, west of its shelf and its loft, where the double spike's shards fly clear.
        e->setObjectPosition(Vec2(room == 0 ? 140 : 200, e->getPositionY()));
        e->dropChance = 101; // the loot roll always gives a marble
        // A hornet falls to one blow: a second life lets both blows be seen.
        e->life = std::max(e->life, 2);
        step(2);
        // A skull shell is hurt only through its tail: the blade is brought onto it.
        auto strike = [&](int damage) {
            if (auto* armoured = dynamic_cast<SkullShell*>(e))
                run->player->getSwordCollider()->setPosition(armoured->tailBox->getPosition());
            ContactInfo contact = sword(e);
            return e->onWeaponHit(contact, damage);
        };
        const std::set<int> before = shots();
        EXPECT_EQ(strike(1), NeoEnnemi::HitTaken);
        EXPECT_EQ(e->knockedBack, row.knockedBack);
        EXPECT_EQ(strike(1), NeoEnnemi::HitIgnored); // still blinking
        step(40);
        e->invulnerabilityTimer = 0;
        EXPECT_EQ(strike(e->life), NeoEnnemi::HitTaken);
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
// throws five seeds 0.155 s apart toward her; they arc up from the shelf's middle, where it stands,
// and burst once they come down on the shelf's top, short of its end above her.
TEST_F(VolcanoEnemiesRunTest, FlowerWaitsThenThrowsFiveSeedsTowardTheHeroine) {
    ASSERT_TRUE(startHall());
    DeathFlower* f = flower();
    holdAllBut(f);
    placePlayer(Vec2(440, 48)); // on the floor under the shelf, to the right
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
        EXPECT_GE(s->getPositionY(), 95); // burst on the shelf's top, not on the floor under it
        s->release();
    }

    // Exactly at her x the flower faces left.
    placePlayer(Vec2(f->getPositionX(), 48));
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
    c->setObjectPosition(Vec2(472, 108));
    c->walkDirection = 1;
    c->stopCurrentAction();
    step();
    // Right toward the shelf's end at x 540: it stops with its front over the edge and turns.
    int frames = 0;
    while (c->walkDirection == 1 && frames < 400) {
        step();
        ++frames;
    }
    EXPECT_EQ(c->walkDirection, -1);
    EXPECT_LE(c->getPositionX() + 10, 542);
    EXPECT_GT(c->getPositionX() + 10, 538);
    EXPECT_EQ(c->moveDirection, -1); // the next step goes back
    const float from = c->getPositionX();
    step(int(3.0f * 60));
    EXPECT_NEAR(c->getPositionX(), from - 60, 2);

    // The heroine on the shelf to its left, inside the strip: it faces her and rushes past her.
    placePlayer(Vec2(c->getPositionX() - 20, 108));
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
    c->setObjectPosition(Vec2(340, 108));
    step(2);
    c->stopCurrentAction();
    c->selectedSequence = Crobz::WalkPlan;
    placePlayer(Vec2(c->getPositionX(), 108));
    c->updateBehaviour(0);
    EXPECT_EQ(c->walkDirection, 1);
    EXPECT_EQ(c->moveDirection, 1);

    c->stopCurrentAction();
    placePlayer(Vec2(c->getPositionX() - 10, 108)); // just left of it, while it walks right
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
    e->setObjectPosition(Vec2(624, 114)); // on its shelf
    placePlayer(Vec2(460, 40));          // to its left, under its shelf and outside its area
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
    placePlayer(Vec2(460, 40));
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
    h->setObjectPosition(Vec2(300, 240)); // in its loft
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

// A hornet keeps to its surface in each of its four holds and turns where the way on ends: at the
// gallery's pillar (a wall ahead, the floor ahead of a climber), at the pillar's top (the surface
// ends under its leading corner), at the spike pit (a hazard) and at the room's wall (on the
// ceiling). It never leaves the line it travels on.
TEST_F(VolcanoEnemiesRunTest, HornetsTurnWhereTheirSurfaceEndsInEachHold) {
    ASSERT_TRUE(startHall());
    enterRoom(1);
    struct Case {
        const char* what;
        int mapId;
        Vec2 from;
        int heading;   // +1 right or up
        float reachAt; // the farthest its centre may come along the way
    };
    const Case cases[] = {
        {"floor, to the pillar", 40, {250, 30}, 1, 277},
        {"floor, to the spikes", 41, {400, 30}, 1, 421},
        {"ceiling, to the wall", 42, {560, 258}, 1, 577},
        {"feet right, to the pillar's top", 44, {282, 140}, 1, 159},
        {"feet left, to the floor", 45, {342, 60}, -1, 36.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hornet* h = hornet(c.mapId);
        ASSERT_NE(h, nullptr);
        holdRoomBut(1, h);
        h->setObjectPosition(c.from);
        h->walkDirection = c.heading;
        h->stopCurrentAction();
        const bool up = h->turned;
        float farthest = 0;
        bool turned = false;
        for (int i = 0; i < 240 && !turned; ++i) {
            step();
            const float along = up ? h->getPositionY() : h->getPositionX();
            farthest = i == 0 ? along : (c.heading > 0 ? std::max(farthest, along) : std::min(farthest, along));
            EXPECT_FLOAT_EQ(up ? h->getPositionX() : h->getPositionY(), up ? c.from.x : c.from.y);
            turned = h->walkDirection == -c.heading;
        }
        EXPECT_TRUE(turned);
        if (c.heading > 0)
            EXPECT_LE(farthest, c.reachAt);
        else
            EXPECT_GE(farthest, c.reachAt);
        // It got close to the end before turning: the way on was free until there.
        EXPECT_NEAR(farthest, c.reachAt, 3) << "turned at " << farthest;
        // Then it sets off back the other way.
        const float turnedAt = up ? h->getPositionY() : h->getPositionX();
        step(60);
        const float later = up ? h->getPositionY() : h->getPositionX();
        EXPECT_NEAR(later - turnedAt, -c.heading * 20.0f, 1.5f);
        h->disabled = true;
    }
}

// Each kind plays its own animation; a name it does not hold plays nothing, leaving it still.
TEST_F(VolcanoEnemiesRunTest, EachHornetPlaysItsOwnAnimation) {
    ASSERT_TRUE(startHall());
    goTo(1);
    Hornet* plain = hornet(40);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isShowingAnimation("hornet"));
    goTo(2);
    auto* ice = dynamic_cast<IceHornet*>(placed(53));
    ASSERT_NE(ice, nullptr);
    step(200); // past a step's restart
    EXPECT_TRUE(ice->isShowingAnimation("icehornet"));
    ice->playNamedAnimation("hornet", 0.03f, true);
    EXPECT_EQ(ice->currentAnimation, nullptr);
}

// The greater skull shell, with the heroine in its watch area, turns to her and fires ten lobbed
// shots: the first 0.1 + 0.35 s after the plan starts, the last 1.95 s after the first, and the plan
// ends 2.65 s after the turn.
TEST_F(VolcanoEnemiesRunTest, SkullShellSupFiresAVolleyOfTenOver265Seconds) {
    ASSERT_TRUE(startHall());
    SkullShellSup* sup = nullptr;
    goTo(2);
    sup = shellSup();
    ASSERT_NE(sup, nullptr);
    holdRoomBut(2, sup);
    placePlayer(Vec2(370, 40)); // in its area, left of it
    step();
    GameRandom::script({1}); // she is near: shoot
    sup->think();
    EXPECT_EQ(sup->currentBehaviour, SkullShell::TurnThenShoot);
    const Action* volley = sup->currentAction;
    std::set<int> seen = shots();
    std::vector<int> shotFrames;
    int endFrame = -1;
    for (int frame = 1; frame <= 200 && endFrame < 0; ++frame) {
        step();
        for (Projectile* p : shotList())
            if (seen.insert(p->id).second) {
                shotFrames.push_back(frame);
                EXPECT_FALSE(p->burstOnSolid);
                EXPECT_TRUE(p->burstOnLanding);
                EXPECT_TRUE(p->burstOnPushable);
                EXPECT_FALSE(p->guardable);
            }
        if (sup->currentAction != volley) endFrame = frame;
    }
    EXPECT_EQ(sup->direction, -1);
    ASSERT_EQ(shotFrames.size(), 10u);
    EXPECT_NEAR(shotFrames.front(), 27, 1);
    EXPECT_NEAR(shotFrames.back() - shotFrames.front(), 117, 1);
    EXPECT_NEAR(endFrame, 165, 2);
}

// The lobbed shot's speeds are real fractions over their whole ranges: up 3.25 to 5.07 and across
// 0.25 to 2.04 px per 1/60 s, to the side drawn (not the facing), from 2 px either side.
TEST_F(VolcanoEnemiesRunTest, LobbedShotDrawsItsSpeedsOverTheirWholeRange) {
    ASSERT_TRUE(startHall());
    goTo(2);
    RedMouth* m = mouth();
    ASSERT_NE(m, nullptr);
    holdRoomBut(2, nullptr);
    struct Case {
        std::vector<int> draws; // start side, throw side, rise, drift
        Vec2 start, velocity;
    };
    const Case cases[] = {
        {{1, 1, 109, 179}, {2, 12}, {2.04f, 109 / 60.0f + 3.25f}},
        {{0, 0, 0, 0}, {-2, 12}, {-0.25f, 3.25f}},
        {{0, 1, 55, 90}, {-2, 12}, {1.15f, 55 / 60.0f + 3.25f}},
    };
    for (const Case& c : cases) {
        GameRandom::script(c.draws);
        Projectile* shot = SkullShellSup::lobShot(m, 12);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getPosition(), m->getPosition() + c.start);
        EXPECT_NEAR(shot->body->velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(shot->body->velocity.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(shot->body->maxVelocity.x, std::fabs(c.velocity.x), 1e-4f);
        EXPECT_TRUE(shot->body->gravity);
    }
}

// The shell turns the blade aside and throws her back; only a blow that reaches its tail hurts,
// and nothing reaches it while it blinks.
TEST_F(VolcanoEnemiesRunTest, SkullShellIsHurtOnlyThroughItsTail) {
    ASSERT_TRUE(startHall());
    goTo(2);
    SkullShell* s = shell();
    ASSERT_NE(s, nullptr);
    holdRoomBut(2, nullptr);
    Collider* blade = run->player->getSwordCollider();
    struct Case {
        const char* what;
        Vec2 heroAt;
        Vec2 bladeAt; // from the shell's position
        bool blinking;
        int result, lifeLost;
        float push; // her speed across after it, 0 when left alone
    };
    // Placed facing left, its tail behind it on the right, at (+20, -20).
    ASSERT_TRUE(s->flipX);
    const float x = s->getPositionX();
    const Case cases[] = {
        {"on the tail", {x + 60, 40}, {22, -20}, false, NeoEnnemi::HitTaken, 1, 0},
        {"on the shell, from the left", {x - 60, 40}, {-10, -10}, false, NeoEnnemi::HitIgnored, 0, -4},
        {"on the shell, from the right", {x + 60, 40}, {-2, -4}, false, NeoEnnemi::HitIgnored, 0, 4},
        {"on the tail, blinking", {x + 60, 40}, {20, -20}, true, NeoEnnemi::HitIgnored, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->life = 6;
        s->knockedBack = false;
        s->invulnerabilityTimer = c.blinking ? 0.3f : 0;
        placePlayer(c.heroAt);
        run->player->body->velocity.x = 0;
        blade->setPosition(s->getPosition() + c.bladeAt);
        ContactInfo contact = sword(s);
        EXPECT_EQ(s->onWeaponHit(contact, 1), c.result);
        EXPECT_EQ(s->life, 6 - c.lifeLost);
        EXPECT_FLOAT_EQ(run->player->body->velocity.x, c.push);
        run->player->controllable = true;
    }
}

// With no ground on either side the shell is stuck: it stops wandering, and only a reset frees it.
TEST_F(VolcanoEnemiesRunTest, SkullShellBlockedBothWaysStaysStuckUntilReset) {
    ASSERT_TRUE(startHall());
    goTo(2);
    SkullShell* s = shell();
    ASSERT_NE(s, nullptr);
    holdRoomBut(2, s);
    placePlayer(Vec2(645, 120)); // on the ledge, out of its watch area
    s->body->setActive(false);   // hung in the air
    s->setObjectPosition(Vec2(200, 200));
    s->currentBehaviour = -1;
    step(3);
    EXPECT_TRUE(s->stuck);
    for (int i = 0; i < 12; ++i) {
        GameRandom::script({1}); // not the one-in-four shot
        s->stopCurrentAction();
        s->think();
        EXPECT_EQ(s->currentBehaviour, SkullShell::Stand);
    }
    step(200);
    EXPECT_TRUE(s->stuck);
    s->reset();
    EXPECT_FALSE(s->stuck);
}

// A shoot animation shorter than the shot's frame leaves no wait after the shot rather than a
// negative one: the plan is the turn, 0.52 s and the shot.
TEST_F(VolcanoEnemiesRunTest, ShortShootSheetLeavesNoWaitAfterTheShot) {
    ASSERT_TRUE(startHall());
    goTo(2);
    SkullShell* s = shell();
    ASSERT_NE(s, nullptr);
    holdRoomBut(2, s);
    Animation*& shootAnimation = s->animations.at(s->animationName(2));
    Vector<AnimationFrame*> five;
    for (int i = 0; i < 5; ++i)
        five.pushBack(shootAnimation->getFrames().at(i));
    Animation* shorter = Animation::create(five, 0.04f, 1);
    shorter->retain();
    shootAnimation->release();
    shootAnimation = shorter;
    placePlayer(Vec2(s->getPositionX() + 80, 40));
    step();
    GameRandom::script({1});
    s->think();
    ASSERT_EQ(s->currentBehaviour, SkullShell::TurnThenShoot);
    const Action* plan = s->currentAction;
    const std::set<int> before = shots();
    int endFrame = -1;
    for (int frame = 1; frame <= 80 && endFrame < 0; ++frame) {
        step();
        if (s->currentAction != plan) endFrame = frame;
    }
    EXPECT_NEAR(endFrame, 37, 2);
    EXPECT_EQ(shots().size(), before.size() + 1);
}

// The magma flower spits five souls 0.155 s apart toward her, one of them big, each glowing in the
// room's lights; the red mouth opens,
// fires ten shots whose first and last are 1.95 s apart, and closes on its first frame.
TEST_F(VolcanoEnemiesRunTest, RootedShootersKeepTheirCycles) {
    ASSERT_TRUE(startHall());
    goTo(1);
    MagmaFlower* f = magma();
    ASSERT_NE(f, nullptr);
    holdRoomBut(1, f);
    placePlayer(Vec2(f->getPositionX() - 100, 40));
    step();
    GameRandom::script({0, 3}); // the shortest wait; the fourth soul is big
    f->think();
    step(int(2.5f * 60) + 1);
    std::vector<SoulProjectile*> souls;
    for (int frame = 0; frame < 60; ++frame) {
        step();
        for (GameObject* o : GameObject::allObjects)
            if (auto* soul = dynamic_cast<SoulProjectile*>(o);
                soul && std::find(souls.begin(), souls.end(), soul) == souls.end())
                souls.push_back(soul);
    }
    ASSERT_EQ(souls.size(), 5u);
    EXPECT_EQ(f->direction, -1);
    for (size_t i = 0; i < souls.size(); ++i) {
        EXPECT_EQ(souls[i]->big, i == 3);
        EXPECT_LT(souls[i]->body->velocity.x, 0);
        EXPECT_TRUE(souls[i]->stopWhenFalling);
        EXPECT_FALSE(souls[i]->stopOnSolid);
        EXPECT_TRUE(run->map->currentRoom->lighting->hasLight(souls[i]->light));
    }

    goTo(2);
    RedMouth* m = mouth();
    ASSERT_NE(m, nullptr);
    holdRoomBut(2, m);
    step();
    GameRandom::script({0});
    m->think();
    std::set<int> seen = shots();
    std::vector<int> shotFrames;
    const Action* cycle = m->currentAction;
    int endFrame = -1;
    for (int frame = 1; frame <= 400 && endFrame < 0; ++frame) {
        step();
        for (int id : shots())
            if (seen.insert(id).second) shotFrames.push_back(frame);
        if (m->currentAction != cycle) endFrame = frame;
    }
    ASSERT_EQ(shotFrames.size(), 10u);
    EXPECT_NEAR(shotFrames.back() - shotFrames.front(), 117, 1);
    // The stand, opening and closing (six frames of 0.07 s each) and 2.65 s.
    EXPECT_NEAR(endFrame, (2.5f + 2 * 6 * 0.07f + 2.65f) * 60, 2);
    EXPECT_EQ(m->currentAnimation, nullptr);
    const auto& frames = m->animations.at("redmouth")->getFrames();
    int shown = -1;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i)
        if (frames.at(i)->getSpriteFrame()->getRect().equals(m->sprite->getSpriteFrame()->getRect())) shown = i;
    EXPECT_EQ(shown, 0);
}

// Leaving the map with the gallery's and the den's shots in the air: every enemy and shot is
// destroyed and freed, the souls' lights with them.
TEST_F(VolcanoEnemiesRunTest, NothingOfTheGalleryOrTheDenOutlivesTheMap) {
    ASSERT_TRUE(startHall());
    std::vector<GameObject*> kept;
    auto keepRoom = [&](int room) {
        for (GameObject* o : GameObject::allObjects)
            if (o->isType("Ennemi") && (o->roomId == room || o->isType("Projectile")) &&
                std::find(kept.begin(), kept.end(), o) == kept.end()) {
                o->retain();
                kept.push_back(o);
            }
    };
    goTo(1);
    magma()->shoot(true);
    magma()->shoot(false);
    step(3);
    keepRoom(1);
    goTo(2);
    shell()->shoot();
    shellSup()->shoot();
    mouth()->shoot();
    step(3);
    keepRoom(2);
    EXPECT_EQ(kept.size(), 7u + 2 + 4 + 3); // the gallery's seven and two souls, the den's four and three shots
    run->unloadMap();
    run->loadMap("forest.plist");
    run->map->enterRoom(0);
    step(3);
    for (GameObject* o : kept) {
        SCOPED_TRACE(o->getName());
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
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
