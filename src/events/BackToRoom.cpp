// The return into the room: the hold once her control comes back, then control for good.
#include "events/BackToRoom.h"

#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

// Runs a one-time hold on a node without a parent: update() waits until the heroine is
// controllable outside a cutscene, locks her, and a timed sequence frees her again. Two flags
// carry the state: pending falls when the hold starts and done rises when it ends.
USING_NS_CC;

namespace {
constexpr float kBackToRoomBoxWidth = 24.0f;
constexpr float kBackToRoomBoxHeight = 240.0f;
} // namespace

BackToRoom* BackToRoom::create() {
    auto* object = new (std::nothrow) BackToRoom();
    // init() here does not call the base version, so the base is initialised explicitly first, as
    // initWithData() does by its own route.
    if (!object || !object->GameObject::init() || !object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool BackToRoom::initWithData(ValueMap& data) {
    return GameObject::initWithData(data) && init();
}

bool BackToRoom::init() {
    Collider* box = Collider::create(kBackToRoomBoxWidth, kBackToRoomBoxHeight, "BackToRoom", "BackToRoom", this);
    box->setOffset(0, -kBackToRoomBoxHeight / 2);
    setTriggerCollider(box);
    done = false;
    pending = true;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    setName("BackToRoom");
    addType("BackToRoom");
    // Never added to a parent: its own actions must run all the same.
    onEnter();
    scheduleUpdate();
    return true;
}

void BackToRoom::update(float dt) {
    GameObject::update(dt);
    if (!player) return;
    if (!done && pending) player->setFacing(1);
    if (player->controllable && !player->inCutscene) holdPlayer();
}

void BackToRoom::holdPlayer() {
    if (done || !pending) return;
    // Cleared before the delay starts, so later frames cannot queue a second hold.
    pending = false;
    player->lockControls();
    runAction(Sequence::create(DelayTime::create(kHold), CallFunc::create([this] { releasePlayer(); }), nullptr));
}

void BackToRoom::releasePlayer() {
    player->playAnimationNamed("player_stand", 50.0f / 3, true);
    player->unlockControls();
    done = true;
}
