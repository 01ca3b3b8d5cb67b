// Tara's construction, its zones and how blows on them count, its posture, the start of its fight,
// reset and removal. The cycle, the shots, the phases and the hit reactions are in TaraAttacks.cpp,
// the death show in TaraDeath.cpp.
#include "bosses/Tara.h"

#include "actors/EnemyCommon.h"
#include "core/ResourceArchives.h"
#include "bosses/BossDeathShow.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

// Builds the boss's colliders and animations and turns sword contacts into counted blows. The
// enabled flag of a zone follows the posture, and for gem and eye the trigger flag on top of it
// says whether the window is open. update() moves the zones and asks the physics engine for their
// contacts; onTriggerEnter() passes a blow to the handler of its zone and reads from the lost life
// whether it counted. The destructor, destroyObject() and removeBody() all end in releaseParts(),
// which nulls what it gives back.
USING_NS_CC;

// The order must match TaraAnimations and taraFrameDelays, since one index serves all three. The
// names are also the keys of the animation map and the stems of the picture files.
const char* const Tara::taraAnimationNames[TaraAnimationCount] = {
    "tara_defstand", "tara_gemstand", "tara_crouchstand", "tara_crouchstandnogem", "tara_pregemstand",
    "tara_backgemdie", "tara_fall", "tara_getup", "tara_hitgem", "tara_hitweak",
    "tara_openmouth", "tara_shoot", "tara_unspiked", "tara_weak"};
const float Tara::taraFrameDelays[TaraAnimationCount] = {0.08f, 0.08f, 0.08f, 0.06f, 0.08f, 0.08f, 0.06f,
                                                         0.06f, 0.06f, 0.06f, 0.08f, 0.08f, 0.06f, 0.04f};

namespace {
const char* const kArchive = "tara.dat";

// A frame file of an animation: the name, then "_000" and one digit or "_00" and two.
std::string frameFile(const std::string& name, int i) {
    // The number is four digits wide up to 99: 7 gives "_0007.png" and 12 gives "_0012.png".
    return name + (i < 10 ? "_000" : "_00") + std::to_string(i) + ".png";
}

Collider* makeTaraZone(Tara* owner, const Rect& rect, const char* tag) {
    Collider* zone = Collider::create(rect.size.width, rect.size.height, "HitBox", "HitBox", owner);
    zone->addTag(tag);
    zone->setOffset(rect.origin.x, rect.origin.y);
    zone->trigger = true;
    // This reference belongs to the zone field of Tara that receives the result; releaseZone()
    // gives it back after taking the zone out of the engine.
    zone->retain();
    PhysicEngine::getInstance()->addCollider(zone);
    return zone;
}
} // namespace

Tara* Tara::create(ValueMap& data) {
    auto* boss = new Tara();
    if (!boss->initWithData(data)) {
        // Deleting is right here because the object is not yet autoreleased; releaseParts() in the
        // destructor skips parts that are still null.
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

Tara::~Tara() {
    dropEnigma();
    releaseParts();
}

bool Tara::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    return init();
}

bool Tara::init() {
    life = maxLife = 1000;
    stage = 0;
    eyeHits = gemHits = tailHits = 0;
    eyeHitsNeeded = gemHitsNeeded = tailHitsNeeded = kHitsNeeded;
    crouchedTouchRect = Rect(22, -87, 208, 66);
    platformRect = Rect(23, -88, 214, 66);
    standingTouchRect = Rect(0, -35, 134, 170);
    eyeRect = Rect(120, -80, 66, 66);
    gemRect = Rect(68, -106, 30, 30);
    tailRect = Rect(-132, -109, 42, 22);

    // The crouched body is a floor she can stand on, carried by a plain object of its own.
    platformObject = GameObject::create();
    platformObject->retain();
    platformObject->setObjectPosition(getPosition());
    Collider* platform = Collider::create(platformRect.size.width, platformRect.size.height, "Collider", "Collider",
                                          platformObject);
    platform->setOffset(platformRect.origin.x, platformRect.origin.y);
    // The boss starts upright, so there is no floor until setCrouched(true) turns it on.
    platform->setEnabled(false);
    platformObject->setCollider(platform);

    Collider* touch = Collider::create(standingTouchRect.size.width, standingTouchRect.size.height, "TouchBox",
                                       "Tara", this);
    touch->setOffset(standingTouchRect.origin.x, standingTouchRect.origin.y);
    setTriggerCollider(touch);

    tailZone = makeTaraZone(this, tailRect, "Tail");
    gemZone = makeTaraZone(this, gemRect, "Gem");
    eyeZone = makeTaraZone(this, eyeRect, "Eye");
    // Gem and eye start closed: zoneOpen() wants both enabled and trigger. The tail has no such
    // second step, so its enabled flag alone opens and shuts it.
    gemZone->trigger = false;
    eyeZone->trigger = false;
    tailZone->setEnabled(false);

    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }

    // Every frame is a picture of its own, so the body sprite lives outside any batch.
    setSpriteSheet(false, "tara" + std::to_string(zDepth), "tara");
    setSprite(Sprite::create());
    animationDurations.clear();
    for (int a = 0; a < TaraAnimationCount; ++a) {
        Vector<SpriteFrame*> frames;
        // Frames are counted by asking the archive for the next number, so a gap in the numbering
        // ends the animation there.
        for (int i = 0;; ++i) {
            const std::string file = frameFile(taraAnimationNames[a], i);
            Sprite* picture = archiveHolds(kArchive, file) ? createSpriteFromArchive(kArchive, file) : nullptr;
            if (!picture || !picture->getSpriteFrame()) break;
            if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
            frames.pushBack(picture->getSpriteFrame());
        }
        addAnimation(Animation::createWithSpriteFrames(frames, 0, 1), taraAnimationNames[a]);
        // Pushed even for an animation without frames, to keep the index in step with the enum.
        // Ten frames at 0.08 s give 0.8 s.
        animationDurations.push_back(static_cast<float>(frames.size()) * taraFrameDelays[a]);
    }
    // The body takes the size of its first stand frame, so the sprite is placed whole from the start.
    auto stand = animations.find(taraAnimationNames[TaraDefStand]);
    if (sprite && stand != animations.end() && !stand->second->getFrames().empty())
        sprite->setSpriteFrame(stand->second->getFrames().front()->getSpriteFrame());
    playAnimation(TaraDefStand, true);
    setFlipX(true);

    BossDeathShow::registerLightRayFrame();
    setName("Tara");
    addType("Tara");
    return true;
}

// An index outside the table gives 0, so a script that waits for it goes on without delay.
float Tara::duration(int animation) const {
    return animation >= 0 && static_cast<size_t>(animation) < animationDurations.size()
               ? animationDurations[static_cast<size_t>(animation)]
               : 0.0f;
}

void Tara::playAnimation(int animation, bool loop) {
    if (animation < 0 || animation >= TaraAnimationCount) return;
    auto found = animations.find(taraAnimationNames[animation]);
    if (found == animations.end()) return;
    // The animations are built with a delay of 0, so the pace is handed over here: a delay of 0.08
    // s becomes 12.5 frames per second.
    runAnimation(found->second, 1.0f / taraFrameDelays[animation], loop, false);
}

Collider* Tara::platformCollider() const { return platformObject ? platformObject->collider : nullptr; }

bool Tara::zoneOpen(const Collider* zone) { return zone && zone->enabled && zone->trigger; }

// The engine's getActionByTag() is not const, hence the cast; the lookup changes nothing. Only
// actions on the node itself are seen, not those on the body sprite.
bool Tara::reactionRunning() const { return const_cast<Tara*>(this)->getActionByTag(reactionActionTag) != nullptr; }

void Tara::update(float dt) {
    Boss::update(dt);
    const Vec2 at = getPosition();
    // Zones are moved before their contacts are asked for, or a blow would be tested against last
    // frame's place. Disabled ones move too, so they are in position when enabled.
    for (Collider* zone : {eyeZone, tailZone, gemZone})
        if (zone) zone->setPosition(at);
    // The zones belong to no slot of the object, so their contacts are asked for here.
    PhysicEngine* physics = PhysicEngine::getInstance();
    for (Collider* zone : {eyeZone, gemZone, tailZone})
        if (zone && zone->enabled) physics->processContacts(zone, ContactFilterTriggers);
}

void Tara::onTriggerEnter(ContactInfo& contact) {
    Collider* own = contact.colliderA;
    Collider* other = contact.colliderB;
    if (!own || !other || !other->hasTag("Sword")) return;
    // Her own sword handling hears of the blow too, from her side of the contact.
    ContactInfo mirrored(other, own);
    mirrored.state = contact.state;
    mirrored.ignore = contact.ignore;
    mirrored.suppress = contact.suppress;
    auto* wielder = static_cast<GameObject*>(other->owner);
    if (wielder) wielder->onTriggerEnter(mirrored);

    // The handlers return nothing, so the life is noted first and compared afterwards: a drop from
    // 1000 to 999 marks a blow that counted. A contact on the touch box matches no zone and leaves
    // the life as it was.
    const int before = life;
    if (own == tailZone)
        onTailHit();
    else if (own == gemZone && zoneOpen(gemZone))
        onGemHit();
    else if (own == eyeZone && zoneOpen(eyeZone))
        onEyeHit();

    if (life < before) {
        EnemyCommon::playHitEffect(this, contact);
    } else if (!flashing && !reactionRunning()) {
        // A blow that cost nothing bounces off, be it on a closed zone or on the body. During the
        // flash or a hit reaction it is ignored without the bounce.
        if (auto* heroine = wielder ? wielder->toPlayerObject() : nullptr) heroine->deflectSword();
    }
}

bool Tara::takeZoneHit() {
    if (reactionRunning() || flashing) return false;
    // One point is a token price: 4 blows on each of 3 zones over 3 stages come to 36 of the 1000
    // points.
    takeDamage(1);
    return true;
}

// --- posture and zones --------------------------------------------------------------------------

void Tara::setCrouched(bool crouched) {
    // Upright, the touch box and the gem are enabled; crouched, the platform and the eye. Gem and
    // eye both come out closed, so setGemOpen() or setEyeOpen() must follow this call, not precede
    // it. The tail is left as it is.
    const Rect& rect = crouched ? crouchedTouchRect : standingTouchRect;
    if (triggerCollider) {
        triggerCollider->setRect(Rect(Vec2::ZERO, rect.size));
        triggerCollider->setOffset(rect.origin.x, rect.origin.y);
        triggerCollider->setEnabled(!crouched);
    }
    if (Collider* platform = platformCollider()) {
        platform->setEnabled(crouched);
        platform->setPosition(platformObject->getPosition());
    }
    if (eyeZone) {
        eyeZone->setEnabled(crouched);
        eyeZone->trigger = false;
    }
    if (gemZone) {
        gemZone->setEnabled(!crouched);
        gemZone->trigger = false;
    }
    if (triggerCollider) triggerCollider->setPosition(getPosition());
}

void Tara::closeZones() {
    // Blows do not carry over: three on the gem are forgotten once the window shuts. The posture
    // stays, so gem and eye keep their enabled flag. A script running on this node is stopped as
    // well, so new steps must be started after this call.
    if (gemZone) gemZone->trigger = false;
    gemHits = 0;
    if (eyeZone) eyeZone->trigger = false;
    eyeHits = 0;
    if (tailZone) tailZone->setEnabled(false);
    tailHits = 0;
    stopActionByTag(cycleActionTag);
    // The hit reactions and the shaking go too; the body sprite's animation stays.
    stopAllActions();
}

void Tara::setGemOpen(bool open) {
    // This sets only the trigger flag; the gem takes blows if setCrouched(false) has also left it
    // enabled. The count starts afresh on opening and on closing.
    if (gemZone) gemZone->trigger = open;
    gemHits = 0;
}

void Tara::setEyeOpen(bool open) {
    if (eyeZone) eyeZone->trigger = open;
    eyeHits = 0;
}

// --- the fight's start ----------------------------------------------------------------------------

void Tara::startBattle() {
    // Cocos2d pauses actions added to a node that is not running, so the intro below would stand
    // still without this.
    if (!isRunning()) onEnter();
    if (gemZone) gemZone->trigger = false;
    if (eyeZone) eyeZone->trigger = false;
    if (tailZone) tailZone->setEnabled(false);
    if (Collider* platform = platformCollider()) platform->setEnabled(false);
    gemHits = tailHits = eyeHits = 0;
    // The cast gives null both when nothing has that name and when the object is of another type,
    // so later uses test the pointer.
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (!player) log("Tara %d: the map holds no heroine; the fight runs without her", id);
    if (player) player->lockControls();
    if (!sprite) return;
    // Counted from here, the title shows at 0.8 s, the controls return at 3.3 s and the first
    // cycle starts at 4 s. The sequence runs on the sprite, so stopping the node's actions does
    // not cut it short.
    sprite->runAction(Sequence::create(wait(0.8f), call([this] { showTitleBound("Tara"); }), wait(2.5f), call([this] {
                                           if (Camera2D::current) Camera2D::current->setEasedFollow(false);
                                           if (player) player->unlockControls();
                                       }),
                                       wait(0.7f), call([this] { startCycle(); }), nullptr));
}

// --- reset and removal -----------------------------------------------------------------------------

void Tara::reset() {
    Boss::reset();
    life = maxLife = 1000;
    stage = 0;
    stopActionByTag(reactionActionTag);
    stopActionByTag(cycleActionTag);
    // A word left on the board would call a fight that is no longer under way.
    dropEnigma();
    playAnimation(TaraDefStand, true);
}

void Tara::deactivate() {
    dropEnigma();
    Boss::deactivate();
}

void Tara::destroyObject() {
    // The guard makes a second call harmless. The parts go before the base class tears the object
    // down.
    if (destroyed) return;
    dropEnigma();
    releaseParts();
    Boss::destroyObject();
}

// The pointer comes by reference so that the field itself becomes null and a repeated call returns
// at once. The engine lets go of the zone before our reference does, as that may be the last one.
void Tara::releaseZone(Collider*& zone) {
    if (!zone) return;
    PhysicEngine::getInstance()->removeCollider(zone);
    zone->setEnabled(false);
    zone->release();
    zone = nullptr;
}

void Tara::releaseParts() {
    releaseZone(tailZone);
    releaseZone(gemZone);
    releaseZone(eyeZone);
    if (platformObject) {
        GameObject* platform = platformObject;
        // The field is cleared before the teardown, so a call that comes back here meanwhile finds
        // nothing to release.
        platformObject = nullptr;
        platform->removeCollider();
        // Gone for good: a listed object gives the registry's reference back with it.
        const bool listed = platform->isInWorld();
        platform->destroyObject();
        // Whether it is listed is read before destroyObject(), which may change the answer. The
        // autorelease() settles the registry's reference, the release() below the one retained in
        // init().
        if (listed) platform->autorelease();
        platform->release();
    }
}

void Tara::removeBody() {
    Boss::removeBody();
    dropEnigma();
    releaseParts();
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    // This only pointed at one of the animations just released, so it is cleared without a
    // release, unlike currentAnimate, which holds a reference of its own.
    currentAnimation = nullptr;
    CC_SAFE_RELEASE_NULL(currentAnimate);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const char* name : taraAnimationNames)
        for (int i = 0;; ++i) {
            // Walks the same names as init() and stops at the first number the archive lacks. The
            // caches hold references too, so the pictures would stay in memory if only the
            // animations were released.
            const std::string file = frameFile(name, i);
            if (!archiveHolds(kArchive, file)) break;
            frames->removeSpriteFrameByName(file);
            textures->removeTextureForKey(file);
        }
}
