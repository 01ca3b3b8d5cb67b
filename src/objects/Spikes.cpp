// Spike blocks.
#include "objects/Spikes.h"

#include "physics/Collider.h"
#include "world/TiledSprite.h"

// Gives each spike block two "HitZone" boxes, a solid one and a trigger of the full sprite size.
// The solid box is 2 px shorter on one side, chosen by the editor name, so a body stopped there
// still overlaps the trigger. Both sizes come from the map data and not from the picture, so a
// block whose tiles can't be made keeps its boxes.
USING_NS_CC;

Spikes* Spikes::create(ValueMap& data) {
    auto* spikes = new Spikes();
    if (!spikes->initWithData(data)) {
        delete spikes;
        return nullptr;
    }
    spikes->autorelease();
    return spikes;
}

Spikes::SolidBox Spikes::solidBoxFor(const std::string& editorName, const Size& s) {
    // For a height of 12 the box is 10 high and moved up by 1: it spans -4 to 6 instead of -6 to
    // 6, leaving the bottom 2 px to the trigger. The other cases free the left, the right and, by
    // default, the top.
    if (editorName == "spikeb") return {Size(s.width, s.height - 2), Vec2(0, 1)};
    if (editorName == "spikec") return {Size(s.width - 2, s.height), Vec2(1, 0)};
    if (editorName == "spiked") return {Size(s.width - 2, s.height), Vec2(-1, 0)};
    return {Size(s.width, s.height - 2), Vec2(0, -1)};
}

bool Spikes::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    const std::string sheet = "materialsSpriteSheet";
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    const std::string editorName = data["EditorName"].asString();
    const Size tiled = SizeFromString(data["TiledSize"].asString());
    const Size tileSize = SizeFromString(data["TileSize"].asString());
    const Size spriteSize = SizeFromString(data["SpriteSize"].asString());

    const SolidBox solid = solidBoxFor(editorName, spriteSize);
    setCollider(Collider::create(solid.size.width, solid.size.height, "HitZone", "HitZone", this));
    if (collider) collider->setOffset(solid.offset.x, solid.offset.y);
    setTriggerCollider(Collider::create(spriteSize.width, spriteSize.height, "HitZone", "HitZone", this));

    if (TiledSprite* tiles = TiledSprite::createWithFrame(editorName + "_0000", tiled, tileSize)) {
        // The tiled sprite lays its tiles out from its corner; the block is centred on the object.
        for (Node* tile : tiles->getChildren())
            tile->setPosition(tile->getPosition() - Vec2(spriteSize.width / 2, spriteSize.height / 2));
        setSprite(tiles);
    }
    setName("Spikes");
    addType("HitZone");
    return true;
}
