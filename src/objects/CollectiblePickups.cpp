// The simple pick-ups: berries, bugs, diamonds, stars, tokens and small keys.
#include "objects/CollectiblePickups.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/ItemKinds.h"
#include "physics/Collider.h"
#include "ui/Interface.h"

// Each pick-up is the same object driven by a constant kind record that names its picture, its
// optional animation and the inventory slot it fills. Both init entries run the base's own setup
// first and then the shared init, which builds the sprite, the trigger and the type. pickUp adds
// one unit to the inventory, and the save pair carries the taken flag across visits. Since init
// clears that flag, a saved state has to be loaded after it.
USING_NS_CC;

namespace {
const char* const kPickupSheet = "materialsSpriteSheet";
const float kKeyFps = 24.0f;
const float kTriggerSize = 12.0f;
} // namespace

// The last number must agree with createContentIcon, which works out the same index as content -
// Diamond: Diamond 0, Berry 1, Bug 2, Star 3, Token 4.
const SimpleCollectible::Kind Berry::kKind{"Berry", "berry.png", nullptr, ItemCollection, 1};
const SimpleCollectible::Kind Bug::kKind{"Bug", "bug.png", nullptr, ItemCollection, 2};
const SimpleCollectible::Kind Diamond::kKind{"Diamond", "diamond.png", nullptr, ItemCollection, 0};
const SimpleCollectible::Kind Star::kKind{"Star", "star.png", nullptr, ItemCollection, 3};
const SimpleCollectible::Kind Token::kKind{"Token", "token.png", nullptr, ItemCollection, 4};
const SimpleCollectible::Kind SmallKey::kKind{"SmallKey", "key_0000.png", "key", ItemKey, 0};

bool SimpleCollectible::initWithData(ValueMap& data) {
    if (!Collectible::initWithData(data)) return false;
    return init();
}

bool SimpleCollectible::initAt(Vec2 position) {
    if (!Collectible::initAt(position)) return false;
    return init();
}

bool SimpleCollectible::init() {
    bobbing = true;
    pickedUp = false;
    // The batch is made on demand when the room has none at this depth yet.
    setSpriteSheet(true, kPickupSheet + std::to_string(zDepth), kPickupSheet);
    if (Sprite* body = Sprite::createWithSpriteFrameName(kind.frameName)) setSprite(body);
    // A kind with a null animation keeps the still frame set just above.
    if (kind.animation) {
        addAnimation(buildAnimation(kind.animation, kPickupSheet), kind.animation);
        playAnimation(kind.animation, kKeyFps, true, false);
    }
    setTriggerCollider(Collider::create(kTriggerSize, kTriggerSize, "Collectible", kind.className, this));
    setName("Collectible");
    addType(kind.className);
    return true;
}

void SimpleCollectible::pickUp() {
    if (pickedUp) return;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::player_getsoul);
    playPickupEffect();
    Interface::addItem(kind.category, kind.index, 1);
}

void SimpleCollectible::saveState(ValueMap& roomState) {
    savedStateEntry(roomState)["PickedUp"] = Value(pickedUp);
}

void SimpleCollectible::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto found = entry->find("PickedUp");
    // An entry without the key counts as not taken.
    pickedUp = found != entry->end() && found->second.asBool();
    if (pickedUp) hide();
}
