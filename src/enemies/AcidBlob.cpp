// The acid blob's senses, states, shots and death.
#include "enemies/AcidBlob.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/AcidProjectile.h"
#include "enemies/BlobSenses.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <cmath>

USING_NS_CC;

namespace {

const float kAnimationFps[6] = {20, 1 / 0.03f, 20, 1 / 0.03f, 1 / 0.03f, 1 / 0.03f};
const bool kAnimationLoops[6] = {true, true, false, false, false, true};
const float kWeights[5] = {15, 35, 15, 25, 15};
const float kStartFatigue[5] = {5, 30, 15, 15, 15};
const float kSpitInstants[] = {1.1f, 1.55f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6};

void playSound(int id) { SoundEngine::getInstance()->playEffect(id); }

const AcidBlob::Kind kAcidKind{"AcidBlob", AcidBlob::animationNames, Color3B(81, 95, 26), true, true};

} // namespace

AcidBlob::AcidBlob() : AcidBlob(kAcidKind) {}

AcidBlob* AcidBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new AcidBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

AcidBlob::~AcidBlob() {
    for (Collider* box : {smallTouchBox, bigTouchBox})
        if (box) box->release();
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool AcidBlob::initWithData(ValueMap& data, LightingShader* shader) {
    if (!Ennemi::initWithData(data)) return false;
    setName(kind.name);
    addType(kind.name);
    life = maxLife = 3;
    attackPower = 2;
    dropChance = 40;

    Collider* main = Collider::create(22, 20, kind.name, kind.name, this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* hitBox = Collider::create(22, 10, "HitBox", "HitBox", this);
    hitBox->setOffset(0, -7);
    setTriggerCollider(hitBox);
    smallTouchBox = Collider::create(10, 10, "TouchBox", "TouchBox", this);
    smallTouchBox->setOffset(0, -7);
    smallTouchBox->trigger = true;
    smallTouchBox->retain();
    bigTouchBox = Collider::create(22, 14, "TouchBox", "TouchBox", this);
    bigTouchBox->setOffset(0, -7);
    bigTouchBox->trigger = true;
    bigTouchBox->ignoreList = {"Ennemi", "NPC", "Collectible"};
    bigTouchBox->setEnabled(false);
    bigTouchBox->retain();
    registerTouchBoxes(true);
    for (int i = 0; i < kSensorCount; ++i) {
        Collider* sensor = Collider::create(16, 22, sensorNames[i], "EnnemiIA", this);
        sensor->setOffset(sensorOffsets[i].x, sensorOffsets[i].y);
        sensor->trigger = true;
        sensor->ignoreList = {"Ennemi", "Player", "EnnemiIA", "NPC"};
        sensor->retain();
        sensor->setPosition(getPosition());
        sensors[i] = sensor;
    }

    setRigidBody(EnemyCommon::blobBody());

    setSpriteSheet(true, "blobzs" + std::to_string(zDepth), "blobzs");
    setSprite(Sprite::createWithSpriteFrameName(kind.names[0] + "_0000.png"));
    for (int i = 0; i < 6; ++i)
        addAnimation(buildAnimation(kind.names[i], "blobzs"), kind.names[i]);
    playNamedAnimation(kind.names[0], 1.0f / kAnimationFps[0], true);

    CC_SAFE_RETAIN(shader);
    lighting = shader;
    light = new LightSource();
    light->color = kind.lightColour;
    light->intensity = 178.5f / 255.0f;
    light->sheetName = kind.name;
    light->falloff[0] = 0.4f;
    light->falloff[1] = light->falloff[2] = 0.0f;
    if (lighting && !lighting->hasLight(light)) lighting->addLight(light);
    placeLight();

    resetFatigue();
    state = Stand;
    stateDuration = 1.0f;
    stateTimer = 0;
    stateDone = false;
    return true;
}

void AcidBlob::resetFatigue() {
    for (int i = 0; i < 5; ++i)
        fatigue[i] = kStartFatigue[i];
}

void AcidBlob::placeLight() {
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(130 * zoom, 130 * zoom);
    light->placeHalo(178.5f);
}

void AcidBlob::updateBehaviour(float dt) {
    Ennemi::updateBehaviour(dt);
    for (Collider* box : {smallTouchBox, bigTouchBox})
        if (box) box->setPosition(getPosition());
    if (knockedBack) jumpPending = landing = walking = airborne = guarding = spitEnabled = touchActive = false;
    BlobSenses::steer(this, state == Jump, !stateDone && !landing && !jumpPending, 18);
    placeLight();
}

void AcidBlob::applyFacing() {
    int index = 0;
    if (jumpPending)
        index = 2;
    else if (landing)
        index = 4;
    else if (airborne)
        index = 3;
    else if (walking)
        index = 1;
    else if (guarding)
        index = 5;
    animationIndex = index;
    // An animation already playing is not restarted (runAnimation keeps the current one).
    playNamedAnimation(kind.names[index], 1.0f / kAnimationFps[index], kAnimationLoops[index]);
    NonPlayable::applyFacing();
}

void AcidBlob::startGuard(float duration) {
    stopCurrentAction();
    setBigTouchBox(true);
    guarding = true;
    spitEnabled = false;
    touchActive = true;
    moveDirection = 0;
    stateDuration = duration;
    stateTimer = 0;
    target = Vec2(kNoTarget, kNoTarget);
    state = Guard;
    playSound(50);
}

void AcidBlob::updateAI(float dt) {
    if (aiFrozen) return;
    // The heroine dropping onto the blob makes it guard at once.
    if (GameObject* hero = EnemyCommon::findPlayer()) {
        RigidBody* heroBody = hero->body;
        const Vec2 h = hero->getPosition();
        const float x = getPositionX();
        const float dirX = heroBody ? heroBody->direction.x : 0;
        const bool approaching = h.distance(getPosition()) < 72 &&
                                 (std::fabs(h.x - x) < 12 || (dirX > 0 && x > h.x) || (dirX < 0 && x < h.x));
        if (approaching && heroBody) {
            if (heroBody->velocity.y < 0 && !playerFalling && !heroBody->grounded)
                startGuard(static_cast<float>(GameRandom::next() % 25) / 10 + 1.5f);
            playerFalling = !heroBody->grounded && heroBody->velocity.y < 0;
        }
    }

    if (!stateDone) {
        switch (state) {
        case Stand:
            stateTimer += dt;
            if (stateTimer >= stateDuration) stateDone = true;
            break;
        case Walk:
            stateTimer += dt;
            if (BlobSenses::stepWalk(this, stateTimer, stateDuration, target.x, kNoTarget, walking)) stateDone = true;
            break;
        case Turn: stateDone = true; break;
        case Jump:
            if (BlobSenses::stepHop(this, 18, target.x, kNoTarget, jumpPending, airborne, landing)) stateDone = true;
            break;
        case Guard:
            if (spitEnabled) {
                for (float instant : kSpitInstants)
                    if (stateTimer <= instant && instant < stateTimer + dt) {
                        spit();
                        break;
                    }
            }
            stateTimer += dt;
            if (!guarding && !touchActive && stateTimer > 0.6f) {
                guarding = touchActive = true;
                setBigTouchBox(true);
                playSound(50);
            }
            if (stateTimer >= stateDuration) {
                stateDone = true;
                guarding = spitEnabled = touchActive = false;
                setBigTouchBox(false);
            }
            break;
        default: break;
        }
    }
    if (stateDone) onActionFinished();
}

void AcidBlob::onActionFinished() {
    const int chosen = BlobSenses::drawTired(kWeights, fatigue.data(), 5, Guard);

    state = chosen;
    stateDone = false;
    const float x = getPositionX();
    switch (chosen) {
    case Stand:
        moveDirection = 0;
        stateDuration = static_cast<float>(GameRandom::next() % 4) * 0.5f + 1.5f;
        stateTimer = 0;
        target = Vec2(kNoTarget, kNoTarget);
        break;
    case Walk:
        moveDirection = direction;
        walking = true;
        stateDuration = -1;
        stateTimer = 0;
        probeWalk();
        if (!walkAllowed) {
            stateDone = true;
            moveDirection = 0;
            walking = false;
        }
        target = moveDirection ? Vec2(x + moveDirection * 24, kNoTarget) : Vec2(kNoTarget, kNoTarget);
        break;
    case Turn: {
        BlobSenses::turn(this);
        stateDuration = -1;
        stateTimer = 0;
        target = Vec2(kNoTarget, kNoTarget);
        break;
    }
    case Jump: {
        jumpPending = true;
        stateDuration = -1;
        stateTimer = 0;
        const int forward = GameRandom::next() % 3 < 2 ? -direction : 0;
        probeJump(forward);
        if (forward != 0 && jumpForwardAllowed) {
            target = Vec2(x - forward * 28, kNoTarget);
        } else {
            target = Vec2(kNoTarget, kNoTarget);
            if (!jumpUpAllowed) {
                stateDone = true;
                jumpPending = false;
            }
        }
        break;
    }
    case Guard: {
        guarding = false;
        spitEnabled = kind.spits;
        touchActive = false;
        moveDirection = 0;
        stateDuration = static_cast<float>(GameRandom::next() % 25) / 10 + 2.1f;
        stateTimer = 0;
        target = Vec2(kNoTarget, kNoTarget);
        if (sprite) {
            Action* blink = Repeat::create(Sequence::create(TintTo::create(0, 255, 0, 0), DelayTime::create(0.06f),
                                                            TintTo::create(0, 255, 255, 255),
                                                            DelayTime::create(0.06f), nullptr),
                                           5);
            blink->setTag(kBlinkTag);
            sprite->runAction(blink);
        }
        break;
    }
    default: break;
    }
}

void AcidBlob::probeWalk() {
    walkAllowed = BlobSenses::canWalkAhead(this).walk;
    jumpUpAllowed = jumpForwardAllowed = false;
}

void AcidBlob::probeJump(int forward) {
    const BlobSenses::Moves moves = BlobSenses::canHop(this, forward != 0);
    walkAllowed = false;
    jumpUpAllowed = moves.hopUp;
    jumpForwardAllowed = moves.hopForward;
}

void AcidBlob::wallContact(ContactInfo& contact) {
    if (state == Walk && BlobSenses::wallAhead(this, contact, moveDirection)) stopCurrentAction();
}

void AcidBlob::stopBlink() {
    if (!sprite) return;
    sprite->stopActionByTag(kBlinkTag);
    sprite->setColor(Color3B::WHITE);
}

void AcidBlob::setBigTouchBox(bool on) {
    if (bigTouchBox) bigTouchBox->setEnabled(on);
}

void AcidBlob::stopCurrentAction() {
    animationIndex = 0;
    playNamedAnimation(kind.names[0], 1.0f / kAnimationFps[0], true);
    stopBlink();
    state = Stand;
    stateDone = false;
    stateDuration = 1.0f;
    stateTimer = 0;
    target = Vec2(kNoTarget, kNoTarget);
    jumpPending = landing = walking = airborne = guarding = spitEnabled = touchActive = false;
    moveDirection = 0;
    walkAllowed = jumpUpAllowed = jumpForwardAllowed = false;
    resetFatigue();
    BlobSenses::forgetSensors(this);
}

int AcidBlob::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0 || guarding) return 3;
    stopBlink();
    return Ennemi::onWeaponHit(contact, damage);
}

void AcidBlob::die() {
    stopCurrentAction();
    if (triggerCollider) triggerCollider->setEnabled(false);
    disabled = true;
    stopBlink();
    setBigTouchBox(false);
    if (light) light->enabled = false;
}

void AcidBlob::startDeath() {
    if (!kind.bursts) {
        Ennemi::startDeath();
        return;
    }
    // Once: the base asks again every frame while the dead blob is still shaking.
    if (aiFrozen) return;
    if (!isRunning()) onEnter();
    aiFrozen = true;
    stopAnimation();
    auto shake = CallFunc::create([this] {
        if (collider) collider->setEnabled(false);
        if (body) body->setActive(false);
        BlobSenses::tremble(this);
    });
    runAction(Sequence::create(DelayTime::create(0.1f), shake, DelayTime::create(1.0f),
                               CallFunc::create([this] {
                                   burst();
                                   Ennemi::deathSequence();
                               }),
                               nullptr));
}

AcidProjectile* AcidBlob::makeShot() {
    const Vec2 from = collider ? collider->getPosition() : getPosition();
    const int dy = GameRandom::next() % 7 - 3;
    const int dx = GameRandom::next() % 7 - 3;
    return AcidProjectile::create(from + Vec2(dx, dy), 10, lighting);
}

void AcidBlob::aimShot(AcidProjectile* shot, int d, float vx, float vy, float maxY) {
    BlobSenses::aim(shot->body, d, vx, vy, maxY);
}

void AcidBlob::spit() {
    playSound(45);
    AcidProjectile* shot = makeShot();
    if (!shot) return;
    shot->hitsAnySolid = false;
    shot->hitsSolidsWhileFalling = true;
    shot->hitsPushables = true;
    const int d = GameRandom::next() % 2 == 0 ? 1 : -1;
    const float vy = static_cast<float>(GameRandom::next() % 110) / 60 + 3.25f;
    const float vx = (static_cast<float>(GameRandom::next() % 180) / 100 + 0.25f) * d;
    aimShot(shot, d, vx, vy, 5.1f);
}

void AcidBlob::burst() {
    int left = 0, right = 0;
    for (int i = 0; i < 8; ++i) {
        AcidProjectile* shot = makeShot();
        if (!shot) continue;
        shot->hitsAnySolid = true;
        int d = GameRandom::next() % 2 == 0 ? 1 : -1;
        (d < 0 ? left : right) += 1;
        if (left > 5)
            d = 1;
        else if (right > 5)
            d = -1;
        float vx, vy;
        if (i % 2 == 1) {
            vy = static_cast<float>(GameRandom::next() % 60) / 60 + 4.85f;
            vx = (static_cast<float>(GameRandom::next() % 90) / 100 + 1.5f) * d;
        } else {
            vy = static_cast<float>(GameRandom::next() % 50) / 60 + 3.75f;
            vx = (static_cast<float>(GameRandom::next() % 80) / 100 + 0.4f) * d;
        }
        aimShot(shot, d, vx, vy, 6);
    }
}

void AcidBlob::reset() {
    NonPlayable::reset();
    life = maxLife;
    stopBlink();
    setBigTouchBox(false);
    stateDuration = 1.0f;
    moveDirection = 0;
    walkAllowed = jumpUpAllowed = jumpForwardAllowed = false;
    resetFatigue();
    placeLight();
}

void AcidBlob::deactivate() {
    GameObject::deactivate();
    setBigTouchBox(false);
    registerTouchBoxes(false);
}

void AcidBlob::activate() {
    GameObject::activate();
    if (isInWorld()) registerTouchBoxes(true);
}

void AcidBlob::destroyObject() {
    registerTouchBoxes(false);
    GameObject::destroyObject();
}

void AcidBlob::registerTouchBoxes(bool on) {
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* box : {smallTouchBox, bigTouchBox}) {
        if (!box) continue;
        if (on)
            engine->addCollider(box);
        else
            engine->removeCollider(box);
    }
}
