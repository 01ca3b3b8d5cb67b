// The acid blobs of the forest glade in a real run: made by the room from the map, they probe the
// ground ahead, spit acid that lands and leaves a soul for 4 s, die to the heroine's sword with a
// burst and loot, and leave nothing behind when the map goes. The strikes hand the blob her sword's
// contact directly, so each lands on the frame chosen.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "core/GameRandom.h"
#include "effects/SpriteBatchShader.h"
#include "enemies/AcidBlob.h"
#include "enemies/AcidProjectile.h"
#include "enemies/GroundProbe.h"
#include "actors/NeoEnnemi.h"
#include "enemies/Projectile.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

USING_NS_CC;

namespace {

class AcidBlobRunTest : public GameRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        GameRunTest::SetUp();
        GameRandom::clearScript();
        GameRandom::seed(7);
    }
    void TearDown() override {
        GameRandom::clearScript();
        GameRunTest::TearDown();
    }
    // The forest with its two blobs; the one at the rope's top is held still so the other acts alone.
    AcidBlob* forestBlob() {
        run = startZone("forest");
        if (!run) return nullptr;
        if (ObjectRegistry::findObjectsByType("AcidBlob").size() != 2) return nullptr;
        auto* pen = dynamic_cast<AcidBlob*>(ObjectRegistry::findObjectById(16));
        auto* ledge = dynamic_cast<AcidBlob*>(ObjectRegistry::findObjectById(17));
        if (!pen || !ledge) return nullptr;
        ledge->aiFrozen = true;
        // The one of the ledge's pen, brought down into the view, between the floor's two banks
        // (the room holds still what lies beyond).
        pen->setObjectPosition(Vec2(460, 60));
        return pen;
    }
    // Lets the blob settle on the floor in a plain stand state.
    void settle(AcidBlob* blob) {
        blob->aiFrozen = true;
        step(60);
        blob->stopCurrentAction();
        blob->stateDuration = 100;
        blob->aiFrozen = false;
    }
    template <class T> static int countListed() {
        int n = 0;
        for (GameObject* o : GameObject::allObjects)
            if (dynamic_cast<T*>(o) && !o->markedForRemoval) ++n;
        return n;
    }
    ContactInfo sword(AcidBlob* blob) {
        Collider* s = run->player->getSwordCollider();
        ContactInfo contact(s, blob->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = blob->getPosition();
        return contact;
    }
    Brambleway* run = nullptr;
};

TEST_F(AcidBlobRunTest, TheRoomMakesItsBlobsFromTheMap) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->life, 3);
    EXPECT_EQ(blob->attackPower, 2);
    EXPECT_EQ(blob->dropChance, 40);
    EXPECT_EQ(blob->getTypes(), (std::vector<std::string>{"NPC", "Ennemi", "NPC", "AcidBlob"}));
    // It lives: it stands, walks, turns and hops on the glade floor.
    // It may walk away and back, so the test looks at the whole stretch, not only its end.
    float left = blob->getPositionX(), right = left, low = blob->getPositionY(), high = low;
    for (int i = 0; i < 600; ++i) {
        step();
        left = std::min(left, blob->getPositionX());
        right = std::max(right, blob->getPositionX());
        low = std::min(low, blob->getPositionY());
        high = std::max(high, blob->getPositionY());
    }
    EXPECT_GT(right - left, 4.0f);
    EXPECT_GE(low, 59.5f);
    EXPECT_LT(high, 100);
}

// Walking is drawn by r 16..50. On the floor the way ahead is open; at the right end of the high
// block over the glade's left chamber, a drop to the floor lies ahead and the blob does not step off.
TEST_F(AcidBlobRunTest, GroundProbeRefusesAWalkOffALedge) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    settle(blob);
    blob->direction = 1;
    GameRandom::script({20});
    blob->onActionFinished();
    EXPECT_EQ(blob->state, AcidBlob::Walk);
    EXPECT_TRUE(blob->walkAllowed);
    EXPECT_EQ(blob->moveDirection, 1);
    EXPECT_EQ(blob->fatigue[1], 40); // the chosen state tires, the others rest

    blob->stopCurrentAction();
    blob->setObjectPosition(Vec2(80, 230));
    blob->aiFrozen = true;
    step(60); // down onto the block
    blob->aiFrozen = false;
    blob->stopCurrentAction();
    blob->direction = 1;
    GameRandom::script({20});
    blob->onActionFinished();
    EXPECT_FALSE(blob->walkAllowed);
    EXPECT_EQ(blob->moveDirection, 0);
    EXPECT_TRUE(blob->stateDone);
    // Turning back (r 51..65, then not toward the heroine), the way over the block is open.
    blob->fatigue = {0, 0, 0, 0, 0};
    GameRandom::script({55, 1});
    blob->onActionFinished();
    EXPECT_EQ(blob->direction, -1);
    blob->aiFrozen = true;
    step(); // the new facing shows at the end of the frame, the sensors with it
    blob->aiFrozen = false;
    GameRandom::script({20});
    blob->onActionFinished();
    EXPECT_EQ(blob->state, AcidBlob::Walk);
    EXPECT_TRUE(blob->walkAllowed);
}

// A guard of 2.1 s spits three times; each drop falls back, lands on the floor and leaves a small
// soul that hurts for 4 s; the drops and souls are then swept from the registry.
TEST_F(AcidBlobRunTest, GuardSpitsAcidThatLandsAndLeavesASoul) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    settle(blob);
    blob->fatigue[AcidBlob::Guard] = 0;
    GameRandom::script({95, 0});
    blob->onActionFinished();
    ASSERT_EQ(blob->state, AcidBlob::Guard);
    EXPECT_FLOAT_EQ(blob->stateDuration, 2.1f);
    const int listed = int(GameObject::allObjects.size());
    std::set<int> spat;
    AcidProjectile* first = nullptr;
    bool soulSeen = false;
    for (int i = 0; i < 240; ++i) {
        if (i == 130) blob->aiFrozen = true; // the guard is over: no next state
        step();
        for (GameObject* o : GameObject::allObjects) {
            auto* drop = dynamic_cast<AcidProjectile*>(o);
            if (drop) spat.insert(drop->id);
            if (drop && !first) (first = drop)->retain();
            soulSeen = soulSeen || dynamic_cast<SoulProjectile*>(o);
        }
    }
    EXPECT_EQ(spat.size(), 3u); // at 1.1, 1.55 and 2 s
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->damage, 2);
    EXPECT_TRUE(soulSeen);
    // Each soul lasts 4 s from its landing.
    for (int i = 0; i < 900 && countListed<AcidProjectile>() + countListed<SoulProjectile>() > 0; ++i)
        step();
    EXPECT_EQ(countListed<AcidProjectile>(), 0);
    EXPECT_EQ(countListed<SoulProjectile>(), 0);
    step(2);
    EXPECT_EQ(int(GameObject::allObjects.size()), listed);
    // Swept: the test's reference is the last one.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
}

// Three strikes, half a second apart: each knocks the blob away from the heroine; after the last
// knock-back it shakes, bursts into eight drops, and leaves its loot and a kill, and nothing that
// hurts where it was.
TEST_F(AcidBlobRunTest, StruckBySwordItIsKnockedBackDiesBurstsAndDropsLoot) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    // On the open floor past the rune door, clear of the banks at the rope's foot for the knock-backs
    // and the burst.
    blob->setObjectPosition(Vec2(250, blob->getPositionY()));
    settle(blob);
    blob->dropChance = 101; // the loot roll always gives a marble
    const float heroX = run->player->getPositionX();
    ASSERT_LT(heroX, blob->getPositionX());
    for (int strike = 0; strike < 3; ++strike) {
        ContactInfo contact = sword(blob);
        EXPECT_EQ(blob->onWeaponHit(contact, 1), 0);
        EXPECT_EQ(blob->onWeaponHit(contact, 1), 3); // still blinking
        EXPECT_EQ(blob->knockbackDirection, 1);
        const float x = blob->getPositionX();
        step(6);
        if (strike < 2) {
            EXPECT_GT(blob->getPositionX(), x);
        }
        step(30);
    }
    EXPECT_EQ(blob->life, 0);
    EXPECT_TRUE(blob->disabled);
    EXPECT_TRUE(blob->aiFrozen);
    EXPECT_EQ(countListed<AcidProjectile>(), 0);
    step(70);
    EXPECT_EQ(countListed<AcidProjectile>(), 8);
    EXPECT_FALSE(blob->sprite->isVisible());
    EXPECT_FALSE(blob->touchBox->enabled) << "gone, it no longer hurts her on touch";
    step(10);
    EXPECT_EQ(LootLog::calls().size(), 1u);
    EXPECT_EQ(LootLog::calls()[0].rfind("Bille::createAt", 0), 0u);
    // A real marble lies where the blob died.
    const std::vector<GameObject*> marbles = ObjectRegistry::findObjectsByType("Bille");
    ASSERT_EQ(marbles.size(), 1u);
    EXPECT_LT(marbles[0]->getPosition().distance(blob->getPosition()), 24.0f);
}

// Struck in mid-hop, the blob is knocked back, lands and draws its next state (here a stand), and
// her next blow after the blink lands too.
TEST_F(AcidBlobRunTest, StruckInMidHopItChoosesAgainAndTakesTheNextBlow) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    settle(blob);
    GameRandom::script({70, 0}); // a hop, forward
    blob->onActionFinished();
    ASSERT_EQ(blob->state, AcidBlob::Jump);
    ASSERT_TRUE(stepUntil([&] { return blob->airborne && !blob->body->grounded; }, 60));
    ContactInfo contact = sword(blob);
    ASSERT_EQ(blob->onWeaponHit(contact, 1), 0);
    GameRandom::script({0}); // the next draw: a stand
    EXPECT_TRUE(stepUntil([&] { return blob->state == AcidBlob::Stand; }, 60)) << "still in state " << blob->state;
    step(30);
    EXPECT_EQ(blob->onWeaponHit(contact, 1), 0);
    EXPECT_EQ(blob->life, 1);
}

// Leaving the room with its blobs' shots in the air, then the map: every one of them is destroyed
// and freed.
TEST_F(AcidBlobRunTest, NothingOutlivesTheMap) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    settle(blob);
    blob->spit();
    blob->burst();
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("AcidBlob") || o->isType("Projectile")) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_EQ(kept.size(), 11u);

    step(5);
    // Through the door to the next room: the shots in the air are swept; then the map goes.
    run->map->enterRoom(1);
    step(3);
    run->map->unload();
    step(2);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
}



// The common enemy shot in the same glade: a default shot meeting nothing bursts after 3 s, once,
// leaving its debris; a lobbed one passes a wall sideways and bursts only when it lands.
TEST_F(AcidBlobRunTest, ProjectileBurstsOnceAfterItsLifeTimeOrOnLanding) {
    ASSERT_NE(forestBlob(), nullptr);
    Projectile* shot = Projectile::create(Vec2(300, 200));
    ASSERT_NE(shot, nullptr);
    shot->body->velocity = shot->body->maxVelocity = Vec2::ZERO;
    shot->retain();
    step(170);
    EXPECT_FALSE(shot->markedForRemoval);
    step(20);
    EXPECT_TRUE(shot->markedForRemoval);
    EXPECT_EQ(debrisAt(Vec2(300, 200)), 1) << "the burst leaves its debris in the room";
    shot->explode();
    EXPECT_EQ(debrisAt(Vec2(300, 200)), 1);
    step(2);
    EXPECT_EQ(shot->getReferenceCount(), 1u); // swept by the map
    shot->release();

    // Thrown right from beside the left chamber's wall at x 72..84, falling onto the floor.
    Projectile* lob = Projectile::createWithSprite(Vec2(60, 100), "projectile", "");
    ASSERT_NE(lob, nullptr);
    lob->retain();
    lob->burstOnSolid = false;
    lob->burstOnLanding = true;
    lob->body->gravity = true;
    lob->body->direction = Vec2(1, 1);
    lob->body->velocity = Vec2(1, 0);
    lob->body->maxVelocity = Vec2(1, 4);
    lob->body->acceleration = Vec2(1, 1);
    lob->body->copyToAirParameters();
    for (int i = 0; i < 170 && !lob->markedForRemoval; ++i)
        step();
    EXPECT_TRUE(lob->markedForRemoval);
    EXPECT_GT(lob->getPositionX(), 84); // through the wall
    EXPECT_LT(lob->getPositionY(), 60); // burst on the floor, not on the wall
    lob->release();
}

// The far blob is placed facing left: it starts so, mirrored, and a room reset brings it back to
// that facing and to full life after it turned and was hurt.
TEST_F(AcidBlobRunTest, FacingFromTheMapComesBackOnReset) {
    ASSERT_NE(forestBlob(), nullptr);
    AcidBlob* far = nullptr;
    for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
        if (o->getPositionX() > 500) far = dynamic_cast<AcidBlob*>(o);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->direction, -1);
    EXPECT_TRUE(far->flipX);
    far->setObjectPosition(Vec2(500, far->getPositionY())); // into the view, where it runs
    far->direction = 1;
    far->life = 1;
    step(2); // the room wakes it at the end of a frame, it runs in the next
    EXPECT_FALSE(far->sprite->isFlippedX());
    far->reset();
    step(2);
    EXPECT_EQ(far->direction, -1);
    EXPECT_TRUE(far->sprite->isFlippedX());
    EXPECT_EQ(far->life, far->maxLife);
}

// Walking left into the room's left wall, the blob's walk ends at the wall, which it does not pass.
TEST_F(AcidBlobRunTest, AWalkIntoAWallEndsInAStand) {
    AcidBlob* blob = forestBlob();
    ASSERT_NE(blob, nullptr);
    blob->setObjectPosition(Vec2(34, 60)); // the wall's face is at x 12
    settle(blob);
    blob->direction = -1;
    blob->aiFrozen = true;
    step();
    blob->aiFrozen = false;
    GameRandom::script({20});
    blob->onActionFinished();
    ASSERT_EQ(blob->state, AcidBlob::Walk);
    ASSERT_TRUE(blob->walkAllowed); // a wall ahead is left to the contact rule
    int frames = 0;
    while (blob->walking && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_FALSE(blob->walking);
    EXPECT_LT(frames, 30); // about 11 px to the wall at 1 px a frame
    EXPECT_NE(blob->state, AcidBlob::Walk);
    EXPECT_GE(blob->collider->getRect().getMinX(), 12);
}

// A walker of the test's own (the walking enemies come later) placed in the glade: the step check
// looks for hazards just ahead, for ground under the spot ahead, and never leaves the room.
class Stepper final : public NeoEnnemi {
public:
    static Stepper* at(Vec2 position) {
        auto* s = new Stepper();
        ValueMap data;
        s->initWithData(data);
        s->setCollider(Collider::create(16, 16, "Stepper", "Stepper", s));
        s->listedTypes = {"DeadZone", "HitZone"};
        s->autorelease();
        s->place(position);
        return s;
    }
    // Colliders follow at once.
    void place(Vec2 position) {
        setObjectPosition(position);
        syncBody(0);
    }

private:
    Stepper() = default;
};

TEST_F(AcidBlobRunTest, GroundProbeChecksHazardsGroundAndRoom) {
    ASSERT_NE(forestBlob(), nullptr);
    step();
    Stepper* walker = Stepper::at(Vec2(460, 56)); // feet on the floor at 48
    walker->moveDirection = walker->walkDirection = 1;
    EXPECT_TRUE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 56)));
    EXPECT_TRUE(GroundProbe::checkMove(walker, GroundProbe::walkerForm(walker)));

    GameObject* pit = GameObject::create();
    pit->addType("DeadZone");
    pit->setCollider(Collider::create(10, 10, "DeadZone", "DeadZone", pit));
    pit->setObjectPosition(Vec2(473, 56));
    pit->update(0);
    EXPECT_FALSE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 56)));
    walker->moveDirection = -1;
    EXPECT_TRUE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 56)));

    // Airborne 30 above where it stood: the frogs' probe reaches 67 below its feet, the floor is 34
    // below; the walkers' probe at the foot finds nothing.
    walker->place(Vec2(300, 86));
    walker->moveDirection = walker->walkDirection = 1;
    EXPECT_TRUE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 56)));
    EXPECT_FALSE(GroundProbe::checkMove(walker, GroundProbe::walkerForm(walker)));

    // On the high block's right end, the floor is far below: no step off, but back over the block.
    walker->place(Vec2(80, 212));
    EXPECT_FALSE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 212)));
    walker->moveDirection = -1;
    EXPECT_TRUE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 212)));

    // Against the room's right side the spot ahead is outside the room.
    walker->place(Vec2(930, 56));
    walker->moveDirection = 1;
    EXPECT_FALSE(GroundProbe::checkMove(walker, GroundProbe::mainForm(walker, 56)));
}

} // namespace
