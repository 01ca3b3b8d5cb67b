// The values of Anguis's bolt line.
#include "bosses/Lighting.h"

// Makes a BoltLine from one fixed style: initWithPosition hands initBolt that style and this
// class's own spawnCount, and create deletes a bolt whose init fails and returns null.
USING_NS_CC;

int Lighting::spawnCount = 0;

Lighting* Lighting::create(Vec2 position) {
    auto* bolt = new Lighting();
    if (!bolt->initWithPosition(position)) {
        delete bolt;
        return nullptr;
    }
    bolt->autorelease();
    return bolt;
}

bool Lighting::initWithPosition(Vec2 position) {
    static const Style style = {4,    "materialsSpriteSheet", "boltline.png", "boltactive.png", Vec2(0, 114),
                                Size(0, 380), false, 240, 0.5f, 0.75f};
    return initBolt(style, position, spawnCount);
}
