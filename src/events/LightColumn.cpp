// The light column's rays and their strips.
#include "events/LightColumn.h"

#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/PhysicsOwner.h"

#include <algorithm>

USING_NS_CC;

Sprite* createLightColumn(const std::string& layerName, int z, const Vec2& position, const std::vector<LightRay>& rays) {
    Layer* layer = LayersGesture::getLayer(layerName, z);
    if (!layer) return nullptr;
    Sprite* column = Sprite::create();
    column->setPosition(position);
    column->setOpacity(0);
    column->setCascadeOpacityEnabled(true);
    layer->addChild(column);

    for (const LightRay& row : rays) {
        Sprite* ray = Sprite::createWithSpriteFrameName(row.frame);
        if (!ray) continue;
        const Size size = ray->getContentSize();
        ray->setCascadeOpacityEnabled(true);
        ray->setPosition(row.x, -size.height / 2);
        column->addChild(ray);
        if (Sprite* strip = createSpriteFromArchive("divers.dat", "WhiteBackground.png")) {
            const Size picture = strip->getContentSize();
            strip->setScale(picture.width > 0 ? size.width / picture.width : 1.0f, 50);
            strip->setPosition(size.width / 2, size.height + picture.height * 25);
            ray->addChild(strip);
        }
        ray->runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(row.sway, Vec2(row.firstMove, 0)),
                                                              SmoothyMove::create(row.sway, Vec2(-row.firstMove, 0)),
                                                              nullptr)));
    }
    return column;
}

namespace {

// The highest point of a piece's top between left and right: a floor slope's surface runs from one
// corner of its box to the other, so a column over its low part stands on that part, not on the
// box's top; every other piece is flat on top.
float surfaceTop(const Collider* piece, const Rect& r, float left, float right) {
    if (piece->shape != ColliderShapeSlope || r.size.width <= 0) return r.getMaxY();
    const float rise = r.size.height / r.size.width;
    if (piece->orientation == SlopeFloorRising) return r.getMinY() + (right - r.getMinX()) * rise;
    if (piece->orientation == SlopeFloorFalling) return r.getMinY() + (r.getMaxX() - left) * rise;
    return r.getMaxY();
}

} // namespace

bool floorUnderColumn(const Vec2& at, float halfWidth, float& floorY) {
    // What the heroine's feet pass through never holds a column up either, nor her companion.
    static const std::vector<std::string> kWalkedThrough = {"Player", "Plimbo", "Ennemi", "NPC", "Bille", "Collectible"};
    bool found = false;
    for (Collider* piece : PhysicEngine::getInstance()->getColliders()) {
        if (piece->trigger || !piece->enabled) continue;
        bool through = false;
        for (const std::string& kind : kWalkedThrough)
            if ((piece->owner && piece->owner->isType(kind)) || piece->hasTag(kind)) through = true;
        if (through) continue;
        const Rect r = piece->getRect();
        // A piece that only touches the column's side is not under it.
        const float left = std::max(r.getMinX(), at.x - halfWidth);
        const float right = std::min(r.getMaxX(), at.x + halfWidth);
        if (left >= right) continue;
        const float top = surfaceTop(piece, r, left, right);
        if (top > at.y) continue;
        if (!found || top > floorY) floorY = top;
        found = true;
    }
    return found;
}

void standColumnOn(Sprite* column, float floorY) {
    if (!column) return;
    float hang = 0;
    for (Node* ray : column->getChildren()) hang = std::max(hang, ray->getContentSize().height);
    column->setPositionY(floorY + hang);
}
