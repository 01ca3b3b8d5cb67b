// Fireflies: the wander and pulse loops and the halo that follows them.
#include "objects/LucioleDeco.h"

#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "effects/SpriteBatchShader.h"
#include "world/Camera2D.h"

// Keeps a small firefly moving and glowing without input from the player. init starts two endless
// loops, drift on this node and pulse on the sprite, each of which ends by calling itself for the
// next round. update then reads the position and opacity these loops have reached and passes them
// to the light, so the halo needs no timing of its own.
USING_NS_CC;

namespace {

const int kZDepth = 5;
const GLubyte kStartOpacity = 55;
// Light strength per unit of the sprite's opacity.
const float kGlowPerOpacity = 0.7f;
// The halo's full width at zoom 1; it narrows with the glow.
const float kHaloWidth = 130.0f;

// A whole number below range, returned as a float so that random(10) / 10 keeps its fraction.
float random(int range) {
    return float(GameRandom::next() % range);
}

} // namespace

LucioleDeco* LucioleDeco::create(const Vec2& position, LightingShader* lighting) {
    auto* firefly = new LucioleDeco();
    if (!firefly->init(position, lighting)) {
        delete firefly;
        return nullptr;
    }
    firefly->autorelease();
    return firefly;
}

LucioleDeco::~LucioleDeco() {
    // The pulse runs on the sprite but its callback points at this object, so it must stop before
    // the object goes.
    if (sprite) sprite->stopAllActions();
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool LucioleDeco::init(const Vec2& position, LightingShader* shader) {
    if (!GameObject::init()) return false;
    setPosition(position);
    // Set before the key is built, because both the key and the batch lookup use the depth.
    zDepth = kZDepth;

    const std::string key = "materialsSpriteSheetLight" + std::to_string(zDepth);
    setSpriteSheet(true, key, "materialsSpriteSheet");
    // Drawn at full strength through the darkness, as lights are.
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(zDepth, key, "materialsSpriteSheet"))
        batch->lightFactor = 1.0f;
    if (Sprite* body = Sprite::createWithSpriteFrameName("lucioleneutre.png")) {
        body->setOpacity(kStartOpacity);
        setSprite(body);
    }

    setName("LucioleDeco");
    addType("LucioleDeco");
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;

    // cocos2d holds actions paused on a node that is not running; entering by hand lets the drift
    // play.
    onEnter();
    syncPosition();
    drift();
    pulse();

    if (!light) light = new LightSource();
    light->color = Color3B(255, 255, 179);
    light->sheetName = "Lucioles";
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    // placeLight uses the light without a check, so it may only be called once the light exists.
    placeLight();
    if (lighting) lighting->addLight(light);
    return true;
}

void LucioleDeco::destroyObject() {
    if (sprite) sprite->stopAllActions();
    // A firefly that is gone no longer glows, even while its last reference lingers.
    if (lighting && light) lighting->removeLight(light);
    GameObject::destroyObject();
}

// In the 480 x 270 box the rim is 48 wide at the sides and 27 at the other two edges. From (10,
// 135), x is in the rim and goes to 48 to 95, while y takes a plain step to between 121.5 and
// 147.5.
Vec2 LucioleDeco::nextDriftPoint(const Vec2& p) {
    const float w = 2 * kBoxHalfWidth, h = 2 * kBoxHalfHeight;
    const float rimX = w / 10, rimY = h / 10; // 48 and 27
    float x, y;
    if (p.x < rimX)
        x = random(48) + rimX;
    else if (p.x > w - rimX)
        x = w - rimX - random(48);
    else
        x = p.x + random(48) - 24;
    if (p.y < rimY)
        y = random(27) + rimY;
    else if (p.y > h - rimY)
        y = h - rimY - random(27);
    else
        y = p.y + random(27) - 13.5f;
    return Vec2(x, y);
}

void LucioleDeco::drift() {
    const Vec2 corner = getInitialPosition() - Vec2(kBoxHalfWidth, kBoxHalfHeight);
    const Vec2 target = nextDriftPoint(getPosition() - corner) + corner;
    // The time is the distance over the speed, so the pace is the same for every step: 20 pixels
    // take 2 seconds.
    const Vec2 delta = target - getPosition();
    runAction(Sequence::create(SmoothyMove::create(delta.length() / kDriftSpeed, delta),
                               CallFunc::create([this] { drift(); }), nullptr));
}

void LucioleDeco::pulse() {
    Sprite* body = getSprite();
    if (!body) return;
    // Each round draws its own low (60 to 119), fade time (1.8 to 3.42 seconds) and rest at full
    // (0.3 to 0.7), so fireflies born together drift out of step.
    const float low = random(60) + 60;
    const float duration = random(10) * 1.8f / 10 + 1.8f;
    const float wait = random(5) / 10 + 0.3f;
    body->runAction(Sequence::create(SmoothFadeIn::create(duration, body->getOpacity(), 255),
                                     DelayTime::create(wait), SmoothFadeOut::create(duration, 255, low),
                                     CallFunc::create([this] { pulse(); }), nullptr));
}

void LucioleDeco::placeLight() {
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    const Sprite* body = getSprite();
    // An opacity of 100 gives a glow of 70 and a halo at 70 / 255, about 0.27 of its width.
    light->intensity = (body ? body->getOpacity() : kStartOpacity) * kGlowPerOpacity;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(kHaloWidth * zoom, kHaloWidth * zoom);
    // Dimmer is also smaller: the halo's width is the glow's share of full strength.
    light->placeHalo(light->intensity, light->intensity / 255.0f);
}

void LucioleDeco::update(float dt) {
    GameObject::update(dt);
    if (light) placeLight();
}
