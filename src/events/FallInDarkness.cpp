// The fall into darkness: the carried descent, the rising streaks of light and the hand-over to
// gravity.
#include "events/FallInDarkness.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// An action sequence moves her while her physics body is switched off, and update holds her x and
// her sideways speed in place each frame. startFall runs once and sets both going, with the rays.
// The fall ends in one of three ways: endFall closes the sequence, update lets go when control
// comes back early, or deactivate hands her back when the room is left. falling is not cleared
// afterwards; finished and pinnedX tell what is still in force.
USING_NS_CC;

namespace {

constexpr float kFallZoneSize = 600.0f;
constexpr float kRaySpeed = 340.0f;
constexpr float kRayMargin = 40.0f;
constexpr float kLowMargin = 36.0f;
constexpr float kFadeIn = 8.0f;
constexpr float kFadeTail = 2.2f;
// Two rays of a layer keep at least this far apart: vertically, horizontally.
constexpr float kRayGapY = 100.0f;
constexpr float kRayGapX = 16.0f;

// rand mod span, or 0 when the span has no whole pixel (no modulo by zero).
float drawIn(float span) {
    const int whole = static_cast<int>(span);
    return whole > 0 ? float(GameRandom::next() % whole) : 0.0f;
}

} // namespace

FallInDarkness* FallInDarkness::create(ValueMap& data) {
    auto* object = new (std::nothrow) FallInDarkness();
    if (!object || !object->initWithData(data)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool FallInDarkness::initWithData(ValueMap& data) {
    return GameObject::initWithData(data) && init();
}

bool FallInDarkness::init() {
    setSpriteSheet(false, "events" + std::to_string(zDepth), "events");
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    armed = true;
    finished = false;
    pinnedX = kNoPin;
    falling = false;
    // The empty sprite draws nothing itself; startRays adds the rays to its parent.
    setSprite(Sprite::create());
    setTriggerCollider(Collider::create(kFallZoneSize, kFallZoneSize, "FallInDarkness", "FallInDarkness", this));
    addType("FallInDarkness");
    setName("FallInDarkness");
    scheduleUpdate();
    return true;
}

void FallInDarkness::update(float dt) {
    GameObject::update(dt);
    if (pinnedX == kNoPin || !falling || !player) return;
    // Once something has given her control back she walks freely again; given back before the
    // fall's end (she was caught far below the room), the fall is over for good.
    if (player->controllable) {
        // After endFall finished is already true, so only the pin goes; before it, letGo also
        // fades the sound.
        if (!finished) letGo();
        pinnedX = kNoPin;
        return;
    }
    // Only x is held: y belongs to the descent, and to gravity after it.
    player->setObjectPosition(Vec2(pinnedX, player->getPositionY()));
    if (player->body) {
        player->body->direction.x = 0;
        player->body->velocity.x = 0;
    }
}

void FallInDarkness::startFall() {
    if (!armed || finished || !player) return;
    falling = true;
    armed = false;
    // cocos2d keeps the actions and updates of a node that is not running paused, so this object
    // and, below, she are entered by hand if needed.
    if (!isRunning()) onEnter();
    if (pinnedX == kNoPin) pinnedX = player->getPositionX();

    player->stopAnimation();
    if (!player->isRunning()) player->onEnter();
    player->lockControls();
    if (RigidBody* body = player->body) {
        body->setActive(false);
        body->platform = nullptr;
        body->grounded = false;
        body->gravity = false;
        // With gravity off and the vertical limit at 0, the body does not work against the move
        // action; giveBackToGravity restores both.
        body->setMaxVelocityY(0);
        body->setVelocityY(0);
    }
    player->playAnimationNamed("player_doublejumpfall", 12.5f, true);

    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    // The camera limits hold edges, not a size: size.height is the top edge and size.width the
    // right one.
    const Rect limits = room ? room->getCameraLimits() : Rect::ZERO;
    const float bottom = limits.origin.y, top = limits.size.height;
    // For a room from 0 to 640 the middle is 320 and the low point -36, below the bottom edge.
    const float middle = (bottom + top) / 2, low = bottom - kLowMargin;

    SoundEngine* sound = SoundEngine::getInstance();
    soundChannel = sound ? sound->playEffectLooped(AudioStrut::enterworld) : -1;
    if (sound && soundChannel >= 0) sound->fadeInChannel(soundChannel, kFadeIn);

    const float x = player->getPositionX();
    // Distance over speed: from y 680 down to 320 takes 360 / 18 = 20 seconds. If she starts below
    // the middle the time is 0 and she is put there at once.
    const float firstDrop = std::max(0.0f, (player->getPositionY() - middle) / kDescentSpeed);
    const float secondDrop = std::max(0.0f, (middle - low) / kDescentSpeed);
    const int channel = soundChannel;
    // The room's: leaving the room mid-fall stops it, and with it the call back into this event.
    GameRoom::runOnVisitor(
        player, Sequence::create(MoveTo::create(firstDrop, Vec2(x, middle)), DelayTime::create(kMiddleWait),
                                 CallFunc::create([channel, secondDrop] {
                                     // The sound fades over the whole second drop and 2.2 seconds
                                     // more, so it is still dying away when she is released.
                                     SoundEngine* engine = SoundEngine::getInstance();
                                     if (engine && channel >= 0)
                                         engine->fadeOutChannel(channel, secondDrop + kFadeTail);
                                 }),
                                 MoveTo::create(secondDrop, Vec2(x, low)),
                                 CallFunc::create([this] { endFall(); }), nullptr));
    startRays(limits);
}

Vec2 FallInDarkness::drawRayPlace(const Rect& limits, bool looping, const std::vector<Vec2>& taken) {
    const float left = limits.origin.x, bottom = limits.origin.y;
    const float width = limits.size.width - left, height = limits.size.height - bottom;
    Vec2 place;
    for (int draw = 0; draw < kMaxPlaceDraws; ++draw) {
        place.y = bottom - kRayMargin + drawIn(height);
        place.x = left + drawIn(width);
        // A looping ray starts one room height lower, below the view: in a room from 0 to 640 the
        // y range -40 to 599 becomes -680 to -41.
        if (looping) place.y -= height;
        bool clear = true;
        for (const Vec2& other : taken)
            if (std::fabs(other.y - place.y) < kRayGapY && std::fabs(other.x - place.x) < kRayGapX) {
                clear = false;
                break;
            }
        // If all 64 draws collide the last one is used, so a crowded layer cannot hang here.
        if (clear) break;
    }
    return place;
}

void FallInDarkness::startRays(const Rect& limits) {
    Node* parent = sprite ? sprite->getParent() : nullptr;
    if (!parent) return;
    const float top = limits.size.height;
    for (int layer = 0; layer < kRayLayers; ++layer) {
        const float speed = kRaySpeed * float(layer + 1);
        // 13, 11, 9 and 7 from the slowest layer to the fastest, doubled by the loop: the first
        // half repeats, the second half crosses the room once and is removed.
        const int count = 13 - 2 * layer;
        std::vector<Vec2> taken;
        for (int i = 0; i < 2 * count; ++i) {
            const bool looping = i < count;
            const Vec2 place = drawRayPlace(limits, looping, taken);
            taken.push_back(place);
            Sprite* ray = createSpriteFromArchive("intro.dat", "cut_light.png");
            if (!ray) continue;
            ray->setScale(float(layer + 1) * 0.25f);
            ray->setPosition(place);
            parent->addChild(ray);
            // The time follows the distance, so the rays of a layer share one speed: from -680 to
            // 680 in layer 0 is 1360 / 340 = 4 seconds.
            const float rise = top + kRayMargin - place.y;
            auto* up = MoveBy::create(rise / speed, Vec2(0, rise));
            if (looping)
                ray->runAction(RepeatForever::create(Sequence::create(Place::create(place), up, nullptr)));
            else
                ray->runAction(Sequence::create(up, RemoveSelf::create(), nullptr));
        }
    }
}

void FallInDarkness::deactivate() {
    // Her room left in the middle of the fall: the descent stopped with it, so she is handed back
    // to gravity here, never at its end.
    if (falling && !finished) {
        letGo();
        giveBackToGravity();
    }
    GameObject::deactivate();
}

void FallInDarkness::letGo() {
    finished = true;
    pinnedX = kNoPin;
    SoundEngine* sound = SoundEngine::getInstance();
    if (sound && soundChannel >= 0) sound->fadeOutChannel(soundChannel, kFadeTail);
    // Forgotten, so that a later call cannot fade a channel that may be playing something else.
    soundChannel = -1;
}

void FallInDarkness::giveBackToGravity() {
    if (!player) return;
    if (RigidBody* body = player->body) {
        body->setActive(true);
        body->platform = nullptr;
        body->grounded = false;
        body->gravity = true;
        // The descent held her vertical speed at 0: she must be able to fall again.
        body->setMaxVelocityY(player->getMaxFallSpeed());
    }
}

void FallInDarkness::endFall() {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->effectsFade = 1.0f;
    if (player) {
        player->unlockControls();
        giveBackToGravity();
        // Set after unlockControls so that it has the last word. While it is false update keeps
        // her x pinned as she drops; were it true, the next update would drop the pin.
        player->controllable = false;
        if (player->body) {
            player->body->direction.x = 0;
            player->body->velocity.x = 0;
        }
    }
    if (GameObject* companion = ObjectRegistry::findObjectByName("Plimbo"))
        if (companion->sprite) companion->sprite->setVisible(true);
    finished = true;
}
