// Fire holes.
#include "objects/Cratere.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "physics/Collider.h"
#include "world/Camera2D.h"

// Runs a fire hole as an endless timed cycle: a quiet spell, then flame and light, then a spell in
// which the hit zone hurts, then calm again. The whole cycle is one repeating action on the
// sprite, whose callbacks switch the light, the animation and the collider. Update only keeps the
// light in place for the current camera. activate puts everything back to the quiet state and
// starts the cycle from its beginning.
USING_NS_CC;

namespace {
const char* const kCratereSheet = "materialsSpriteSheet";
constexpr int kCycleTag = 4242;
} // namespace

Cratere* Cratere::create(ValueMap& data, LightingShader* lighting) {
    auto* hole = new Cratere();
    if (!hole->initWithData(data, lighting)) {
        delete hole;
        return nullptr;
    }
    hole->autorelease();
    return hole;
}

Cratere::~Cratere() {
    // Unlisted before it is deleted, since the shader's list holds the same pointer; the shader is
    // released last because it is still needed here.
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool Cratere::initWithData(ValueMap& data, LightingShader* shader) {
    if (!GameObject::initWithData(data)) return false;
    turned = data["Turned"].asBool();
    // The new shader is retained before the old one is released, which keeps it alive if both are
    // the same.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;
    // Comes last because init reads turned for the hit zone and lighting to list the light.
    return init();
}

bool Cratere::init() {
    setSpriteSheet(true, std::string(kCratereSheet) + "Light" + std::to_string(zDepth), kCratereSheet);
    if (Sprite* body = Sprite::createWithSpriteFrameName("firehole_0000.png")) {
        body->setRotation(float(rotationAngle));
        setSprite(body);
    } else {
        CCLOG("Cratere: no frame \"firehole_0000.png\"");
    }
    // Taken from the cache only, so the animation must be loaded beforehand. Without it the hole
    // still lights up and hurts, but shows no moving flame.
    if (Animation* flame = AnimationCache::getInstance()->getAnimation("firehole"))
        addAnimation(flame, "firehole");
    else
        CCLOG("Cratere: the animation \"firehole\" is not loaded");

    // The zone is a strip 42 wide and 12 high, or 12 by 42 when turned. It starts disabled, and
    // the cycle enables it for the hurting spell only.
    setTriggerCollider(Collider::create(turned ? 12 : 42, turned ? 42 : 12, "HitZone", "HitZone", this));
    if (triggerCollider) triggerCollider->setEnabled(false);

    light = new LightSource();
    light->color = Color3B(150, 0, 24);
    light->intensity = kLightIntensity;
    light->enabled = false;
    light->sheetName = "FireHole";
    light->spareFactor = 0.0f;
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    if (lighting) lighting->addLight(light); // listed once
    placeLight();

    onEnter();
    startCycle();
    addType("HitZone");
    addType("Cratere");
    setName("Cratere");
    return true;
}

void Cratere::startCycle() {
    if (!sprite) return;
    // Drops a cycle already running, so that a restart never leaves two of them switching the same
    // zone and light.
    sprite->stopActionByTag(kCycleTag);
    // The callbacks keep this pointer, so replacing the trigger collider calls for a new
    // startCycle.
    Collider* zone = triggerCollider;
    // The flame and light come on kFlameBeforeHurt seconds before the zone does, so the hole is
    // seen burning before it can hurt. The zone goes off before calm takes the flame away.
    auto* cycle = RepeatForever::create(Sequence::create(
        DelayTime::create(kQuiet), CallFunc::create([this] { erupt(); }), DelayTime::create(kFlameBeforeHurt),
        CallFunc::create([zone] { zone->setEnabled(true); }), DelayTime::create(kHurt),
        CallFunc::create([zone] { zone->setEnabled(false); }), CallFunc::create([this] { calm(); }), nullptr));
    cycle->setTag(kCycleTag);
    sprite->runAction(cycle);
}

// True while the box of size s centred on p overlaps or touches the view. At zoom 1 with the
// camera at x 0, a box 40 wide is in view at x 330 (330 - 20 = 310, within 320) but not at x 350
// (330).
bool Cratere::withinView(const Vec2& p, const Size& s, const Vec2& camera, float zoom) {
    const float halfW = 320.0f / zoom, halfH = 180.0f / zoom;
    return !(p.x - s.width / 2 - camera.x > halfW || camera.x - p.x - s.width / 2 > halfW ||
             p.y - s.height / 2 - camera.y > halfH || camera.y - p.y - s.height / 2 > halfH);
}

void Cratere::erupt() {
    const Camera2D* camera = Camera2D::current;
    const Size size = sprite ? sprite->getContentSize() : Size::ZERO;
    // Limits only the sound: a hole out of view, or with no current camera, goes on with its
    // flame, light and hit zone.
    if (camera && withinView(getPosition(), size, camera->getPosition(), camera->zoom))
        if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::fire);
    // Checked with count first, because indexing a missing name would insert an empty entry in the
    // map.
    Animation* flame = animations.count("firehole") ? animations["firehole"] : nullptr;
    if (flame && currentAnimation != flame && sprite) {
        stopAnimation();
        setAnimation(flame, 100.0f / 7.0f, false);
        if (currentAnimate) {
            currentAnimate->setTag(kAnimationActionTag);
            sprite->runAction(currentAnimate);
        }
    }
    if (light) light->enabled = true;
}

void Cratere::calm() {
    if (light) light->enabled = false;
    // Stopped before the first frame is put back, or the running animation could replace that
    // frame again.
    stopAnimation();
    showFirstFrame();
}

void Cratere::showFirstFrame() {
    if (!sprite) return;
    if (SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName("firehole_0000.png"))
        sprite->setSpriteFrame(first);
}

// Also runs while the light is disabled, so it is already in place when erupt turns it on.
void Cratere::placeLight() {
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getPosition(), zoom);
    light->size = Size(kLightRadius * zoom, kLightRadius * zoom);
    // The intensity is passed as it stands and again divided by 255, whereas ColorLight keeps a
    // fraction and multiplies it by 255. The two scales must not be mixed.
    light->placeHalo(light->intensity, light->intensity / 255.0f);
}

// Leaves out GameObject::update; the eruptions are timed by the sprite's action, not by this call.
void Cratere::update(float) { placeLight(); }

void Cratere::activate() {
    GameObject::activate();
    // May cut the cycle at any point, even while the zone hurts. The callbacks that would end the
    // eruption are then gone, so the lines below switch off the zone and light themselves.
    if (sprite) sprite->stopAllActions();
    stopAnimation();
    showFirstFrame();
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (light) light->enabled = false;
    startCycle();
}
