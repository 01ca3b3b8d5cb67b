// LifeOrb: the two sizes of healing hearts.
#include "objects/LifeOrb.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/ItemKinds.h"
#include "physics/Collider.h"
#include "ui/Interface.h"

// Makes a heart at a point, gives it a looping picture and a trigger, and turns a pick-up into
// life. The size is settled before init runs, because init picks the frames and the trigger's
// width from it. A pick-up plays its sound and effect, then adds what healing works out from the
// size and the tunics held.
USING_NS_CC;

namespace {
const char* const kLifeOrbSheet = "materialsSpriteSheet";
const float kLifeOrbFps = 10.0f;
} // namespace

LifeOrb* LifeOrb::createAt(bool big, Vec2 position) {
    auto* orb = new LifeOrb();
    if (!orb->initAt(position, big)) {
        delete orb;
        return nullptr;
    }
    orb->autorelease();
    orb->syncPosition();
    return orb;
}

bool LifeOrb::initAt(Vec2 position, bool bigOrb) {
    if (!Collectible::initAt(position)) return false;
    big = bigOrb;
    return init();
}

bool LifeOrb::initWithData(ValueMap& data) {
    if (!Collectible::initWithData(data)) return false;
    // The data's size is not read: an orb made this way is a small one.
    big = false;
    return init();
}

bool LifeOrb::init() {
    bobbing = true;
    pickedUp = false;
    setSpriteSheet(true, kLifeOrbSheet + std::to_string(zDepth), kLifeOrbSheet);
    const std::string name = big ? "lifeorb" : "lifeorbsmall";
    if (Sprite* body = Sprite::createWithSpriteFrameName(name + "_0000.png")) setSprite(body);
    addAnimation(buildAnimation(name, kLifeOrbSheet), name);
    playAnimation(name, kLifeOrbFps, true, false);
    const float size = big ? 24.0f : 12.0f;
    setTriggerCollider(Collider::create(size, size, "Collectible", "LifeOrb", this));
    setName("Collectible");
    addType("LifeOrb");
    return true;
}

// The tunics are counted apart, so their extras add up: with both held a big orb gives 3 + 1 + 1 =
// 5 and a small one 3.
int LifeOrb::healing(bool big) {
    int amount = big ? 3 : 1;
    if (Interface::itemCount(ItemTunic, 2) >= 1) ++amount;
    if (Interface::itemCount(ItemTunic, 3) >= 1) ++amount;
    return amount;
}

void LifeOrb::pickUp() {
    if (pickedUp) return;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::player_getlife);
    playPickupEffect();
    Interface::addLife(healing(big));
}
