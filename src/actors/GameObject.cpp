// GameObject: ids, the object registry, the per-frame callback, pausing, activation and destruction,
// and the body sprite with its animations.
#include "actors/GameObject.h"

#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// Keeps game objects alive, placed and updated whether or not they are in the scene tree. init
// gives an object an id, lists it in allObjects and schedules its update, which brings the sprite
// and colliders to the node's position. The registry holds one reference to a listed object;
// removeFromWorld hands that reference to the object through _holdsOwnReference, activate gives it
// back, and destroyObject ends the object. The sprite is not a child of the object but sits in a
// layer or batch node, and the colliders are registered in PhysicEngine, so moves, pauses and
// removals have to be carried over to them.
USING_NS_CC;

std::vector<GameObject*> GameObject::allObjects;
int GameObject::nextId = GameObject::kFirstCodeId;

namespace {

// Ids in the counter's range that map objects carry; the counter steps over them.
std::unordered_set<int>& claimedMapIds() {
    static std::unordered_set<int> ids;
    return ids;
}

const Value& lookup(const ValueMap& dictionary, const std::string& key) {
    // A missing key yields Value::Null, which reads as 0 or false, and the dictionary is not
    // changed.
    auto found = dictionary.find(key);
    return found == dictionary.end() ? Value::Null : found->second;
}

} // namespace

int GameObject::takeCodeId() {
    // With nextId at 500, and 500 and 501 claimed by the map, this returns 502 and leaves 503.
    while (claimedMapIds().count(nextId))
        ++nextId;
    return nextId++;
}

void GameObject::claimMapId(int mapId) {
    // Ids below the counter's start are never handed out by takeCodeId, so they need no claim. A
    // possible clash is logged and the id kept.
    if (mapId < kFirstCodeId) return;
    if (mapId < nextId && !claimedMapIds().count(mapId))
        CCLOG("map object id %d may already belong to an object made by code", mapId);
    claimedMapIds().insert(mapId);
}

GameObject* GameObject::create() {
    auto* object = new (std::nothrow) GameObject();
    if (object && object->init()) {
        // init has already given the registry its reference; the pool drops the creating one, and
        // after that the registry keeps the object alive.
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

GameObject::~GameObject() {
    // Normally destroyObject has let go of everything; an object freed another way must not leave
    // its sprite on screen or its links pointing at freed memory.
    detachFromOwner();
    detachAll();
    releaseBodies();
    if (sprite) {
        sprite->removeFromParentAndCleanup(false);
        sprite->release();
    }
    CC_SAFE_RELEASE(currentAnimate);
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
}

// --- engine node operations -------------------------------------------------------------------------

void GameObject::setVisible(bool visible) {
    objectVisible = visible;
    if (sprite) sprite->setVisible(visible);
}

bool GameObject::isVisible() const {
    if (!getParent()) return objectVisible;
    return objectVisible && getParent()->isVisible();
}

void GameObject::setRotation(float degrees) {
    // Fractions are cut towards zero: 12.9 becomes 12 and -12.9 becomes -12. The sprite is not
    // turned here.
    rotationAngle = static_cast<int>(degrees);
}

float GameObject::getRotation() const {
    return static_cast<float>(rotationAngle);
}

void GameObject::update(float) {
    // Clearing autoSync lets an object move without this base update pulling its sprite and
    // colliders along.
    if (!autoSync) return;
    placeSprite(false);
    placeColliders();
}

bool GameObject::init() {
    if (!Node::init()) return false;

    if (sprite) removeSprite();
    CC_SAFE_RELEASE_NULL(currentAnimate);
    currentAnimation = nullptr;
    autoSync = true;
    objectVisible = true;
    Node::setPosition(Vec2::ZERO);
    objectSize = Size::ZERO;

    id = takeCodeId();

    flipX = flipY = false;
    markedForRemoval = paused = disabled = destroyed = animationReversed = false;
    slopeFactor = 0.0f;
    zDepth = 0;
    rotationAngle = 0;
    owner = nullptr;
    cullable = true;

    // Objects made while a room is current belong to it; made outside any room they keep -1.
    LayersGesture* layer = LayersGesture::current;
    if (layer && layer->roomId >= 0) roomId = layer->roomId;

    addToWorld();
    schedulePerFrameUpdate();
    return true;
}

bool GameObject::initWithData(ValueMap& dictionary) {
    // The call names GameObject, so a derived init does not run from here. The id that init took
    // from the counter is then replaced by the map's.
    if (!GameObject::init()) return false;
    data = dictionary;

    id = lookup(dictionary, "ID").asInt();
    claimMapId(id);
    zDepth = lookup(dictionary, "ZDepth").asInt();
    Node::setPosition(PointFromString(lookup(dictionary, "Position").asString()));

    if (dictionary.count("FlipX")) flipX = dictionary.at("FlipX").asBool();
    if (dictionary.count("FlipY")) flipY = dictionary.at("FlipY").asBool();
    if (dictionary.count("Rotation")) rotationAngle = dictionary.at("Rotation").asInt();
    return true;
}

// Keyed by this object, so unscheduleUpdate ends it; the call to update is virtual and reaches the
// derived class.
void GameObject::schedulePerFrameUpdate() {
    // Straight on the main scheduler, not paused: objects run whether or not they joined the scene.
    Director::getInstance()->getScheduler()->schedulePerFrame([this](float dt) { update(dt); }, this, 0,
                                                              false);
}

// --- placement --------------------------------------------------------------------------------------

void GameObject::placeSprite(bool mirrored) {
    if (!sprite) return;
    // With an x offset of 4 and flipX set, an object at x 100 has its sprite at 96 if mirrored is
    // true, else at 104.
    const Vec2 offset(spriteOffset.x * (mirrored && flipX ? -1.0f : 1.0f),
                      spriteOffset.y * (mirrored && flipY ? -1.0f : 1.0f));
    sprite->setPosition(getPosition() + offset);
}

Vec2 GameObject::wholePixel(const Vec2& at) {
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
    return Vec2(std::floor(at.x + 0.5f), std::floor(at.y + 0.5f));
}

void GameObject::roundPosition() {
    setObjectPosition(wholePixel(getPosition()));
}

void GameObject::syncPosition() {
    setObjectPosition(getPosition());
    placeColliders();
    placeSprite(true);
    Size fromCollider;
    objectSize = sprite ? sprite->getContentSize() : colliderSize(fromCollider) ? fromCollider : Size::ZERO;
    if (sprite) {
        sprite->setFlippedX(flipX);
        sprite->setFlippedY(flipY);
    }
    roundPosition();
    // Stored after rounding, so reset returns the object to a whole pixel.
    initialPosition = getPosition();
}

// Rounds like syncPosition but leaves initialPosition, flips and colliders alone, and keeps the
// old objectSize when there is neither sprite nor collider.
void GameObject::snapToPixel() {
    setObjectPosition(getPosition());
    Size fromCollider;
    if (sprite)
        objectSize = sprite->getContentSize();
    else if (colliderSize(fromCollider))
        objectSize = fromCollider;
    roundPosition();
}

void GameObject::reset() {
    setObjectPosition(initialPosition);
    placeColliders();
    placeSprite(false);
    // The object has jumped back to its start, so it must not stay tied to a platform it stood on
    // elsewhere.
    if (body) body->setPlatform(nullptr);
}

void GameObject::setObjectPosition(const Vec2& position) {
    Node::setPosition(position);
    // Object and parent positions are taken in the same space: with the parent at (100, 50) and
    // the object at (130, 50) the offset is (30, 0).
    if (getParent()) parentOffset = position - getParent()->getPosition();
}

void GameObject::setObjectPositionY(float y) {
    setObjectPosition(Vec2(getPosition().x, y));
}

void GameObject::setParentOffset(const Vec2& offset) {
    // Moves by the change in offset: from (30, 0) to (35, 0) shifts the object by 5. This also
    // works without a parent, since the difference alone counts.
    Node::setPosition(getPosition() + (offset - parentOffset));
    parentOffset = offset;
}

void GameObject::moveBy(const Vec2& delta) {
    setParentOffset(parentOffset + delta);
    // Rounding to hundredths keeps small float errors from adding up over many moves: 10.126
    // becomes 10.13. setObjectPosition then brings parentOffset in line if there is a parent.
    const float x = std::floor(getPosition().x * 100.0f + 0.5f) / 100.0f;
    setObjectPosition(Vec2(x, getPosition().y));
    const float y = std::floor(getPosition().y * 100.0f + 0.5f) / 100.0f;
    setObjectPosition(Vec2(getPosition().x, y));
    placeSprite(false);
    placeColliders();
}

void GameObject::setFlipX(bool flip) {
    flipX = flip;
    if (sprite) {
        sprite->setFlippedX(flip);
        sprite->setPositionX(getPosition().x + (flip ? -1.0f : 1.0f) * spriteOffset.x);
    }
    placeColliders();
}

void GameObject::setFlipY(bool flip) {
    flipY = flip;
    if (sprite) {
        sprite->setFlippedY(flip);
        sprite->setPositionY(getPosition().y + (flip ? -1.0f : 1.0f) * spriteOffset.y);
    }
    placeColliders();
}

void GameObject::detachFromOwner() {
    if (!owner) return;
    auto& siblings = owner->attachedObjects;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    owner = nullptr;
}

void GameObject::detachAll() {
    // Clears the links directly: detachFromOwner would erase from the list being walked.
    for (GameObject* attached : attachedObjects)
        attached->owner = nullptr;
    attachedObjects.clear();
}

// --- pause, activation, destruction ---------------------------------------------------------------------

void GameObject::pauseObject() {
    // A second pause would save the switched-off states and lose the real ones, so it is refused.
    if (paused || disabled) return;
    paused = true;
    pausedSpriteVisible = sprite && sprite->isVisible();
    pauseBodies();
    if (sprite) sprite->pause();
    pause();
}

void GameObject::resumeObject() {
    if (!paused || disabled) return;
    paused = false;
    resumeBodies();
    if (sprite) {
        sprite->setVisible(pausedSpriteVisible);
        sprite->resume();
    }
    resume();
}

bool GameObject::isInWorld() const {
    return std::find(allObjects.begin(), allObjects.end(), this) != allObjects.end();
}

void GameObject::addToWorld() {
    // Keeps an object from being listed twice and from gaining a second registry reference.
    if (isInWorld()) return;
    enableBodies();
    attachSprite();
    allObjects.push_back(this);
    // The reference the object kept while out of the registry goes back to the registry.
    if (_holdsOwnReference)
        _holdsOwnReference = false;
    else
        retain();
}

void GameObject::removeFromWorld() {
    // Links are cut even if the object is not listed, and activate does not restore them.
    detachFromOwner();
    detachAll();
    auto listed = std::find(allObjects.begin(), allObjects.end(), this);
    if (listed == allObjects.end()) return;
    disableBodies();
    if (sprite) sprite->removeFromParentAndCleanup(false);
    allObjects.erase(listed);
    // The object keeps the registry's reference until it is activated again or destroyed.
    _holdsOwnReference = true;
}

void GameObject::activate() {
    if (disabled) return;
    addToWorld();
    if (sprite) sprite->resume();
    resume();
    onEnter();
    schedulePerFrameUpdate();
}

void GameObject::deactivate() {
    // Comes first so a paused object gets its saved collider and body states back; otherwise the
    // paused flag would still be set when it is activated again.
    resumeObject();
    removeFromWorld();
    if (sprite) sprite->pause();
    pause();
    unscheduleUpdate();
}

void GameObject::destroyObject() {
    if (destroyed) return;
    // Out of the registry; whoever destroys a listed object releases the registry's reference.
    auto listed = std::find(allObjects.begin(), allObjects.end(), this);
    if (listed != allObjects.end()) allObjects.erase(listed);

    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    stopAllActions();
    unscheduleUpdate();
    // For an object that was listed, the erase above makes this stop after cutting the links, so
    // _holdsOwnReference stays false and the registry's reference is left to the caller. The
    // colliders are therefore taken out of the engine by the remove calls below.
    removeFromWorld();
    // Pending sprite actions (a delayed loot drop, a shot's life time) call back into the object:
    // they go with it, and no longer keep the sprite alive.
    if (sprite) sprite->stopAllActions();
    removeSprite();
    removeCollider();
    removeTriggerCollider();
    removeRigidBody();
    onExit();
    pause();
    destroyed = true;

    // The reference kept since the object left the registry: nobody brings it back now. Through
    // the pool, so the caller may still touch the object until the frame ends.
    if (_holdsOwnReference) {
        _holdsOwnReference = false;
        autorelease();
    }
}

// --- sprite and animations ---------------------------------------------------------------------------------

void GameObject::setSpriteOffset(float x, float y) {
    spriteOffset.set(x, y);
}

void GameObject::setSprite(Sprite* newSprite) {
    if (sprite || !newSprite) return;
    sprite = newSprite;
    sprite->retain();
    bool visible = isVisible();
    // A plain Node answers isVisible for itself alone, so the ancestors have to be asked one by
    // one.
    for (Node* ancestor = getParent(); ancestor && visible; ancestor = ancestor->getParent())
        visible = ancestor->isVisible();
    sprite->setVisible(visible);
    attachSprite();
}

void GameObject::removeSprite() {
    if (!sprite) return;
    sprite->removeFromParentAndCleanup(false);
    sprite->release();
    sprite = nullptr;
}

Node* GameObject::spriteContainer() const {
    if (inBatch) return LayersGesture::getBatchNode(zDepth, spriteSheet, batchTexture);
    return LayersGesture::getLayer(spriteSheet, zDepth);
}

void GameObject::attachSprite() {
    if (!sprite) return;
    if (sprite->getParent()) sprite->removeFromParentAndCleanup(true);
    if (Node* container = spriteContainer()) container->addChild(sprite);
}

void GameObject::setSpriteSheet(bool batch, const std::string& sheet, const std::string& texture) {
    spriteSheet = sheet;
    inBatch = batch;
    batchTexture = texture;
    if (!sprite) return;
    // Without cleanup, so running actions go with the sprite to its new container; attachSprite
    // cleans up a sprite that has a parent, which ends them.
    sprite->removeFromParentAndCleanup(false);
    if (Node* container = spriteContainer()) container->addChild(sprite);
}

void GameObject::addAnimation(Animation* animation, const std::string& animationName) {
    if (animations.count(animationName)) return;
    CC_SAFE_RETAIN(animation);
    animations[animationName] = animation;
}

// A null entry stops the current animation. It also stays in the map, and addAnimation skips names
// already there.
void GameObject::playAnimation(const std::string& animationName, float fps, bool loop, bool reverse) {
    // An unknown name is remembered as "no animation", as a lookup of the map would.
    runAnimation(animations[animationName], fps, loop, reverse);
}

void GameObject::runAnimation(Animation* animation, float fps, bool loop, bool reverse) {
    // The same animation is not restarted, and a new fps, loop or reverse is ignored. A one-shot
    // that has ended still counts as current until stopAnimation.
    if (animation == currentAnimation) return;
    if (currentAnimation) stopAnimation();
    if (!animation) return;
    setAnimation(animation, fps, reverse);
    if (!sprite) return;
    Action* action = currentAnimate;
    if (loop) action = RepeatForever::create(currentAnimate);
    // The tag lets stopAnimation end this action and leave others on the sprite, such as the
    // delayed step of a death.
    action->setTag(kAnimationActionTag);
    sprite->runAction(action);
}

void GameObject::setAnimation(Animation* animation, float fps, bool reverse) {
    if (currentAnimation) stopAnimation();
    if (!animation) return;
    currentAnimation = animation;
    // Shared: every object showing this animation takes the new speed.
    animation->setDelayPerUnit(1.0f / fps);
    animationReversed = reverse;
    Animate* animate = Animate::create(animation);
    if (reverse) animate = animate->reverse();
    // The reference to an animate left over after its animation was cleared goes with it.
    CC_SAFE_RELEASE(currentAnimate);
    currentAnimate = animate;
    CC_SAFE_RETAIN(currentAnimate);
}

void GameObject::stopAnimation() {
    if (sprite) sprite->stopActionByTag(kAnimationActionTag);
    currentAnimation = nullptr;
    CC_SAFE_RELEASE_NULL(currentAnimate);
}

int GameObject::getCurrentFrameIndex() const {
    if (!currentAnimate || !currentAnimate->getAnimation()) return 0;
    const int frames = static_cast<int>(currentAnimate->getAnimation()->getFrames().size());
    if (frames == 0) return 0;
    // With 6 frames and a next index of 3, frame 2 is showing; played in reverse that is frame 6 -
    // 2 - 1 = 3 of the original order.
    const int shown = std::max(currentAnimate->getNextFrameIndex() - 1, 0);
    return animationReversed ? frames - shown - 1 : shown;
}

// --- bodies, contacts, type tags and saved state ------------------------------------------------

void GameObject::setCollider(Collider* c) {
    if (collider || !c) return;
    collider = c;
    collider->retain();
    PhysicEngine::getInstance()->addCollider(collider);
}

void GameObject::setTriggerCollider(Collider* c) {
    if (triggerCollider || !c) return;
    c->trigger = true;
    triggerCollider = c;
    triggerCollider->retain();
    PhysicEngine* engine = PhysicEngine::getInstance();
    engine->objectGainedBody();
    engine->addCollider(triggerCollider);
}

void GameObject::removeCollider() {
    if (!collider) return;
    // Out of the engine first, while our reference still keeps the collider alive.
    PhysicEngine::getInstance()->removeCollider(collider);
    CC_SAFE_RELEASE_NULL(collider);
}

void GameObject::removeTriggerCollider() {
    if (!triggerCollider) return;
    PhysicEngine::getInstance()->removeCollider(triggerCollider);
    CC_SAFE_RELEASE_NULL(triggerCollider);
}

void GameObject::setRigidBody(RigidBody* b) {
    if (body || !b) return;
    body = b;
    body->retain();
    body->owner = this;
    PhysicEngine* engine = PhysicEngine::getInstance();
    engine->objectGainedBody();
    engine->ownerBodyChanged(this);
}

void GameObject::removeRigidBody() {
    if (!body) return;
    body->owner = nullptr;
    body->setActive(false);
    CC_SAFE_RELEASE_NULL(body);
    // Told last, when body is already null, so an engine that looks at the object sees its new
    // state.
    PhysicEngine::getInstance()->ownerBodyChanged(this);
}

void GameObject::enableBodies() {
    PhysicEngine* engine = PhysicEngine::getInstance();
    if (collider) engine->addCollider(collider);
    if (triggerCollider) engine->addCollider(triggerCollider);
    // The body comes back active even if it was inactive before disableBodies; pauseBodies and
    // resumeBodies keep that state instead.
    if (body) body->setActive(true);
}

void GameObject::disableBodies() {
    PhysicEngine* engine = PhysicEngine::getInstance();
    if (collider) engine->removeCollider(collider);
    if (triggerCollider) engine->removeCollider(triggerCollider);
    if (body) body->setActive(false);
}

void GameObject::placeColliders() {
    if (collider) collider->setPosition(getPosition());
    if (triggerCollider) triggerCollider->setPosition(getPosition());
}

bool GameObject::colliderSize(Size& size) const {
    const Collider* from = collider ? collider : triggerCollider;
    if (!from) return false;
    size = Size(from->getSize().x, from->getSize().y);
    return true;
}

void GameObject::pauseBodies() {
    // Saved before switching off. Paused colliders are disabled but not removed from the engine,
    // while disableBodies takes them out.
    pausedTriggerEnabled = triggerCollider && triggerCollider->enabled;
    pausedColliderEnabled = collider && collider->enabled;
    pausedBodyActive = body && body->active;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (collider) collider->setEnabled(false);
    if (body) body->setActive(false);
}

void GameObject::resumeBodies() {
    if (triggerCollider) triggerCollider->setEnabled(pausedTriggerEnabled);
    if (collider) collider->setEnabled(pausedColliderEnabled);
    if (body) body->setActive(pausedBodyActive);
}

void GameObject::releaseBodies() {
    // An object freed without destroyObject must not leave colliders behind that name it as owner.
    for (Collider** c : {&collider, &triggerCollider}) {
        if (!*c) continue;
        PhysicEngine::getInstance()->removeCollider(*c);
        (*c)->owner = nullptr;
        CC_SAFE_RELEASE_NULL(*c);
    }
    removeRigidBody();
}

void GameObject::addType(const std::string& tag) {
    // type holds the latest tag, types all of them; a repeated tag is stored again.
    type = tag;
    types.push_back(tag);
}

bool GameObject::isType(const std::string& tag) const {
    return std::find(types.begin(), types.end(), tag) != types.end();
}

std::string GameObject::savedStateKey() const {
    // Id 12 gives "Object_12"; state is found again only if the object has the same id.
    return "Object_" + std::to_string(id);
}

ValueMap& GameObject::savedStateEntry(ValueMap& dict) const {
    Value& entry = dict[savedStateKey()];
    // A missing or non-map entry becomes an empty map. The reference points into dict, so the
    // caller's writes land there, and it must not outlive the entry.
    if (entry.getType() != Value::Type::MAP) entry = Value(ValueMap());
    return entry.asValueMap();
}

const ValueMap* GameObject::loadedStateEntry(const ValueMap& dict) const {
    auto found = dict.find(savedStateKey());
    // Unlike savedStateEntry this creates nothing; null means there is no saved map for this id.
    if (found == dict.end() || found->second.getType() != Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}
