// Water pieces: tiles, triggers and the zone that follows the piece's activation.
#include "objects/WaterPiece.h"

#include "core/AnimationBuilder.h"
#include "physics/Collider.h"
#include "world/TiledSprite.h"

USING_NS_CC;

namespace {

const char* const kWaterPieceSheet = "materialsSpriteSheet";
const float kWaterTile = 24.0f;

} // namespace

WaterPiece::~WaterPiece() {
    // Freed without destroyObject (the registry's teardown): the zone's trigger still names us.
    if (zone) {
        zone->destroyObject();
        zone->release();
    }
}

bool WaterPiece::initPiece(ValueMap& data, Shape (*shapeFor)(float, float),
                           const std::vector<std::string>& extraTypes) {
    if (!GameObject::initWithData(data)) return false;
    setSpriteSheet(true, kWaterPieceSheet + std::to_string(zDepth), kWaterPieceSheet);
    const Size tiles = SizeFromString(data["TiledSize"].asString());
    const Size extent = SizeFromString(data["SpriteSize"].asString());
    const Shape shape = shapeFor(tiles.width, tiles.height);

    // Once registered the piece is kept whatever fails below, so that nobody frees a listed object.
    TiledSprite* grid = TiledSprite::createWithFrame(shape.tileFrame, tiles, Size(kWaterTile, kWaterTile));
    Animation* flow = nullptr;
    if (shape.animated) {
        flow = buildAnimation("water", kWaterPieceSheet);
        flow->setDelayPerUnit(0.09f);
        addAnimation(flow, "water");
        currentAnimation = flow;
    }
    if (grid) {
        for (Node* tile : grid->getChildren()) {
            tile->setPosition(tile->getPosition() - Vec2(extent.width / 2, extent.height / 2));
            if (flow) tile->runAction(RepeatForever::create(Animate::create(flow)));
        }
        setSprite(grid);
    }

    if (Collider* surface =
            Collider::create(shape.waterTrigger.width, shape.waterTrigger.height, "Water", "Water", this)) {
        surface->setOffset(0, -7);
        setTriggerCollider(surface);
    }

    setName("Water");
    addType("Water");
    addType("DeadZone");
    for (const std::string& extra : extraTypes)
        addType(extra);
    type = "Water";

    zone = GameObject::create();
    if (!zone) return true;
    zone->retain();
    // Swimmers look for the area's owner, this piece; the zone itself needs no registry entry.
    zone->removeFromWorld();
    zone->setObjectPosition(getPosition());
    if (Collider* area =
            Collider::create(shape.areaTrigger.width, shape.areaTrigger.height, "WaterArea", "WaterArea", this)) {
        zone->setTriggerCollider(area);
        area->setPosition(getPosition());
    }
    return true;
}

void WaterPiece::activate() {
    GameObject::activate();
    if (zone && zone->triggerCollider) zone->triggerCollider->setEnabled(true);
}

void WaterPiece::deactivate() {
    GameObject::deactivate();
    if (zone && zone->triggerCollider) zone->triggerCollider->setEnabled(false);
}

void WaterPiece::destroyObject() {
    if (zone) {
        zone->destroyObject();
        CC_SAFE_RELEASE_NULL(zone);
    }
    GameObject::destroyObject();
}
