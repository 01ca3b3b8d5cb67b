// Torches: the flame sprite in the lights sheet and its halo.
#include "objects/LightObject.h"

#include "effects/LayersGesture.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SpriteBatchShader.h"
#include "world/Camera2D.h"

// Sets up a torch from map data or from a given position, and both ways end in setUp, which makes
// the sprite and the light and puts the light on the room's list. From then on update moves the
// halo with the torch and scales it with the camera's zoom. The torch owns its light and holds a
// reference to the lighting, so the two can be parted in order at the end.
USING_NS_CC;

namespace {

// A torch's strength in 0..1; its halo opacity is intensity x 255 / 2.5.
const float kTorchIntensity = 0.9f;
const float kTorchHaloOpacityDivisor = 2.5f;

} // namespace

LightObject* LightObject::create(ValueMap& data, LightingShader* lighting) {
    auto* torch = new LightObject();
    if (!torch->initWithData(data, lighting)) {
        delete torch;
        return nullptr;
    }
    torch->autorelease();
    torch->syncPosition();
    return torch;
}

// The light leaves the list before it is freed, or the list would keep a dangling pointer; the
// lighting is released last because that removal needs it.
LightObject::~LightObject() {
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool LightObject::initWithPosition(const Vec2& position, const std::string& frameName, LightingShader* shader) {
    if (!GameObject::init()) return false;
    setPosition(position);
    return setUp(frameName, shader);
}

bool LightObject::initWithData(ValueMap& data, LightingShader* shader) {
    if (!GameObject::initWithData(data)) return false;
    return setUp("torche1.png", shader);
}

bool LightObject::setUp(const std::string& frameName, LightingShader* shader) {
    const std::string key = "lightsSpriteSheet" + std::to_string(zDepth);
    setSpriteSheet(true, key, "lightsSpriteSheet");
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(zDepth, key, "lightsSpriteSheet"))
        batch->lightFactor = 1.0f;
    if (Sprite* body = Sprite::createWithSpriteFrameName(frameName)) {
        body->setPosition(getObjectPosition());
        setSprite(body);
    }

    // Retained before the old one is released, so passing the same shader again cannot free it in
    // between.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;
    if (!light) light = new LightSource();
    light->intensity = kTorchIntensity;
    light->color = Color3B(255, 255, 179);
    light->position = getObjectPosition() + Vec2(0, 6);
    // Only a starting size: each update replaces it with 130 x zoom.
    light->size = Size(60, 60);
    light->sheetName = "lightsSpriteSheet.png";
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    if (lighting) lighting->addLight(light);
    setName("LightObject");
    return true;
}

void LightObject::update(float dt) {
    GameObject::update(dt);
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(130 * zoom, 130 * zoom);
    // 0.9 x 255 / 2.5 gives a halo opacity of 91.8.
    light->placeHalo(light->intensity * 255.0f / kTorchHaloOpacityDivisor);
}
