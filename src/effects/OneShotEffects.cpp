// playFx / playSheetFx: a sprite in the world layer's batch node that removes itself when done.
#include "effects/OneShotEffects.h"

#include "effects/SpriteBatchShader.h"
#include "core/AnimationBuilder.h"
#include "effects/LayersGesture.h"

USING_NS_CC;

namespace {

const char* const kEffectSheet = "fxsSpriteSheet";

void playOnce(const std::string& name, const Vec2& position, const std::string& sheet, int layer, bool flipX,
              float delayPerFrame) {
    Animation* animation = buildAnimation(name, sheet);
    animation->setDelayPerUnit(delayPerFrame);

    // Without its first frame the sprite has no picture; the empty animation then ends at once.
    Sprite* sprite = Sprite::createWithSpriteFrameName(name + "_0000.png");
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(position);
    sprite->setFlippedX(flipX);

    SpriteBatchShader* batch = LayersGesture::getBatchNode(layer, sheet + std::to_string(layer), sheet);
    if (!batch) return;
    batch->addChild(sprite);
    sprite->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(), nullptr));
}

} // namespace

void playFx(std::string name, Vec2 position, int layer, float delayPerFrame) {
    playOnce(name, position, kEffectSheet, layer, false, delayPerFrame);
}

void playSheetFx(std::string name, Vec2 position, std::string sheet, int layer, bool flipX,
                 float delayPerFrame) {
    playOnce(name, position, sheet, layer, flipX, delayPerFrame);
}
