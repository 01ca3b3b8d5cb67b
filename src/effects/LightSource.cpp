// Light records: the halo picture and its placement.
#include "effects/LightSource.h"

#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"

#include <cmath>

// Keeps a light's values apart from its sprite: follow only updates the position, and the halo
// shows it after the next placeHalo, so follow comes first.
USING_NS_CC;

LightSource::LightSource() {
    halo = createSpriteFromArchive("divers.dat", "lightBlend2.png");
    if (!halo) {
        // Drawn as nothing, so the owner still has a halo to place.
        CCLOG("LightSource: divers.dat has no lightBlend2.png; the light has no halo");
        halo = Sprite::create();
    }
    // Both sprites come autoreleased and join no parent, so this reference alone keeps the halo
    // alive.
    halo->retain();
}

LightSource::~LightSource() {
    CC_SAFE_RELEASE(halo);
}

GLubyte LightSource::clampOpacity(float value) {
    if (!(value > 0.0f)) return 0; // NaN too
    if (value >= 255.0f) return 255;
    return static_cast<GLubyte>(std::trunc(value));
}

void LightSource::placeHalo(float opacity, float widthShare) {
    halo->setColor(color);
    halo->setPosition(position);
    const float width = halo->getContentSize().width;
    // The empty sprite has width 0, which must not divide; a 200-wide picture with size.width 100
    // and share 1 gets scale 0.5 on both axes.
    if (width > 0.0f) halo->setScale(widthShare * size.width / width);
    halo->setOpacity(clampOpacity(opacity));
}

void LightSource::follow(const Vec2& worldPosition, float zoom) {
    const Vec2 scroll = LayersGesture::current ? LayersGesture::current->getPosition() : Vec2::ZERO;
    // Scroll is added before zooming: x 100 on a layer at -40, zoom 2, gives 120.
    position = (worldPosition + scroll) * zoom;
}
