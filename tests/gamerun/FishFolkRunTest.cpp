// The fish men, goblins, fire blobs, flying globs and the ghost in real runs: each demo zone's room
// makes them from its map, they pace, glide and turn by their own rules, their weapons come alive
// on their own frames, the heroine's sword wears them down to their loot, and nothing of them (no
// shot, box or light) outlives the map. Blows hand the enemy her sword's contact directly, so each
// lands on the frame chosen.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "core/GameRandom.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/FireBlob.h"
#include "enemies/Fishman.h"
#include "enemies/FishmanFire.h"
#include "enemies/FlyingBloodGlob.h"
#include "enemies/FlyingGlob.h"
#include "enemies/Ghost.h"
#include "enemies/Goblin.h"
#include "enemies/GoblinSup.h"
#include "enemies/ShieldWalker.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

USING_NS_CC;

namespace {

class FishFolkRunTest : public GameRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        GameRunTest::SetUp();
        GameRandom::clearScript();
    }
    void TearDown() override {
        GameRandom::clearScript();
        GameRunTest::TearDown();
    }
    template <class T> static std::vector<T*> all() {
        std::vector<T*> found;
        for (GameObject* o : GameObject::allObjects)
            if (auto* t = dynamic_cast<T*>(o); t && !o->markedForRemoval) found.push_back(t);
        return found;
    }
    // The first listed object of exactly that class (a fire fish man is a fish man too).
    template <class T> static T* first() {
        for (GameObject* o : GameObject::allObjects)
            if (o && typeid(*o) == typeid(T)) return static_cast<T*>(o);
        return nullptr;
    }
    static std::set<int> soulIds() {
        std::set<int> ids;
        for (SoulProjectile* s : all<SoulProjectile>())
            if (!s->retired) ids.insert(s->id);
        return ids;
    }
    // The heroine out of the way in the room's far top corner, held there.
    void parkHeroine() {
        PlayerObject* her = run->player;
        her->setObjectPosition(Vec2(30, 230));
        her->body->velocity = Vec2::ZERO;
        her->body->setActive(false);
        her->GameObject::update(0);
    }
    void placeHeroine(Vec2 at, int facing) {
        PlayerObject* her = run->player;
        her->body->setActive(true);
        her->setObjectPosition(at);
        her->body->velocity = Vec2::ZERO;
        her->setFacing(facing);
        her->GameObject::update(0);
    }
    ContactInfo sword(GameObject* enemy) {
        Collider* s = run->player->getSwordCollider();
        s->setPosition(run->player->getPosition());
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
    // A fresh run on the zone; a run already open is closed first, as between two tests.
    bool start(const std::string& zone) {
        if (run) {
            GameRunTest::TearDown();
            GameRunTest::SetUp();
            LootLog::calls().clear();
        }
        run = startZone(zone);
        return run != nullptr;
    }
    Brambleway* run = nullptr;
};

// What each enemy is, as its zone's room makes it from the map.
TEST_F(FishFolkRunTest, EachZoneMakesItsEnemiesWithTheirNumbers) {
    struct Row {
        const char* zone;
        std::function<NeoEnnemi*()> find;
        const char* name;
        int life, attack, effectSize;
        bool rich;
    };
    const Row rows[] = {
        {"swampcave", [] { return first<Fishman>(); }, "Fishman", 4, 1, 1, true},
        {"darkpalace", [] { return first<FishmanFire>(); }, "Fishman", 6, 2, 1, true},
        {"earthpalace", [] { return first<Goblin>(); }, "Goblin", 3, 1, 1, true},
        {"earthpalace", [] { return first<GoblinSup>(); }, "Goblin", 3, 1, 1, true},
        {"cimetiere", [] { return first<FlyingGlob>(); }, "FlyingGlob", 2, 1, 2, false},
        {"cimetiere", [] { return first<FlyingBloodGlob>(); }, "FlyingBloodGlob", 2, 1, 2, false},
        {"cimetiere", [] { return first<Ghost>(); }, "Ghost", 1, 1, 2, false},
    };
    std::string open;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (open != row.zone) {
            ASSERT_TRUE(start(row.zone));
            open = row.zone;
        }
        NeoEnnemi* e = row.find();
        ASSERT_NE(e, nullptr);
        step(30);
        EXPECT_EQ(e->getName(), row.name);
        EXPECT_TRUE(e->isType("Ennemi") && e->isType("Hittable") && e->isType(row.name));
        EXPECT_EQ(e->life, row.life);
        EXPECT_EQ(e->maxLife, row.life);
        EXPECT_EQ(e->attackPower, row.attack);
        EXPECT_EQ(e->dropChance, 40);
        EXPECT_EQ(e->deathEffectSize, row.effectSize);
        EXPECT_EQ(e->richLoot, row.rich);
        ASSERT_NE(e->triggerCollider, nullptr);
        EXPECT_NE(e->sprite, nullptr);
        EXPECT_NE(e->currentAnimation, nullptr) << "its sheet has its animations";
    }
    ASSERT_TRUE(start("darkpalace"));
    FireBlob* blob = first<FireBlob>();
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->getName(), "FireBlob");
    EXPECT_EQ(blob->life, 3);
    EXPECT_EQ(blob->attackPower, 2);
    ASSERT_NE(blob->touchBox, nullptr);
    EXPECT_EQ(blob->triggerCollider->getName(), "HitBox");
}

// The walkers pace their ground and turn at its end: the fish men at their shelves' ends, the goblin
// chief at the edges of its ledge, the fire blobs at the low walls of their pens (a vent stops them
// only while it burns: they cross it quiet). Over half a minute none leaves its ground or walks
// into what it must avoid.
TEST_F(FishFolkRunTest, WalkersTurnAtTheWaterTheLedgeAndTheVents) {
    struct Row {
        const char* zone;
        std::function<std::vector<GameObject*>()> find;
        float minX, maxX; // where its centre may go
        float minY;       // it never drops below this
        float farMinX = 0, farMaxX = 0; // the far ground's band, for a walker placed beyond maxX
    };
    auto fishmen = [] {
        std::vector<GameObject*> v;
        for (Fishman* f : all<Fishman>()) v.push_back(f);
        return v;
    };
    const Row rows[] = {
        // Shelves from 180 to 276 and from 492 to 588, 36 px over the banks of the pool: a fish
        // man's centre turns back about half its width (12 px) short of a shelf's end.
        {"swampcave", fishmen, 190, 266, 120, 502, 578},
        // The high ledge runs from 420 to 540, its top 144 px up.
        {"earthpalace", [] { return std::vector<GameObject*>{first<GoblinSup>()}; }, 420, 540, 150},
        // One pen between walls at 144-168 and 312-336, the other from the wall at 456-480 to the
        // room's end at 708.
        {"darkpalace", [] {
             std::vector<GameObject*> v;
             for (FireBlob* b : all<FireBlob>()) v.push_back(b);
             return v;
         }, 168, 312, 25, 480, 708},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        GameRandom::seed(3);
        ASSERT_TRUE(start(row.zone));
        parkHeroine();
        std::vector<GameObject*> walkers = row.find();
        ASSERT_FALSE(walkers.empty());
        std::vector<float> lo(walkers.size(), 1e9f), hi(walkers.size(), -1e9f);
        for (int frame = 0; frame < 1800; ++frame) {
            step();
            for (size_t i = 0; i < walkers.size(); ++i) {
                GameObject* w = walkers[i];
                lo[i] = std::min(lo[i], w->getPositionX());
                hi[i] = std::max(hi[i], w->getPositionX());
                ASSERT_GE(w->getPositionY(), row.minY) << "fell off at frame " << frame;
            }
        }
        for (size_t i = 0; i < walkers.size(); ++i) {
            const float x0 = walkers[i]->getInitialPosition().x;
            // The far shelf over the pool belongs to the second fish man.
            const bool far = row.farMaxX > 0 && x0 > row.maxX;
            const float minX = far ? row.farMinX : row.minX, maxX = far ? row.farMaxX : row.maxX;
            EXPECT_GE(lo[i], minX - 1);
            EXPECT_LE(hi[i], maxX + 1);
            EXPECT_GT(hi[i] - lo[i], 20) << "it walked";
        }
    }
}

// The weapon comes alive on its own frame of the stab or swing, and goes off again after it: from
// frame 14 of the high stab and frame 2 of the low stab, from frame 6 of the goblin's swing; each
// kind with its own animation names.
TEST_F(FishFolkRunTest, WeaponBoxesLiveFromTheirFrames) {
    struct Row {
        const char* zone;
        std::function<NeoEnnemi*()> find;
        const char* animation;
        float delay;
        int firstLive;
    };
    const Row rows[] = {
        {"swampcave", [] { return first<Fishman>(); }, "fishman_hitup", 0.03f, 14},
        {"swampcave", [] { return first<Fishman>(); }, "fishman_hitdown", 0.03f, 2},
        {"darkpalace", [] { return first<FishmanFire>(); }, "fishman2_hitup", 0.03f, 14},
        {"earthpalace", [] { return first<Goblin>(); }, "goblins1_attack", 0.08f, 6},
        {"earthpalace", [] { return first<GoblinSup>(); }, "goblins2_attack", 0.08f, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.animation);
        ASSERT_TRUE(start(row.zone));
        parkHeroine();
        NeoEnnemi* e = row.find();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->extraCollider, nullptr);
        EXPECT_EQ(e->extraCollider->getName(), "Weapon");
        EXPECT_TRUE(e->extraCollider->hasTag("Ennemi"));
        // Its plan: the attack, then a long wait, so no new plan starts while it is watched.
        e->stopCurrentAction();
        Vector<FiniteTimeAction*> plan;
        const std::string animation = row.animation;
        const float delay = row.delay;
        plan.pushBack(CallFunc::create([e, animation, delay] { e->playNamedAnimation(animation, delay, false); }));
        plan.pushBack(DelayTime::create(100));
        e->runPlan(plan);
        step(1);
        const int frames = ShieldWalker::frames(e, row.animation);
        ASSERT_GT(frames, row.firstLive);
        int lastFrame = -1;
        for (int i = 0; i < 200 && !e->currentAnimate->isDone(); ++i) {
            step();
            const int frame = e->getCurrentFrameIndex();
            if (frame == lastFrame) continue;
            lastFrame = frame;
            EXPECT_EQ(e->extraCollider->enabled, frame >= row.firstLive) << "frame " << frame;
        }
        EXPECT_EQ(lastFrame, frames - 1);
        e->playNamedAnimation(e->isType("Goblin") ? static_cast<Goblin*>(e)->nameOf(Goblin::Stand)
                                                  : static_cast<Fishman*>(e)->nameOf(Fishman::Stand),
                              0.1f, true);
        step(2);
        EXPECT_FALSE(e->extraCollider->enabled);
    }
}

// Her sword from behind wears each enemy down: every blow that lands takes life, a blow while it
// blinks changes nothing, and the last one kills it; it vanishes, leaves its loot and plans nothing
// more, its light (for the glowing ones) out.
TEST_F(FishFolkRunTest, SwordBlowsFromBehindKillEachAndItDropsLoot) {
    struct Row {
        const char* zone;
        std::function<GameObject*()> find;
    };
    const Row rows[] = {
        {"swampcave", [] { return first<Fishman>(); }},
        {"darkpalace", [] { return first<FishmanFire>(); }},
        {"earthpalace", [] { return first<Goblin>(); }},
        {"earthpalace", [] { return first<GoblinSup>(); }},
        {"darkpalace", [] { return first<FireBlob>(); }},
        {"cimetiere", [] { return first<FlyingGlob>(); }},
        {"cimetiere", [] { return first<FlyingBloodGlob>(); }},
        {"cimetiere", [] { return first<Ghost>(); }},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(start(row.zone));
        GameObject* e = row.find();
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(std::string(row.zone) + " " + e->getName());
        LootLog::calls().clear();
        auto* neo = dynamic_cast<NeoEnnemi*>(e);
        auto* blob = dynamic_cast<FireBlob*>(e);
        ASSERT_TRUE(neo || blob);
        // The loot roll always gives a marble.
        if (neo)
            neo->dropChance = 101;
        else
            blob->dropChance = 101;
        auto life = [&] { return neo ? neo->life : blob->life; };
        auto hit = [&](int damage) {
            // Behind it: the shield, when it has one, faces the other way.
            const int facing = neo ? neo->direction : blob->direction;
            placeHeroine(e->getPosition() + Vec2(-facing * 20.0f, 0), facing);
            ContactInfo contact = sword(e);
            if (neo)
                neo->invulnerabilityTimer = 0;
            else
                blob->invulnerabilityTimer = 0;
            return neo ? neo->onWeaponHit(contact, damage) : blob->onWeaponHit(contact, damage);
        };
        step(2);
        const int full = life();
        if (full > 1) {
            EXPECT_EQ(hit(1), 0);
            EXPECT_EQ(life(), full - 1);
            ContactInfo again = sword(e);
            EXPECT_EQ(neo ? neo->onWeaponHit(again, 1) : blob->onWeaponHit(again, 1), 3) << "still blinking";
            step(40);
        }
        EXPECT_EQ(hit(life()), 0);
        EXPECT_EQ(life(), 0);
        EXPECT_TRUE(e->disabled);
        for (LightSource* light : {dynamic_cast<FlyingGlob*>(e) ? static_cast<FlyingGlob*>(e)->glow.source : nullptr,
                                   dynamic_cast<Ghost*>(e) ? static_cast<Ghost*>(e)->glow.source : nullptr,
                                   blob ? blob->glow.source : nullptr})
            if (light) {
                EXPECT_FALSE(light->enabled) << "its light goes out";
            }
        EXPECT_TRUE(stepUntil([&] { return !e->sprite->isVisible(); }, 200));
        // Out of sight, the fire blob no longer burns her on touch.
        if (blob) {
            EXPECT_FALSE(blob->touchBox->enabled);
        }
        step(20);
        EXPECT_GE(marbles(), 1);
        if (neo) {
            step(60);
            EXPECT_EQ(neo->currentAction, nullptr);
            EXPECT_FALSE(neo->triggerCollider->enabled);
        }
    }
}

// Blows on the shield from the front are blocked and push the walker back; a fish man answers two
// in three with a counter, a goblin only blocks while its shield is up.
TEST_F(FishFolkRunTest, ShieldsBlockBlowsFromTheFront) {
    GameRandom::seed(5);
    ASSERT_TRUE(start("swampcave"));
    Fishman* fishman = first<Fishman>();
    ASSERT_NE(fishman, nullptr);
    step(30);
    fishman->aiEnabled = false;
    fishman->stopCurrentAction();
    fishman->setDirection(1);
    step(1);
    const float x = fishman->getPositionX();
    placeHeroine(fishman->getPosition() + Vec2(24, 0), -1);
    Collider* s = run->player->getSwordCollider();
    s->setPosition(fishman->guard.guardCentre + Vec2(6, 0));
    ContactInfo front(s, fishman->triggerCollider);
    EXPECT_EQ(fishman->onWeaponHit(front, 1), NeoEnnemi::HitGuarded);
    EXPECT_EQ(fishman->life, 4);
    EXPECT_TRUE(fishman->knockedBack);
    step(20);
    EXPECT_LT(fishman->getPositionX(), x) << "pushed back";

    ASSERT_TRUE(start("earthpalace"));
    Goblin* goblin = first<Goblin>();
    ASSERT_NE(goblin, nullptr);
    step(30);
    goblin->aiEnabled = false;
    goblin->stopCurrentAction();
    goblin->setDirection(1);
    step(1);
    placeHeroine(goblin->getPosition() + Vec2(24, 0), -1);
    s = run->player->getSwordCollider();
    s->setPosition(goblin->guard.guardCentre + Vec2(6, 0));
    ContactInfo shieldDown(s, goblin->triggerCollider);
    EXPECT_FALSE(goblin->guard.guardUp);
    EXPECT_EQ(goblin->onWeaponHit(shieldDown, 1), NeoEnnemi::HitTaken);
    goblin->invulnerabilityTimer = 0;
    goblin->knockedBack = false;
    goblin->setGuard(true);
    EXPECT_EQ(goblin->onWeaponHit(shieldDown, 1), NeoEnnemi::HitGuarded);
    EXPECT_EQ(goblin->life, 2);
}

// Her posture drives their reactions: a goblin raises its shield while she swings in reach; a fish
// man of either kind shows its own overhead guard when she drops onto it, and only the water kind
// forgets her drop when its action is stopped.
TEST_F(FishFolkRunTest, ReactionsToHerSwingAndHerDrop) {
    ASSERT_TRUE(start("earthpalace"));
    Goblin* goblin = first<Goblin>();
    ASSERT_NE(goblin, nullptr);
    step(30);
    goblin->stopCurrentAction();
    goblin->setDirection(1);
    goblin->updateFacing(0);
    placeHeroine(goblin->getPosition() + Vec2(40, 0), -1);
    run->player->attacking = true;
    goblin->onActionFinished();
    EXPECT_TRUE(goblin->reacting);
    EXPECT_TRUE(goblin->guard.guardUp);
    step(1);
    EXPECT_TRUE(goblin->showing(Goblin::Guard));
    run->player->attacking = false;

    struct Row {
        const char* zone;
        std::function<Fishman*()> find;
        const char* defence;
        bool stopForgetsTheDrop;
    };
    const Row rows[] = {
        {"swampcave", [] { return first<Fishman>(); }, "fishman_defense", true},
        {"darkpalace", [] { return first<FishmanFire>(); }, "fishman2_defense", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.defence);
        ASSERT_TRUE(start(row.zone));
        Fishman* f = row.find();
        ASSERT_NE(f, nullptr);
        step(30);
        // She drops from 50 px over its head.
        placeHeroine(f->getPosition() + Vec2(0, 60), -1);
        run->player->body->grounded = false;
        run->player->body->velocity = Vec2(0, -2);
        f->updateBehaviour(0);
        step(1);
        EXPECT_TRUE(f->showing(Fishman::Defense));
        EXPECT_TRUE(f->isShowingAnimation(row.defence));
        EXPECT_TRUE(f->heroFalling);
        ContactInfo blow = sword(f);
        EXPECT_EQ(f->onWeaponHit(blow, 3), NeoEnnemi::HitGuarded);
        EXPECT_EQ(f->life, f->maxLife);
        f->stopCurrentAction();
        EXPECT_EQ(f->heroFalling, !row.stopForgetsTheDrop);
    }
}

// A name its sheet lacks is a data error that plays nothing: the fish man carries on.
TEST_F(FishFolkRunTest, AMissingAnimationPlaysNothing) {
    ASSERT_TRUE(start("swampcave"));
    Fishman* f = first<Fishman>();
    ASSERT_NE(f, nullptr);
    ShieldWalker::addAnimations(f, {"fishman_nosuchmove"}, "fishmans");
    EXPECT_EQ(f->animations.count("fishman_nosuchmove"), 0u);
    f->playNamedAnimation("fishman_nosuchmove", 0.03f, false);
    EXPECT_EQ(f->currentAnimation, nullptr);
    EXPECT_EQ(ShieldWalker::frames(f, "fishman_nosuchmove"), 0);
    step(120);
    EXPECT_NE(f->currentAnimation, nullptr) << "its next plan plays again";
}

// The fire blob leaves an ember at its first frame and then each time it is more than 15 px from
// the last one; each ember stays 3 s, fades for 1 s and goes, kept by the room alone.
TEST_F(FishFolkRunTest, FireBlobLeavesAnEmberEvery15Px) {
    ASSERT_TRUE(start("darkpalace"));
    parkHeroine();
    std::vector<FireBlob*> blobs = all<FireBlob>();
    ASSERT_EQ(blobs.size(), 2u);
    // The one of the near pen, well inside the stretch of the hall that is awake around her.
    std::sort(blobs.begin(), blobs.end(), [](FireBlob* a, FireBlob* b) { return a->getPositionX() < b->getPositionX(); });
    FireBlob* blob = blobs[0];
    blobs[1]->aiFrozen = true;
    // One each at their first frame.
    EXPECT_EQ(blob->lastEmberPosition, blob->getPosition());
    step(30);
    blob->aiFrozen = true;
    blob->stopCurrentAction();
    step(30);
    const std::set<int> before = soulIds();
    const Vec2 at = blob->getPosition();
    struct Move {
        float dx;
        bool ember;
    };
    const Move moves[] = {{10, false}, {5, false}, {6, true}, {-14, false}, {-16, true}};
    Vec2 last = blob->lastEmberPosition;
    float x = at.x;
    int expected = 0;
    for (const Move& m : moves) {
        x += m.dx;
        blob->setObjectPosition(Vec2(x, at.y));
        step(1);
        expected += m.ember;
        EXPECT_EQ(blob->lastEmberPosition != last, m.ember) << "to " << x;
        last = blob->lastEmberPosition;
    }
    std::vector<SoulProjectile*> embers;
    for (SoulProjectile* s : all<SoulProjectile>())
        if (!before.count(s->id) && !s->retired) embers.push_back(s);
    ASSERT_EQ(static_cast<int>(embers.size()), expected);
    for (SoulProjectile* e : embers)
        e->retain();
    const Vec2 lies = embers[0]->getPosition();
    step(170);
    EXPECT_EQ(embers[0]->getPosition(), lies) << "it stays where it fell";
    EXPECT_FALSE(embers[0]->retired);
    step(80);
    // Gone, and nothing but this test holds it any more: the blob kept no reference.
    for (SoulProjectile* e : embers) {
        EXPECT_TRUE(e->retired);
        EXPECT_TRUE(e->destroyed);
        EXPECT_EQ(e->getReferenceCount(), 1u);
        e->release();
    }
}

// The fire blob's death: it trembles, bursts into eight souls, never more than five to one side,
// thrown at the stated speeds (short lobs and long ones).
TEST_F(FishFolkRunTest, FireBlobBurstsIntoEightSouls) {
    ASSERT_TRUE(start("darkpalace"));
    parkHeroine();
    FireBlob* blob = first<FireBlob>();
    ASSERT_NE(blob, nullptr);
    step(10);
    // Real divisions: the speeds spread over their ranges instead of sitting on their floors.
    std::set<float> shortSpeeds, longLifts;
    for (int round = 0; round < 6; ++round) {
        const std::set<int> before = soulIds();
        blob->deathBurst();
        int left = 0, right = 0, i = 0;
        for (SoulProjectile* s : all<SoulProjectile>()) {
            if (before.count(s->id)) continue;
            const Vec2 v = s->body->velocity;
            (v.x < 0 ? left : right) += 1;
            (i % 2 == 0 ? shortSpeeds.insert(std::fabs(v.x)) : longLifts.insert(v.y));
            if (i % 2 == 0) {
                EXPECT_GE(std::fabs(v.x), 0.4f);
                EXPECT_LT(std::fabs(v.x), 1.2f);
            } else {
                EXPECT_GE(std::fabs(v.x), 1.5f);
                EXPECT_LT(std::fabs(v.x), 2.4f);
            }
            ++i;
        }
        EXPECT_EQ(i, 8);
        EXPECT_LE(left, 5);
        EXPECT_LE(right, 5);
    }
    EXPECT_GT(shortSpeeds.size(), 3u);
    EXPECT_GT(longLifts.size(), 3u);
}

// The flying globs: the first leg of an unflipped glob goes left, each leg covers from half to
// nearly all of the way to its end and the next goes back; the bob keeps it within 18 px of its
// height; the blood glob drops a soul at its first frame and every 1.5 s, none once dead; a hit
// does not move it.
TEST_F(FishFolkRunTest, FlyingGlobsGlideBobAndDrop) {
    GameRandom::seed(9);
    ASSERT_TRUE(start("cimetiere"));
    parkHeroine();
    FlyingGlob* glob = first<FlyingGlob>();
    FlyingBloodGlob* blood = first<FlyingBloodGlob>();
    ASSERT_NE(glob, nullptr);
    ASSERT_NE(blood, nullptr);
    const Vec2 home = glob->getInitialPosition();
    const float mapY = glob->data.count("Position") ? PointFromString(glob->data["Position"].asString()).y : home.y;
    // Legs: turning points, watched frame by frame.
    std::vector<float> turns;
    int lastSide = 0;
    float prevX = glob->getPositionX();
    for (int frame = 0; frame < 60 * 40; ++frame) {
        step();
        const float x = glob->getPositionX();
        const int side = x > prevX + 0.001f ? 1 : x < prevX - 0.001f ? -1 : 0;
        if (side != 0 && side != lastSide) {
            turns.push_back(prevX);
            lastSide = side;
            if (turns.size() == 1) {
                EXPECT_EQ(side, -1) << "the first leg goes left";
            }
        }
        prevX = x;
        EXPECT_LE(std::fabs(glob->getPositionY() - mapY), 18.5f);
        EXPECT_GT(x, home.x - FlyingGlob::kReach);
        EXPECT_LT(x, home.x + FlyingGlob::kReach);
    }
    ASSERT_GE(turns.size(), 4u);
    // A leg that starts a pixel from its end has no span to draw in: it goes half the way.
    glob->stopCurrentAction();
    glob->setObjectPosition(Vec2(home.x - FlyingGlob::kReach + 1, glob->getPositionY()));
    glob->setDirection(1);
    glob->think();
    ASSERT_NE(glob->currentAction, nullptr);
    step(1);
    EXPECT_NEAR(glob->getPositionX(), home.x - FlyingGlob::kReach + 0.5f, 0.5f);
    // Soul drops: one at once when its timer runs out, then one every 1.5 s, each falling straight
    // down from just below it.
    std::set<int> seen = soulIds();
    auto stepAndWatch = [&](int frames) {
        int made = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            for (int id : soulIds())
                made += seen.insert(id).second;
        }
        return made;
    };
    blood->shotTimer = 0;
    EXPECT_EQ(stepAndWatch(1), 1);
    SoulProjectile* drop = nullptr;
    for (SoulProjectile* s : all<SoulProjectile>())
        if (!drop || s->id > drop->id) drop = s;
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->body->velocity.x, 0);
    EXPECT_LT(drop->body->velocity.y, 0) << "it falls";
    EXPECT_NEAR(drop->getPositionX(), blood->getPositionX(), 2.0f);
    EXPECT_EQ(stepAndWatch(87), 0);
    EXPECT_EQ(stepAndWatch(5), 1);
    EXPECT_EQ(stepAndWatch(90), 1);
    // A hit leaves the glob's glide as it was.
    placeHeroine(blood->getPosition() + Vec2(20, 0), -1);
    ContactInfo blow = sword(blood);
    const float y = blood->getPositionY();
    EXPECT_EQ(blood->onWeaponHit(blow, 1), NeoEnnemi::HitTaken);
    stepAndWatch(1);
    EXPECT_NEAR(blood->getPositionY(), y, 2.0f);
    stepAndWatch(40);
    blood->invulnerabilityTimer = 0;
    EXPECT_EQ(blood->onWeaponHit(blow, 1), NeoEnnemi::HitTaken);
    EXPECT_TRUE(blood->disabled);
    EXPECT_EQ(stepAndWatch(200), 0) << "no drop after its death";
}

// The ghost waits, drifts 84 px left from where it was placed, then crosses the whole stretch to
// the other end; its light sits 14 px ahead of it on the side it faces.
TEST_F(FishFolkRunTest, GhostDriftsBetweenItsEndsWithItsLightAhead) {
    GameRandom::seed(4);
    ASSERT_TRUE(start("cimetiere"));
    parkHeroine();
    Ghost* ghost = first<Ghost>();
    ASSERT_NE(ghost, nullptr);
    const float x0 = ghost->getInitialPosition().x;
    EXPECT_TRUE(stepUntil([&] { return std::fabs(ghost->getPositionX() - (x0 - Ghost::kReach)) < 0.5f; }, 60 * 9));
    step(2);
    EXPECT_EQ(ghost->direction, -1);
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    LightSource* light = ghost->glow.source;
    ASSERT_NE(light, nullptr);
    const Vec2 scroll = LayersGesture::current ? LayersGesture::current->getPosition() : Vec2::ZERO;
    EXPECT_NEAR(light->position.x, (ghost->getPositionX() - 14 + scroll.x) * zoom, 0.01f);
    EXPECT_TRUE(stepUntil([&] { return std::fabs(ghost->getPositionX() - (x0 + Ghost::kReach)) < 0.5f; }, 60 * 12));
    step(2);
    EXPECT_EQ(ghost->direction, 1);
    const Vec2 scroll2 = LayersGesture::current ? LayersGesture::current->getPosition() : Vec2::ZERO;
    EXPECT_NEAR(light->position.x, (ghost->getPositionX() + 14 + scroll2.x) * zoom, 0.01f);
}

// Every zone stepped for a simulated minute, the heroine standing among them, then the map left:
// no enemy, shot or light of theirs outlives it, and the registry holds nothing of them.
TEST_F(FishFolkRunTest, AMinuteInEachZoneLeavesNothingBehind) {
    for (const char* zone : {"swampcave", "darkpalace", "earthpalace", "cimetiere"}) {
        SCOPED_TRACE(zone);
        GameRandom::seed(17);
        ASSERT_TRUE(start(zone));
        step(60 * 60);
        GameRoom* room = run->map->currentRoom;
        ASSERT_NE(room, nullptr);
        std::vector<GameObject*> kept;
        std::vector<LightSource*> lights;
        for (GameObject* o : GameObject::allObjects)
            if (o->isType("Ennemi") && o != run->player) {
                o->retain();
                kept.push_back(o);
                if (auto* g = dynamic_cast<FlyingGlob*>(o)) lights.push_back(g->glow.source);
                if (auto* g = dynamic_cast<Ghost*>(o)) lights.push_back(g->glow.source);
                if (auto* g = dynamic_cast<FireBlob*>(o)) lights.push_back(g->glow.source);
            }
        ASSERT_FALSE(kept.empty());
        LightingShader* lighting = room->lighting;
        if (lighting) lighting->retain();
        // Off to another map the way a door takes her there.
        run->goToMap("QuickTest", 0, 1);
        ASSERT_TRUE(stepUntil([&] { return run->map && run->map->getFileName() == "QuickTest.plist"; }, 600));
        step(5);
        for (GameObject* o : kept) {
            EXPECT_TRUE(o->destroyed) << o->getName();
            EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
            EXPECT_EQ(o->getReferenceCount(), 1u) << o->getName();
            o->release();
        }
        // The lights went with their owners.
        if (lighting) {
            for (LightSource* l : lights)
                EXPECT_EQ(std::count(lighting->lights.begin(), lighting->lights.end(), l), 0);
            lighting->release();
        }
        for (GameObject* o : GameObject::allObjects)
            EXPECT_FALSE(o->isType("Ennemi") && o != run->player) << o->getName() << " still listed";
    }
}

} // namespace
