// DoorTokenLocked: its lock kind and unlock show.
#include "objects/DoorTokenLocked.h"

#include "core/ItemKinds.h"

#include <cmath>

// Gives the shared ceremony five token sprites and their places along a half ellipse.
USING_NS_CC;

DoorTokenLocked* DoorTokenLocked::create(ValueMap& data) {
    return MapTP::make<DoorTokenLocked>(data);
}

int DoorTokenLocked::setUpLockKind() const {
    return TokenLock;
}

void DoorTokenLocked::playUnlockShow(const std::function<void()>& onDone) {
    std::vector<Sprite*> tokens;
    std::vector<Vec2> offsets;
    for (int k = 0; k < 5; ++k) {
        // Steps of 45 degrees cover 0 to 180: k = 0 gives (28, 0), k = 2 gives (0, 24) and k = 4
        // gives (-28, 0).
        const float angle = CC_DEGREES_TO_RADIANS(k * 45.0f);
        tokens.push_back(itemSprite(ItemCollection, 4));
        offsets.emplace_back(28 * std::cos(angle), 24 * std::sin(angle));
    }
    ceremony(tokens, offsets, onDone);
}
