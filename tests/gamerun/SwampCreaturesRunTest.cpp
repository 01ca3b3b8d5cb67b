// The creatures of the swamp (dark blobs, an acid frog, a bat) and of the water palace (a big
// fish) in a real run, made by the room from the maps. The heroine's own side of the sword contact
// is not in the game yet, so strikes hand the creature her sword's contact directly.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "audio/RecordingSoundEngine.h"
#include "core/GameRandom.h"
#include "enemies/AcidFrogus.h"
#include "enemies/AcidProjectile.h"
#include "enemies/Bat.h"
#include "enemies/BigFish.h"
#include "enemies/DarkBlob.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

USING_NS_CC;

namespace {

class SwampCreaturesRunTest : public GameRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        GameRunTest::SetUp();
        GameRandom::clearScript();
        GameRandom::seed(11);
    }
    void TearDown() override {
        GameRandom::clearScript();
        SoundEngine::setInstance(nullptr);
        GameRunTest::TearDown();
    }
    // The blob of the fixed cycle on the swamp floor.
    DarkBlob* cycleBlob() {
        return alone<DarkBlob>("swamp", "DarkBlob", kAside, [](DarkBlob* b) { return !b->shootRandom; });
    }
    // Holds the creature still while the room settles around it.
    void settle(NeoEnnemi* enemy, int frames = 30) {
        enemy->stopCurrentAction();
        if (enemy->body) enemy->body->direction.x = 0;
        enemy->disabled = true;
        step(frames);
        enemy->disabled = false;
    }
    template <class T> static T* first(const std::string& type) {
        for (GameObject* o : ObjectRegistry::findObjectsByType(type))
            if (auto* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }
    // Aside from the creatures: on the swamp landing's bank, by the pad.
    static inline const Vec2 kAside{40, 122};
    // The zone with only `type`'s first creature left in play; the heroine stands aside at `heroAt`.
    template <class T>
    T* alone(const std::string& zone, const std::string& type, Vec2 heroAt = kAside,
             const std::function<bool(T*)>& pick = nullptr) {
        run = startZone(zone);
        if (!run) return nullptr;
        T* kept = nullptr;
        for (GameObject* o : ObjectRegistry::findObjectsByType(type))
            if (auto* t = dynamic_cast<T*>(o))
                if (!kept && (!pick || pick(t))) kept = t;
        std::vector<GameObject*> others;
        for (GameObject* o : GameObject::allObjects)
            if (o != kept && o->isType("Ennemi")) others.push_back(o);
        for (GameObject* o : others)
            o->deactivate();
        run->player->setObjectPosition(heroAt);
        return kept;
    }
    ContactInfo sword(GameObject* enemy) {
        Collider* s = run->player->getSwordCollider();
        ContactInfo contact(s, enemy->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    // Steps until `done` holds, at most `limit` frames; the frames stepped.
    int stepUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
    template <class T> static int countListed() {
        return static_cast<int>(
            std::count_if(GameObject::allObjects.begin(), GameObject::allObjects.end(),
                          [](GameObject* o) { return dynamic_cast<T*>(o) && !o->markedForRemoval; }));
    }
    static bool hasCall(const std::string& prefix) {
        return std::any_of(LootLog::calls().begin(), LootLog::calls().end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    RecordingSoundEngine* recordSounds() {
        auto* recorder = RecordingSoundEngine::make();
        SoundEngine::setInstance(recorder);
        recorder->release();
        return recorder;
    }
    Brambleway* run = nullptr;
};

// Every creature here dies to the sword after as many blows as it has life, half a second apart;
// the ones that are pushed back by a blow move away from the heroine; the dead one is hidden, can no
// longer be struck, and leaves its loot.
TEST_F(SwampCreaturesRunTest, EachCreatureDiesToTheSwordAndLeavesLoot) {
    struct Case {
        const char* zone;
        const char* type;
        int blows;
        bool pushedBack;
    };
    const Case cases[] = {
        {"swamp", "DarkBlob", 1, true},
        {"swamp", "AcidFrogus", 2, true},
        {"swamp", "Bat", 1, false},
        {"waterpalace", "BigFish", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LootLog::calls().clear();
        auto* enemy = alone<GameObject>(c.zone, c.type);
        ASSERT_NE(enemy, nullptr);
        auto* life = dynamic_cast<Hittable*>(enemy);
        ASSERT_NE(life, nullptr);
        EXPECT_EQ(life->life, c.blows);
        life->dropChance = 101; // the loot roll always gives a marble
        step(10);
        if (c.type == std::string("BigFish")) { // only out on its leap can it be struck
            ASSERT_LT(stepUntil([&] { return enemy->triggerCollider->enabled; }, 400), 400);
            step(10);
        }
        for (int blow = 0; blow < c.blows; ++blow) {
            const float x = enemy->getPositionX();
            ContactInfo contact = sword(enemy);
            auto* neo = dynamic_cast<NeoEnnemi*>(enemy);
            auto* old = dynamic_cast<Ennemi*>(enemy);
            EXPECT_EQ(neo ? neo->onWeaponHit(contact, 1) : old->onWeaponHit(contact, 1), 0);
            step(3);
            if (blow + 1 < c.blows) {
                EXPECT_EQ(enemy->getPositionX() != x, c.pushedBack);
            }
            step(30);
        }
        EXPECT_EQ(life->life, 0);
        EXPECT_TRUE(enemy->disabled);
        step(30);
        EXPECT_FALSE(enemy->sprite->isVisible());
        EXPECT_FALSE(enemy->triggerCollider->enabled);
        EXPECT_TRUE(hasCall("Bille::createAt"));
        TearDown();
        SetUp();
    }
}

// On the fixed cycle the blob stands for its "ShootTime", then shoots from the ground (the shot
// leaves at the shoot animation's ninth frame, flying the way the blob faces) or hops 12 px, hangs
// at the top while it fires, and drops back.
TEST_F(SwampCreaturesRunTest, DarkBlobShootsOnItsFrameOrHopsAndFiresAtTheTop) {
    DarkBlob* blob = cycleBlob();
    ASSERT_NE(blob, nullptr);
    EXPECT_FLOAT_EQ(blob->shootTime, 2.0f);
    blob->stateDuration = 100; // standing while the room settles
    step(30);
    blob->direction = -1;
    blob->state = DarkBlob::Shoot; // over: the next is a stand of ShootTime
    blob->onActionFinished();
    EXPECT_EQ(blob->state, DarkBlob::Stand);
    EXPECT_FLOAT_EQ(blob->stateDuration, 2.0f);

    // The draws are made here: the rain draws from the same numbers every frame.
    GameRandom::script({1}); // shoot
    blob->onActionFinished();
    EXPECT_EQ(blob->state, DarkBlob::Shoot);
    const int shots = countListed<Projectile>();
    const int frames = stepUntil([&] { return countListed<Projectile>() > shots; }, 60);
    EXPECT_EQ(blob->state, DarkBlob::Shoot);
    EXPECT_EQ(blob->getCurrentFrameIndex(), DarkBlob::kShotFrame);
    // Nine frames at 0.03 s, counted from the frame that starts the animation.
    EXPECT_NEAR(frames, 17, 2);
    Projectile* shot = nullptr;
    for (GameObject* o : GameObject::allObjects)
        if (auto* p = dynamic_cast<Projectile*>(o)) shot = p;
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->getPositionY(), blob->getPositionY() - 6);
    EXPECT_LT(shot->body->direction.x, 0);
    step(20);
    EXPECT_EQ(countListed<Projectile>(), shots + 1); // once per shoot
    EXPECT_EQ(blob->state, DarkBlob::Stand);

    GameRandom::script({0}); // hop
    blob->onActionFinished();
    EXPECT_EQ(blob->state, DarkBlob::Hop);
    const float ground = blob->getPositionY();
    float top = ground;
    float heightAtShot = -1;
    // The ground shot may still be flying, or end its flight in the same frames: the hop's shot is
    // the one not seen before (those are held, so no new shot takes the memory of a spent one).
    std::set<GameObject*> earlier;
    for (GameObject* o : GameObject::allObjects)
        if (dynamic_cast<Projectile*>(o)) {
            o->retain();
            earlier.insert(o);
        }
    auto newShot = [&] {
        return std::any_of(GameObject::allObjects.begin(), GameObject::allObjects.end(), [&](GameObject* o) {
            return dynamic_cast<Projectile*>(o) && !o->markedForRemoval && !earlier.count(o);
        });
    };
    for (int i = 0; i < 120 && blob->state != DarkBlob::Stand; ++i) {
        step();
        top = std::max(top, blob->getPositionY());
        if (heightAtShot < 0 && newShot()) heightAtShot = blob->getPositionY() - ground;
    }
    for (GameObject* o : earlier)
        o->release();
    EXPECT_EQ(blob->state, DarkBlob::Stand);
    EXPECT_NEAR(top - ground, 12, 2);
    EXPECT_NEAR(heightAtShot, top - ground, 0.5f); // fired while hanging at the top
    EXPECT_FLOAT_EQ(blob->getPositionY(), ground);
    EXPECT_TRUE(blob->body->gravity);
}

// Drawn moves: any first choice, the one just chosen refused next time, a draw past every state
// drawn again; a hop under a low ceiling is given up in this mode but tried on the fixed cycle.
TEST_F(SwampCreaturesRunTest, DarkBlobDrawsWithFatigueAndSkipsAHopUnderACeiling) {
    DarkBlob* blob = cycleBlob();
    ASSERT_NE(blob, nullptr);
    step(5);
    blob->shootRandom = true;
    struct Draw {
        std::vector<int> script;
        int state;
    };
    // r 0..30 stand, 31..60 shoot, 61..90 hop, 91..99 nothing.
    const Draw draws[] = {
        {{70}, DarkBlob::Hop},          // fatigue (20, 20, 20): any is free
        {{75, 10, 0}, DarkBlob::Stand}, // the hop just chosen (30) is refused
        {{95, 45}, DarkBlob::Shoot},    // past the last sum: drawn again
    };
    for (const Draw& d : draws) {
        GameRandom::script(d.script);
        blob->onActionFinished();
        EXPECT_EQ(blob->state, d.state);
        blob->stateDone = false;
    }
    GameRandom::clearScript();

    // A solid slab 20 px over its head.
    GameObject* slab = GameObject::create();
    slab->setCollider(Collider::create(40, 10, "Slab", "Slab", slab));
    slab->setObjectPosition(blob->getPosition() + Vec2(0, 30));
    slab->update(0);
    blob->fatigue = {0, 0, 0};
    GameRandom::script({70});
    blob->onActionFinished();
    EXPECT_EQ(blob->state, DarkBlob::Hop);
    EXPECT_FALSE(blob->headroomFree);
    EXPECT_TRUE(blob->stateDone);

    blob->shootRandom = false;
    blob->state = DarkBlob::Stand;
    GameRandom::script({0});
    blob->onActionFinished();
    EXPECT_EQ(blob->state, DarkBlob::Hop);
    EXPECT_FALSE(blob->stateDone);
    slab->destroyObject();
    slab->release();
}

// After a stand the frog jumps or attacks, never stands again; after anything else any of the
// three may come. Standing, it faces the heroine within 180 px, else a side drawn at random; at a
// jump or an attack it turns to her only when she is closer than 120 px.
TEST_F(SwampCreaturesRunTest, AcidFrogChoosesNoTwoStandsAndFacesTheHeroineNearby) {
    AcidFrogus* frog = alone<AcidFrogus>("swamp", "AcidFrogus");
    ASSERT_NE(frog, nullptr);
    step(30);
    struct Choice {
        int last;
        int r;
        int chosen;
    };
    const Choice choices[] = {{0, 0, 1}, {0, 1, 2}, {-1, 0, 0}, {1, 0, 0}, {2, 2, 2}};
    for (const Choice& c : choices) {
        frog->lastSequence = c.last;
        GameRandom::script({c.r});
        frog->think();
        EXPECT_EQ(frog->lastSequence, c.chosen) << c.last << " " << c.r;
        frog->stopCurrentAction();
        GameRandom::clearScript();
    }

    struct Facing {
        float heroDx;
        int random;
        int standFacing;
        int attackFacing; // from facing +1
    };
    const Facing facings[] = {
        {-150, 0, -1, 1},                   // within 180: toward her; beyond 120: an attack keeps its facing
        {-100, 0, -1, -1}, {-200, 0, 1, 1}, // beyond 180: rand() % 2 == 0 gives +1
        {-200, 1, -1, 1},  {150, 1, 1, 1},
    };
    for (const Facing& f : facings) {
        run->player->setObjectPosition(Vec2(frog->getPositionX() + f.heroDx, frog->getPositionY()));
        GameRandom::script({f.random});
        frog->faceForStand();
        EXPECT_EQ(frog->direction, f.standFacing) << f.heroDx;
        EXPECT_EQ(frog->moveDirection, f.standFacing);
        frog->direction = 1;
        frog->lastSequence = 0;
        GameRandom::script({1}); // attack
        frog->think();
        EXPECT_EQ(frog->direction, f.attackFacing) << f.heroDx;
        frog->stopCurrentAction();
        GameRandom::clearScript();
    }
}

// The attack: the weapon box in front of the frog is live from 0.16 s to 0.60 s and hurts the
// heroine standing in it; the three drops leave at 0.36 s, all on the facing side.
TEST_F(SwampCreaturesRunTest, AcidFrogAttackOpensItsWeaponBoxAndSpitsOnTime) {
    AcidFrogus* frog = alone<AcidFrogus>("swamp", "AcidFrogus");
    ASSERT_NE(frog, nullptr);
    settle(frog);
    frog->direction = 1;
    // Just in the box's reach, beyond the frog's own body.
    run->player->setObjectPosition(Vec2(frog->getPositionX() + 40, frog->getPositionY() + 8));
    const int lifeBefore = Interface::life;
    frog->lastSequence = 0;
    GameRandom::script({1});
    frog->think();
    ASSERT_EQ(frog->lastSequence, AcidFrogus::AttackSequence);
    EXPECT_EQ(frog->direction, 1);
    int opened = -1, closed = -1, spat = -1, rightward = 0;
    for (int frame = 1; frame <= 80; ++frame) {
        step();
        const bool live = frog->extraCollider->enabled;
        if (live && opened < 0) opened = frame;
        if (!live && opened > 0 && closed < 0) closed = frame;
        if (spat < 0 && countListed<AcidProjectile>() == 3) {
            spat = frame;
            for (GameObject* o : GameObject::allObjects)
                if (dynamic_cast<AcidProjectile*>(o) && o->getPositionX() > frog->getPositionX()) ++rightward;
        }
    }
    // The sequence's first step runs a frame after it was started.
    EXPECT_NEAR(opened, 0.16 * 60 + 1, 1.5);
    EXPECT_NEAR(closed, 0.60 * 60 + 1, 1.5);
    EXPECT_NEAR(spat, 0.36 * 60 + 1, 1.5);
    EXPECT_LT(Interface::life, lifeBefore);
    EXPECT_EQ(rightward, 3);
}

// A jump toward a hazard: once its obstacle probe meets the hazard ahead, the frog loses its way
// across and drops straight down, short of it, and lands (the landing clears its last choice). Its
// highest jump into the face of the landing's bank stops there: the frog never clears the bank.
TEST_F(SwampCreaturesRunTest, AcidFrogJumpingAtAnObstacleDropsStraightDownAndLands) {
    AcidFrogus* frog = alone<AcidFrogus>("swamp", "AcidFrogus", Vec2(600, 48));
    ASSERT_NE(frog, nullptr);
    settle(frog);
    const Vec2 start = frog->getPosition();
    GameObject* hazard = GameObject::create();
    hazard->addType("HitZone");
    hazard->setCollider(Collider::create(10, 60, "HitZone", "HitZone", hazard));
    hazard->setObjectPosition(start + Vec2(-45, 60));
    hazard->update(0);
    // A jump, a high one, 36 px and the draw over that: 20 for 56 px, 23 for the highest, 59 px.
    auto jumpLeft = [&](int draw) {
        frog->direction = -1;
        frog->lastSequence = 0;
        GameRandom::script({0, 0, draw});
        frog->think();
        GameRandom::clearScript();
    };
    jumpLeft(20);
    ASSERT_EQ(frog->lastSequence, AcidFrogus::JumpSequence);
    float xAtStop = -1;
    for (int i = 0; i < 150 && frog->lastSequence != -1; ++i) {
        step();
        if (xAtStop < 0 && !frog->body->grounded && frog->body->direction.x == 0 &&
            frog->getPositionX() < start.x)
            xAtStop = frog->getPositionX();
        if (xAtStop > 0) {
            EXPECT_FLOAT_EQ(frog->getPositionX(), xAtStop);
        }
    }
    EXPECT_GT(xAtStop, 0);
    EXPECT_EQ(frog->lastSequence, -1);
    EXPECT_TRUE(frog->body->grounded);
    EXPECT_GE(frog->collider->getRect().getMinX(), hazard->collider->getRect().getMaxX());
    hazard->destroyObject();
    hazard->release();

    frog->setObjectPosition(Vec2(268, 40)); // the landing's bank rises from x 240
    settle(frog);
    jumpLeft(23);
    for (int i = 0; i < 150 && frog->lastSequence != -1; ++i) {
        step();
        EXPECT_GE(frog->collider->getRect().getMinX(), 240 - 0.01f);
    }
    EXPECT_EQ(frog->lastSequence, -1);
    EXPECT_NEAR(frog->collider->getRect().getMinX(), 240, 0.5f);
}

// The bat dives only at a heroine at least 24 px lower and within 132 px; otherwise it looks again
// every 0.67 to 1 s. In reach, it first waits 2 to 6 s.
TEST_F(SwampCreaturesRunTest, BatDivesOnlyAtAHeroineBelowItWithinReach) {
    Bat* bat = alone<Bat>("swamp", "Bat");
    ASSERT_NE(bat, nullptr);
    const Vec2 b = bat->getPosition();
    struct Place {
        Vec2 offset;
        bool reach;
    };
    const Place places[] = {
        {Vec2(0, -100), true},   {Vec2(0, -24), true},  {Vec2(0, -23), false},
        {Vec2(30, 0), false},    {Vec2(30, 10), false}, {Vec2(89, -98), false}, // 132.4 away
        {Vec2(-60, -100), true},
    };
    for (const Place& p : places) {
        run->player->setObjectPosition(b + p.offset);
        EXPECT_EQ(bat->heroInReach(), p.reach) << p.offset.x << "," << p.offset.y;
    }

    // Out of reach: r = 0 gives the shortest look, 2 / 3 s, and then no dive.
    bat->stopCurrentAction();
    run->player->setObjectPosition(b + Vec2(0, 10));
    GameRandom::script({0});
    bat->think();
    step(39);
    EXPECT_EQ(bat->getPosition(), b);
    EXPECT_NE(bat->currentAction, nullptr);
    // In reach: r = 0 gives 2 s of waiting before it leaves its spot.
    bat->stopCurrentAction();
    run->player->setObjectPosition(b + Vec2(0, -100));
    GameRandom::script({0});
    bat->think();
    const int frames = stepUntil([&] { return bat->getPosition() != b; }, 400);
    // Two more frames: each new sequence, then the flight, lets its first frame's time go.
    EXPECT_NEAR(frames, 122, 2);
}

// The dive aims at where the heroine is when the flight starts; pushed aside on its way, the bat
// still comes home to the spot it left; and its death rolls its loot with a drop chance of 40.
TEST_F(SwampCreaturesRunTest, BatDiveAimsAtTheHeroineAtTheStartAndComesHome) {
    Bat* bat = alone<Bat>("swamp", "Bat");
    ASSERT_NE(bat, nullptr);
    step();
    const Vec2 b = bat->getPosition();
    const Vec2 planned = b + Vec2(-50, -100);
    run->player->setObjectPosition(planned);
    bat->stopCurrentAction();
    bat->startDive();
    Action* dive = bat->currentAction;
    ASSERT_NE(dive, nullptr);
    const Vec2 moved = b + Vec2(-30, -101.5f);
    run->player->setObjectPosition(moved); // before the flight's first step
    // The way out ends where she stood when it set off: the hover then circles 8 px round a point
    // 8 px above that spot and 8 px back toward home.
    const Vec2 centre = moved + Vec2(8, 8);
    float nearestPlanned = 1e9f;
    int circling = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        if (i == 30) {
            EXPECT_EQ(bat->direction, -1);
        }
        nearestPlanned = std::min(nearestPlanned, bat->getPosition().distance(planned));
        if (std::fabs(bat->getPosition().distance(centre) - 8) < 0.01f) ++circling;
    }
    EXPECT_GE(circling, 50); // the 0.9 s of the hover
    EXPECT_GT(nearestPlanned, 15);
    // Until the dive is over and the bat plans its next wait.
    stepUntil([&] { return bat->currentAction != dive; }, 600);
    EXPECT_NEAR(bat->getPositionX(), b.x, 0.01f);
    EXPECT_NEAR(bat->getPositionY(), b.y, 0.01f);
    EXPECT_EQ(bat->direction, 1); // turned back toward its spot

    // Knocked aside on its way out, it still comes home.
    run->player->setObjectPosition(planned);
    bat->startDive();
    dive = bat->currentAction;
    step(20);
    bat->setPosition(bat->getPosition() + Vec2(25, 15));
    stepUntil([&] { return bat->currentAction != dive; }, 600);
    EXPECT_NEAR(bat->getPositionX(), b.x, 0.01f);
    EXPECT_NEAR(bat->getPositionY(), b.y, 0.01f);

    bat->stopCurrentAction();
    Interface::life = 2 * Interface::heartContainers; // full life: no life orb in the roll
    ContactInfo contact = sword(bat);
    // Every draw of the next frames (the rain's too) gives 39: below the chance of a marble.
    GameRandom::script(std::vector<int>(5000, 39));
    EXPECT_EQ(bat->onWeaponHit(contact, 1), 0);
    step(10);
    EXPECT_TRUE(hasCall("Bille::createAt"));
}

// The fish in the pool: untouchable while it waits; out on its leap 108 px up and back to the very
// height it left; two splashes (two effects 12 px apart, one quiet sound each) a leap. Lifted out of
// the water it leaps without a splash.
TEST_F(SwampCreaturesRunTest, BigFishLeapsOutOfThePoolSplashingAndComesBackToItsDepth) {
    BigFish* fish = alone<BigFish>("waterpalace", "BigFish", Vec2(100, 100));
    ASSERT_NE(fish, nullptr);
    RecordingSoundEngine* sounds = recordSounds();
    const float depth = fish->getPositionY();
    step(2);
    EXPECT_FALSE(fish->triggerCollider->enabled);
    const int waited = stepUntil([&] { return fish->triggerCollider->enabled; }, 400);
    EXPECT_GE(waited, 3.5 * 60 - 3);
    EXPECT_LE(waited, 6.0 * 60 + 3);
    float top = depth;
    int frames = 0;
    while (fish->triggerCollider->enabled && frames < 200) {
        step();
        ++frames;
        top = std::max(top, fish->getPositionY());
    }
    EXPECT_NEAR(frames, 1.8 * 60, 2);
    EXPECT_NEAR(top - depth, BigFish::kLeapHeight, 0.5f);
    EXPECT_FLOAT_EQ(fish->getPositionY(), depth);
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), 15), 2);

    // Out of the water, a whole leap and no splash.
    sounds->effects.clear();
    fish->setObjectPosition(Vec2(100, 150));
    stepUntil([&] { return fish->triggerCollider->enabled; }, 400);
    stepUntil([&] { return !fish->triggerCollider->enabled; }, 200);
    EXPECT_FLOAT_EQ(fish->getPositionY(), 150);
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), 15), 0);

    // The room reset in the middle of a leap: back at its spot under water, untouchable again.
    stepUntil([&] { return fish->triggerCollider->enabled; }, 400);
    step(20);
    fish->reset();
    EXPECT_EQ(fish->getPosition(), fish->getInitialPosition());
    EXPECT_FALSE(fish->triggerCollider->enabled);
}

// The swamp full of its creatures and their shots in flight, then on to the next map: every one of
// them is destroyed and freed.
TEST_F(SwampCreaturesRunTest, NothingOutlivesTheMap) {
    run = startZone("swamp");
    ASSERT_NE(run, nullptr);
    step(200);
    auto* frog = first<AcidFrogus>("AcidFrogus");
    ASSERT_NE(frog, nullptr);
    frog->spit();
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi")) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_GE(kept.size(), 7u); // four creatures, three drops and more
    step(5);
    run->unloadMap();
    run->loadMap("waterpalace.plist");
    ASSERT_NE(run->map, nullptr);
    run->map->enterRoom(0);
    step(2);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed) << o->getName();
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
}

} // namespace
