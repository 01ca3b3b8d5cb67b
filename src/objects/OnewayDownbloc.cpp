// The platform crossed going down.
#include "objects/OnewayDownbloc.h"

#include "physics/Collider.h"
#include "core/AnimationBuilder.h"
#include "world/TiledStandardSprite.h"

// Builds the platform from map data as a plain solid box the size of its animated tiled picture,
// and marks it with the type "OneWayDownBloc", by which a contact handler such as
// PushableObject::onContact knows when to let a body through.
USING_NS_CC;

OnewayDownbloc* OnewayDownbloc::create(ValueMap& data) {
    auto* block = new OnewayDownbloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool OnewayDownbloc::init() {
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    oneWayFlags[kPassableDown] = true;
    oneWayFlags[4] = false;
    cullable = false;
    addType("OneWayDownBloc");
    setName("OneWayDownBloc");
    return true;
}

bool OnewayDownbloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    initOneway();
    // Has to follow initOneway(), which turns every flag off and sets the name "OneWayBloc"; in
    // the other order kPassableDown would be lost.
    init();
    Size tiles = SizeFromString(data["TiledSize"].asString());
    buildAnimation("bloc_down", "materialsSpriteSheet"); // the cached one when the run preloaded it
    setSprite(TiledStandardSprite::create(tiles, "bloc_down", true, true, 0.06f));
    if (sprite) {
        const Size& size = sprite->getContentSize();
        setCollider(Collider::create(size.width, size.height, "OneWayDownBloc", "OneWayDownBloc", this));
    }
    return true;
}
