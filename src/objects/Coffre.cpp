// Coffre and BigCoffre: two pictures in one body, and the opening burst.
#include "objects/Coffre.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"

// Builds a chest that carries its open and closed pictures from the start, so that opening it only
// swaps which one shows. create runs initWithData, which lets Container read the map data before
// init picks the frames by pictureName and big; BigCoffre differs in those two answers alone. open
// counts the chest, swaps the pictures and plays a burst on top, while showOpened does the swap
// without sound or burst.
USING_NS_CC;

namespace {
const char* const kCoffreSheet = "materialsSpriteSheet";

// A missing frame gives an empty sprite, not null, so the callers can show and hide it untested.
Sprite* framedSprite(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
}

template <class T> T* madeChest(T* chest, ValueMap& data) {
    if (!chest->initWithData(data)) {
        delete chest;
        return nullptr;
    }
    chest->autorelease();
    return chest;
}
} // namespace

Coffre* Coffre::create(ValueMap& data) { return madeChest(new Coffre(), data); }

BigCoffre* BigCoffre::create(ValueMap& data) { return madeChest(new BigCoffre(), data); }

bool Coffre::initWithData(ValueMap& data) {
    if (!Container::initWithData(data)) return false;
    return init();
}

bool Coffre::init() {
    setSpriteSheet(true, kCoffreSheet + std::to_string(zDepth), kCoffreSheet);
    const std::string name = pictureName();
    openedSprite = framedSprite(name + "_0001.png");
    closedSprite = framedSprite(name + "_0000.png");
    buildChestBody(openedSprite, closedSprite);
    setName("Coffre");
    if (big()) addType("Big");
    addType("Coffre");
    openingOverlay = nullptr;
    return true;
}

void Coffre::open() {
    if (opened) return;
    countOpened();
    openedSprite->setVisible(true);
    closedSprite->setVisible(false);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::openchest);
    if (!sprite) return;
    openingOverlay = framedSprite("coffres_open_0000.png");
    openingOverlay->setPosition(Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    sprite->addChild(openingOverlay);
    Animation* cached = buildAnimation("coffres_open", kCoffreSheet);
    // The speed and loop count are set on a copy, so that the animation handed back by
    // buildAnimation keeps its own.
    Animation* burst = cached ? cached->clone() : nullptr;
    if (!burst) {
        openingOverlay->setVisible(false);
        return;
    }
    burst->setDelayPerUnit(1.0f / 12.0f);
    burst->setLoops(1);
    openingOverlay->runAction(Sequence::create(Animate::create(burst), Hide::create(), nullptr));
}

void Coffre::showOpened() {
    openedSprite->setVisible(true);
    closedSprite->setVisible(false);
}

void Coffre::pauseObject() {
    GameObject::pauseObject();
    // Pausing a cocos2d-x node does not reach its children, so the burst needs its own call.
    if (openingOverlay) openingOverlay->pause();
}

void Coffre::resumeObject() {
    GameObject::resumeObject();
    if (openingOverlay) openingOverlay->resume();
}
