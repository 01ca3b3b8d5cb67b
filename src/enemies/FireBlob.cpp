// The fire blob's draw, hops, embers, light and burst.
#include "enemies/FireBlob.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/BlobSenses.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <cmath>

USING_NS_CC;

const std::array<std::string, 5> FireBlob::animationNames = {"fireblob_stand", "fireblob_walk", "fireblob_prejump",
                                                             "fireblob_jump", "fireblob_fallimpact"};

namespace {

enum Anim { AnimStand, AnimWalk, AnimPrejump, AnimJump, AnimLanding };
const float kAnimationFps[5] = {20, 100.0f / 3, 20, 100.0f / 3, 100.0f / 3};
const bool kAnimationLoops[5] = {true, true, false, false, false};
const float kStartWeights[4] = {5, 30, 15, 15};
constexpr float kLightSize = 130;
constexpr float kHaloOpacity = 178.5f;

const FireBlob::Variety kFireKind{
    "FireBlob",
    &FireBlob::animationNames,
    3,
    2,
    {10, 35, 15, 25},
    [] { return static_cast<float>(GameRandom::next() % 4) * 0.5f + 1.5f; },
    [] { return GameRandom::next() % 3 < 2; },
    40,
    28,
    26,
    true,
    Color3B(150, 0, 24),
};

} // namespace

FireBlob::FireBlob() : FireBlob(kFireKind) {}

FireBlob* FireBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new FireBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

FireBlob::~FireBlob() {
    if (touchBox) touchBox->release();
}

bool FireBlob::initWithData(ValueMap& data, LightingShader* shader) {
    GameObject::initWithData(data);
    NonPlayable::init();
    Ennemi::init();
    lighting = shader;
    return init();
}

bool FireBlob::init() {
    setSpriteSheet(true, "blobzs" + std::to_string(zDepth), "blobzs");
    setName(kind.name);
    addType(kind.name);
    life = maxLife = kind.life;
    attackPower = kind.attack;
    dropChance = 40;
    deathEffectSize = 2;
    invulnerabilityDuration = 0.5f;
    knockbackDuration = 0.17f;
    resetWeights();
    actionKind = Stand;
    actionDuration = 1.0f;
    actionElapsed = 0;
    actionFinished = false;
    moveTarget = Vec2(kNoTarget, kNoTarget);
    aiStopped = false;

    if (!body) setRigidBody(EnemyCommon::blobBody());
    Collider* main = Collider::create(22, 20, kind.name, kind.name, this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    if (kind.burning) main->ignoreList.push_back("Projectile");
    setCollider(main);
    Collider* hitBox = Collider::create(22, 10, "HitBox", "HitBox", this);
    hitBox->setOffset(0, -7);
    setTriggerCollider(hitBox);
    touchBox = Collider::create(10, 10, "TouchBox", "TouchBox", this);
    touchBox->setOffset(0, -7);
    touchBox->trigger = true;
    touchBox->retain();
    touchBox->setPosition(getPosition());
    registerTouchBox(true);
    for (int i = 0; i < kSensorCount; ++i) {
        Collider* sensor = Collider::create(16, 22, sensorNames[i], "EnnemiIA", this);
        sensor->setOffset(sensorOffsets[i].x, sensorOffsets[i].y);
        sensor->trigger = true;
        sensor->ignoreList = {"Ennemi", "Player", "EnnemiIA", "NPC"};
        if (kind.burning) sensor->ignoreList.insert(sensor->ignoreList.begin() + 3, {"Projectile", "SoulProjectile"});
        sensor->retain();
        sensor->setPosition(getPosition());
        sensors[i] = sensor;
    }

    const std::array<std::string, 5>& names = *kind.names;
    setSprite(Sprite::createWithSpriteFrameName(names[AnimStand] + "_0000.png"));
    for (const std::string& name : names)
        addAnimation(buildAnimation(name, "blobzs"), name);
    playNamedAnimation(names[AnimStand], 1.0f / kAnimationFps[AnimStand], true);
    moveChecks.fill(false);

    glow.light(lighting, kind.lightColour, kind.name, 0.4f);
    refreshLight();
    return true;
}

PlayerObject* FireBlob::hero() {
    GameObject* found = EnemyCommon::findPlayer();
    return found ? found->toPlayerObject() : nullptr;
}

void FireBlob::resetWeights() {
    for (int i = 0; i < 4; ++i)
        actionWeights[i] = kStartWeights[i];
}

void FireBlob::refreshLight() { glow.place(getPosition(), kLightSize, kHaloOpacity); }

void FireBlob::updateBehaviour(float dt) {
    Ennemi::updateBehaviour(dt);
    if (touchBox) touchBox->setPosition(getPosition());
    // The remembered spot starts at the origin, so the first frame always leaves an ember.
    if (kind.burning && lastEmberPosition.distance(getPosition()) > kEmberStep) {
        lastEmberPosition = getPosition();
        dropEmber();
    }
    if (knockedBack) {
        hopRequested = landing = walking = airborne = false;
        counterHop = kind.burning;
    }
    BlobSenses::steer(this, actionKind == Hop, !actionFinished && !landing && !hopRequested, kind.hopDrift);
    refreshLight();
}

void FireBlob::updateAI(float dt) {
    if (aiStopped) return;
    if (actionFinished) {
        onActionFinished();
        return;
    }
    switch (actionKind) {
    case Stand:
        actionElapsed += dt;
        if (actionElapsed >= actionDuration) actionFinished = true;
        break;
    case Walk:
        actionElapsed += dt;
        if (BlobSenses::stepWalk(this, actionElapsed, actionDuration, moveTarget.x, kNoTarget, walking))
            actionFinished = true;
        break;
    case Turn: actionFinished = true; break;
    case Hop:
        if (BlobSenses::stepHop(this, kind.hopHeight, moveTarget.x, kNoTarget, hopRequested, airborne, landing))
            actionFinished = true;
        break;
    default: break;
    }
    if (actionFinished) onActionFinished();
}

void FireBlob::canWalkAhead(int) {
    moveChecks.fill(false);
    moveChecks[CanWalk] = BlobSenses::canWalkAhead(this).walk;
}

void FireBlob::canHop(int direction) {
    const BlobSenses::Moves moves = BlobSenses::canHop(this, direction != 0);
    moveChecks.fill(false);
    moveChecks[CanHopUp] = moves.hopUp;
    moveChecks[CanHopForward] = moves.hopForward;
}

void FireBlob::onActionFinished() {
    if (aiStopped) return;
    const float x = getPositionX();
    if (counterHop && !knockedBack) {
        actionKind = Hop;
        actionFinished = false;
        counterHop = false;
        hopRequested = true;
        actionDuration = -1;
        actionElapsed = 0;
        PlayerObject* h = hero();
        direction = moveDirection = h && h->getPositionX() > x ? 1 : -1;
        canHop(direction);
        if (moveChecks[CanHopForward]) {
            moveTarget = Vec2(x + direction * kind.hopReach, kNoTarget);
        } else if (moveChecks[CanHopUp]) {
            moveTarget = Vec2(kNoTarget, kNoTarget); // it drifts toward her while in the air
        } else {
            hopRequested = false;
            actionFinished = true;
        }
        return;
    }

    const int chosen = BlobSenses::drawTired(kind.baseWeights.data(), actionWeights.data(), 4, Stand);
    actionKind = chosen;
    actionFinished = false;
    switch (chosen) {
    case Stand:
        moveDirection = 0;
        actionDuration = kind.standDuration();
        actionElapsed = 0;
        moveTarget = Vec2(kNoTarget, kNoTarget);
        break;
    case Walk:
        moveDirection = direction;
        walking = true;
        actionDuration = -1;
        actionElapsed = 0;
        canWalkAhead(direction);
        if (!moveChecks[CanWalk]) {
            actionFinished = true;
            moveDirection = 0;
            walking = false;
        }
        moveTarget = moveDirection ? Vec2(x + moveDirection * 24, kNoTarget) : Vec2(kNoTarget, kNoTarget);
        break;
    case Turn: {
        BlobSenses::turn(this);
        actionDuration = -1;
        actionElapsed = 0;
        moveTarget = Vec2(kNoTarget, kNoTarget);
        break;
    }
    case Hop: {
        hopRequested = true;
        actionDuration = -1;
        actionElapsed = 0;
        const bool forward = kind.hopsForward();
        canHop(forward ? -direction : 0);
        if (forward && moveChecks[CanHopForward]) {
            moveTarget = Vec2(x + direction * kind.hopReach, kNoTarget);
        } else if (moveChecks[CanHopUp]) {
            moveTarget = Vec2(kNoTarget, kNoTarget);
        } else {
            hopRequested = false;
            actionFinished = true;
        }
        break;
    }
    default: break;
    }
}

void FireBlob::wallStop(ContactInfo& contact) {
    if (actionKind == Walk && BlobSenses::wallAhead(this, contact, moveDirection)) stopCurrentAction();
}

void FireBlob::stopCurrentAction() {
    playNamedAnimation((*kind.names)[AnimStand], 1.0f / kAnimationFps[AnimStand], true);
    hopRequested = landing = walking = airborne = false;
    moveDirection = 0;
    moveChecks.fill(false);
    resetWeights();
    BlobSenses::forgetSensors(this);
    actionKind = Stand;
    actionFinished = false;
    actionDuration = 1.0f;
    actionElapsed = 0;
    moveTarget = Vec2(kNoTarget, kNoTarget);
}

void FireBlob::applyFacing() {
    int index = AnimStand;
    if (hopRequested)
        index = AnimPrejump;
    else if (landing)
        index = AnimLanding;
    else if (airborne)
        index = AnimJump;
    else if (walking)
        index = AnimWalk;
    // An animation already playing is not restarted.
    playNamedAnimation((*kind.names)[index], 1.0f / kAnimationFps[index], kAnimationLoops[index]);
    NonPlayable::applyFacing();
}

SoulProjectile* FireBlob::makeSoul(Vec2 at) { return SoulProjectile::create(at, false, zDepth, lighting); }

SoulProjectile* FireBlob::dropEmber() {
    const Vec2 centre = collider ? collider->getPosition() : getPosition();
    const float h = collider ? collider->getRect().size.height : 20;
    SoulProjectile* ember = makeSoul(centre - Vec2(0, h / 2 - 6));
    if (!ember) return nullptr;
    ember->stopOnSolid = false;
    if (RigidBody* b = ember->body) {
        b->gravity = true;
        b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2::ZERO;
        b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
    // It stays 3 s where it fell, fades for 1 s and goes; the room keeps it until then.
    if (Sprite* s = ember->sprite) {
        s->stopActionByTag(SoulProjectile::kLifeTimeTag);
        Action* stay = Sequence::create(DelayTime::create(3.0f), FadeOut::create(1.0f),
                                        CallFunc::create([ember] { ember->removeShot(); }), nullptr);
        stay->setTag(SoulProjectile::kLifeTimeTag);
        s->runAction(stay);
    }
    return ember;
}

void FireBlob::deathBurst() {
    int left = 0, right = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec2 centre = collider ? collider->getPosition() : getPosition();
        const int dx = GameRandom::next() % 7 - 3;
        const int dy = GameRandom::next() % 7 - 3;
        SoulProjectile* soul = makeSoul(centre + Vec2(dx, dy));
        if (!soul) continue;
        soul->fadeOnImpact = true;
        soul->lingerTime = 2.0f;
        int d = GameRandom::next() % 2 == 1 ? 1 : -1;
        (d < 0 ? left : right) += 1;
        if (left > 5)
            d = 1;
        else if (right > 5)
            d = -1;
        // Real divisions: the even souls lob short, the odd ones far.
        float vx, vy;
        if (i % 2 == 0) {
            vy = static_cast<float>(GameRandom::next() % 50) / 60 + 3.75f;
            vx = (static_cast<float>(GameRandom::next() % 80) / 100 + 0.4f) * d;
        } else {
            vy = static_cast<float>(GameRandom::next() % 60) / 60 + 4.85f;
            vx = (static_cast<float>(GameRandom::next() % 90) / 100 + 1.5f) * d;
        }
        BlobSenses::aim(soul->body, d, vx, vy, 6);
    }
}

void FireBlob::die() {
    stopCurrentAction();
    if (triggerCollider) triggerCollider->setEnabled(false);
    disabled = true;
    glow.switchOff();
}

void FireBlob::vanish() {
    Ennemi::vanish();
    // Out of sight, it no longer burns her on touch.
    if (touchBox) touchBox->setEnabled(false);
}

void FireBlob::startDeath() {
    if (!kind.burning) {
        Ennemi::startDeath();
        return;
    }
    // Once: the base asks again every frame while the dead blob is still trembling.
    if (aiStopped) return;
    if (!isRunning()) onEnter();
    aiStopped = true;
    stopAnimation();
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                   if (collider) collider->setEnabled(false);
                                   if (body) body->setActive(false);
                                   BlobSenses::tremble(this);
                               }),
                               DelayTime::create(1.0f), CallFunc::create([this] {
                                   deathBurst();
                                   Ennemi::deathSequence();
                               }),
                               nullptr));
}

void FireBlob::reset() {
    NonPlayable::reset();
    life = maxLife;
    actionDuration = 1.0f;
    moveDirection = 0;
    moveChecks.fill(false);
    resetWeights();
    refreshLight();
}

void FireBlob::activate() {
    GameObject::activate();
    if (isInWorld()) registerTouchBox(true);
}

void FireBlob::deactivate() {
    GameObject::deactivate();
    registerTouchBox(false);
}

void FireBlob::destroyObject() {
    registerTouchBox(false);
    GameObject::destroyObject();
}

void FireBlob::registerTouchBox(bool on) {
    if (!touchBox) return;
    if (on)
        PhysicEngine::getInstance()->addCollider(touchBox);
    else
        PhysicEngine::getInstance()->removeCollider(touchBox);
}
