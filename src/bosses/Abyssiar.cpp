// Abyssiar's construction, per-frame work, recoils, pattern choice, last stand, reset and removal.
// The patterns are in AbyssiarPatterns.cpp, the death show in AbyssiarDeath.cpp.
#include "bosses/Abyssiar.h"

#include "audio/AudioStrut.h"
#include "audio/FadeInValue.h"
#include "audio/SoundEngine.h"
#include "bosses/AbyWater.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SmoothyMoveTo.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <algorithm>

// Drives the boss through chains of timed actions on the node and its sprite, with hurtStage
// recording how far the fight has gone. startBattle plays the entrance and ends in
// chooseNextPattern, which starts one of four patterns. update watches the life percentage and
// breaks into a pattern with recoil, whose chain leads back to the chooser. die runs twice: the
// first call grants the last stand, the second hands over to the death sequence. Whatever changes
// course calls stopEverything first, or the old chain would go on beside the new one.
USING_NS_CC;

// Indexed by AbyssiarAnimations, as is kAnimationDelays, so the enum and both tables must keep the
// same order.
const char* const Abyssiar::kAnimationNames[AbyAnimationCount] = {
    "abyssiar_stand",     "abyssiar_suffer", "abyssiar_fly",    "abyssiar_charge",
    "abyssiar_magic",     "abyssiar_afterdeath", "abyssiar_burnout", "abyssiar_getin",
    "abyssiar_getout",    "abyssiar_finish", "abyssiar_death"};
const float Abyssiar::kAnimationDelays[AbyAnimationCount] = {0.05f, 0.05f, 0.05f, 0.04f, 0.04f, 0.05f,
                                                             0.05f, 0.04f, 0.06f, 0.06f, 0.06f};
// Each name is both a key in the boss's map data, where its value is an object id, and the name
// under which getPoint finds the position later.
const char* const Abyssiar::kPointNames[12] = {
    "PopStart",           "PopDeath",              "PopBoltLineLeft",         "PopBoltLineRight",
    "PopWaterBlastTopLeft", "PopWaterBlastTopRight", "PopWaterBlastBottomLeft", "PopWaterBlastBottomRight",
    "PopWaterfallLeft",   "PopWaterfallMiddle",    "PopWaterfallRight",       "PopSuffer"};

namespace {
const char* const kAbyssiarSheet = "abyssiar";
constexpr int kShadeTag = 234;
constexpr float kLightIntensity = 0.53f;
// Life points of the last stand.
constexpr int kLastStandLife = 6;
// Draws of the chooser before it settles on the wave pattern.
constexpr int kMaxDraws = 50;

Collider* makeBox(const Size& size, const char* name, Abyssiar* owner) {
    Collider* box = Collider::create(size.width, size.height, name, "Abyssiar", owner);
    box->setOffset(0, -24);
    return box;
}

} // namespace

Abyssiar* Abyssiar::create(ValueMap& data) {
    auto* boss = new Abyssiar();
    if (!boss->initWithData(data)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

Abyssiar::~Abyssiar() {
    if (eggLight) {
        // The shader's list holds this same pointer, so the light leaves the list before it is
        // deleted.
        if (lightingShader) lightingShader->removeLight(eggLight);
        delete eggLight;
    }
    // removeBody may have run already; it sets the box and the waves to null so they are not
    // released twice.
    if (touchBox) {
        PhysicEngine::getInstance()->removeCollider(touchBox);
        touchBox->release();
    }
    CC_SAFE_RELEASE(rightWave);
    CC_SAFE_RELEASE(leftWave);
    CC_SAFE_RELEASE(lightingShader);
}

bool Abyssiar::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    return init();
}

bool Abyssiar::init() {
    life = maxLife = 20;
    hurtStage = 0;
    // init and update read only the sizes of these four rectangles; the offset of both boxes comes
    // from makeBox.
    hitBoxRectFlying = Rect(0, 0, 70, 24);
    hitBoxRect = Rect(0, -24, 32, 46);
    touchBoxRectFlying = Rect(0, 0, 60, 16);
    touchBoxRect = Rect(0, -24, 24, 40);

    setTriggerCollider(makeBox(hitBoxRect.size, "HitBox", this));
    touchBox = makeBox(touchBoxRect.size, "TouchBox", this);
    touchBox->trigger = true;
    // The boss keeps its own reference, given back in removeBody or in the destructor.
    touchBox->retain();
    PhysicEngine::getInstance()->addCollider(touchBox);
    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }
    // Both boxes stay off until startBattle, so the waiting boss can neither be hit nor hurt by
    // touch.
    triggerCollider->setEnabled(false);
    touchBox->setEnabled(false);

    loadSpriteSheetFromArchive("abyssiar.dat", kAbyssiarSheet);
    setSpriteSheet(true, kAbyssiarSheet + std::to_string(zDepth), kAbyssiarSheet);
    Sprite* picture = Sprite::createWithSpriteFrameName("abyssiar_stand_0000.png");
    // An empty sprite stands in for a missing frame, so the code below has a picture to work on.
    if (!picture) picture = Sprite::create();
    // Unseen until startBattle sets the opacity to 255.
    picture->setOpacity(0);
    setSprite(picture);
    animationDurations.clear();
    for (int i = 0; i < AbyAnimationCount; ++i) {
        Animation* animation = buildAnimation(kAnimationNames[i], kAbyssiarSheet);
        if (animation) addAnimation(animation, kAnimationNames[i]);
        const size_t frames = animation ? animation->getFrames().size() : 0;
        // A missing animation still adds an entry, of 0 seconds, to keep the list in step with the
        // enum. Ten frames at 0.05 s give 0.5 s.
        animationDurations.push_back(static_cast<float>(frames) * kAnimationDelays[i]);
    }
    playAnimation(kAnimationNames[AbyStand], 20, true, false);

    rightWave = AbyWater::create(true);
    leftWave = AbyWater::create(false);
    // create returns the waves autoreleased; without these references they could be gone before
    // the first wave pattern.
    CC_SAFE_RETAIN(rightWave);
    CC_SAFE_RETAIN(leftWave);
    BossDeathShow::registerLightRayFrame();

    setName("Abyssiar");
    addType("Abyssiar");

    GameRoom* room = GameRoom::currentRoom();
    lightingShader = room ? room->lighting : nullptr;
    CC_SAFE_RETAIN(lightingShader);
    // Made even in a room without lighting, and owned by the boss, which deletes it in the
    // destructor.
    eggLight = new LightSource();
    eggLight->sheetName = "Abyssiar";
    eggLight->intensity = kLightIntensity;
    // Placed and sized before the shader gets it, so it does not start out with unset values.
    placeLight();
    if (lightingShader &&
        std::find(lightingShader->lights.begin(), lightingShader->lights.end(), eggLight) == lightingShader->lights.end())
        lightingShader->addLight(eggLight);

    shadeSprite = Sprite::createWithSpriteFrameName("abyssiar_stand_0000.png");
    if (shadeSprite && sprite) {
        shadeSprite->setColor(Color3B::BLACK);
        shadeSprite->setFlippedX(sprite->isFlippedX());
        shadeSprite->setOpacity(static_cast<GLubyte>(sprite->getOpacity() * 80 / 255));
        const Size size = sprite->getContentSize();
        shadeSprite->setPosition(size.width / 2, size.height / 2);
        // The sprite owns the shade as its child; shadeSprite is a plain pointer with no reference
        // of its own.
        sprite->addChild(shadeSprite, 1, kShadeTag);
    }
    return true;
}

// Gives 0 for an animation beyond the list, so a wait built on it simply passes at once.
float Abyssiar::duration(AbyssiarAnimations animation) const {
    return static_cast<size_t>(animation) < animationDurations.size() ? animationDurations[animation] : 0;
}

Vec2 Abyssiar::standingSpot(const std::string& pointName) const {
    // Lifts the point by half the object's height less 12: a height of 60 gives 18.
    return getPoint(pointName) + Vec2(0, objectSize.height / 2 - 12);
}

void Abyssiar::placeLight() {
    if (!eggLight || !sprite) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    eggLight->follow(sprite->getPosition(), zoom);
    // The light grows with the camera's zoom, to 540 px at zoom 2; without a camera the zoom
    // counts as 1.
    eggLight->size = Size(270 * zoom, 270 * zoom);
    eggLight->placeHalo(eggLight->intensity * 255);
}

void Abyssiar::updateShade() {
    if (!shadeSprite || !currentAnimation || !sprite) return;
    const auto& frames = currentAnimation->getFrames();
    const int index = getCurrentFrameIndex();
    // The frame index can lie past the end of the current animation, and the shade then keeps its
    // last picture.
    if (index >= static_cast<int>(frames.size())) return;
    if (LightingShader::passEnabled && eggLight && eggLight->enabled) {
        // A child does not follow its parent's animation, so frame, flip, centre and opacity are
        // copied over each time. A sprite at opacity 128 gets a shade at 128 * 80 / 255 = 40.
        shadeSprite->setSpriteFrame(frames.at(static_cast<size_t>(index))->getSpriteFrame());
        shadeSprite->setFlippedX(sprite->isFlippedX());
        const Size size = sprite->getContentSize();
        shadeSprite->setPosition(size.width / 2, size.height / 2);
        shadeSprite->setOpacity(static_cast<GLubyte>(sprite->getOpacity() * 80 / 255));
        shadeSprite->setVisible(true);
    } else {
        shadeSprite->setVisible(false);
    }
}

void Abyssiar::update(float dt) {
    Boss::update(dt);
    if (sprite) sprite->setFlippedX(flipX);
    // Looked up with find, since operator[] would add an empty entry for a missing animation.
    // Flying is judged by the animation now playing, not by the pattern.
    auto fly = animations.find(kAnimationNames[AbyFly]);
    const bool flying = currentAnimation && fly != animations.end() && currentAnimation == fly->second;
    const Size touchSize = flying ? touchBoxRectFlying.size : touchBoxRect.size;
    const Size hitSize = flying ? hitBoxRectFlying.size : hitBoxRect.size;
    // The rectangle is replaced only when the size differs, which is when flying starts or ends.
    if (touchBox && !touchBox->getRect().size.equals(touchSize)) touchBox->setRect(Rect(Vec2::ZERO, touchSize));
    if (triggerCollider && !triggerCollider->getRect().size.equals(hitSize)) {
        triggerCollider->setRect(Rect(Vec2::ZERO, hitSize));
        triggerCollider->setPosition(getPosition());
    }
    const int percent = getLifePercent();
    // One stage is taken per frame. A blow from 60 to 15 percent starts the first recoil now and
    // the second on the next update, which replaces it. At stage 3, the last stand, neither
    // condition holds.
    if (percent < 50 && hurtStage == 0) {
        hurtStage = 1;
        recoil();
    } else if (percent < 20 && hurtStage == 1) {
        hurtStage = 2;
        recoil();
    }
    // Moved after the checks above, so box, light and shade all use the boss's position in this
    // frame.
    if (touchBox) touchBox->setPosition(getPosition());
    placeLight();
    updateShade();
}

void Abyssiar::stopEverything() {
    // Chains run on both nodes: the entrance on the sprite, recoils and the last stand on the boss
    // itself.
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    // The animation went with the sprite's actions: the next one named starts afresh.
    stopAnimation();
}

void Abyssiar::animate(AbyssiarAnimations animation, bool loop) {
    switch (animation) {
    case AbyCharge:
        playSound(AudioStrut::vivazed_charge);
        break;
    case AbyMagic:
        playSound(AudioStrut::vivazed_magic);
        break;
    case AbyGetIn:
    case AbyGetOut:
        playSound(AudioStrut::vivazed_inout);
        break;
    case AbySuffer:
        playSound(AudioStrut::vivazed_hurt);
        break;
    default:
        break;
    }
    // Callers that use playAnimation directly, such as recoil and startBattle, play the matching
    // sound themselves.
    playAnimation(kAnimationNames[animation], 1.0f / kAnimationDelays[animation], loop, false);
}

void Abyssiar::setLightEnabled(bool on) {
    if (eggLight) eggLight->enabled = on;
}

void Abyssiar::recoil() {
    stopEverything();
    setFlipX(false);
    // Pattern 1 is the wave ride. Its waves are separate objects that stopping the boss's actions
    // does not send away.
    if (currentPattern == 1) withdrawWaves();
    playSound(AudioStrut::vivazed_hurt);
    playAnimation(kAnimationNames[AbySuffer], 20, false, false);
    // No hits count during the retreat; both boxes come back on when the boss stands again.
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (touchBox) touchBox->setEnabled(false);
    // The move takes 0.8 s and the wait covers what is left of the suffer animation: at 1.5 s that
    // is 0.7, and never less than 0.2. After 2 s of standing the next pattern is chosen.
    runAction(Sequence::create(SmoothyMoveTo::create(0.8f, standingSpot("PopStart")),
                               wait(std::max(0.2f, duration(AbySuffer) - 0.8f)), call([this] {
                                   if (touchBox) touchBox->setEnabled(true);
                                   if (triggerCollider) triggerCollider->setEnabled(true);
                                   animate(AbyStand, true);
                               }),
                               wait(2.0f), call([this] { chooseNextPattern(); }), nullptr));
}

void Abyssiar::startBattle() {
    // Actions advance only on a running node, so a boss not yet entered is entered here.
    if (!isRunning()) onEnter();
    // Emptied so that a battle started again does not list each point twice.
    points.clear();
    for (const char* name : kPointNames) {
        auto property = data.find(name);
        const int objectId = property != data.end() ? property->second.asInt() : 0;
        GameObject* marker = nullptr;
        for (GameObject* object : GameObject::allObjects)
            if (object->id == objectId) {
                marker = object;
                break;
            }
        // A point the map does not give is a map mistake: the boss keeps to where it was placed
        // rather than flying off to nowhere.
        Vec2 position = getInitialPosition();
        if (marker)
            position = marker->getPosition();
        else
            log("Abyssiar %d: room point %s names no object of the room (id %d)", id, name, objectId);
        // Added for every name, with or without a marker, so that getPoint has an entry for all
        // twelve.
        points.push_back({position, Size(24, 24), name});
    }
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (player) player->lockControls();
    // Moved into place before the sprite becomes visible below.
    setObjectPosition(standingSpot("PopStart"));
    playSound(AudioStrut::vivazed_inout);
    playAnimation(kAnimationNames[AbyGetOut], 1.0f / kAnimationDelays[AbyGetOut], false, false);
    if (sprite) sprite->setOpacity(255);
    if (triggerCollider) triggerCollider->setEnabled(true);
    if (touchBox) touchBox->setEnabled(true);
    if (!sprite) return;
    // With an entrance of 1.2 s, the boss stands and its title shows at 1.2 s, the player gets the
    // controls back at 3.7 s and the first pattern starts at 4.4 s.
    sprite->runAction(Sequence::create(wait(duration(AbyGetOut)), call([this] {
                                           animate(AbyStand, true);
                                           showTitleBound("Vivazed");
                                       }),
                                       wait(2.5f), call([this] {
                                           if (Camera2D::current) Camera2D::current->setEasedFollow(false);
                                           if (player) player->unlockControls();
                                       }),
                                       wait(0.7f), call([this] { chooseNextPattern(); }), nullptr));
}

// Above 50 percent patterns 0 and 1 are allowed, from 50 down to just above 20 patterns 1 and 2,
// and from 20 down patterns 1, 2 and 3. Pattern 1 passes at any life, which is why the chooser can
// fall back on it.
bool Abyssiar::patternAllowed(int c, int lifePercent) {
    if (lifePercent > 50 && (c == 2 || c == 3)) return false;
    if (lifePercent <= 50 && c == 0) return false;
    if (lifePercent > 20 && c == 3) return false;
    return true;
}

void Abyssiar::chooseNextPattern() {
    stopEverything();
    playAnimation(kAnimationNames[AbyStand], 20, true, false);
    const int percent = getLifePercent();
    setFlipX(false);
    const int previous = currentPattern;
    int draws = 0;
    do {
        const int c = GameRandom::next() % 4;
        // A draw that is not allowed becomes the previous pattern, which the loop condition then
        // rejects like a repeat. At 60 percent after pattern 0, draws of 0, 2 and 3 all go round
        // again and only 1 ends the loop.
        currentPattern = patternAllowed(c, percent) ? c : previous;
        if (++draws > kMaxDraws) {
            // Reached on the 51st draw. This is the one way a pattern can follow itself, when the
            // previous one was already 1.
            if (currentPattern == previous) currentPattern = 1;
            break;
        }
    } while (currentPattern == previous);
    switch (currentPattern) {
    case 0:
        throwBallFan();
        break;
    case 1:
        rideWaves();
        break;
    case 2:
        throwAimedBalls();
        break;
    default:
        callBoltStorm();
        break;
    }
}

void Abyssiar::die() {
    stopEverything();
    setFlipX(false);
    // The first call does not kill. It adds six life points, so a boss at 0 goes on with 6, and
    // sets stage 3, which sends the next call to the death sequence.
    if (hurtStage != 3) {
        if (currentPattern == 1) withdrawWaves();
        life += kLastStandLife;
        hurtStage = 3;
        playSound(AudioStrut::vivazed_hurt);
        playAnimation(kAnimationNames[AbySuffer], 20, false, false);
        if (player) {
            player->stop();
            player->inCutscene = true;
        }
        if (touchBox) touchBox->setEnabled(false);
        // The player is held for the 1 s move and half a second more. The chain ends without
        // chooseNextPattern, so the boss stays in the finish animation and starts no further
        // pattern.
        runAction(Sequence::create(SmoothyMoveTo::create(1.0f, standingSpot("PopSuffer")),
                                   call([this] { animate(AbyFinish, true); }), wait(0.5f), call([this] {
                                       if (player) player->inCutscene = false;
                                   }),
                                   nullptr));
        return;
    }
    GameRoom* room = GameRoom::currentRoom();
    auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
    if (event && event->player) event->player->inCutscene = true;
    // The boss named by the room event takes precedence; this one plays its own death when there
    // is no event or the event has none.
    Boss* dying = event && event->boss ? event->boss : this;
    dying->playDeathSequence();
}

void Abyssiar::reset() {
    GameObject::reset();
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    flashing = bossDead = false;
    life = maxLife = 20;
    // Goes back together with life: left at 3, the next die would skip the last stand.
    hurtStage = 0;
}

// The argument is ignored. The light leaves the shader's list here, but the object itself lives on
// until the destructor.
void Abyssiar::setDead(bool) {
    bossDead = true;
    if (eggLight) {
        eggLight->enabled = false;
        if (lightingShader) lightingShader->removeLight(eggLight);
    }
    LightingShader::passEnabled = true;
}

void Abyssiar::removeBody() {
    Boss::removeBody();
    if (touchBox) {
        PhysicEngine::getInstance()->removeCollider(touchBox);
        touchBox->release();
        // Null tells update and the destructor that the box is gone.
        touchBox = nullptr;
    }
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    // Pointed at one of the animations just released, and updateShade would read it.
    currentAnimation = nullptr;
    CC_SAFE_RELEASE_NULL(currentAnimate);
    // The shade belongs to the sprite, so the pointer is dropped without a release.
    shadeSprite = nullptr;
    // Comes after the animations are released, since they refer to frames of this sheet.
    unloadSpriteSheet(kAbyssiarSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey("abyssiar.png");
    // Walks the addresses of the two members, so each can be set to null and the destructor does
    // not release it again.
    for (AbyWater** wave : {&rightWave, &leftWave}) {
        AbyWater* w = *wave;
        if (!w) continue;
        w->removeTriggerCollider();
        if (w->sprite) {
            w->sprite->removeFromParentAndCleanup(false);
            w->sprite->release();
            // Cleared before the wave leaves: its leave would touch the sprite it no longer holds.
            w->sprite = nullptr;
        }
        // Gone for good, not only paused: a wave still in the room holds the registry's reference,
        // which only its leave for good gives back.
        w->leaveForGood();
        // The boss's own reference goes last, after the final call on the wave.
        w->release();
        *wave = nullptr;
    }
    if (eggLight && lightingShader) lightingShader->removeLight(eggLight);
}
