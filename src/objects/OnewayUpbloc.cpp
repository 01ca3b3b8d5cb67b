// The platform crossed going up.
#include "objects/OnewayUpbloc.h"

#include "physics/Collider.h"
#include "core/AnimationBuilder.h"
#include "world/TiledStandardSprite.h"

// Builds the platform by two routes: initWithData() gives a map block its animated tiled picture
// and a solid box of the same size, while initAtPosition() marks and places a block made by code.
USING_NS_CC;

OnewayUpbloc* OnewayUpbloc::create(ValueMap& data) {
    auto* block = new OnewayUpbloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool OnewayUpbloc::init() {
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    oneWayFlags[kPassableUp] = true;

    cullable = false;
    addType("OneWayUpBloc");
    setName("OneWayUpBloc");
    return true;
}

bool OnewayUpbloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    initOneway();
    init();
    Size tiles = SizeFromString(data["TiledSize"].asString());
    // Comes before the sprite, which is given the animation by name only.
    buildAnimation("bloc_up", "materialsSpriteSheet"); // the cached one when the run preloaded it
    setSprite(TiledStandardSprite::create(tiles, "bloc_up", true, true, 0.06f));
    if (sprite) {
        const Size& size = sprite->getContentSize();
        setCollider(Collider::create(size.width, size.height, "OneWayUpBloc", "OneWayUpBloc", this));
    }
    return true;
}

bool OnewayUpbloc::initAtPosition(const Vec2& position) {
    // The base call clears the flags, so init() must come second or kPassableUp would end up off
    // and the name "OneWayBloc".
    OnewayBloc::initAtPosition(position);
    init();
    return true;
}
