// Building a water column's strip and hit zone.
#include "bosses/WaterColumn.h"

#include "core/AnimationBuilder.h"
#include "physics/Collider.h"

// Assembles a column from one head and as many base pieces as its length needs, all children of
// one strip, then hangs the strip and a trigger collider on the object. Upright columns are laid
// out along y and flat ones along x.
USING_NS_CC;

namespace {

Sprite* columnPiece(const char* frame, const char* animation, const char* sheet) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = Sprite::create();
    if (Animation* a = buildAnimation(animation, sheet)) {
        // buildAnimation hands out a cached animation, so this delay applies to whoever shares it.
        // An animation without frames is skipped and the piece keeps its still picture.
        a->setDelayPerUnit(0.05f);
        if (!a->getFrames().empty()) sprite->runAction(RepeatForever::create(Animate::create(a)));
    }
    return sprite;
}

} // namespace

// Rounds up: a length of 240 gives 216 / 36 = 6 pieces, 250 gives 7, and 24 or less gives none.
int WaterColumn::baseCount(float length) {
    int count = 0;
    while ((length - 24) / 36 > count)
        ++count;
    return count;
}

bool WaterColumn::initColumn(const Style& style, Size size, bool mirrored, const Vec2* nodePosition) {
    zDepth = 7;
    // zDepth is part of the sheet's key, so it has to be set first.
    setSpriteSheet(true, style.sheet + std::to_string(zDepth), style.sheet);
    Sprite* strip = Sprite::create();
    strip->setCascadeOpacityEnabled(true);
    strip->setContentSize(size);
    const float W = size.width, H = size.height;
    if (nodePosition) Node::setPosition(*nodePosition);

    Sprite* head = columnPiece(style.headFrame, style.headAnimation, style.sheet);
    const Size hs = head->getContentSize();
    if (style.upright) {
        head->setRotation(90);
        head->setPosition(W / 2, H - hs.height / 2);
    } else if (mirrored) {
        head->setFlippedX(true);
        head->setPosition(W - hs.width / 2, hs.height / 2);
    } else {
        head->setPosition(hs.width / 2, hs.height / 2);
    }
    strip->addChild(head, 1);

    const int count = baseCount(style.upright ? H : W);
    for (int i = 0; i < count; ++i) {
        Sprite* base = columnPiece(style.baseFrame, style.baseAnimation, style.sheet);
        const Size bs = base->getContentSize();
        if (style.upright) {
            base->setRotation(90);
            // For a height of 240 the centres run from 18 to 198, so pieces 36 px long fill 0 to
            // 216 and leave the top 24 to the head.
            base->setPosition(bs.width / 2, 18 + 36.0f * i);
        } else if (mirrored) {
            base->setFlippedX(true);
            base->setPosition(W - bs.width / 2 - 24 - 36.0f * i, bs.height / 2);
        } else {
            base->setPosition(bs.width / 2 + 24 + 36.0f * i, bs.height / 2);
        }
        strip->addChild(base, 0);
    }
    setSprite(strip);
    setTriggerCollider(Collider::create(W - 8, H - 8, "HitZone", "HitZone", this));
    addType("BossElement");
    syncPosition();
    // Called by hand so that the node counts as running and actions started on it afterwards are
    // not held paused.
    onEnter();
    return true;
}
