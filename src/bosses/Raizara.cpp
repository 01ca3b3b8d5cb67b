// Raizara's construction, per-frame position checks, entrance, contacts (weak spot, rodeo, sword
// deflection), the heroine's knock-back, reset and removal. The moves are in RaizaraMoves.cpp, the
// death show in RaizaraDeath.cpp.
#include "bosses/Raizara.h"

#include "actors/EnemyCommon.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossDeathShow.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/AccelerateMove.h"
#include "effects/DecelerateMove.h"
#include "effects/StackedMove.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Builds the boss from map points, runs its entrance and decides each frame whether its own place
// or the heroine's must break off the current move. update carries the extra zones and the back
// collider along and tests the enabled zones; onTriggerEnter sorts the contacts. A weak-spot blow
// sends the boss jumping, a rodeo hit raises the phase, and at phase 3 the first weak-spot blow
// starts the death show. Interruptions follow one pattern: stopAll, checksArmed set again, then
// the new move.
USING_NS_CC;

// Names, delays and durations share the index of the Animations enum, so all three have to keep
// its order.
const char* const Raizara::animationNames[AnimationCount] = {
    "raizara_stand", "raizara_charge", "raizara_fakecharge", "raizara_attack", "raizara_jump",  "raizara_repousse",
    "raizara_run",   "raizara_scream", "raizara_walk",       "raizara_weak1",  "raizara_weak2", "raizara_weakhit"};
const float Raizara::animationDelays[AnimationCount] = {0.1f, 0.08f, 0.08f, 0.065f, 0.1f, 0.1f,
                                                       0.025f, 0.1f, 0.09f, 0.1f, 0.1f, 0.1f};
// initWithData reads the points by position: 0 and 1 fill jumpDest, 2 and 3 mustJump, then come
// the two ends of the fall strip.
const char* const Raizara::kPointKeys[8] = {"JumpDestX",     "JumpDestY",     "MustJumpX",      "MustJumpY",
                                            "FallBlocLeftX", "FallBlocLeftY", "FallBlocRightX", "FallBlocRightY"};

namespace {
const char* const kRaizaraSheet = "raizara";
constexpr int kRaizaraLife = 1000;
constexpr int kAttackPower = 2;

Collider* makeZone(float w, float h, const char* name, const char* tag, PhysicsOwner* owner, float ox, float oy) {
    Collider* zone = Collider::create(w, h, name, tag, owner);
    if (!zone) return nullptr;
    zone->setOffset(ox, oy);
    return zone;
}

// A move along x only that slows to a stop (2t - t^2); other moves of the node are kept.
class RecoilMove final : public StackedMove {
public:
    static RecoilMove* create(float duration, float dx) {
        auto* move = new (std::nothrow) RecoilMove();
        if (!move) return nullptr;
        move->initWithDuration(duration);
        move->dx = dx;
        move->autorelease();
        return move;
    }
    RecoilMove* clone() const override { return create(_duration, dx); }
    RecoilMove* reverse() const override { return create(_duration, -dx); }

private:
    // Three quarters of the way is done at half time: 2 * 0.5 - 0.25 = 0.75.
    Vec2 positionAt(float t) const override { return Vec2(_startPosition.x + dx * (2 * t - t * t), _startPosition.y); }
    float dx = 0;
};
} // namespace

Raizara* Raizara::create(ValueMap& data) {
    auto* boss = new (std::nothrow) Raizara();
    if (!boss) return nullptr;
    if (!boss->initWithData(data)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

// The zones were retained by init, so each is taken out of the engine before its reference goes.
// After removeBody the fields are null and nothing is left to do.
Raizara::~Raizara() {
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider** zone : {&hitBox, &swordBox, &rodeoReceiver}) {
        if (!*zone) continue;
        engine->removeCollider(*zone);
        (*zone)->release();
        *zone = nullptr;
    }
    dropBackBody();
}

bool Raizara::initWithData(ValueMap& data) {
    // The points are checked before anything is built: a boss left out must leave no trace.
    int values[8] = {};
    for (int i = 0; i < 8; ++i) {
        auto found = data.find(kPointKeys[i]);
        if (found == data.end()) {
            log("Raizara: map key %s is missing; the boss is left out", kPointKeys[i]);
            return false;
        }
        values[i] = found->second.asInt();
    }
    // The entrance, the jumps and the knock-back divide by the arena's width, which runs from
    // MustJump on the left to JumpDest on the right.
    if (values[2] >= values[0]) {
        log("Raizara: MustJumpX (%d) must lie left of JumpDestX (%d); the boss is left out", values[2], values[0]);
        return false;
    }
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    if (!init()) return false;
    jumpDest = Vec2(values[0], values[1]);
    mustJump = Vec2(values[2], values[3]);
    fallBlocLeft = Vec2(values[4], values[5]);
    fallBlocRight = Vec2(values[6], values[7]);
    // A strip that is too narrow is only logged; the boss is still built.
    if (!fallStripUsable())
        log("Raizara %d: the fall strip %d..%d is narrower than %d px; no block columns will fall", id, values[4],
            values[6], static_cast<int>(kMinFallStrip));
    return true;
}

// Can run again on a built boss: the counters are reset, while body, colliders and zones are made
// only where the field is still null.
bool Raizara::init() {
    life = maxLife = kRaizaraLife;
    attackPower = kAttackPower;
    phase = 0;
    pendingHits = 0;
    jumping = false;
    player = nullptr;
    checksArmed = true;
    lastMove = 6;

    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }
    touchRect = Rect(0, -23, 90, 88);
    crouchRect = Rect(0, -36, 44, 60);
    if (!triggerCollider)
        setTriggerCollider(makeZone(touchRect.size.width, touchRect.size.height, "TouchBox", "Raizara", this, 0, -23));

    if (!backBody) {
        backBody = GameObject::create();
        CC_SAFE_RETAIN(backBody);
        // It only carries the back collider: out of the registry, it is the boss's alone.
        if (backBody) backBody->removeFromWorld();
        if (backBody) {
            backCollider = makeZone(90, 86, "Raizara", "Raizara", backBody, 0, -24);
            if (backCollider) {
                backCollider->setEnabled(false);
                backBody->setCollider(backCollider);
            }
        }
    }
    PhysicEngine* engine = PhysicEngine::getInstance();
    struct Zone {
        Collider** field;
        float w, h, ox, oy;
        const char* name;
    };
    // The zones are triggers that start disabled. The extra reference is the boss's own, so
    // deactivate can take them out of the engine and activate put the same ones back.
    for (const Zone& z : {Zone{&hitBox, 26, 26, -14, 10, "HitBox"}, Zone{&swordBox, 84, 140, -44, 0, "Sword"},
                          Zone{&rodeoReceiver, 88, 10, 0, 14, "RodeoReceiver"}}) {
        if (*z.field) continue;
        Collider* zone = makeZone(z.w, z.h, z.name, z.name, this, z.ox, z.oy);
        if (!zone) continue;
        zone->trigger = true;
        zone->setEnabled(false);
        zone->retain();
        engine->addCollider(zone);
        *z.field = zone;
    }

    // The sheet has to be loaded before buildAnimation can find its frames.
    loadSpriteSheetFromArchive("raizara.dat", kRaizaraSheet);
    setSpriteSheet(false, kRaizaraSheet + std::to_string(zDepth), kRaizaraSheet);
    setSprite(Sprite::create());
    animationDurations.assign(AnimationCount, 0);
    for (int i = 0; i < AnimationCount; ++i) {
        Animation* animation = buildAnimation(animationNames[i], kRaizaraSheet);
        if (!animation) continue;
        // Aliased sampling keeps the pixels hard-edged when the picture is scaled.
        for (AnimationFrame* frame : animation->getFrames())
            if (SpriteFrame* picture = frame->getSpriteFrame())
                if (Texture2D* texture = picture->getTexture()) texture->setAliasTexParameters();
        addAnimation(animation, animationNames[i]);
        // Ten frames at 0.08 s last 0.8 s. An animation that could not be built keeps 0, and a
        // wait based on it takes no time.
        animationDurations[static_cast<size_t>(i)] = static_cast<float>(animation->getFrames().size()) * animationDelays[i];
    }
    GameObject::playAnimation(animationNames[Stand], 10, true, false);
    BossDeathShow::registerLightRayFrame();

    setName("Raizara");
    addType("Raizara");
    onEnter();
    return true;
}

float Raizara::duration(Animations index) const {
    return static_cast<size_t>(index) < animationDurations.size() ? animationDurations[index] : 0;
}

bool Raizara::fallStripUsable() const { return fallBlocRight.x - fallBlocLeft.x >= kMinFallStrip; }

// Delays are seconds a frame while the base method takes frames a second: 0.08 becomes 12.5.
void Raizara::playAnimation(Animations index, bool loop) {
    GameObject::playAnimation(animationNames[index], 1.0f / animationDelays[index], loop, false);
}

// The count stops at 0, and a boss in phase 3 drops back to phase 2.
void Raizara::decrementPendingHits() {
    pendingHits = std::max(pendingHits - 1, 0);
    if (phase == 3) phase = 2;
}

void Raizara::shakeRoom(bool on, Vec2 amplitude) {
    Camera2D* camera = Camera2D::current;
    if (!camera) return;
    if (on)
        camera->startShake(amplitude);
    else
        camera->setShake(false);
}

void Raizara::restoreTouchBox() {
    if (!triggerCollider) return;
    triggerCollider->setRect(touchRect);
    triggerCollider->setOffset(0, -23);
}

// --- the fight's start ---------------------------------------------------------------------------------------

void Raizara::startBattle() {
    onEnter();
    // Until this line has found the heroine, player is null and contacts are ignored.
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (player) player->lockControls();
    pendingHits = 0;
    const float x = getPositionX();
    const float y = getPositionY();
    const float mid = (jumpDest.x + mustJump.x) / 2;
    // f is the distance to the arena's middle as a share of its width. With a width of 800 and 400
    // px to go, f is 0.5: the flight lasts 0.8 s and rises 50 px.
    const float f = std::fabs((x - mid) / (mustJump.x - jumpDest.x));
    const float landY = mustJump.y - 12 + (sprite ? sprite->getContentSize().height : 0) / 2;
    const float scream = duration(Scream);
    // The camera is fetched anew at each step, because the current one may have changed or gone
    // while the script waited.
    auto camera = [] { return Camera2D::current; };
    runAction(Sequence::create(
        {wait(1.0f), call([camera] {
             if (Camera2D* c = camera()) {
                 c->setEasedFollow(false);
                 c->setSlowFollow(true);
             }
         }),
         wait(0.5f), call([this, camera] {
             if (Camera2D* c = camera()) c->setTarget(this);
         }),
         wait(2.0f), call([this, camera] {
             if (Camera2D* c = camera()) {
                 c->setEasedFollow(false);
                 c->setSlowFollow(false);
             }
             playAnimation(Jump, true);
         }),
         MoveBy::create(f * 1.6f, Vec2(mid - x, 0)), call([this] {
             playAnimation(Stand, true);
             playSound(AudioStrut::guardian_punchimpact);
             shakeRoom(true);
         }),
         wait(0.5f), call([] { shakeRoom(false); }), wait(0.5f), call([this] {
             showTitle("Raizara", 1.0f);
             playAnimation(Scream, false);
         }),
         wait(scream / 5), call([] {
             playSound(AudioStrut::guardian_mad);
             shakeRoom(true);
         }),
         wait(scream * 4 / 5), call([this, camera] {
             shakeRoom(false);
             if (Camera2D* c = camera()) {
                 c->setTarget(player ? static_cast<GameObject*>(player) : this);
                 c->setEasedFollow(true);
             }
         }),
         wait(1.0f), call([this, camera] {
             if (player) player->unlockControls();
             if (Camera2D* c = camera()) c->setEasedFollow(false);
             playAnimation(Stand, true);
         }),
         wait(0.8f), call([this] { chooseNextMove(); })}));
    // The jump's height runs beside its sideways move: the 3.5 s are the waits of 1, 0.5 and 2 s
    // before it, and 0.75 f up plus 0.85 f down equals the 1.6 f across. The fall undoes the rise
    // and adds y - landY, so it ends at landY.
    runAction(Sequence::create(wait(3.5f), DecelerateMove::create(f * 0.75f, Vec2(0, f * 100)),
                               AccelerateMove::create(f * 0.85f, Vec2(0, -(y - landY + f * 100))), nullptr));
}

// --- every frame ---------------------------------------------------------------------------------------------

void Raizara::update(float dt) {
    Boss::update(dt);
    const Vec2 at = getPosition();
    PhysicEngine* engine = PhysicEngine::getInstance();
    // Zones are moved before they are tested; the other way round, contacts would be judged at the
    // last frame's place.
    for (Collider* zone : {hitBox, swordBox, rodeoReceiver}) {
        if (!zone) continue;
        zone->setPosition(at);
        if (zone->enabled) engine->processContacts(zone, 0);
    }
    if (backBody) {
        backBody->setPosition(at);
        if (backCollider) backCollider->setPosition(at);
    }
    if (checksArmed) runPositionChecks();
}

// The checks go from the boss's own position to the heroine's, and a branch that starts a move
// ends the method, so at most one move begins in a frame.
void Raizara::runPositionChecks() {
    if (!triggerCollider) return;
    const Rect touch = triggerCollider->getRect();
    const bool backOn = backCollider && backCollider->enabled;
    if (!jumping && touch.containsPoint(mustJump)) {
        stopAll();
        checksArmed = true;
        jumpAcross();
        return;
    }
    if (!player || jumping || !player->collider) return;
    const Rect hero = player->collider->getRect();
    const Vec2 heroAt = player->getPosition();
    // She is level with the boss or to its right, and above the fall strip. The 8 px keep a boss
    // already standing at jumpDest from jumping again.
    if (!backOn && heroAt.x >= getPositionX() && heroAt.y > fallBlocLeft.y && jumpDest.x - getPositionX() > 8) {
        stopAll();
        checksArmed = true;
        jumpAcross();
        return;
    }
    const bool low = fallBlocLeft.y > heroAt.y;
    const bool onTop = hero.getMinY() >= touch.getMaxY() && hero.getMaxX() >= touch.getMinX();
    // Her feet are on the boss's top: with the top at 200, feet at 207 count and feet at 215 do
    // not.
    if (low && !backOn && onTop && std::fabs(hero.getMinY() - touch.getMaxY()) < 12) {
        stopAll();
        checksArmed = true;
        repelHero();
        return;
    }
    // With the back collider on, she may come down on it only from a peak of at least
    // fallBlocLeft.y; a lower one gets her repelled.
    if (low && backOn && onTop && fallBlocLeft.y > player->getFallPeakY()) {
        stopAll();
        checksArmed = true;
        repelHero();
    }
}

// --- contacts ------------------------------------------------------------------------------------------------

void Raizara::onTriggerEnter(ContactInfo& contact) {
    // A beaten boss takes no more blows.
    if (bossDead || life == 0) return;
    Collider* own = contact.colliderA;
    Collider* other = contact.colliderB;
    if (!player || !own || !other || other->owner != player) return;
    const bool weakSpot = own->hasTag("HitBox");
    const bool rodeoZone = own->hasTag("RodeoReceiver");
    // Contacts outside these two zones can only parry her sword, and not while the boss is
    // flashing.
    if (!weakSpot && !rodeoZone) {
        if (other->hasTag("Sword") && !flashing && own->enabled) player->deflectSword();
        return;
    }
    if (!other->hasTag("Sword")) return;
    // She gets the same contact seen from her side, with her sword as the first collider, before
    // the boss decides about damage.
    ContactInfo reversed(other, own);
    reversed.state = contact.state;
    player->onTriggerEnter(reversed);

    const bool backOn = backCollider && backCollider->enabled;
    // On the back the height of her fall decides: from fallBlocLeft.y or above it is a hit; from
    // lower, the back is switched off, a pending hit is taken away and she is repelled.
    if (phase < 3 && player->rodeo && backOn && player->getPositionY() > getPositionY() && rodeoZone) {
        stopAll();
        checksArmed = true;
        if (player->rodeo && fallBlocLeft.y <= player->getFallPeakY()) {
            rodeoHit(contact);
        } else {
            backCollider->setEnabled(false);
            rodeoReceiver->setEnabled(false);
            if (triggerCollider) triggerCollider->setEnabled(true);
            decrementPendingHits();
            repelHero();
        }
        return;
    }
    if (rodeoZone) return;
    // A blow on the weak spot after a high fall does not count before phase 3; she is repelled
    // instead.
    if (player->getFallPeakY() > fallBlocLeft.y && phase < 3) {
        stopAll();
        checksArmed = true;
        repelHero();
        return;
    }
    // The life before and after tells a blow that landed from one that was refused.
    const int before = life;
    takeDamage(1);
    if (life < before)
        weakSpotHit(contact);
    else if (!flashing)
        player->deflectSword();
}

void Raizara::weakSpotHit(ContactInfo& contact) {
    pendingHits += 1;
    EnemyCommon::playHitEffect(this, contact);
    stopAll();
    checksArmed = true;
    // The weak spot goes off at once, so the same swing cannot hit it again.
    if (hitBox) hitBox->setEnabled(false);
    if (swordBox) swordBox->setEnabled(false);
    if (phase == 3) {
        // rodeoHit cleared the count on the way into phase 3, so the first blow brings it to 1 and
        // starts the death show; a second would make it 2 and do nothing more.
        if (pendingHits == 1) {
            if (player) {
                player->lockControls();
                if (player->body) player->body->setActive(false);
            }
            playDeathSequence();
        }
        return;
    }
    // The recoil stops at jumpDest: 20 px before it the boss slides 20 instead of 36, and beyond
    // it 0.
    const float recoil = std::clamp(jumpDest.x - getPositionX(), 0.0f, 36.0f);
    runAction(Sequence::create(wait(0.2f), call([this] {
                                   playAnimation(Stand, true);
                                   playSound(AudioStrut::hitboss);
                               }),
                               RecoilMove::create(1.0f, recoil), call([this] {
                                   restoreTouchBox();
                                   jumpAcross();
                               }),
                               nullptr));
}

// Expects the old scripts to be stopped already, as onTriggerEnter does. Pending hits start over
// with the new phase, and the hit that reaches phase 3 leads to enterFinalWeakness instead of the
// next move.
void Raizara::rodeoHit(ContactInfo& contact) {
    takeDamage(1);
    phase += 1;
    pendingHits = 0;
    EnemyCommon::playHitEffect(this, contact);
    float heroPose = 0;
    if (player) {
        player->lockControls();
        auto found = player->animations.find("player_rodeohit");
        // At 20 frames a second each frame lasts 0.05 s, so the shake waits for the end of her
        // pose; 14 frames give 0.7 s.
        if (found != player->animations.end() && found->second)
            heroPose = static_cast<float>(found->second->getFrames().size()) * 0.05f;
        player->GameObject::playAnimation("player_rodeohit", 20, false, false);
    }
    playAnimation(WeakHit, false);
    Vector<FiniteTimeAction*> steps = {wait(heroPose), call([] { shakeRoom(true); }), wait(0.7f), call([this] {
                                           shakeRoom(false);
                                           if (player && player->body) {
                                               player->body->setDirectionX(-3);
                                               player->body->setVelocityY(5);
                                           }
                                       }),
                                       wait(1.0f), call([this] {
                                           if (player && player->body) player->body->setDirectionX(0);
                                           if (player) player->unlockControls();
                                       }),
                                       wait(1.5f)};
    if (phase == 3) {
        steps.pushBack(call([this] { enterFinalWeakness(); }));
    } else {
        steps.pushBack(wait(0.2f));
        steps.pushBack(call([this] { chooseNextMove(); }));
    }
    runAction(Sequence::create(steps));
    if (phase != 3) return;
    const Vec2 centre = rodeoReceiver ? rodeoReceiver->getPosition() : getPosition();
    for (int i = 0; i < 8; ++i) {
        const int oy = GameRandom::next() % 24 - 12;
        const int ox = GameRandom::next() % 72 - 36;
        // Explosions are due 0.08 s apart from 0.5 s on, each up to 0.099 s late, so neighbours
        // can swap order: i = 7 falls between 1.06 and 1.159 s.
        const float delay = static_cast<float>(GameRandom::next() % 100) / 1000 + i * 0.08f + 0.5f;
        const Vec2 at = centre + Vec2(static_cast<float>(ox), static_cast<float>(oy));
        const bool big = i % 2 == 0;
        runAction(Sequence::create(wait(delay), call([at, big] { BossDeathShow::spawnExplosion(at, big); }), nullptr));
    }
    runAction(Sequence::create(wait(0.82f), call([this] { playAnimation(Weak2, true); }), nullptr));
}

// --- the heroine flung away ----------------------------------------------------------------------------------

void Raizara::flingHero(float k) {
    if (!player) return;
    player->lockControls();
    player->setFlipX(false);
    player->playAnimationNamed("player_damage", 33.333f, true);
    // k scales both speed and time: at 1.1 she flies off at (-17.6, 3.3) for about 1.47 s. Her
    // limits are multiplied where they stand, and resetBodyParameters brings them back when the
    // time is up.
    if (RigidBody* b = player->body) {
        b->velocity = Vec2(-16 * k, 3 * k);
        b->maxVelocity.x *= 16 * k;
        b->acceleration.x *= 0.2f;
        b->deceleration.x *= 0.2f;
        b->airVelocity.x *= -16 * k;
        b->airMaxVelocity.x *= 16 * k;
        b->airAcceleration.x *= 0.2f;
        b->airDeceleration.x *= 0.2f;
    }
    if (!player->isRunning()) player->onEnter();
    PlayerObject* hero = player;
    Node* target = player->sprite ? static_cast<Node*>(player->sprite) : static_cast<Node*>(player);
    target->runAction(Sequence::create(wait(16 * k / 12), call([hero] {
                                           hero->resetBodyParameters();
                                           // Control returns when she lands, not when the time is
                                           // up.
                                           hero->setUnlockOnLanding(true);
                                       }),
                                       nullptr));
}

void Raizara::onPlayerTouch(ContactInfo& contact) {
    if (!player) return;
    auto run = animations.find(animationNames[Run]);
    const bool running = run != animations.end() && run->second && currentAnimation == run->second;
    // A touch flings her from the sword zone, or from elsewhere while the run animation is the one
    // being shown.
    if (contact.colliderB != swordBox && !running) return;
    // She is thrown left, so the push weakens toward the left end: k is 1.1 at jumpDest.x, 0.55
    // halfway and, through the floor of 0.25, 0.275 over the last quarter.
    const float span = mustJump.x - 24 - jumpDest.x;
    const float k = std::max(0.25f, 1 - std::fabs((player->getPositionX() - jumpDest.x) / span)) * 1.1f;
    flingHero(k);
}

// --- reset and removal ---------------------------------------------------------------------------------------

void Raizara::reset() {
    GameObject::reset();
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    flashing = bossDead = false;
    life = maxLife = kRaizaraLife;
    phase = 0;
    playAnimation(Stand, true);
}

void Raizara::activate() {
    Boss::activate();
    // A boss that is out of the world must not bring its zones back into the engine.
    if (!isInWorld()) return;
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* zone : {hitBox, swordBox, rodeoReceiver})
        if (zone) engine->addCollider(zone);
    if (backCollider) engine->addCollider(backCollider);
}

void Raizara::deactivate() {
    Boss::deactivate();
    unregisterZones();
}

void Raizara::destroyObject() {
    // The zones leave the engine before the base class destroys the boss, which they name as their
    // owner.
    unregisterZones();
    dropBackBody();
    Boss::destroyObject();
}

// A second call finds null and does nothing, so destroyObject, removeBody and the destructor can
// all come through here. backCollider hangs on backBody, so its pointer is only cleared, not
// released.
void Raizara::dropBackBody() {
    if (!backBody) return;
    backBody->destroyObject();
    backBody->release();
    backBody = nullptr;
    backCollider = nullptr;
}

// Registration ends but the references stay, so activate can add the same zones again.
void Raizara::unregisterZones() {
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* zone : {hitBox, swordBox, rodeoReceiver})
        if (zone) engine->removeCollider(zone);
    if (backCollider) engine->removeCollider(backCollider);
}

void Raizara::removeBody() {
    Boss::removeBody();
    dropBackBody();
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider** zone : {&hitBox, &swordBox, &rodeoReceiver}) {
        if (!*zone) continue;
        engine->removeCollider(*zone);
        (*zone)->release();
        *zone = nullptr;
    }
    // The map's references go first, then the sheet whose frames the animations use.
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    currentAnimation = nullptr;
    CC_SAFE_RELEASE_NULL(currentAnimate);
    unloadSpriteSheet(kRaizaraSheet);
}

// Ends the scripts only; freeing the zones and animations is left to removeBody.
void Raizara::die() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
}
