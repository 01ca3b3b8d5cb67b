// The splash cycle of a hand-placed rain splash.
#include "objects/DropImpact.h"

#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "world/WeatherLayer.h"

// Plays a short splash again and again at slightly shifted places while WeatherLayer::rainActive
// holds. Each splash schedules the next one as an action on the sprite, and the chain ends by
// itself once the rain stops. update starts a new chain when it sees the weather turn from dry to
// rain.
USING_NS_CC;

namespace {

const char* const kDropImpactSheet = "materialsSpriteSheet";

} // namespace

DropImpact* DropImpact::create(ValueMap& data) {
    auto* drop = new (std::nothrow) DropImpact();
    if (drop && drop->initWithData(data)) {
        drop->autorelease();
        return drop;
    }
    delete drop;
    return nullptr;
}

bool DropImpact::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    setSpriteSheet(true, kDropImpactSheet + std::to_string(zDepth), kDropImpactSheet);
    Sprite* body = Sprite::createWithSpriteFrameName("rainimpact_0000.png");
    setSprite(body ? body : Sprite::create());
    animation = buildAnimation("rainimpact", kDropImpactSheet);
    addAnimation(animation, "rainimpact");
    wasRaining = WeatherLayer::rainActive;
    // Drawn once and added to each later wait, so neighbouring splashes keep different rhythms; a
    // draw of 25 gives 0.25 s.
    startDelay = float(GameRandom::next() % 40) / 100.0f;
    // The first splash waits for the first frame, when the room has placed the object.
    if (WeatherLayer::rainActive && sprite) sprite->runAction(CallFunc::create([this]() { splash(); }));
    setName("DropImpact");
    addType("DropImpact");
    return true;
}

void DropImpact::splash() {
    if (!WeatherLayer::rainActive || !sprite) return;
    const float dx = float(GameRandom::next() % 7 - 3);
    const float dy = float(GameRandom::next() % 7 - 3);
    // The shift starts from initialPosition, not from the last splash, so the object does not
    // wander off over time.
    setObjectPosition(initialPosition + Vec2(dx, dy));
    animation->setDelayPerUnit(0.05f);
    // Show comes first because the previous round ended with Hide.
    sprite->runAction(Sequence::create(Show::create(), Animate::create(animation), Hide::create(),
                                       CallFunc::create([this]() {
                                           // If the rain stops and returns during one splash,
                                           // update starts a second chain beside this one.
                                           // Clearing the actions here leaves a single chain to go
                                           // on.
                                           sprite->stopAllActions();
                                           if (!WeatherLayer::rainActive) return;
                                           // A draw of 50 with a startDelay of 0.1 waits 0.5 + 0.1
                                           // + 0.2 = 0.8 s.
                                           const float wait =
                                               float(GameRandom::next() % 75) / 100.0f + startDelay + 0.2f;
                                           sprite->runAction(Sequence::create(
                                               DelayTime::create(wait), CallFunc::create([this]() { splash(); }),
                                               nullptr));
                                       }),
                                       nullptr));
}

void DropImpact::destroyObject() {
    // The cycle's callbacks name this object; they must not outlive it.
    if (sprite) sprite->stopAllActions();
    GameObject::destroyObject();
}

void DropImpact::update(float dt) {
    GameObject::update(dt);
    if (WeatherLayer::rainActive && !wasRaining) splash();
    wasRaining = WeatherLayer::rainActive;
}
