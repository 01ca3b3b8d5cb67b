// The snow layer: the particle system, its pre-fill and its following of the camera.
#include "world/Snow.h"

#include "core/ResourceArchives.h"
#include "world/Camera2D.h"

USING_NS_CC;

Snow* Snow::create(Camera2D* camera, float intensity, float scale) {
    auto* layer = new (std::nothrow) Snow();
    if (layer && layer->init(intensity, camera, scale)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

int Snow::flakeTotal(float level, float w, float h, float scale) {
    // 250 flakes per screen (480 x 270) at intensity 1 and scale 1.
    const float n = level * 250.0f * w * h / 129600.0f / scale;
    // Past an int (or NaN) saturates; the layer cuts the count to its own limit.
    return Value(n).asInt();
}

bool Snow::init(float level, Camera2D* cam, float scale) {
    if (!initArea(level, cam, scale)) return false;
    const Size area = getContentSize();
    const int n = clampedInt(Value(flakeTotal(level, area.width, area.height, scale)), 0, kMaxFlakes,
                             source(kind()), "flakes");
    // No flakes, no system: a room of no extent stays dry.
    if (n <= 0) return true;
    particles = ParticleSnow::createWithTotalParticles(n);
    if (!particles) return true;
    particles->setPositionType(ParticleSystem::PositionType::GROUPED);
    if (Texture2D* flake = getTextureFromArchive("divers.dat", "snow_flocon.png")) particles->setTexture(flake);
    particles->setStartSize(particles->getStartSize() * scale);
    particles->setStartSizeVar(particles->getStartSizeVar() * scale);
    addChild(particles);

    // Snow everywhere at once: a tenth of the flakes spread over the whole area and a little beyond.
    const Vec2 low = areaLow(), high = areaHigh();
    placeEmitter();
    particles->setSourcePosition(Vec2::ZERO);
    particles->setPosVar((high - low) / 2.0f + Vec2(30, 30));
    for (int i = 0; i < n / 10; ++i)
        particles->addParticle();

    // From then on, new flakes are born along the top edge, 30 pixels past each side.
    particles->setSourcePosition(Vec2(0, high.y - centre.y));
    particles->setPosVar(Vec2(((high.x - low.x) + 60.0f) / 2.0f, 0));
    return true;
}

void Snow::placeEmitter() {
    const Size area = getContentSize();
    particles->setPosition(Vec2(area.width / 2.0f, area.height / 2.0f) + centre - camera->getPosition());
}

void Snow::update(float) {
    if (!particles) return;
    placeEmitter();
    particles->setSourcePosition(Vec2(0, areaHigh().y - centre.y));
}
