// The crystal egg's get-item show: the walk up to it, the rise, the sparkles, the rays and the
// white-out that ends in the library.
#include "events/CristalEgg.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "core/GameRun.h"
#include "core/ItemKinds.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothyMove.h"
#include "effects/SpriteBatchShader.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// The show is a relay of cocos2d actions, most of them on the egg's own sprite. update waits until
// she stands on the ground beside the egg, startShow sends her walking, and her arrival begins the
// rise, which hands over to the rays and then to the white screen. That last step gives the egg
// and leaves for the library. A room loaded with the egg already taken goes straight to giveEgg.
USING_NS_CC;

namespace {

// The place in this list is the item index that giveEgg sets, so the order must not change:
// egg_yellow is item 2.
const char* const kEggNames[] = {"egg_blue", "egg_green", "egg_yellow", "egg_red"};
const char* const kLightsFrame = "get_egg_lights.png";
constexpr int kRaysLayer = 98;
constexpr int kFrontZ = 99;
constexpr int kSparkles = 40;

// The rays of the light show: when each starts after the previous one, and which way it turns.
struct RayStep {
    float after;
    float direction;
};
// The waits add up: the rays start at 0, 2.0, 3.8, 5.2, 6.2, 6.8 and 7.2 seconds into the light
// show, closer and closer together.
const RayStep kRaySteps[] = {{0, -1}, {2.0f, 1}, {1.8f, 1}, {1.4f, -1}, {1.0f, 1}, {0.6f, -1}, {0.4f, -1}};

} // namespace

CristalEgg* CristalEgg::create(ValueMap& data) {
    auto* egg = new CristalEgg();
    if (!egg->initWithData(data)) {
        delete egg;
        return nullptr;
    }
    egg->autorelease();
    return egg;
}

int CristalEgg::eggIndex(const std::string& editorName) {
    for (int i = 0; i < 4; ++i)
        if (editorName == kEggNames[i]) return i;
    return -1;
}

bool CristalEgg::initWithData(ValueMap& dictionary) {
    if (!GameObject::initWithData(dictionary)) return false;
    init();
    setSprite(Sprite::createWithSpriteFrameName(data["EditorName"].asString() + ".png"));
    return true;
}

bool CristalEgg::init() {
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    done = false;
    player = ObjectRegistry::findObjectByName("Player");
    // Registers the picture under its own name, because addRay looks it up in the frame cache.
    if (Texture2D* lights = getTextureFromArchive("divers.dat", kLightsFrame))
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(lights, Rect(0, 0, 1024, 1024)),
                                                        kLightsFrame);
    setName("CristalEgg");
    addType("CristalEgg");
    return true;
}

void CristalEgg::update(float dt) {
    GameObject::update(dt);
    if (done || !player) return;
    PlayerObject* heroine = player->toPlayerObject();
    if (!heroine || !heroine->body || !heroine->body->grounded || !heroine->triggerCollider) return;
    const Vec2 at = getPosition();
    if (std::fabs(heroine->getPosition().x - at.x) >= 32) return;
    // Reaches further to the right of the egg than to its left.
    if (!Rect(at.x - 12, at.y - 12, 44, 24).intersectsRect(heroine->triggerCollider->getRect())) return;
    startShow();
}

void CristalEgg::startShow() {
    // done stays false until the egg is given, so stopping update here is what keeps the show from
    // starting again on the next frame.
    unscheduleUpdate();
    // Taken before the egg rises, so that the rays turn round its first place and not round the
    // moving sprite.
    showCentre = sprite ? sprite->getPosition() : getPosition();
    if (PlayerObject* heroine = player->toPlayerObject())
        heroine->walkTo([this] { onHeroineArrived(); }, getPosition());
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMaster(1.0f);
    if (!sprite) return;
    // Timed from the start of the walk, not from her arrival: the one-second fade-out is over when
    // the music starts at 2 seconds, and the sound comes back up in the same step.
    sprite->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([] {
                                           SoundEngine* sound = SoundEngine::getInstance();
                                           if (sound) sound->playMusicOnce(AudioStrut::GetEgg);
                                       }),
                                       CallFunc::create([] {
                                           SoundEngine* sound = SoundEngine::getInstance();
                                           if (sound) sound->fadeInMaster(1.0f);
                                       }),
                                       nullptr));
}

void CristalEgg::onHeroineArrived() {
    if (PlayerObject* heroine = player ? player->toPlayerObject() : nullptr) {
        heroine->lockControls();
        heroine->playAnimationNamed("player_stand", 20, true);
    }
    if (!sprite) return;
    // The rays start 2 + 5 + 0.5 = 7.5 seconds after she arrives.
    sprite->runAction(Sequence::create(DelayTime::create(2.0f), SmoothyMove::create(5.0f, Vec2(0, 48)),
                                       DelayTime::create(0.5f), CallFunc::create([this] { lightShow(); }), nullptr));
    // Runs beside the rise: 40 sparkles, 0.2 seconds apart, last 8 seconds and so reach half a
    // second into the light show.
    sprite->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { sparkle(); }), nullptr), kSparkles));
}

void CristalEgg::sparkle() {
    if (!sprite) return;
    // At least 1, because the size is a divisor below: a size under one pixel would mean a modulo
    // by zero.
    const int width = std::max(1, int(objectSize.width));
    const int height = std::max(1, int(objectSize.height));
    const float dy = float(GameRandom::next() % height);
    const float dx = float(GameRandom::next() % width);
    // The sprite's position is read anew for each sparkle, so they follow the egg as it rises,
    // within a box of the object's size centred on it.
    const Vec2 at = sprite->getPosition() - Vec2(objectSize.width / 2, objectSize.height / 2) + Vec2(dx, dy);
    playSheetFx("ame_stars", at, "materialsSpriteSheet", 12, false, 0.1f);
}

void CristalEgg::lightShow() {
    if (!sprite) return;
    Vector<FiniteTimeAction*> steps;
    for (const RayStep& step : kRaySteps) {
        if (step.after > 0) steps.pushBack(DelayTime::create(step.after));
        const float direction = step.direction;
        steps.pushBack(CallFunc::create([this, direction] { addRay(direction); }));
    }
    steps.pushBack(CallFunc::create([this] { whiteOut(); }));
    sprite->runAction(Sequence::create(steps));
}

void CristalEgg::addRay(float direction) {
    Sprite* ray = Sprite::createWithSpriteFrameName(kLightsFrame);
    SpriteBatchNode* rays = LayersGesture::getBatchNode(kRaysLayer, "get_egg_lights" + std::to_string(kRaysLayer),
                                                        "get_egg_lights");
    if (!ray || !rays) return;
    ray->setPosition(showCentre);
    ray->setOpacity(0);
    ray->setRotation(float(GameRandom::next() % 360));
    rays->addChild(ray);
    ray->runAction(FadeIn::create(0.8f));
    ray->runAction(RotateBy::create(10.0f, direction * 420));
    // The wait is 2.2 to 4.9 seconds, so a ray is dark again 3.0 to 5.7 seconds after it starts.
    ray->runAction(Sequence::create(DelayTime::create(float(GameRandom::next() % 28) / 10 + 2.2f),
                                    FadeOut::create(0.8f), nullptr));
    // The egg stays in front of its rays.
    if (sprite && sprite->getParent()) sprite->getParent()->setLocalZOrder(kFrontZ);
}

void CristalEgg::whiteOut() {
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (!white || !LayersGesture::current) return;
    white->setScale(30);
    white->setPosition(getPosition());
    white->setOpacity(0);
    LayersGesture::current->addChild(white, kFrontZ);
    white->runAction(FadeIn::create(1.5f));
    // Runs on the white sprite, since giveEgg stops the actions of the egg's sprite and would cut
    // off a sequence there before the return to the library. The fade-in is complete at 1.5
    // seconds, half a second before the egg goes.
    white->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { giveEgg(); }),
                                      CallFunc::create([] {
                                          if (GameRun* run = GameRun::running()) run->returnToLibrary();
                                      }),
                                      nullptr));
}

void CristalEgg::giveEgg() {
    done = true;
    if (sprite) {
        // Its show may still hold actions on it: they go with it, so nothing runs on a detached egg.
        sprite->stopAllActions();
        removeSprite();
    }
    unscheduleUpdate();
    const int index = eggIndex(data["EditorName"].asString());
    // Sets the count and does not add to it, so loading a room with a taken egg leaves it at 1. An
    // editor name outside the list sets nothing.
    if (index >= 0) Interface::setItemCount(ItemEgg, index, 1);
}

void CristalEgg::saveState(ValueMap& roomState) {
    savedStateEntry(roomState)["Done"] = Value(done);
}

// Without an entry, or without Done in it, the egg stays as init left it.
void CristalEgg::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto found = entry->find("Done");
    if (found != entry->end() && found->second.asBool()) giveEgg();
}
