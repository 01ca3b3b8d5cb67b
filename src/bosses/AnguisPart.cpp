// What the head and the hands share: their start, their table animations, their moves, the red
// blink, the hit pulse, the white flash and their unloading.
#include "bosses/AnguisPart.h"

#include "core/ResourceArchives.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"
#include "effects/SmoothyMoveTo.h"

// Gives the head and the hands one set of moves and effects. Moves and idle loops run as actions
// on the part itself, while colour, opacity, scale and rotation run on its sprite, so the two
// groups can overlap. Animations have to be taken into the map before playAnimation can find them,
// and unloading empties that map again.
USING_NS_CC;

// Indexed by AnguisAnimations, so the order has to match the enum; takeAnimations also walks it as
// a range with both ends included.
const char* const AnguisPart::kAnimationNames[AnguisAnimationCount] = {
    "anguis_body",     "anguis_face_stand",     "anguis_face_blink", "anguis_face_eye", "anguis_face_hurt",
    "anguis_face_openmouth", "anguis_face_shoot", "anguis_handleft",   "anguis_fistleft"};

void AnguisPart::initPart() {
    initWithPower(5);
    zDepth = 4;
    setSpriteSheet(false, "anguispart", "anguispart");
    setSprite(Sprite::create());
    // Not in the drawn scene: its actions and update run only once it has entered.
    if (!isRunning()) onEnter();
    startIdle();
}

void AnguisPart::takeAnimations(AnguisAnimations first, AnguisAnimations last) {
    AnimationCache* cache = AnimationCache::getInstance();
    for (int i = first; i <= last; ++i)
        addAnimation(cache->getAnimation(kAnimationNames[i]), kAnimationNames[i]);
}

void AnguisPart::playAnimation(AnguisAnimations animation, bool loop, bool reverse) {
    if (animation < 0 || animation >= AnguisAnimationCount) return;
    auto found = animations.find(kAnimationNames[animation]);
    // An animation that was not taken is passed over, and whatever is playing goes on.
    if (found == animations.end() || !found->second) return;
    runAnimation(found->second, 1.0f / kFrameDelay, loop, reverse);
}

void AnguisPart::rotateBy(float duration, float angle) {
    if (sprite) sprite->runAction(RotateBy::create(duration, angle));
}

void AnguisPart::smoothMoveTo(float duration, Vec2 target) {
    runAction(SmoothyMoveTo::create(duration, target));
}

void AnguisPart::smoothMoveBy(float duration, Vec2 delta) {
    runAction(SmoothyMove::create(duration, delta));
}

void AnguisPart::idleMotion(Vec2 delta, float seconds, int tag) {
    // Two equal and opposite moves bring the part back after twice the given seconds, so the loop
    // adds no drift. The tag lets stopIdle pick out this loop.
    Action* motion = RepeatForever::create(
        Sequence::create(SmoothyMove::create(seconds, delta), SmoothyMove::create(seconds, -delta), nullptr));
    motion->setTag(tag);
    runAction(motion);
}

void AnguisPart::blinkRed() {
    if (!sprite) return;
    Sprite* picture = sprite;
    Action* blink = RepeatForever::create(
        Sequence::create(CallFunc::create([picture] { picture->setColor(Color3B(255, 0, 0)); }), DelayTime::create(0.02f),
                         CallFunc::create([picture] { picture->setColor(Color3B::WHITE); }), DelayTime::create(0.02f),
                         nullptr));
    blink->setTag(kBlinkTag);
    picture->runAction(blink);
    // Ends the loop after 0.5 seconds and sets white itself, since the loop may be cut off in its
    // red half.
    picture->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([picture] {
                                            picture->stopActionByTag(kBlinkTag);
                                            picture->setColor(Color3B::WHITE);
                                        }),
                                        nullptr));
}

void AnguisPart::hitPulse() {
    if (!sprite) return;
    Sprite* picture = sprite;
    Action* flicker = RepeatForever::create(
        Sequence::create(CallFunc::create([picture] { picture->setOpacity(100); }), DelayTime::create(0.03f),
                         CallFunc::create([picture] { picture->setOpacity(255); }), DelayTime::create(0.03f), nullptr));
    flicker->setTag(kFlickerTag);
    picture->runAction(flicker);
    picture->runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([picture] {
                                            picture->stopActionByTag(kFlickerTag);
                                            picture->setOpacity(255);
                                        }),
                                        nullptr));
    // Grows to 1.8 times and back in 0.6 seconds, just as long as the flicker lasts.
    picture->runAction(
        Sequence::create(SmoothScaleTo::create(0.3f, 1.0f, 1.8f), SmoothScaleTo::create(0.3f, 1.8f, 1.0f), nullptr));
}

void AnguisPart::flashWhite() {
    if (!sprite) return;
    Sprite* white = createSpriteFromArchive("anguis_final.dat", whitePicture());
    if (!white) return;
    if (Texture2D* texture = white->getTexture()) texture->setAliasTexParameters();
    white->setFlippedX(flipX);
    const Size size = sprite->getContentSize();
    white->setPosition(size.width / 2, size.height / 2);
    white->setOpacity(0);
    // As a child of the sprite the white picture turns and scales with it. Nothing here takes it
    // off again, so it stays at full opacity after the fade.
    sprite->addChild(white);
    white->runAction(FadeIn::create(1.0f));
}

void AnguisPart::unloadResources() {
    stopIdle();
    stopAnimation();
    removeSprite();
    // Gives up one reference for each entry; the map is cleared next, so a second unloading finds
    // no old pointers to release.
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
}
