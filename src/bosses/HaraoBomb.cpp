// Harao's bomb: its fuse of red flashes, its burst into four missiles, and its end.
#include "bosses/HaraoBomb.h"

#include "core/GameGlobals.h"
#include "effects/OneShotEffects.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

USING_NS_CC;

namespace {
// The flashes after the 5 s of stillness: how many, and the gap after each.
struct Flashes {
    int count;
    float gap;
};
constexpr Flashes kFuse[] = {{2, 0.45f}, {2, 0.35f}, {2, 0.25f}, {2, 0.15f}, {2, 0.10f}, {6, 0.05f}, {1, 0.0f}};
constexpr float kStill = 5.0f;
constexpr float kRed = 0.05f;
} // namespace

HaraoBomb* HaraoBomb::create() {
    auto* bomb = new HaraoBomb();
    if (!bomb->init()) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    return bomb;
}

bool HaraoBomb::init() {
    if (!GameObject::init()) return false;
    zDepth = 4;
    setSpriteSheet(true, "harao" + std::to_string(zDepth), "harao");
    Sprite* picture = Sprite::createWithSpriteFrameName("harao_bomb.png");
    setSprite(picture ? picture : Sprite::create());
    if (!isRunning()) onEnter();

    Vector<FiniteTimeAction*> fuse;
    fuse.pushBack(DelayTime::create(kStill));
    auto tint = [this](Color3B colour) {
        return CallFunc::create([this, colour] {
            if (sprite) sprite->setColor(colour);
        });
    };
    for (const Flashes& run : kFuse)
        for (int i = 0; i < run.count; ++i) {
            fuse.pushBack(tint(Color3B::RED));
            fuse.pushBack(DelayTime::create(kRed));
            fuse.pushBack(tint(Color3B::WHITE));
            if (run.gap > 0) fuse.pushBack(DelayTime::create(run.gap));
        }
    fuse.pushBack(CallFunc::create([this] { explode(); }));
    fuse.pushBack(CallFunc::create([this] { deactivate(); }));
    runAction(Sequence::create(fuse));
    addType("HaraoBomb");
    return true;
}

void HaraoBomb::explode() {
    playFx("death_medium", getObjectPosition(), 8, 1.0f / 32);
    // Right, up, left, down.
    static const Vec2 kAxes[4] = {Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0), Vec2(0, -1)};
    for (int k = 0; k < 4; ++k) {
        Projectile* missile = Projectile::createWithSpeed(16, getPosition(), "harao_missil", "");
        if (!missile) continue;
        missile->smallBurstEffect = true;
        const bool horizontal = k % 2 == 0;
        if (missile->triggerCollider)
            missile->triggerCollider->setRect(horizontal ? Rect(0, 0, 36, 7) : Rect(0, 0, 7, 36));
        missile->damage = 3 + difficultyBonus;
        if (missile->sprite) missile->sprite->setRotation(90.0f * k);
        if (RigidBody* b = missile->body) {
            const Vec2 v = kAxes[k] * 6;
            b->direction = b->auxVector1 = b->velocity = v;
            b->maxVelocity = Vec2(std::fabs(v.x), std::fabs(v.y));
        }
        missile->addType("BossElement");
    }
    if (sprite) sprite->setVisible(false);
}

void HaraoBomb::deactivate() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    // Nothing else holds a spent bomb: it leaves the registry for good, its last reference going
    // through the pool so the fuse step that ends it still runs on a live object.
    if (destroyed) return;
    const bool listed = isInWorld();
    destroyObject();
    if (listed) autorelease();
}
