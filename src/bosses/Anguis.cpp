// Anguis's first form: construction, resources, the afterimage trail, the start of a fight, the
// pattern list and its scheduler, the sword's blows, the flight and the reset. The pattern scripts
// are in AnguisPatterns.cpp.
#include "bosses/Anguis.h"

#include "actors/EnemyCommon.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/LazerBall.h"
#include "core/GameRandom.h"
#include "core/SharedSheets.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <cmath>
#include <cstdio>

// Runs the fight as a loop over a list of pattern numbers. nextPattern steps through patternList
// and starts each entry, and refillPatterns builds a new list when the old one is used up. A sword
// blow breaks off whatever is running, empties the list and costs one life; relocate then flies
// Anguis to a new place and restarts the loop, or the last blow sends it away. The pictures and
// the touch box come and go with the room through activate and deactivate, so the sprite may be
// absent at other times.
USING_NS_CC;

// This table, the frame times and animationDurations are read with the same Animations value, so
// all three must keep its order. The strings are also the stems of the frame names that
// loadResources looks up.
const char* const Anguis::kAnimationNames[AnimationCount] = {
    "anguis_dash",   "anguis_hurt",   "anguis_magic",  "anguis_magic2", "anguis_magic2loop",
    "anguis_magic3", "anguis_magic3loop", "anguis_spear1", "anguis_spear2", "anguis_spear3",
    "anguis_spear4", "anguis_spear5", "anguis_stand",  "anguis_turn",   "anguis_haha"};
// Seconds per frame; playAnimation turns them into a rate, 0.04 giving 25 frames a second and the
// laugh's 0.08 giving 12.5.
const float Anguis::kFrameTimes[AnimationCount] = {0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f,
                                                   0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.08f};
const std::vector<std::string> Anguis::kSheets = {"anguis_1", "anguis_2", "anguis_3", "anguis_4", "anguis_5"};
const std::vector<std::string> Anguis::kFigureSheets = {"anguis_1", "anguis_2", "anguis_5"};

namespace {
// The fight ends when a blow brings life down to 1, not 0, so from 5 it takes four blows.
constexpr int kStartLife = 5;
// A drawn target closer to Anguis than this is drawn again, see drawTarget.
constexpr float kNear = 120;

} // namespace

// The boss comes back autoreleased, so a caller that wants to keep it must retain it. Null means
// the base class refused the map data.
Anguis* Anguis::create(ValueMap& data) {
    auto* boss = new Anguis();
    if (!boss->initWithData(data)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

Anguis::~Anguis() {
    unloadResources();
    if (touchBox) {
        PhysicEngine::getInstance()->removeCollider(touchBox);
        touchBox->release();
    }
}

bool Anguis::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    init();
    // Read after init, which sets phase to 0 and would wipe the map's value. mapPhase keeps a copy
    // for reset; without the property both are 0.
    auto found = data.find("Phase");
    mapPhase = phase = found != data.end() ? found->second.asInt() : 0;
    return true;
}

bool Anguis::init() {
    life = maxLife = kStartLife;
    attackPower = 5;
    // Equal to life, so the first refill counts as one without a blow and opens with moves.
    lifeAtLastRefill = kStartLife;
    phase = currentPattern = patternIndex = lastAttack = 0;
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    ballOriginAbove = Vec2(0, 96);
    ballOriginBelow = Vec2(0, -59);
    ballOriginLeft = Vec2(-60, -48);
    ballOriginRight = Vec2(60, -48);
    // In these two the origin is a collider offset, not a corner; setPosture hands the origin and
    // the size of lowBox to the colliders separately.
    lowBox = Rect(0, -24, 68, 62);
    highBox = Rect(0, 20, 68, 88);

    // The name matters: onTriggerEnter takes a sword blow only on the collider called HitBox. The
    // touch box never costs Anguis life.
    Collider* hitBox = Collider::create(70, 90, "HitBox", "Anguis", this);
    hitBox->setOffset(highBox.origin.x, highBox.origin.y);
    setTriggerCollider(hitBox);
    touchBox = Collider::create(62, 80, "TouchBox", "HitTouchBox", this);
    touchBox->setOffset(0, 20);
    touchBox->trigger = true;
    // Anguis keeps its own reference because the box leaves the physics engine and returns as the
    // room is left and entered.
    touchBox->retain();
    PhysicEngine::getInstance()->addCollider(touchBox);
    touchBox->setPosition(getPosition());
    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }

    setSpriteSheet(false, "anguis" + std::to_string(zDepth), "");
    loadResources();
    setName("Anguis");
    addType("Anguis");
    lastPosition = getPosition();
    trailTimer = 0.1f;
    return true;
}

// --- resources ---

void Anguis::loadResources() {
    // An existing sprite means the set is already loaded. init and each activate call this, and a
    // second pass would take the sheets again without a matching return.
    if (sprite) return;
    resourcesLoaded = true;
    SharedSheets::take("anguis.dat", kSheets);
    setSprite(Sprite::create());
    // The placeholder picture is centred on the standing boxes.
    setSpriteOffset(0, 20);
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    currentAnimation = nullptr;
    animationDurations.clear();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int a = 0; a < AnimationCount; ++a) {
        Vector<SpriteFrame*> frames;
        // Frames are counted up from 0000 until a name is missing, so a gap in the numbering cuts
        // the animation short there.
        for (int i = 0;; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%04d.png", kAnimationNames[a], i);
            SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame) break;
            frames.pushBack(frame);
        }
        addAnimation(Animation::createWithSpriteFrames(frames, 0), kAnimationNames[a]);
        // Lengths are stored in seconds for the scripts' waits: twelve frames at 0.04 s give 0.48
        // s.
        animationDurations.push_back(static_cast<float>(frames.size()) * kFrameTimes[a]);
    }
    playAnimation(Stand, true);
}

void Anguis::unloadResources() {
    // Both deactivate and the destructor come here; the flag keeps the sheets from being given
    // back twice for one taking.
    if (!resourcesLoaded) return;
    resourcesLoaded = false;
    if (sprite) {
        stopAnimation();
        removeSprite();
    }
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    // The animations just released must not stay referenced: updateTrail compares this pointer
    // with the ones in the map.
    currentAnimation = nullptr;
    // The sheets go only when no other user (the capture scene, the opening scene) holds them.
    SharedSheets::giveBack(kSheets);
}

void Anguis::activate() {
    if (!disabled) GameObject::activate();
    loadResources();
    // The touch box is Anguis's own: it is in play only with its room.
    if (touchBox) {
        PhysicEngine::getInstance()->addCollider(touchBox);
        touchBox->setPosition(getPosition());
    }
}

void Anguis::deactivate() {
    GameObject::deactivate();
    unloadResources();
    // Out of play with its room: rooms share their coordinates, so a box left behind would hurt
    // her in another room.
    if (touchBox) PhysicEngine::getInstance()->removeCollider(touchBox);
}

void Anguis::playAnimation(Animations anim, bool loop, bool reverse) {
    auto found = animations.find(kAnimationNames[anim]);
    if (found == animations.end() || !found->second) return;
    runAnimation(found->second, 1.0f / kFrameTimes[anim], loop, reverse);
}

float Anguis::dur(Animations anim) const {
    // An animation without a stored length counts as 0 s, so a script waiting on it goes straight
    // on.
    return static_cast<size_t>(anim) < animationDurations.size() ? animationDurations[anim] : 0;
}

// --- per frame ---

void Anguis::update(float dt) {
    GameObject::update(dt);
    updateTrail();
    // The touch box is not the trigger collider handed to the base class, so it is moved along by
    // hand each frame.
    if (touchBox) touchBox->setPosition(getPosition());
}

void Anguis::updateTrail() {
    // The timer keeps falling below zero while Anguis is still, so the first moving frame of a
    // trailing animation leaves a ghost at once. After that one comes at most every 0.1 s, and as
    // each fades in 0.5 s, about five are seen together.
    trailTimer -= Director::getInstance()->getDeltaTime();
    const Vec2 here = getPosition();
    bool trailing = false;
    for (Animations a : {Stand, Spear4, Dash}) {
        auto found = animations.find(kAnimationNames[a]);
        if (found != animations.end() && currentAnimation && currentAnimation == found->second) trailing = true;
    }
    if (trailTimer <= 0 && trailing && here.distance(lastPosition) > 0.1f && sprite && sprite->getParent() &&
        sprite->getSpriteFrame()) {
        Sprite* ghost = Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
        ghost->setOpacity(155);
        ghost->setPosition(sprite->getPosition());
        ghost->setFlippedX(sprite->isFlippedX());
        sprite->getParent()->addChild(ghost, -1);
        ghost->runAction(Sequence::create(SmoothFadeOut::create(0.5f, 155, 0), RemoveSelf::create(), nullptr));
        trailTimer = 0.1f;
    }
    // Updated every frame, ghost or not, so the distance tested above is the movement of a single
    // frame.
    lastPosition = here;
}

// --- postures and colliders ---

void Anguis::setCollidersEnabled(bool on) {
    if (triggerCollider) triggerCollider->setEnabled(on);
    if (touchBox) touchBox->setEnabled(on);
}

// The low posture gives both colliders the same box, while the high one restores their separate
// sizes. Those numbers repeat the ones in init, so a change there must be made here too.
void Anguis::setPosture(bool low) {
    if (low) {
        for (Collider* box : {triggerCollider, touchBox}) {
            if (!box) continue;
            box->setRect(Rect(Vec2::ZERO, lowBox.size));
            box->setOffset(lowBox.origin.x, lowBox.origin.y);
        }
        return;
    }
    if (triggerCollider) {
        triggerCollider->setRect(Rect(0, 0, 70, 90));
        triggerCollider->setOffset(0, 20);
    }
    if (touchBox) {
        touchBox->setRect(Rect(0, 0, 62, 80));
        touchBox->setOffset(0, 20);
    }
}

CallFunc* Anguis::sound(int id) {
    return CallFunc::create([id] { playSound(id); });
}

// Switches only the box the sword can hit; the touch box stays as it was, unlike with
// setCollidersEnabled.
CallFunc* Anguis::hitBox(bool on) {
    return CallFunc::create([this, on] {
        if (triggerCollider) triggerCollider->setEnabled(on);
    });
}

void Anguis::appendTurnToward(Vector<FiniteTimeAction*>& script, float targetX) {
    // The position is read while the script is being built, so this suits a move that starts from
    // where Anguis stands now. A set flipX means facing left: at x 300 with a target at 200 and
    // flipX false, the turn is played and then flipX becomes true. An equal x adds nothing.
    const float x = getPositionX();
    if ((targetX < x && !flipX) || (targetX > x && flipX)) {
        const bool flip = !flipX;
        script.pushBack(anim(Turn, false));
        script.pushBack(wait(dur(Turn)));
        script.pushBack(call([this, flip] { setFlipX(flip); }));
    }
}

// --- the fight ---

void Anguis::measureArena() {
    GameObject* event = ObjectRegistry::findObjectByName("BossRoomEvent");
    if (event && event->triggerCollider) {
        arena = event->triggerCollider->getRect();
    } else {
        // A map mistake: the arena is taken as one screen around where Anguis stands.
        log("Anguis %d: the room has no BossRoomEvent; the arena is one screen around it", id);
        arena = Rect(initialPosition.x - 240, initialPosition.y - 135, 480, 270);
    }
    arenaMinX = arena.getMinX();
    arenaMaxX = arena.getMaxX();
    arenaMaxY = arena.getMaxY();
    // The margins are 48 at each side, 58 below and 122 - 58 = 64 above, so a 480 by 270 arena
    // leaves 384 by 148.
    innerArea = Rect(arena.origin.x + 48, arena.origin.y + 58, arena.size.width - 96, arena.size.height - 122);
    // A strip around the starting height, from 12 below to 14 above it, and 88 in from each side.
    // relocate draws its landing points here, so the arena must be measured before a blow can
    // land.
    lowBand = Rect(arena.origin.x + 88, initialPosition.y - 12, arena.size.width - 176, 26);
}

void Anguis::startBattle() {
    // A node that is not running holds its actions paused, and the opening script would never
    // start.
    if (!isRunning()) onEnter();
    if (!player) player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (player) player->lockControls();
    lastPlayerLife = Interface::life;
    playAnimation(Stand, true);
    measureArena();

    Camera2D* camera = Camera2D::current;
    // A null target leaves the camera on whatever it follows and only sets the easing modes.
    auto follow = [camera](GameObject* target) {
        if (!camera) return;
        if (target) camera->setTarget(target);
        camera->setEasedFollow(true);
        camera->setSlowFollow(false);
    };
    Vector<FiniteTimeAction*> script;
    script.pushBack(call([this, follow] { follow(this); }));
    script.pushBack(wait(2.5f));
    script.pushBack(call([follow] { follow(nullptr); }));
    // With the title the controls come back after 7.3 s and the first pattern after 8.1 s; in the
    // other phases both come 0.5 s sooner.
    if (phase == 0) {
        script.pushBack(call([this] { showTitleBound("Anguis"); }));
        script.pushBack(wait(0.5f));
    }
    script.pushBack(sound(AudioStrut::anguis_lol));
    script.pushBack(anim(Haha, true));
    script.pushBack(wait(1.0f));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(0.5f));
    script.pushBack(call([this, follow] { follow(player); }));
    script.pushBack(wait(2.8f));
    script.pushBack(call([this, camera] {
        if (player) player->unlockControls();
        if (camera) {
            camera->setEasedFollow(false);
            camera->setSlowFollow(false);
        }
        playAnimation(Stand, true);
    }));
    script.pushBack(wait(0.8f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

// A pool needs at least two attacks for the no-repeat rule in refillPatterns to hold; with one,
// the neighbour it falls back on is the same attack.
std::vector<int> Anguis::attacksOfPhase(int phase) {
    switch (phase) {
    case 0:
        return {CastBall, CastLightningStorm, CastBallFan};
    case 1:
        return {CastBallCurtain, SpearDive, CastBallSpiral};
    case 2:
        return {WaterWaves, Burrow, DashAcross, CastBallSwarm};
    default:
        return {};
    }
}

void Anguis::refillPatterns() {
    patternIndex = 0;
    patternList.clear();
    const std::vector<int> attacks = attacksOfPhase(phase);
    if (!attacks.empty()) {
        // No life lost since the last refill means a list of five or six entries that opens with
        // moves. After a blow the list is just an attack and MoveAboveBand, so Anguis strikes back
        // sooner.
        if (life == lifeAtLastRefill) {
            patternList.push_back(MoveInArena);
            patternList.push_back(MoveInArena);
            // If the draws are even, half the lists get a third MoveInArena, a quarter
            // MoveAboveBand, and a quarter nothing extra.
            if (GameRandom::next() % 2 == 0)
                patternList.push_back(MoveInArena);
            else if (GameRandom::next() % 2 == 0)
                patternList.push_back(MoveAboveBand);
            patternList.push_back(MoveToBand);
        }
        const int count = static_cast<int>(attacks.size());
        int attack = attacks[static_cast<size_t>(GameRandom::next() % count)];
        // The same attack twice in a row is drawn again; a draw that keeps repeating gives way to
        // the attack after it in the pool.
        for (int draws = 1; attack == lastAttack; ++draws) {
            if (draws >= kMaxRedraws) {
                // For example, in phase 0 a stubborn CastBallFan at index 2 gives way to index (2
                // + 1) % 3 = 0, CastBall.
                for (int i = 0; i < count; ++i)
                    if (attacks[static_cast<size_t>(i)] == lastAttack) attack = attacks[static_cast<size_t>((i + 1) % count)];
                break;
            }
            attack = attacks[static_cast<size_t>(GameRandom::next() % count)];
        }
        patternList.push_back(attack);
        // reset leaves this value alone, so the first attack of a retry also differs from the last
        // one used.
        lastAttack = attack;
        patternList.push_back(MoveAboveBand);
    }
    lifeAtLastRefill = life;
}

void Anguis::nextPattern() {
    const int heroLife = Interface::life;
    // Above its starting height Anguis stops to laugh when the player has lost life since the last
    // check. The loss is recorded first, so when this method is called again after the laugh it
    // goes on to a pattern. Lower down it only makes the sound and does not pause.
    if (getPositionY() > initialPosition.y && heroLife < lastPlayerLife) {
        lastPlayerLife = heroLife;
        runAction(Sequence::create(anim(Haha, true), sound(AudioStrut::anguis_lol), wait(6 * dur(Haha)), anim(Stand, true),
                                   wait(0.3f), call([this] { nextPattern(); }), nullptr));
        return;
    }
    if (heroLife < lastPlayerLife) playSound(AudioStrut::anguis_lol);
    // The index moves before the test: after entry 4 of five it is 5, which calls for a refill,
    // and the refill sets it back to 0. An emptied list always ends up there too.
    ++patternIndex;
    lastPlayerLife = heroLife;
    if (patternIndex >= static_cast<int>(patternList.size())) refillPatterns();
    // A phase with no pool (outside 0 to 2) leaves the list empty: Anguis then only floats.
    if (patternList.empty()) {
        log("Anguis %d: phase %d has no attacks; no pattern starts", id, phase);
        return;
    }
    currentPattern = patternList[static_cast<size_t>(patternIndex)];
    startPattern(currentPattern);
}

// A number without a case starts nothing, so nothing here would carry the fight on. A new pattern
// needs its case as well as a place in a pool.
void Anguis::startPattern(int pattern) {
    switch (pattern) {
    case MoveInArena: moveInArena(); break;
    case MoveAboveBand: moveAboveBand(); break;
    case MoveToBand: moveToBand(); break;
    case ReturnHome: returnHome(); break;
    case CastBall: castBall(); break;
    case CastBallFan: castBallFan(); break;
    case CastBallRain: castBallRain(); break;
    case CastBallSpiral: castBallSpiral(); break;
    case CastBallCurtain: castBallCurtain(); break;
    case CastBallSwarm: castBallSwarm(); break;
    case SpearDive: spearDive(); break;
    case CastLightningStorm: castLightningStorm(); break;
    case DashAcross: dashAcross(); break;
    case WaterWaves: waterWaves(); break;
    case Burrow: burrow(); break;
    default: break;
    }
}

// --- the sword ---

void Anguis::onTriggerEnter(ContactInfo& contact) {
    Collider* own = contact.colliderA;
    Collider* other = contact.colliderB;
    if (!own || !other || own->getName() != "HitBox" || !other->hasTag("Sword")) return;
    if (!player) player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    // The cast makes the comparison use the player's PhysicsOwner part, the type compared with the
    // collider's owner.
    if (!player || other->owner != static_cast<PhysicsOwner*>(player)) return;
    const int before = life;
    onSwordHit();
    if (life >= before) return;
    // The player gets the same contact from its own side, with the sword first and Anguis second.
    // This and the hit effect follow only when the blow cost life.
    ContactInfo reversed(other, own);
    reversed.state = contact.state;
    reversed.suppress = contact.suppress;
    player->onTriggerEnter(reversed);
    EnemyCommon::playHitEffect(this, contact);
}

void Anguis::onSwordHit() {
    // This also kills the running pattern script, and the list is emptied so that the next
    // nextPattern has to refill.
    stopAllActions();
    patternIndex = 0;
    patternList.clear();
    // Balls still waiting unseen burst; a burst takes its ball out of the registry and may add a
    // life orb, so the walk is over a copy that holds each object while it lasts.
    Vector<GameObject*> waiting;
    for (GameObject* object : GameObject::allObjects)
        if (object->isType("LazerBall") && object->isType("BossElement") && object->isType("HitZonePowered") &&
            object->body && !object->body->active)
            waiting.pushBack(object);
    for (GameObject* object : waiting)
        if (auto* ball = dynamic_cast<LazerBall*>(object); ball && !ball->destroyed) ball->burst();
    // Stays off through the hurt animation and the flight until relocate has landed, so one swing
    // cannot count twice and a second blow cannot break off the move.
    setCollidersEnabled(false);

    Camera2D* camera = Camera2D::current;
    Vector<FiniteTimeAction*> script;
    script.pushBack(call([camera] {
        if (!camera) return;
        camera->setShake(true);
        camera->setShakeAmplitude(Vec2(1, 2));
    }));
    script.pushBack(anim(Hurt, false));
    script.pushBack(sound(AudioStrut::hitboss));
    script.pushBack(wait(dur(Hurt)));
    script.pushBack(call([camera] {
        if (camera) camera->setShake(false);
    }));
    life -= 1;
    // From 5, the first three blows leave 4, 3 and 2 and lead to a new place; the fourth leaves 1
    // and falls through to the departure.
    if (life > 1) {
        script.pushBack(call([this] { relocate(); }));
        runAction(Sequence::create(script));
        return;
    }
    // The last blow of the encounter: it laughs, flies off and the arena opens.
    setCollidersEnabled(false);
    if (player) {
        player->stop();
        player->inCutscene = true;
    }
    GameRoom* room = GameRoom::currentRoom();
    auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
    // The flight's x is the arena's right edge taken as a distance, as the fight was made: Anguis
    // leaves far to the right, where nobody sees it vanish.
    const Vec2 flight(arena.getMaxX() + 200, initialPosition.y - getPositionY());
    const float seconds = (flight - getPosition()).length() / 210;
    script.pushBack(anim(Stand, true));
    script.pushBack(SmoothyMove::create(seconds, flight));
    script.pushBack(sound(AudioStrut::anguis_lol));
    // Doors, camera and player are released only after the flight. No step here calls nextPattern,
    // so Anguis stays hidden with its colliders off until reset.
    script.pushBack(call([this, event, camera] {
        if (sprite) sprite->setVisible(false);
        if (event) event->setDoorsClosed(false);
        if (camera) camera->setSecondaryBoundsMode(false);
        if (player) player->inCutscene = false;
    }));
    script.pushBack(wait(0.5f));
    runAction(Sequence::create(script));
}

// Keeps the farthest of up to kMaxRedraws draws and stops as soon as it is at least 120 away:
// draws at 40, 90 and 130 return the third. If all fall short, the farthest still comes back, so
// the result can be nearer than 120.
Vec2 Anguis::drawTarget(const std::function<Vec2()>& draw) const {
    Vec2 best = draw();
    for (int draws = 1; draws < kMaxRedraws && best.distance(getPosition()) < kNear; ++draws) {
        const Vec2 t = draw();
        if (t.distance(getPosition()) > best.distance(getPosition())) best = t;
    }
    return best;
}

void Anguis::relocate() {
    const Rect band = lowBand;
    const Vec2 t = drawTarget([band] {
        const int dy = GameRandom::drawBelow(static_cast<int>(band.size.height));
        const int dx = GameRandom::drawBelow(static_cast<int>(band.size.width));
        return band.origin + Vec2(static_cast<float>(dx), static_cast<float>(dy));
    });
    // Flight time at 200 units a second: 300 units take 1.5 s.
    const float d = t.distance(getPosition()) / 200;
    Vector<FiniteTimeAction*> turn;
    appendTurnToward(turn, t.x);
    turn.pushBack(anim(Stand, true));
    // Turning runs beside the flight as a second action, so Anguis turns while already moving.
    runAction(Sequence::create(turn));
    // The move takes an offset, hence the subtraction. On landing the high posture is restored, as
    // the blow may have come in the low one. A short flight is followed by a longer rest, at most
    // 0.5 s: 1.2 s of flight leaves 0.3 s, and 1.5 s or more leaves none.
    runAction(Sequence::create(SmoothyMove::create(d, t - getPosition()), call([this] {
                                   setCollidersEnabled(true);
                                   setPosture(false);
                               }),
                               wait(std::min(std::max(1.5f - d, 0.0f), 0.5f)), call([this] { nextPattern(); }),
                               nullptr));
}

// --- the end ---

void Anguis::die() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    // In the other phases dying only stops the actions. In phase 3 the death scene is handed to
    // the boss held by the room event, after the player is put in the cutscene state.
    if (phase != 3) return;
    GameRoom* room = GameRoom::currentRoom();
    auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
    if (!event) return;
    if (event->player) event->player->inCutscene = true;
    if (event->boss) event->boss->playDeathSequence();
}

// Only stills Anguis and holds the player: no animation starts here, and inCutscene is not cleared
// again.
void Anguis::playDeathSequence() {
    setCollidersEnabled(false);
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    if (player) player->inCutscene = true;
}

void Anguis::reset() {
    Boss::reset();
    stopAllActions();
    if (sprite) sprite->stopActionByTag(kAnimationActionTag);
    stopAnimation();
    if (sprite) {
        sprite->stopAllActions();
        // A reset after the flight brings it back as the room placed it: seen, and touchable.
        sprite->setVisible(true);
        sprite->setColor(Color3B::WHITE);
    }
    setPosture(false);
    setCollidersEnabled(true);
    life = maxLife;
    // The phase is the map's: a retry fights the same pool of attacks.
    phase = mapPhase;
    currentPattern = patternIndex = 0;
    patternList.clear();
    // Matches life again, so the first list of the retry opens with moves, as in a fresh fight.
    lifeAtLastRefill = life;
    // Comes last, since the stops above would have ended it.
    playAnimation(Stand, true);
}
