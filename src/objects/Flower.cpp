// Flower: its two looks, its glow, its word and the switch between fire and frost.
#include "objects/Flower.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "physics/Collider.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

// Builds a flower whose body sprite is an empty parent for a fire child and a frost child, of
// which isFrost decides the one shown. Each frame, update registers or drops the rune word by the
// heroine's distance and moves the glow along. A solved word goes through wordSolved to
// toggleElement, which flips isFrost at once and leaves timed actions to bring the sprites into
// line. The light is owned here but listed by the shader, so it must leave that list before it is
// deleted.
USING_NS_CC;

namespace {
const char* const kFlowerSheet = "materialsSpriteSheet";
const int kFireTag = 0;
const int kFrostTag = 1;
const float kArea = 96.0f;
const float kFlowerGlowIntensity = 178.5f;
const float kFlowerGlowWidth = 130.0f;
const float kFlashHalf = 0.5f;
const int kSwitchSparkles = 7;
const float kSwitchSparkleStep = 0.15f;
const int kFlowerSparkleLayer = 98;
} // namespace

Flower* Flower::create(ValueMap& data, LightingShader* shader) {
    auto* flower = new Flower();
    if (!flower->initWithData(data, shader)) {
        delete flower;
        return nullptr;
    }
    flower->autorelease();
    return flower;
}

Flower::~Flower() {
    // The shader reference is given up last, because removeLight still needs it. This also covers
    // a flower deleted without destroyObject having run.
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool Flower::initWithData(ValueMap& data, LightingShader* shader) {
    if (!GameObject::initWithData(data)) return false;
    // Read before init, which picks the visible child and the glow colour from it. Only the exact
    // name gives frost; anything else gives fire.
    isFrost = data["EditorName"].asString() == "frost_flower";
    // Retained before the old one is released, so being handed the same shader again cannot drop
    // its last reference in between.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;
    return init();
}

bool Flower::init() {
    setSpriteSheet(true, kFlowerSheet + std::to_string(zDepth), kFlowerSheet);
    Sprite* body = Sprite::create();
    setSprite(body);
    const struct {
        const char* frame;
        int tag;
    } looks[] = {{"fire_flower_0000.png", kFireTag}, {"frost_flower_0000.png", kFrostTag}};
    for (const auto& look : looks) {
        Sprite* child = Sprite::createWithSpriteFrameName(look.frame);
        // A look without its frame is left out; toggleElement finds the children by tag and skips
        // a missing one.
        if (!child) continue;
        child->setRotation(static_cast<float>(rotationAngle));
        child->setFlippedX(flipX);
        child->setFlippedY(flipY);
        child->setVisible(look.tag == (isFrost ? kFrostTag : kFireTag));
        body->addChild(child, 0, look.tag);
    }

    Collider* area = Collider::create(kArea, kArea, "Flower", "Flower", this);
    area->ignoreList = {"Player", "Collectible"};
    setTriggerCollider(area);
    player = ObjectRegistry::findObjectByName("Player");

    if (!light) light = new LightSource();
    // The glow keeps the colour of the element the flower was placed with.
    light->color = isFrost ? Color3B(38, 97, 156) : Color3B(150, 0, 24);
    light->intensity = kFlowerGlowIntensity;
    light->enabled = true;
    light->spareFactor = 0.0f;
    light->sheetName = "Flower";
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    placeGlow();
    if (lighting) lighting->addLight(light);

    setName("Flower");
    addType("Flower");
    return true;
}

// Run each frame, since both the position and the zoom can change. At zoom 2 the glow is 130 * 2 =
// 260 wide, and the halo gets 178.5 / 255 = 0.7. Without a camera the zoom counts as 1.
void Flower::placeGlow() {
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(kFlowerGlowWidth * zoom, kFlowerGlowWidth * zoom);
    light->placeHalo(light->intensity, light->intensity / 255.0f);
}

void Flower::update(float dt) {
    GameObject::update(dt);
    // The comparison is strict, so at exactly 120 the word is dropped, as it is when there is no
    // heroine. While she is near, the registration is repeated every frame.
    if (player && player->getPosition().distance(getPosition()) < kWordReach)
        Musicom::registerEnigma(id, [this] { wordSolved(); }, nullptr, false, true, true, kWord);
    else if (Musicom::isEnigmaRegistered(id))
        Musicom::unregisterEnigma(id);
    if (light) placeGlow();
}

void Flower::wordSolved() {
    if (DoorHeroine* heroine = DoorHeroine::of(player)) heroine->doorUnlockControls();
    toggleElement();
}

void Flower::toggleElement() {
    // Changed before the sprite check, so meltsIce answers for the new element even while the old
    // picture still shows.
    isFrost = !isFrost;
    if (!sprite) return;
    Sprite* body = sprite;
    if (Node* parent = body->getParent()) {
        if (Sprite* flash = Sprite::createWithSpriteFrameName("get_item_lights2.png")) {
            flash->setPosition(getPosition());
            flash->setOpacity(0);
            parent->addChild(flash);
            // Each call reads the element when it runs, so two quick switches end on the last one.
            flash->runAction(Sequence::create(
                SmoothFadeIn::create(kFlashHalf, 0, 255), CallFunc::create([this, body] {
                    if (Node* fire = body->getChildByTag(kFireTag)) fire->setVisible(!isFrost);
                }),
                CallFunc::create([this, body] {
                    if (Node* frost = body->getChildByTag(kFrostTag)) frost->setVisible(isFrost);
                }),
                SmoothFadeOut::create(kFlashHalf, 255, 0), RemoveSelf::create(), nullptr));
        }
    }
    // Seven pairs of a wait and a burst: stars appear at 0.15 s, 0.30 s and so on up to 1.05 s.
    Vector<FiniteTimeAction*> sparkles;
    for (int i = 0; i < kSwitchSparkles; ++i) {
        sparkles.pushBack(DelayTime::create(kSwitchSparkleStep));
        sparkles.pushBack(CallFunc::create([this] {
            // A remainder of 0 puts the stars 18 left of or below the flower, one of 35 puts them
            // 17 right of or above it.
            const Vec2 at = getPosition() - Vec2(18, 18) +
                            Vec2(static_cast<float>(GameRandom::next() % 36), static_cast<float>(GameRandom::next() % 36));
            playSheetFx("ame_stars", at, kFlowerSheet, kFlowerSparkleLayer, false, 0.1f);
        }));
    }
    body->runAction(Sequence::create(sparkles));
    // The flag is already flipped here, so the sound marks a turn to fire; a turn to frost plays
    // none.
    if (!isFrost)
        if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::fire);
}

void Flower::destroyObject() {
    // The registered callback captures this flower, so it has to go before the flower does. The
    // light only leaves the list here; the destructor deletes it.
    if (Musicom::isEnigmaRegistered(id)) Musicom::unregisterEnigma(id);
    if (lighting && light) lighting->removeLight(light);
    GameObject::destroyObject();
}
