// The boss base: tags, invulnerability and its flicker, the sword's one point, the arena's points,
// the title banner and the frozen heart container.
#include "actors/Boss.h"

#include "actors/EnemyCommon.h"
#include "core/GameGlobals.h"
#include "effects/CustomLabel.h"
#include "effects/Smoothstep.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/GameHUD.h"

#include <algorithm>

// Carries the parts of a fight that bosses share: blows, flicker, arena points, reward and banner.
// A sword contact enters through onTriggerEnter, goes first to the sword's owner and then to
// takeDamage, which lowers life and opens the invulnerable window; update counts that window down
// and shows it on the sprite. The reward comes from the installed rewardMaker, and the boss keeps
// one reference to it until a new reward replaces it or the boss is destroyed.
USING_NS_CC;

const Vec2 Boss::kNoPoint(-99999, -99999);
Boss::RewardMaker Boss::rewardMaker = nullptr;
Boss::RewardTaken Boss::rewardTaken = nullptr;

Boss::~Boss() {
    if (reward) reward->release();
}

// GameObject::init is not called from here and must have run before, as it would set cullable back
// to true. addType overwrites type on each call, so type ends as "Ennemi" while isType answers for
// all four tags.
bool Boss::init() {
    addType("Boss");
    addType("Hittable");
    addType("HitZone");
    addType("Ennemi");
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    flashing = bossDead = false;
    cullable = false;
    reward = nullptr;
    attackPower = 1;
    return true;
}

void Boss::syncPosition() {
    GameObject::syncPosition();
    attackPower += difficultyBonus;
}

void Boss::update(float dt) {
    GameObject::update(dt);
    invulnerabilityTimer -= dt;
    if (!flashing) return;
    if (invulnerabilityTimer > 0) {
        // With the 0.5 s window the phase falls from 12 * 0.5 = 6 towards 0.
        const int opacity = static_cast<int>(255 * pingPongSmoothstep(12 * invulnerabilityTimer, 0, 1));
        if (sprite) sprite->setOpacity(static_cast<GLubyte>(opacity & 0xff));
    } else {
        if (sprite) sprite->setOpacity(255);
        flashing = false;
    }
}

void Boss::takeDamage(int damage) {
    // A beaten boss takes no more blows, and does not flicker for them.
    if (invulnerabilityTimer > 0 || bossDead || life == 0) return;
    if (life > 0) {
        life = std::max(life - damage, 0);
        if (life == 0) die();
    }
    // The killing blow gets here too, so it also flickers. A negative life is not lowered, but the
    // boss still flickers.
    invulnerabilityTimer = invulnerabilityDuration;
    flashing = true;
}

void Boss::onTriggerEnter(ContactInfo& contact) {
    Collider* own = contact.colliderA;
    Collider* other = contact.colliderB;
    if (!own || !own->trigger || !other || !other->hasTag("Sword")) return;
    // The heroine's own sword handling hears of the blow too, from her side of the contact.
    ContactInfo reversed(other, own);
    reversed.state = contact.state;
    if (auto* wielder = static_cast<GameObject*>(other->owner)) wielder->onTriggerEnter(reversed);
    // Life is compared around the blow so that a hit during the invulnerable window gives no
    // effect or sound.
    const int before = life;
    takeDamage(1);
    if (life < before) EnemyCommon::playHitEffect(this, contact);
}

void Boss::reset() {
    GameObject::reset();
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    flashing = bossDead = false;
}

void Boss::pauseObject() {
    if (paused || disabled) return;
    paused = true;
    if (sprite) sprite->pause();
    pause();
}

// Pairs with Boss::pauseObject, which saves no body or visibility state; GameObject::resumeObject
// would put back flags that this pause never recorded.
void Boss::resumeObject() {
    if (!paused || disabled) return;
    paused = false;
    if (sprite) sprite->resume();
    resume();
}

void Boss::removeBody() {
    bossDead = true;
    unscheduleUpdate();
    if (sprite) {
        sprite->removeFromParentAndCleanup(false);
        sprite->release();
        sprite = nullptr;
    }
    removeTriggerCollider();
    removeCollider();
    removeRigidBody();
}

Vec2 Boss::getPoint(const std::string& name) const {
    for (const BossPoint& point : points)
        if (point.name == name) return point.position;
    return kNoPoint;
}

void Boss::spawnReward() {
    if (!rewardMaker) return;
    GameObject* made = rewardMaker(kRewardContent);
    if (!made) return;
    if (reward) reward->release();
    reward = made;
    reward->retain();
    reward->enableBodies();
    reward->setObjectPosition(getPosition());
    if (RigidBody* b = reward->body) {
        b->direction = Vec2(0, 0.5f);
        b->auxVector1 = Vec2(0, 0.5f);
        b->velocity = Vec2(0, -0.5f);
        b->maxVelocity = Vec2(0, 0.5f);
    }
}

void Boss::showTitle(const std::string& name, float holdTime) {
    CustomLabel* label = CustomLabel::createWithFontBitmapOnly(name, "font.png", 1);
    GameHUD* hud = GameHUD::existing();
    if (!label || !hud) return;
    // Counted from the middle of the view, 38 - halfHeight lies 38 above the bottom edge: a height
    // of 240 gives -82.
    const float halfHeight = Director::getInstance()->getVisibleSize().height / 2;
    hud->showFading(label, Vec2(0, 38 - halfHeight), 0.7f, holdTime);
}
