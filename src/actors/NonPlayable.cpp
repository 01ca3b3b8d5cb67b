// The AI loop of the computer-controlled characters.
#include "actors/NonPlayable.h"

#include "core/GameRandom.h"
#include "physics/RigidBody.h"

#include <algorithm>

// Runs a computer-controlled character frame by frame: update moves the body, then lets the AI or
// the idle step act, then turns the sprite to match direction. The AI step calls onActionFinished
// once the current action is done or absent, and nextAction goes on to think, where a subclass can
// choose a plan. runPlan joins that plan into one sequence held in currentAction, which owns a
// reference until stopCurrentAction, init or the destructor releases it.
USING_NS_CC;

// Maps a random draw linearly onto the range: with minDuration 1 and maxDuration 3, a draw of half
// of kMax gives 2.
float TimedActionIA::drawDuration() const {
    const float r = static_cast<float>(GameRandom::next()) / static_cast<float>(GameRandom::kMax);
    return (maxDuration - minDuration) * r + minDuration;
}

// The lists in sequences hold plain pointers and are not released here; the one owned reference to
// each record is in records.
NonPlayable::~NonPlayable() {
    if (currentAction) currentAction->release();
    for (ActionIA* record : records)
        record->release();
}

bool NonPlayable::initWithData(ValueMap& dictionary) {
    GameObject::initWithData(dictionary);
    // The qualified call runs this class's init even when a subclass overrides it.
    NonPlayable::init();
    return true;
}

bool NonPlayable::init() {
    moveDirection = 0;
    stepState = 0;
    aiEnabled = true;
    if (currentAction) currentAction->release();
    currentAction = nullptr;
    stepFlag = false;
    stuck = false;
    // Uses the same convention as applyFacing, where -1 means flipped, so the first update keeps
    // the flip the sprite starts with.
    direction = walkDirection = flipX ? -1 : 1;
    addType("NPC");
    return true;
}

void NonPlayable::update(float dt) {
    syncBody(dt);
    updateBehaviour(dt);
    updateFacing(dt);
}

void NonPlayable::syncBody(float dt) { GameObject::update(dt); }

void NonPlayable::updateBehaviour(float dt) {
    if (aiEnabled)
        updateAI(dt);
    else
        updateIdle(dt);
}

void NonPlayable::updateFacing(float) { applyFacing(); }

// Only -1 flips the sprite; a direction of 0 shows it unflipped, like 1.
void NonPlayable::applyFacing() { setFlipX(direction == -1); }

void NonPlayable::updateAI(float) {
    // With no action this fires on every AI frame, so an override that starts nothing is simply
    // asked again on the next one.
    if (!currentAction || currentAction->isDone()) onActionFinished();
}

void NonPlayable::onActionFinished() {
    if (currentAction) stopCurrentAction();
}

void NonPlayable::nextAction() {
    if (currentAction) stopCurrentAction();
    think();
}

void NonPlayable::stopCurrentAction() {
    if (!currentAction) return;
    // The plan may run on this node or on another runner such as the sprite, and the runner is not
    // remembered, so both are told to stop before the reference is given up.
    stopAction(currentAction);
    if (sprite) sprite->stopAction(currentAction);
    currentAction->release();
    currentAction = nullptr;
}

void NonPlayable::runPlan(Vector<FiniteTimeAction*>& actions, Node* runner) {
    // An empty plan returns before the stop below, so whatever is running carries on.
    if (actions.empty()) return;
    if (currentAction) stopCurrentAction();
    currentAction = Sequence::create(actions);
    // Sequence::create returns an autoreleased object; this reference keeps the pointer valid
    // after the runner drops the finished action, so updateAI can still ask isDone.
    currentAction->retain();
    (runner ? runner : this)->runAction(currentAction);
}

void NonPlayable::reset() {
    GameObject::reset();
    stopCurrentAction();
    // Must come before direction is derived from flipX below, or the character would restart
    // facing the way it last looked.
    if (data.count("FlipX")) setFlipX(data["FlipX"].asBool());
    moveDirection = 0;
    stepState = 0;
    stepFlag = false;
    stuck = false;
    direction = walkDirection = flipX ? -1 : 1;
    if (body && !body->frozen && !body->wholeMove && body->gravity) {
        body->velocity.x = 0;
        body->direction.x = 0;
    }
}

void NonPlayable::playNamedAnimation(const std::string& name, float frameDelay, bool loop) {
    auto found = animations.find(name);
    // An unknown name, or one the sheet has no frames for, is a data error: it is logged and plays
    // nothing, leaving the sprite on its last frame.
    if (found == animations.end() || !found->second || found->second->getFrames().empty()) {
        CCLOG("%s: no frames for the animation %s", getName().c_str(), name.c_str());
        stopAnimation();
        return;
    }
    // Turns seconds per frame into a rate: a frameDelay of 0.1 passes 10.
    runAnimation(found->second, 1.0f / frameDelay, loop, false);
}

bool NonPlayable::isShowingAnimation(const std::string& name) const {
    auto found = animations.find(name);
    // Compares the animation objects, not the names, so two names mapped to the same object both
    // count as shown.
    return found != animations.end() && currentAnimation && currentAnimation == found->second;
}

bool NonPlayable::hasListedType(const std::string& tag) const {
    return std::find(listedTypes.begin(), listedTypes.end(), tag) != listedTypes.end();
}

bool NonPlayable::hasAnyListedType(std::vector<std::string> tags) const {
    return std::any_of(tags.begin(), tags.end(), [this](const std::string& t) { return hasListedType(t); });
}
