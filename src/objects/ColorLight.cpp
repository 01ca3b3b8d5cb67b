// Coloured point lights and their nearness test.
#include "objects/ColorLight.h"

#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

// Reads a light's radius, colour and strength from map data, registers it with the room's shader,
// and then decides on each update whether it belongs in the shader's list. A light that reaches
// neither the view nor the wider area round the heroine is taken out and its halo is left alone;
// otherwise it is listed and its place, size and halo are refreshed for the current zoom. The
// shader is retained for as long as the light exists, because the destructor still has to unlist
// it.
USING_NS_CC;

ColorLight* ColorLight::create(ValueMap& data, LightingShader* lighting) {
    auto* made = new ColorLight();
    if (!made->init(data, lighting)) {
        delete made;
        return nullptr;
    }
    made->autorelease();
    made->syncPosition();
    return made;
}

ColorLight::~ColorLight() {
    // Unlisted before the delete, or the shader's list would keep a pointer to freed memory.
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool ColorLight::init(ValueMap& data, LightingShader* shader) {
    if (!GameObject::initWithData(data)) return false;
    // Retain comes before release, so passing the shader already held cannot free it in between.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;

    radius = data["LightRadius"].asFloat();
    if (!light) light = new LightSource();
    light->size = Size(2 * radius, 2 * radius);
    // Each channel within what a colour holds, the intensity a fraction (the halo's opacity is
    // intensity x 255); a value outside is logged once, naming this light.
    const std::string source = GameRoom::objectSource(id);
    auto channel = [&](const char* key) { return GLubyte(clampedInt(data[key], 0, 255, source, key)); };
    light->color = Color3B(channel("LightRed"), channel("LightGreen"), channel("LightBlue"));
    light->intensity = clampedFloat(data["LightIntensity"], 0.0f, 1.0f, source, "LightIntensity");
    light->position = getObjectPosition();
    light->sheetName = "ColoredLights";
    if (lighting) lighting->addLight(light);
    lit = true;
    setName("ColorLight");
    return true;
}

// Treats the light as a square of half-side r, and touching the edge counts. With centre.x 0 and
// halfWidth 320, a light at x 400 with r 100 passes on that axis (400 - 100 = 300), while r 50
// fails (350).
bool ColorLight::reaches(const Vec2& p, float r, const Vec2& centre, float halfWidth, float halfHeight) {
    return p.x - r - centre.x <= halfWidth && centre.x - p.x - r <= halfWidth && p.y - r - centre.y <= halfHeight &&
           centre.y - p.y - r <= halfHeight;
}

void ColorLight::update(float dt) {
    GameObject::update(dt);
    if (!light) return;
    Camera2D* camera = Camera2D::current;
    const float zoom = camera ? camera->zoom : 1.0f;
    const Vec2 p = getObjectPosition();
    const Vec2 view = camera ? camera->position : p;

    // Dividing by the zoom turns screen halves into world units: at zoom 2 the view spans 160 by
    // 90 each way from its centre.
    if (!reaches(p, radius, view, 320 / zoom, 180 / zoom)) {
        // Out of view: kept only while the heroine is near enough to walk into its glow.
        GameObject* player = ObjectRegistry::findObjectByName("Player");
        if (!player || !reaches(p, radius, player->getObjectPosition(), 480 / zoom, 270 / zoom)) {
            if (lighting) lighting->removeLight(light);
            return;
        }
    }
    if (lighting) lighting->addLight(light);
    light->follow(p, zoom);
    // The size is rebuilt from the unscaled radius each time, so the zoom never accumulates.
    light->size = Size(2 * radius * zoom, 2 * radius * zoom);
    light->placeHalo(light->intensity * 255.0f);
}
