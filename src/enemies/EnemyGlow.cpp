// A glowing enemy's light record.
#include "enemies/EnemyGlow.h"

#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "world/Camera2D.h"

// Keeps one light record in step with an enemy that glows. The first light() makes the record, and
// later calls restyle the same one; place() then moves and sizes it, doing nothing before that.
USING_NS_CC;

EnemyGlow::~EnemyGlow() {
    // The record leaves the list before it is deleted, or the list would keep a dangling pointer.
    if (lighting && source) lighting->removeLight(source);
    delete source;
    CC_SAFE_RELEASE(lighting);
}

void EnemyGlow::light(LightingShader* shader, Color3B colour, const std::string& name, float level) {
    if (!source) source = new LightSource();
    if (shader != lighting) {
        // The new reference is taken before the old one goes.
        CC_SAFE_RETAIN(shader);
        CC_SAFE_RELEASE(lighting);
        lighting = shader;
    }
    source->color = colour;
    source->sheetName = name;
    source->falloff[0] = level;
    source->falloff[1] = source->falloff[2] = 0.0f;
    source->enabled = true;
    if (lighting && !lighting->hasLight(source)) lighting->addLight(source);
}

void EnemyGlow::place(const Vec2& worldPosition, float diameter, float haloOpacity) {
    if (!source) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    // An opacity of 51 gives 51 / 255 = 0.2.
    source->intensity = haloOpacity / 255.0f;
    source->follow(worldPosition, zoom);
    source->size = Size(diameter * zoom, diameter * zoom);
    source->placeHalo(haloOpacity, haloOpacity / 255.0f);
}

void EnemyGlow::switchOff() {
    if (source) source->enabled = false;
}

bool EnemyGlow::isOn() const { return source && source->enabled; }
