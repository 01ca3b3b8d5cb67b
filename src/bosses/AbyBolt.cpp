// The values of Abyssiar's bolt line.
#include "bosses/AbyBolt.h"

// Makes a bolt from a fixed style and the class-wide spawn count; create returns it autoreleased,
// or null when initBolt fails.
USING_NS_CC;

int AbyBolt::spawnCount = 0;

AbyBolt* AbyBolt::create(Vec2 position) {
    auto* bolt = new AbyBolt();
    if (!bolt->initWithPosition(position)) {
        delete bolt;
        return nullptr;
    }
    bolt->autorelease();
    return bolt;
}

bool AbyBolt::initWithPosition(Vec2 position) {
    // Static, so the style is built once, with the first bolt.
    static const Style style = {1, "abyssiar", "boltline_0000.png", "boltactive_0000.png", Vec2::ZERO,
                                Size(kZoneWidth, kZoneHeight), true, 123, 1.0f, 0.8f};
    return initBolt(style, position, spawnCount);
}
