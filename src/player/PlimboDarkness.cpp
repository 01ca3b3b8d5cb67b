// The companion in the dark room: the hover, the meeting and the float to the open door.
#include "player/PlimboDarkness.h"

#include "player/PlayerObject.h"

#include "core/AnimationBuilder.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "world/ObjectRegistry.h"

USING_NS_CC;

namespace {
constexpr float kDarknessZoneSize = 600.0f;
constexpr float kHover = 10.0f;
const char* const kPlimboDarknessSheet = "plimbo";
} // namespace

PlimboDarkness* PlimboDarkness::create(ValueMap& data) {
    auto* object = new (std::nothrow) PlimboDarkness();
    if (!object || !object->initWithData(data)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool PlimboDarkness::initWithData(ValueMap& data) {
    return GameObject::initWithData(data) && init();
}

bool PlimboDarkness::init() {
    setSpriteSheet(false, "events" + std::to_string(zDepth), "events");
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    waiting = true;
    finished = false;
    for (const char* name : {"plimbo_stand", "plimbo_fear", "plimbo_roll", "plimbo_talk"})
        addAnimation(buildAnimation(name, kPlimboDarknessSheet), name);
    Sprite* body = Sprite::createWithSpriteFrameName("plimbo_stand_0000.png");
    setSprite(body ? body : Sprite::create());
    playAnimation("plimbo_stand", true);
    setTriggerCollider(Collider::create(kDarknessZoneSize, kDarknessZoneSize, "PlimboDarkness", "PlimboDarkness", this));
    addType("PlimboDarkness");
    setName("PlimboDarkness");
    runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(1.0f, Vec2(0, kHover)),
                                                     SmoothyMove::create(1.0f, Vec2(0, -kHover)), nullptr)));
    scheduleUpdate();
    return true;
}

void PlimboDarkness::playAnimation(const std::string& name, bool loop) {
    auto found = animations.find(name);
    runAnimation(found != animations.end() ? found->second : nullptr, 1.0f / kFrameTime, loop, false);
}

void PlimboDarkness::update(float dt) {
    GameObject::update(dt);
    if (finished) return;
    // The fall shows the follower as she lands (it may end after this room is up); here the
    // companion is this one until the walk ends, so it is kept hidden each frame till then.
    showFollower(false);
    if (!waiting || !player) return;
    if (player->getPosition().distance(getPosition()) < kMeetDistance) walkToDoor();
}

void PlimboDarkness::deactivate() {
    // She may walk out by the doorway without coming close: the one that follows her was only
    // hidden for this one's sake, and nothing else would show it again in this run.
    if (!finished) showFollower(true);
    GameObject::deactivate();
}

void PlimboDarkness::walkToDoor() {
    if (!waiting || finished) return;
    const std::vector<GameObject*> doors = ObjectRegistry::findObjectsByType("DoorOpened");
    if (doors.empty()) {
        // Nowhere to lead her: the companion stays hovering and she keeps her control.
        log("PlimboDarkness: the room holds no \"DoorOpened\" door; the companion stays where it is");
        waiting = false;
        finished = true;
        showFollower(true);
        unscheduleUpdate();
        return;
    }
    GameObject* door = doors.front();
    waiting = false;
    if (!isRunning()) onEnter();
    if (player) {
        player->lockControls();
        player->playAnimationNamed("player_stand", 1.0f / kFrameTime, true);
    }
    auto roll = animations.find("plimbo_roll");
    const float rollTime =
        roll != animations.end() && roll->second ? float(roll->second->getFrames().size()) * kFrameTime : 0.0f;
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { playAnimation("plimbo_roll", false); }),
                               DelayTime::create(rollTime),
                               CallFunc::create([this] { playAnimation("plimbo_stand", true); }),
                               DelayTime::create(0.5f), MoveTo::create(1.0f, door->getPosition()),
                               CallFunc::create([this] { fadeOutSprite(); }), DelayTime::create(1.25f),
                               CallFunc::create([this] { finishWalk(); }), nullptr));
}

void PlimboDarkness::fadeOutSprite() {
    if (sprite) sprite->runAction(FadeOut::create(1.0f));
}

void PlimboDarkness::showFollower(bool shown) {
    if (GameObject* follower = ObjectRegistry::findObjectByName("Plimbo"))
        if (follower->sprite) follower->sprite->setVisible(shown);
}

void PlimboDarkness::finishWalk() {
    if (player) player->unlockControls();
    showFollower(true);
    unscheduleUpdate();
    finished = true;
}
