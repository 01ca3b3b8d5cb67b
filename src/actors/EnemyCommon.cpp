// Shared enemy effects and bookkeeping.
#include "actors/EnemyCommon.h"

#include "actors/ArenaLock.h"
#include "actors/GameObject.h"
#include "actors/Hittable.h"
#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "effects/OneShotEffects.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Holds the steps that both enemy bases run on an object they pass in: finding the heroine,
// blinking, hit and death effects, loot and kill count. No state is kept between calls; the
// heroine and the arena event are looked up by name in GameObject::allObjects when they are
// needed. A death runs as effect, hide, then finishDeath, whose delayed action sits on the sprite
// because the object's own update has stopped by then.
USING_NS_CC;

namespace EnemyCommon {

GameObject* findPlayer() {
    auto found = std::find_if(GameObject::allObjects.begin(), GameObject::allObjects.end(),
                              [](GameObject* o) { return o->getName() == "Player"; });
    return found == GameObject::allObjects.end() ? nullptr : *found;
}

// Standing on exactly her x gives -1.
int awayFromPlayer(const GameObject* self) {
    GameObject* player = findPlayer();
    return player && self->getPositionX() > player->getPositionX() ? 1 : -1;
}

bool playerInArea(Collider* area, const GameObject* self) {
    if (!area) return false;
    area->setPosition(self->getPosition());
    GameObject* player = findPlayer();
    return player && player->triggerCollider && area->getRect().intersectsRect(player->triggerCollider->getRect());
}

void stepBlink(GameObject* self, float& timer, float dt) {
    // The timer keeps falling below 0, which Ennemi::updateBehaviour relies on when it waits for
    // less than -1. wasRunning limits the reset to one frame, so an opacity set later is not
    // overwritten.
    const bool wasRunning = timer > 0;
    timer -= dt;
    if (!self->sprite) return;
    if (timer > 0) {
        // One flicker lasts 2 pi / 50, about 0.126 s, so a 0.5 s window shows about four; the
        // value runs from 0 (cos -1) to 255 (cos 1).
        const int opacity = static_cast<int>((std::cos(50.0f * timer) + 1.0f) * 255.0f * 0.5f);
        self->sprite->setOpacity(static_cast<GLubyte>(opacity & 0xff));
    } else if (wasRunning) {
        self->sprite->setOpacity(255);
    }
}

void playHitEffect(const GameObject* self, const ContactInfo& contact) {
    Collider* a = contact.colliderA;
    Collider* b = contact.colliderB;
    if (!a || !b) return;
    if (a->owner == self) std::swap(a, b); // a: the attacker's, b: the enemy's
    Vec2 dir = b->getPosition() - a->getPosition();
    dir.normalize();
    // With the enemy along (0.6, 0.8) and an attacker's collider of 20 by 10, the effect stands
    // (6, 4) from the attacker's centre. If both centres coincide, dir stays zero and the effect
    // stands on that centre.
    const Vec2 at = a->getPosition() + Vec2(dir.x * a->getSize().x * 0.5f, dir.y * a->getSize().y * 0.5f);
    playSheetFx("hitmonstre", at, "fxsSpriteSheet", 20, false, 0.03f);
    SoundEngine::getInstance()->playEffect(42);
}

void deathEffect(const GameObject* self, const std::string& name) {
    playFx(name, self->getPosition() + Vec2(0, 12), 8, 0.03125f);
}

void playDeathEffect(const GameObject* self, int size) {
    SoundEngine::getInstance()->playEffect(43);
    static const char* const names[] = {"death_big", "death_medium", "death_small"};
    if (size >= 0 && size <= 2) deathEffect(self, names[size]);
}

void countKill(GameObject* self) {
    if (!self->isType("LightHead") && !self->isType("DarkHead")) {
        // The arena of the room she is in counts it, whether it has started or is already won.
        const int room = LayersGesture::current ? LayersGesture::current->roomId : self->roomId;
        auto event = std::find_if(GameObject::allObjects.begin(), GameObject::allObjects.end(), [room](GameObject* o) {
            return o->getName() == "KillEnnemiesEvent" && o->roomId == room;
        });
        // The event is found by name and room alone, so the cast skips one that is no ArenaLock.
        if (event != GameObject::allObjects.end())
            if (auto* arena = dynamic_cast<ArenaLock*>(*event)) arena->addKill();
    }
    if (CSteamAchievements* stats = SteamManager::getInstance()->achievements) stats->incrementStat("Kills");
}

void finishDeath(GameObject* self, Hittable* life) {
    // Taken now, since the object may have moved when the loot drops 0.1 s later. Without a sprite
    // there is no delayed step, so neither the loot nor the switching off happens, but the kill
    // still counts.
    const Vec2 where = self->getPosition();
    if (self->sprite)
        self->sprite->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([self, life, where] {
                                                 if (self->collider) self->collider->setEnabled(false);
                                                 if (self->body) self->body->setActive(false);
                                                 life->dropLoot(where);
                                             }),
                                             nullptr));
    countKill(self);
}

void addDifficultyBonus(Hittable* life, int& attackPower) {
    life->life += difficultyBonus;
    life->maxLife += difficultyBonus;
    attackPower += difficultyBonus;
}

void endKnockbackMotion(RigidBody* body) {
    if (!body) return;
    body->auxVector1.x = 1;
    body->maxVelocity.x = 1;
    body->velocity.x = 0;
}

namespace {
// A body falling under gravity with `pull` per frame, its moves capped by `limits`, the air set
// a copy of the ground set.
RigidBody* groundBody(float pull, cocos2d::Vec2 limits) {
    RigidBody* b = RigidBody::create();
    b->direction = cocos2d::Vec2(0, pull);
    b->auxVector1 = cocos2d::Vec2(1, 2);
    b->velocity = cocos2d::Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = limits;
    b->auxVector3 = cocos2d::Vec2::ZERO;
    // Must follow the ground values, which it copies.
    b->copyToAirParameters();
    b->gravity = true;
    b->wholeMove = b->frozen = false;
    return b;
}
} // namespace

RigidBody* walkerBody() {
    return groundBody(1.5f, cocos2d::Vec2(1, 5));
}

RigidBody* blobBody() {
    return groundBody(0.5f, cocos2d::Vec2(1, 4));
}

void hide(GameObject* self) {
    // Actions on the sprite go on although it is hidden, so the delayed step of finishDeath still
    // runs.
    self->unscheduleUpdate();
    if (self->sprite) self->sprite->setVisible(false);
}

} // namespace EnemyCommon
