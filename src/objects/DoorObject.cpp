// DoorObject: the leaf, its set-dependent timing and sounds, and the opening and closing.
#include "objects/DoorObject.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"

// Builds a door leaf from two sprites and plays one frame animation forwards to open it and
// backwards to close it. initWithData makes the sprites through buildLeaf before it calls init,
// because init puts them in the body and sizes the trigger from the open one. Both movements end
// in setOpened, which swaps the visible sprite, and only then call onDone. Each movement asks
// leafTiming again, so a subclass can change the rate and sounds without touching the playback.
USING_NS_CC;

namespace {

constexpr const char* kDoorSheet = "materialsSpriteSheet";

// A missing frame is logged and gives an empty sprite instead of null, so the callers can set its
// position and visibility without a check.
Sprite* doorFrameSprite(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return Sprite::createWithSpriteFrame(frame);
    log("door: no frame %s", frameName.c_str());
    return Sprite::create();
}

} // namespace

DoorObject* DoorObject::create(ValueMap& data) {
    return MapTP::make<DoorObject>(data);
}

DoorObject::~DoorObject() {
    CC_SAFE_RELEASE(doorAnimation);
}

// A set not listed here moves at the quick rate and in silence, since playEffect drops negative
// ids. Ten frames take 0.4 s at the big doors' rate and 0.225 s at the quick one.
DoorObject::LeafTiming DoorObject::timingFor(const std::string& setName) {
    if (setName == "door_big1" || setName == "door_boss")
        return {0.04f, AudioStrut::wooddoor_open, AudioStrut::wooddoor_close};
    if (setName == "door_basic" || setName == "door_square1" || setName == "door_square2" || setName == "door_wood")
        return {0.0225f, AudioStrut::wooddoor_open, AudioStrut::wooddoor_close};
    if (setName == "door_metal") return {0.0225f, AudioStrut::metaldoor_open, AudioStrut::metaldoor_close};
    return {0.0225f, -1, -1};
}

void DoorObject::playEffect(int id) {
    if (id < 0) return;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(id);
}

bool DoorObject::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    buildLeaf(data);
    return init();
}

void DoorObject::buildLeaf(const ValueMap& data) {
    auto found = data.find("EditorName");
    editorName = found == data.end() ? std::string() : found->second.asString();
    setSpriteSheet(true, kDoorSheet + std::to_string(zDepth), kDoorSheet);
    // The door's own copy: doors of one set may play it at different rates.
    CC_SAFE_RELEASE(doorAnimation);
    doorAnimation = buildAnimation(editorName, kDoorSheet)->clone();
    // clone() returns an autoreleased animation; this reference keeps it alive until the
    // destructor gives it back.
    doorAnimation->retain();
    doorAnimation->setDelayPerUnit(leafTiming().frameTime);
    // When an Animate ends, the sprite gets back the frame it had before, so the leaf that has
    // just played is ready for its next turn.
    doorAnimation->setRestoreOriginalFrame(true);
    closedSprite = doorFrameSprite(editorName + "_0000.png");
    closedSprite->setVisible(true);
    const auto& frames = doorAnimation->getFrames();
    // The open leaf is a still of the animation's last frame; a set without frames falls back on
    // its first picture.
    openSprite = frames.empty() ? doorFrameSprite(editorName + "_0000.png")
                                : Sprite::createWithSpriteFrame(frames.back()->getSpriteFrame());
    openSprite->setVisible(false);
    // Sprites are anchored at their centre, so half the size puts each leaf's lower left corner on
    // the body's origin: a 40 x 60 leaf sits at (20, 30).
    for (Sprite* leaf : {closedSprite, openSprite})
        leaf->setPosition(Vec2(leaf->getContentSize().width / 2, leaf->getContentSize().height / 2));
}

cocos2d::Size DoorObject::leafSize(const std::string& setName) {
    // The open leaf's picture, which sizes the body: the last frame of the set's animation, else
    // its first frame.
    const auto& frames = buildAnimation(setName, kDoorSheet)->getFrames();
    // The original size includes the transparent border that sheet packing may have trimmed.
    if (!frames.empty()) return frames.back()->getSpriteFrame()->getOriginalSize();
    SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName(setName + "_0000.png");
    return first ? first->getOriginalSize() : Size::ZERO;
}

// Needs the sprites from buildLeaf, which are autoreleased until the body takes them as children
// here. Cascading opacity lets a fade of the body reach both leaves.
void DoorObject::buildBody() {
    Sprite* body = Sprite::create();
    body->setContentSize(openSprite->getContentSize());
    body->addChild(openSprite);
    body->addChild(closedSprite);
    body->setCascadeOpacityEnabled(true);
    setSprite(body);
    const Size size = body->getContentSize();
    setDoorTrigger(size.width / 2, size.height);
}

bool DoorObject::init() {
    needsAction = 1;
    lockKind = NoLock;
    outDirection = OutCenter;
    locked = false;
    buildBody();
    setName("Door");
    addType("Door");
    return true;
}

// Closing also resets both frames, whatever picture an interrupted animation left on them.
void DoorObject::showLeaf(bool open) {
    closedSprite->setVisible(!open);
    openSprite->setVisible(open);
    if (open) return;
    if (SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName(editorName + "_0000.png"))
        closedSprite->setSpriteFrame(first);
    const auto& frames = doorAnimation->getFrames();
    if (!frames.empty()) openSprite->setSpriteFrame(frames.back()->getSpriteFrame());
}

void DoorObject::setOpened(bool value) {
    opened = value;
    showLeaf(value);
}

void DoorObject::open(const std::function<void()>& onDone) {
    const LeafTiming timing = leafTiming();
    playEffect(timing.openSound);
    // The rate must be set before Animate::create, which works out its duration from the animation
    // at that moment.
    doorAnimation->setDelayPerUnit(timing.frameTime);
    // The closed sprite plays the opening because it is the visible one; the open sprite takes
    // over in setOpened.
    closedSprite->runAction(Sequence::create(Animate::create(doorAnimation), CallFunc::create([this, onDone] {
                                                 setOpened(true);
                                                 if (onDone) onDone();
                                             }),
                                             nullptr));
}

void DoorObject::close(const std::function<void()>& onDone) {
    const LeafTiming timing = leafTiming();
    playEffect(timing.closeSound);
    doorAnimation->setDelayPerUnit(timing.frameTime);
    // Here the open sprite is the visible one, and the reversed copy starts from the last frame,
    // so the picture does not jump.
    openSprite->runAction(Sequence::create(Animate::create(doorAnimation)->reverse(), CallFunc::create([this, onDone] {
                                               setOpened(false);
                                               if (onDone) onDone();
                                           }),
                                           nullptr));
}
