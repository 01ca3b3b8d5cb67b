// The crow, the blue knight and the big crystal of the snowfield in a real run: made by the room
// from the map, each behaves by its own rules (skull drops, the knight's lunge and step check, the
// crystal's defence pose and shard burst), dies to the heroine's sword with its loot, and nothing
// of them outlives the map. The heroine's own side of the sword contact is not in the game yet, so
// the strikes hand the enemy her sword's contact directly.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "core/GameRandom.h"
#include "enemies/BigCrystal.h"
#include "enemies/BigEarth.h"
#include "enemies/BlueKnight.h"
#include "enemies/Crobz.h"
#include "enemies/Crow.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

USING_NS_CC;

namespace {

class FieldEnemiesRunTest : public GameRunTest {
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
    // The snowfield with its enemies, she near their shelf (out of her view they would stand
    // paused); every one but `keep` is taken out of play so each test watches one enemy alone.
    template <class T> T* field() {
        run = startZone("snow");
        if (!run) return nullptr;
        nearTheShelf();
        T* kept = nullptr;
        for (const char* type : {"Crow", "BlueKnight", "BigCrystal"})
            for (GameObject* o : ObjectRegistry::findObjectsByType(type)) {
                if (auto* mine = dynamic_cast<T*>(o))
                    kept = mine;
                else
                    o->deactivate();
            }
        return kept;
    }
    PlayerObject* hero() const { return run->player; }
    // The field's enemies keep the snow shelf over the field (516 to 780, its top 72 px over the
    // floor): she stands on the floor east of it, by the path up the slope, and the view comes over with her.
    static constexpr float kShelfTop = 96;
    void nearTheShelf() { placeHero(Vec2(840, 50)); }
    // The heroine put somewhere and held there, out of her own physics.
    void placeHero(Vec2 at, float input = 0) {
        hero()->setObjectPosition(at);
        hero()->GameObject::update(0);
        hero()->body->direction.x = input;
    }
    ContactInfo sword(GameObject* enemy) {
        Collider* s = hero()->getSwordCollider();
        ContactInfo contact(s, enemy->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    template <class T> static int countListed() {
        int n = 0;
        for (GameObject* o : GameObject::allObjects)
            if (dynamic_cast<T*>(o) && !o->markedForRemoval) ++n;
        return n;
    }
    static int countShots() {
        int n = 0;
        for (GameObject* o : GameObject::allObjects)
            if (o->isType("Projectile") && !o->markedForRemoval) ++n;
        return n;
    }
    Brambleway* run = nullptr;
};

// A solid or trigger box of its own, standing where a test puts it.
GameObject* box(Vec2 centre, Size size, bool trigger, const std::string& type = "") {
    GameObject* o = GameObject::create();
    if (!type.empty()) o->addType(type);
    Collider* c = Collider::create(size.width, size.height, type.empty() ? "Box" : type, "Box", o);
    if (trigger)
        o->setTriggerCollider(c);
    else
        o->setCollider(c);
    o->setObjectPosition(centre);
    o->update(0);
    return o;
}

// Each enemy of the field as the map makes it, struck by the sword until it dies: it takes one
// blow per life point (a blow half a second after the last), then vanishes with its loot.
TEST_F(FieldEnemiesRunTest, EachIsMadeFromTheMapAndDiesToTheSwordWithItsLoot) {
    run = startZone("snow");
    ASSERT_NE(run, nullptr);
    struct Case {
        const char* type;
        int life, attack, deathSize;
        bool rich;
        int framesToVanish; // after the last blow: the knock-back, then any death sequence
    };
    const Case cases[] = {
        {"Crow", 1, 1, 2, false, 14},
        {"BlueKnight", 6, 2, 1, true, 14},
        {"BigCrystal", 6, 2, 1, true, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<GameObject*> found = ObjectRegistry::findObjectsByType(c.type);
        ASSERT_EQ(found.size(), 1u);
        auto* enemy = dynamic_cast<NeoEnnemi*>(found[0]);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->life, c.life);
        EXPECT_EQ(enemy->maxLife, c.life);
        EXPECT_EQ(enemy->attackPower, c.attack);
        EXPECT_EQ(enemy->dropChance, 40);
        EXPECT_EQ(enemy->deathEffectSize, c.deathSize);
        EXPECT_EQ(enemy->richLoot, c.rich);
        EXPECT_EQ(enemy->getName(), c.type);
        EXPECT_TRUE(enemy->isType("Ennemi"));
        enemy->dropChance = 101; // every loot roll gives a marble
        LootLog::calls().clear();
        // The camera over the death: a rich death shakes it by (1, 2) for 0.3 s.
        Camera2D* camera = Camera2D::current;
        ASSERT_NE(camera, nullptr);
        int shakingFrames = 0;
        Vec2 amplitude;
        auto watch = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                step();
                if (!camera->shaking) continue;
                ++shakingFrames;
                amplitude = camera->shakeAmplitude;
            }
        };
        for (int blow = 0; blow < c.life; ++blow) {
            // She strikes it where it stands now: the blows knock it off the shelf, and out of her
            // view it would stand paused.
            placeHero(enemy->getPosition() - Vec2(48, 0));
            ContactInfo contact = sword(enemy);
            EXPECT_EQ(enemy->onWeaponHit(contact, 1), NeoEnnemi::HitTaken);
            EXPECT_EQ(enemy->onWeaponHit(contact, 1), NeoEnnemi::HitIgnored); // still blinking
            watch(blow + 1 < c.life ? 36 : c.framesToVanish);
        }
        EXPECT_EQ(enemy->life, 0);
        EXPECT_TRUE(enemy->disabled);
        EXPECT_FALSE(enemy->triggerCollider->enabled);
        EXPECT_FALSE(enemy->sprite->isVisible());
        watch(40);
        EXPECT_FALSE(camera->shaking);
        if (c.rich) {
            EXPECT_NEAR(shakingFrames, 18, 1);
            EXPECT_EQ(amplitude, Vec2(1, 2));
        } else {
            EXPECT_EQ(shakingFrames, 0);
        }
        const bool marble = std::any_of(LootLog::calls().begin(), LootLog::calls().end(), [](const std::string& s) {
            return s.rfind("Bille::createAt", 0) == 0;
        });
        EXPECT_TRUE(marble);
    }
}

// Under the crow: standing still, only within 8 px of the point under its skull; heading for that
// point, anywhere closer than 64 px across; never level with it, above it, or heading away.
TEST_F(FieldEnemiesRunTest, CrowDropsOnlyOnAHeroineBelowHeadingForItsSkull) {
    Crow* crow = field<Crow>();
    ASSERT_NE(crow, nullptr);
    crow->stopCurrentAction();
    crow->aiEnabled = false;
    crow->setObjectPosition(Vec2(300, 130));
    crow->setDirection(1);
    step(); // the skull is placed for the facing
    const float g = crow->skullX();
    EXPECT_FLOAT_EQ(g, 295);
    struct Case {
        float x, y, input;
        bool drop;
    } const cases[] = {
        {295, 50, 0, true},   {288, 50, 0, true},   {286.5f, 50, 0, false}, {303, 50, 0, false},
        {250, 50, 1, true},   {250, 50, -1, false}, {340, 50, -1, true},    {340, 50, 1, false},
        {236, 50, 1, false},  {237, 50, 1, true},   {295, 130, 0, false},   {295, 160, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crow->shouldDrop(Vec2(c.x, c.y), c.input), c.drop) << c.x << "," << c.y << " input " << c.input;
}

// A heroine standing on the shelf under the skull gets one skull, falling straight down until it
// bursts there, and the next one 2.8 s later, not before; the carried skull is gone at the drop and
// grows back whole.
TEST_F(FieldEnemiesRunTest, CrowDropsOneSkullEvery2Point8Seconds) {
    Crow* crow = field<Crow>();
    ASSERT_NE(crow, nullptr);
    crow->dropTimer = 1; // no drop before she is in place
    std::vector<int> dropFrames;
    Projectile* first = nullptr;
    float firstX = 0;
    int debrisOfFirst = -1; // counted on the frame it bursts
    for (int frame = 0; frame < 240; ++frame) {
        placeHero(Vec2(crow->skullX(), kShelfTop + 26)); // standing on the shelf under it
        const int before = countShots();
        step();
        if (countShots() > before) {
            dropFrames.push_back(frame);
            EXPECT_EQ(crow->skull->getOpacity(), 0);
        }
        if (first && first->markedForRemoval && debrisOfFirst < 0) debrisOfFirst = debrisAt(first->getPosition());
        for (GameObject* o : GameObject::allObjects)
            if (auto* shot = dynamic_cast<Projectile*>(o); shot && !first) {
                (first = shot)->retain();
                firstX = shot->getPositionX();
            }
    }
    ASSERT_EQ(dropFrames.size(), 2u);
    EXPECT_NEAR(dropFrames[1] - dropFrames[0], 168, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->markedForRemoval); // burst on the shelf
    EXPECT_FLOAT_EQ(first->getPositionX(), firstX);
    EXPECT_LT(first->getPositionY(), kShelfTop + 16);
    EXPECT_EQ(debrisOfFirst, 1) << "the skull leaves its debris where it bursts";
    first->release();

    // Out of its reach, she sees the skull grow back whole.
    for (int frame = 0; frame < 180; ++frame) {
        placeHero(Vec2(crow->getPositionX(), 200));
        step();
    }
    EXPECT_EQ(countShots(), 0);
    EXPECT_EQ(crow->skull->getOpacity(), 255);
    EXPECT_FLOAT_EQ(crow->skull->getScale(), 1.0f);
}

// From its spot the crow flies 84 px left first, then turns at the same two points every leg, also
// after a leg broken off and started again from elsewhere.
TEST_F(FieldEnemiesRunTest, CrowPatrolTurnsAtTwoFixedPoints) {
    Crow* crow = field<Crow>();
    ASSERT_NE(crow, nullptr);
    const float spot = crow->getInitialPosition().x;
    std::vector<float> turns;
    int facing = crow->direction;
    bool leftFirst = false;
    for (int frame = 0; frame < 60 * 22; ++frame) {
        if (frame == 400) {
            crow->stopCurrentAction();
            crow->setObjectPosition(crow->getPosition() + Vec2(10, 0));
        }
        step();
        if (frame == 30) leftFirst = crow->getPositionX() < spot && crow->direction == -1;
        // The broken-off leg turns where it was stopped; the legs after it turn at the points again.
        if (crow->direction != facing && frame > 30 && (frame < 400 || frame > 402)) turns.push_back(crow->getPositionX());
        facing = crow->direction;
    }
    EXPECT_TRUE(leftFirst);
    ASSERT_GE(turns.size(), 3u);
    for (float x : turns)
        EXPECT_NEAR(std::fabs(x - spot), 84, 0.6f) << x; // the turn shows in the leg's first frame
}

// The step check the knight, the crystal, the crobz and the double spike share, on the field's
// floor: a wall or a listed hazard just ahead, a ledge, a step at the feet and a way beyond the
// camera's limits stop all four; a collectible ahead stops only the crystal and the double spike;
// a wall hanging just within 13 px above the middle of the body stops all but the low crobz.
TEST_F(FieldEnemiesRunTest, StepCheckTable) {
    run = startZone("snow");
    ASSERT_NE(run, nullptr);
    auto* knight = dynamic_cast<BlueKnight*>(ObjectRegistry::findObjectsByType("BlueKnight").at(0));
    auto* crystal = dynamic_cast<BigCrystal*>(ObjectRegistry::findObjectsByType("BigCrystal").at(0));
    ASSERT_TRUE(knight && crystal);
    auto place = [this](const char* name, int id) {
        ValueMap data{{"Type", Value("Ennemi")}, {"EditorName", Value(name)}, {"ID", Value(id)},
                      {"Position", Value("{300,60}")}, {"ZDepth", Value(4)}};
        return ObjectFactory::buildObject(run->map->currentRoom, data);
    };
    auto* crobz = dynamic_cast<Crobz*>(place("crobz", 900));
    auto* earth = dynamic_cast<BigEarth*>(place("doublespike", 901));
    ASSERT_TRUE(crobz && earth);
    const std::vector<NeoEnnemi*> walkers = {knight, crystal, crobz, earth};
    for (NeoEnnemi* e : walkers)
        e->deactivate();
    auto checkMove = [&](NeoEnnemi* e) {
        if (e == knight) return knight->checkMove();
        if (e == crystal) return crystal->checkMove();
        if (e == crobz) return crobz->checkMove();
        return earth->checkMove();
    };
    const Rect limits = Camera2D::current->bounds;
    struct Case {
        const char* what;
        // The front edge's x, the feet's y, the body's middle y.
        std::function<GameObject*(float front, float feet, float middle)> make;
        bool knight, crystal, crobz, earth;
    };
    const Case cases[] = {
        {"open floor", [](float, float, float) { return nullptr; }, true, true, true, true},
        {"wall 1 px ahead", [](float f, float y, float) { return box(Vec2(f + 1 + 5, y + 20), Size(10, 40), false); }, false, false, false, false},
        {"wall 3 px ahead", [](float f, float y, float) { return box(Vec2(f + 3 + 5, y + 20), Size(10, 40), false); }, true, true, true, true},
        {"dead zone ahead", [](float f, float y, float) { return box(Vec2(f + 6, y + 10), Size(10, 10), true, "DeadZone"); }, false, false, false, false},
        {"hit zone at the feet", [](float f, float y, float) { return box(Vec2(f, y), Size(4, 4), true, "HitZone"); }, false, false, false, false},
        {"step at the feet", [](float f, float y, float) { return box(Vec2(f + 4, y + 0.5f), Size(8, 1), false); }, false, false, false, false},
        {"collectible ahead", [](float f, float y, float) { return box(Vec2(f + 4, y + 10), Size(8, 8), false, "Collectible"); }, true, false, true, false},
        {"wall hanging 11.5 px above the middle", [](float f, float, float m) { return box(Vec2(f + 1 + 5, m + 11.5f + 20), Size(10, 40), false); }, false, false, true, false},
        {"ledge", [](float, float, float) { return nullptr; }, false, false, false, false},
        {"beyond the camera", [](float, float, float) { return nullptr; }, false, false, false, false},
    };
    for (const Case& c : cases) {
        for (NeoEnnemi* e : walkers) {
            SCOPED_TRACE(std::string(c.what) + " " + e->getName());
            const float halfHeight = e->collider->getRect().size.height / 2;
            const float centreBelow = e->collider->getOffset().y;
            const bool ledge = std::string(c.what) == "ledge";
            // On the floor at y 24, or on a 30 px high block whose right end is at the front edge.
            const float feet = ledge ? 54 : 24;
            GameObject* block = ledge ? box(Vec2(200, 39), Size(60, 30), false) : nullptr;
            const float x = ledge ? 230 - e->collider->getRect().size.width / 2 + 1.5f : 200;
            e->setObjectPosition(Vec2(x, feet + halfHeight - centreBelow));
            e->moveDirection = 1;
            e->setFlipX(false);
            e->syncBody(0);
            if (std::string(c.what) == "beyond the camera")
                Camera2D::current->bounds = Rect(0, 0, e->collider->getRect().getMaxX() - 0.5f, limits.size.height);
            GameObject* thing = c.make(e->collider->getRect().getMaxX(), feet, feet + halfHeight);
            const bool expected = e == knight ? c.knight : e == crystal ? c.crystal : e == crobz ? c.crobz : c.earth;
            EXPECT_EQ(checkMove(e), expected);
            Camera2D::current->bounds = limits;
            // Taken out of the registry by hand: the registry's reference is ours to drop.
            for (GameObject* o : {thing, block})
                if (o) {
                    o->destroyObject();
                    o->release();
                }
        }
    }
}

// With its delay run out, the knight lunges at a heroine in front of it inside its area, never at
// one behind it: the sword is live from 0.5 s until the lunge has slid out, the front box is off
// and blows do not push it back until 1.82 s later, and the delay then starts again.
TEST_F(FieldEnemiesRunTest, KnightLungesOnlyAtAHeroineInFront) {
    BlueKnight* knight = field<BlueKnight>();
    ASSERT_NE(knight, nullptr);
    step(30);
    ASSERT_EQ(knight->direction, -1);
    const float y = knight->getPositionY();
    knight->attackDelay = -1;
    placeHero(Vec2(knight->getPositionX() + 30, y)); // behind
    knight->stopCurrentAction();
    step();
    EXPECT_LT(knight->selectedSequence, 2);
    EXPECT_TRUE(knight->playerInArea());

    knight->setDirection(-1);
    placeHero(Vec2(knight->getPositionX() - 40, y)); // in front
    knight->stopCurrentAction();
    step();
    ASSERT_EQ(knight->selectedSequence, 2);
    const float x0 = knight->getPositionX();
    // The attack's frames: 16, so the lunge slides (16 - 10) * 0.05 + 0.18 = 0.48 s.
    int weaponOn = -1, weaponOff = -1, frontOn = -1;
    for (int frame = 1; frame <= 200; ++frame) {
        placeHero(Vec2(x0 - 40, y));
        step();
        if (weaponOn < 0 && knight->weaponBox->enabled) weaponOn = frame;
        if (weaponOn > 0 && weaponOff < 0 && !knight->weaponBox->enabled) weaponOff = frame;
        if (weaponOn > 0 && frontOn < 0 && knight->frontBox->enabled) frontOn = frame;
        if (weaponOn > 0 && frontOn < 0) {
            EXPECT_FALSE(knight->frontBox->enabled);
            EXPECT_FALSE(knight->knockbackOnHit);
        }
    }
    EXPECT_NEAR(weaponOn, 30, 1);
    EXPECT_NEAR(weaponOff - weaponOn, 29, 1);
    EXPECT_NEAR(frontOn - weaponOff, 109, 1);
    EXPECT_TRUE(knight->knockbackOnHit);
    EXPECT_LT(knight->getPositionX(), x0 - 20); // it lunged toward her
    EXPECT_GT(knight->attackDelay, 2.0f);
}

// Killed during the lunge (no knock-back then), the knight dies at once: its sword stays off and
// nothing of the attack runs afterwards.
TEST_F(FieldEnemiesRunTest, KnightKilledMidLungeStaysHarmless) {
    BlueKnight* knight = field<BlueKnight>();
    ASSERT_NE(knight, nullptr);
    step(30);
    const float y = knight->getPositionY();
    knight->attackDelay = -1;
    placeHero(Vec2(knight->getPositionX() - 40, y));
    knight->stopCurrentAction();
    step(36);
    ASSERT_TRUE(knight->weaponBox->enabled);
    ContactInfo contact = sword(knight);
    EXPECT_EQ(knight->onWeaponHit(contact, 6), NeoEnnemi::HitTaken);
    for (int frame = 0; frame < 180; ++frame) {
        step();
        EXPECT_FALSE(knight->weaponBox->enabled);
        EXPECT_FALSE(knight->frontBox->enabled);
        EXPECT_FALSE(knight->bodyTouchBox->enabled);
    }
    EXPECT_EQ(knight->currentAction, nullptr);
    EXPECT_FALSE(knight->sprite->isVisible());
}

// Near means closer than 90 px and either overhead (less than 24 px across) or heading toward the
// crystal; a fall onto it then curls it up for 3 s, once per fall.
TEST_F(FieldEnemiesRunTest, CrystalCurlsUpOncePerFallOntoIt) {
    BigCrystal* crystal = field<BigCrystal>();
    ASSERT_NE(crystal, nullptr);
    step(20);
    const Vec2 p = crystal->getPosition();
    struct Case {
        float dx, dy, input;
        bool near;
    } const cases[] = {
        {23, 50, 0, true}, {25, 50, 0, false}, {25, 50, -1, true}, {25, 50, 1, false},
        {-25, 50, 1, true}, {0, 95, 0, false}, {-60, 30, 1, true}, {-60, 80, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crystal->heroNear(p + Vec2(c.dx, c.dy), c.input), c.near) << c.dx << "," << c.dy;

    // The crystal's own step, with the heroine held falling over it.
    RigidBody* heroBody = hero()->body;
    auto frame = [&](bool falling) {
        placeHero(p + Vec2(10, 40));
        heroBody->grounded = !falling;
        heroBody->velocity.y = falling ? -2 : 0;
        crystal->updateBehaviour(kFrame);
    };
    frame(true);
    auto* pose = dynamic_cast<FiniteTimeAction*>(crystal->currentAction);
    ASSERT_NE(pose, nullptr);
    EXPECT_FLOAT_EQ(pose->getDuration(), 3.0f);
    for (int i = 0; i < 5; ++i)
        frame(true);
    EXPECT_EQ(crystal->currentAction, pose); // not started again while the same fall goes on
    frame(false);
    frame(true);
    EXPECT_NE(crystal->currentAction, pose);
    step();
    EXPECT_EQ(crystal->currentAnimation, crystal->animations["bigcrystal_defense"]);
}

// The eight shards take their side from the draws, but never more than six go one way: once six
// draws have said left, that shard and the later ones fly right, and the other way round.
TEST_F(FieldEnemiesRunTest, CrystalShardsNeverSendMoreThanSixOneWay) {
    BigCrystal* crystal = field<BigCrystal>();
    ASSERT_NE(crystal, nullptr);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i)
            draws.insert(draws.end(), {0, side, 30, 45}); // offset, side, up, across
        GameRandom::script(draws);
        std::vector<GameObject*> before = GameObject::allObjects;
        BigCrystal::burst(crystal, "");
        std::vector<float> vx;
        for (GameObject* o : GameObject::allObjects)
            if (o->isType("Projectile") && std::find(before.begin(), before.end(), o) == before.end())
                vx.push_back(o->body->velocity.x);
        ASSERT_EQ(vx.size(), 8u);
        const float first = side == 0 ? -1 : 1;
        for (int i = 0; i < 8; ++i) {
            const float expectedSide = i < 5 ? first : -first;
            EXPECT_GT(vx[i] * expectedSide, 0) << "shard " << i;
            EXPECT_FLOAT_EQ(std::fabs(vx[i]), i % 2 ? 1.85f : 0.85f);
        }
    }
}

// A dying crystal plans nothing more; 0.1 s into its death it stops colliding, trembles a second
// and bursts into eight shards.
TEST_F(FieldEnemiesRunTest, DyingCrystalTremblesThenBurstsAndPlansNoMore) {
    BigCrystal* crystal = field<BigCrystal>();
    ASSERT_NE(crystal, nullptr);
    step(10);
    crystal->life = 1;
    ContactInfo contact = sword(crystal);
    crystal->onWeaponHit(contact, 1);
    step(14); // the knock-back is over: the death starts
    ASSERT_TRUE(crystal->dying);
    crystal->onActionFinished();
    EXPECT_EQ(crystal->currentAction, nullptr);
    step(8);
    EXPECT_FALSE(crystal->collider->enabled);
    EXPECT_FALSE(crystal->body->active);
    const Vec2 rest = crystal->spriteOffset;
    bool trembled = false;
    for (int i = 0; i < 50; ++i) {
        step();
        trembled = trembled || crystal->spriteOffset != rest;
    }
    EXPECT_TRUE(trembled);
    EXPECT_EQ(countShots(), 0);
    step(20);
    EXPECT_EQ(countShots(), 8);
}

// The crystal's top box hurts again once the crystal is back in play or reset, not after death.
TEST_F(FieldEnemiesRunTest, CrystalTopBoxComesBackWithTheCrystal) {
    BigCrystal* crystal = field<BigCrystal>();
    ASSERT_NE(crystal, nullptr);
    EXPECT_TRUE(crystal->topBox->enabled);
    crystal->deactivate();
    EXPECT_FALSE(crystal->topBox->enabled);
    crystal->activate();
    EXPECT_TRUE(crystal->topBox->enabled);
    crystal->topBox->setEnabled(false);
    crystal->reset();
    EXPECT_TRUE(crystal->topBox->enabled);
    crystal->die();
    EXPECT_FALSE(crystal->topBox->enabled);
    crystal->activate();
    EXPECT_FALSE(crystal->topBox->enabled);
}

// A room full of them, busy (a skull falling, shards in the air, a sword out), is left with the
// map: every enemy and shot is destroyed and freed, none kept by another.
TEST_F(FieldEnemiesRunTest, NothingOutlivesTheMap) {
    run = startZone("snow");
    ASSERT_NE(run, nullptr);
    GameRoom* room = run->map->currentRoom;
    int id = 500;
    for (const char* name : {"crow", "blueknight", "bigcrystal"})
        for (int i = 0; i < 10; ++i) {
            ValueMap data{{"Type", Value("Ennemi")},
                          {"EditorName", Value(name)},
                          {"ID", Value(id++)},
                          {"Position", Value("{" + std::to_string(40 + 40 * i) + "," + std::to_string(name[0] == 'c' ? 120 : 60) + "}")},
                          {"ZDepth", Value(4)}};
            ASSERT_NE(ObjectFactory::buildObject(room, data), nullptr);
        }
    step(60);
    for (GameObject* o : ObjectRegistry::findObjectsByType("BigCrystal")) {
        BigCrystal::burst(dynamic_cast<BigCrystal*>(o), "");
        break;
    }
    for (GameObject* o : ObjectRegistry::findObjectsByType("Crow")) {
        dynamic_cast<Crow*>(o)->dropSkull();
        break;
    }
    for (GameObject* o : ObjectRegistry::findObjectsByType("BlueKnight")) {
        dynamic_cast<BlueKnight*>(o)->setWeaponActive(true);
        break;
    }
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi")) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_GE(kept.size(), 33u + 9u);
    step(3);
    run->map->unload();
    run->map->update(0); // the sweep the next map runs first: the shots retired with the room go
    step(2);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u) << o->getName();
        o->release();
    }
}

} // namespace
