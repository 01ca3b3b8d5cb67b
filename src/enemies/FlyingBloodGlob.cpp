// The blood glob's soul drops.
#include "enemies/FlyingBloodGlob.h"

#include "enemies/SoulProjectile.h"
#include "physics/RigidBody.h"

// Adds a timed drop to the flying glob, whose movement and light it inherits. updateBehaviour
// counts shotTimer down and calls shoot when it runs out; the count rests while the glob is
// disabled.
USING_NS_CC;

namespace {
const FlyingGlob::Kind kBloodGlob{"FlyingBloodGlob", "flyingbloodglob"};
} // namespace

FlyingBloodGlob::FlyingBloodGlob() : FlyingGlob(kBloodGlob) {}

FlyingBloodGlob* FlyingBloodGlob::create(ValueMap& data, LightingShader* lighting) {
    auto* glob = new FlyingBloodGlob();
    if (!glob->initWithData(data, lighting)) {
        delete glob;
        return nullptr;
    }
    glob->autorelease();
    return glob;
}

bool FlyingBloodGlob::init() {
    FlyingGlob::init();
    // At zero the first drop falls on the first enabled update, not an interval later.
    shotTimer = 0;
    return true;
}

void FlyingBloodGlob::updateBehaviour(float dt) {
    // Skips FlyingGlob's own version, so the light is refreshed once, at the end.
    NeoEnnemi::updateBehaviour(dt);
    if (!disabled) {
        shotTimer -= dt;
        if (shotTimer <= 0) {
            shoot();
            // Set afresh, not added to, so a long frame yields one drop.
            shotTimer = kShotInterval;
        }
    }
    refreshLight();
}

SoulProjectile* FlyingBloodGlob::shoot() {
    SoulProjectile* drop = SoulProjectile::create(getPosition() + Vec2(0, -4), false, zDepth);
    if (!drop) return nullptr;
    drop->fadeOnImpact = true;
    drop->lingerTime = 2.0f;
    if (RigidBody* b = drop->body) {
        b->wholeMove = true;
        b->frozen = false;
        b->gravity = true;
        b->direction = Vec2(0, 1);
        b->auxVector1 = Vec2(0, 1);
        b->velocity = Vec2(0, -1);
        b->maxVelocity = Vec2(0, 4);
    }
    return drop;
}

