// What scripted scenes ask of the heroine besides stopping and locking her: a named animation, the
// camera, the body's parameters put back after a throw, the rune wheel's stop, and the show of an
// item being won, risen above her head or held up in her hands.
#include "player/PlayerObject.h"

#include "core/AnimationBuilder.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothMove.h"
#include "effects/SpriteBatchShader.h"
#include "effects/StarSparkle.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

// Gives scripted scenes their hold on the heroine: a check that she is free before she is stopped,
// an animation by name, an attached camera, fresh movement values, and two shows of a won item.
// The shows run on timed actions and return at once, so a scene goes on only from the callback it
// passes in. Both also answer when no picture can be found, so a scene waiting on them does not
// hang. Neither show locks her controls; the calling scene does that.
USING_NS_CC;

namespace {

// The giver's callback, `delay` seconds from now on `node`.
void callAfter(Node* node, float delay, const std::function<void()>& onDone) {
    // The lambda holds its own copy of the callback, so the caller's function object may be gone
    // by then. An empty callback is allowed: the delay just ends with nothing called.
    node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([onDone] {
                                         if (onDone) onDone();
                                     }),
                                     nullptr));
}

} // namespace

// Answers whether she was stopped. In the air, crouching or about to crouch, in a cut-scene or
// already locked, she is left untouched and the caller gets false, so the result must be checked
// before going on.
bool PlayerObject::stopForMusicom() {
    if (!body->grounded || !controllable || inCutscene || crouching || crouchPending) return false;
    stop();
    return true;
}

// A name that is missing, or stored with a null animation, stops the current one instead of
// letting it run on under the new state.
void PlayerObject::playAnimationNamed(const std::string& name, float fps, bool loop) {
    auto it = animations.find(name);
    if (it == animations.end() || !it->second) {
        stopAnimation();
        return;
    }
    runAnimation(it->second, fps, loop, false);
}

// The view jumps to her at once rather than gliding from where it was. Null detaches the camera;
// the door code tests for it before use.
void PlayerObject::attachCamera(Camera2D* attached) {
    camera = attached;
    if (camera) camera->position = getPosition();
}

void PlayerObject::resetBodyParameters() {
    body->auxVector1 = Vec2(2, 2);
    body->velocity = Vec2::ZERO;
    body->maxVelocity = Vec2(2, maxFallSpeed);
    body->acceleration = body->maxVelocity;
    body->deceleration = Vec2(body->maxVelocity.x * 0.125f, body->maxVelocity.y);
    body->auxVector2 = body->maxVelocity;
    body->airAuxVector1 = body->auxVector1;
    body->airVelocity = Vec2::ZERO;
    body->airMaxVelocity = body->maxVelocity;
    body->airAcceleration = body->acceleration / 2;
    body->airAuxVector2 = body->auxVector2;
    body->airDeceleration = Vec2(body->maxVelocity.x / 40, body->maxVelocity.y);
    body->airAuxVector3 = body->auxVector3;
}

// The item rises from 24 to 60 above her position in 1.2 s, vanishes at 2.8 s, and the callback
// comes at 3.2 s. A single picture is looked up before the first frame of a numbered series.
void PlayerObject::showItemReward(const std::function<void()>& onDone, const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frames->getSpriteFrameByName(name + ".png");
    if (!frame) frame = frames->getSpriteFrameByName(name + "_0000.png");
    LayersGesture* layer = LayersGesture::current;
    if (!frame || !layer) {
        // Nothing to show: the giver still goes on after the show's length.
        callAfter(this, 3.2f, onDone);
        return;
    }
    Sprite* item = Sprite::createWithSpriteFrame(frame);
    item->setCascadeOpacityEnabled(true);
    const Vec2 start = getPosition() + Vec2(0, 24);
    item->setPosition(start);
    layer->addChild(item, 9999);
    item->runAction(SmoothMove::create(1.2f, start + Vec2(0, 36)));

    const Size size = item->getContentSize();
    for (int i = 0; i < 10; ++i) {
        // Sparkles come from 0.15 s to 1.5 s, each reading the item's position at that moment
        // because it is still rising, and each 4.5 higher above it than the last.
        item->runAction(Sequence::create(DelayTime::create((i + 1) * 0.15f), CallFunc::create([item, size, i] {
                                             spawnStarSparkle(Rect(item->getPosition() + Vec2(0, 4.5f * i),
                                                                   size * 1.6f));
                                         }),
                                         nullptr));
    }
    if (SpriteFrame* lightFrame = frames->getSpriteFrameByName("get_item_lights2.png")) {
        Sprite* light = Sprite::createWithSpriteFrame(lightFrame);
        light->setPosition(Vec2(size.width / 2, size.height / 2));
        light->setOpacity(0);
        item->addChild(light);
        // Starts to fade at 1.8 + 0.4 + 0.6 = 2.8 s, just as the item disappears, and is gone at
        // 3.2 s.
        light->runAction(Sequence::create(DelayTime::create(1.8f), FadeIn::create(0.4f), DelayTime::create(0.6f),
                                          FadeOut::create(0.4f), nullptr));
        light->runAction(RotateBy::create(10.0f, 420.0f));
    }
    // The light is the item's child: with cascading left on, opacity 0 would blot it out too.
    // Switched off first, only the item vanishes and the light has the last 0.4 s to fade, before
    // both are removed together.
    item->runAction(Sequence::create(DelayTime::create(2.8f), CallFunc::create([item] {
                                         item->setCascadeOpacityEnabled(false);
                                         item->setOpacity(0);
                                     }),
                                     DelayTime::create(0.4f), CallFunc::create([onDone] {
                                         if (onDone) onDone();
                                     }),
                                     RemoveSelf::create(), nullptr));
}

void PlayerObject::holdUpItem(const std::function<void()>& onDone, const std::string& name) {
    // The giver goes on after the show's length, whether the item could be shown or not.
    callAfter(this, 2.5f, onDone);
    // She holds the item up: the chest-opening pose, kept on its last frame.
    if (!currentAnimationIs("player_openchest")) playAnimation("player_openchest", 20.0f, false, false);
    // Checked again because the animation may not have started; only then is there a last frame to
    // jump to.
    if (currentAnimate && currentAnimationIs("player_openchest"))
        currentAnimate->gotoFrame(frameCount("player_openchest") - 1);

    const std::string key = "materialsSpriteSheetNoShader" + std::to_string(20);
    SpriteBatchShader* batch = LayersGesture::getBatchNode(20, key, "materialsSpriteSheet");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frames->getSpriteFrameByName(name + "_0000.png");
    if (!frame) frame = frames->getSpriteFrameByName(name + ".png");
    if (!batch || !frame) return;
    // Shown as drawn, out of the room's light.
    batch->lightFactor = batch->lightBoost = 1.0f;
    // The chest show asks for a batch under this same key and turns receivesLight on, so the flags
    // are set anew at each show.
    batch->lightingOff = batch->receivesLight = false;

    Sprite* item = Sprite::createWithSpriteFrame(frame);
    Animation* animation = buildAnimation(name, "materialsSpriteSheet");
    animation->setDelayPerUnit(0.1f);
    item->runAction(RepeatForever::create(Animate::create(animation)));
    const Vec2 from = sprite ? sprite->getPosition() : getPosition();
    const Vec2 at = from + Vec2(0, item->getContentSize().height + 6);
    item->setPosition(at);
    batch->addChild(item);
    // The fade begins at 2.5 s, when the callback fires, so the item is still fading for half a
    // second after the scene has moved on. The endless animation runs beside this sequence and
    // ends when the item is removed.
    item->runAction(
        Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    const Size size = item->getContentSize() * 1.6f;
    for (int i = 0; i < 12; ++i)
        item->runAction(Sequence::create(DelayTime::create((i + 1) * 0.2f), CallFunc::create([at, size] {
                                             spawnStarSparkle(Rect(at, size));
                                         }),
                                         nullptr));

    if (SpriteFrame* lightFrame = frames->getSpriteFrameByName("get_item_lights2.png")) {
        Sprite* light = Sprite::createWithSpriteFrame(lightFrame);
        light->setPosition(at);
        light->setOpacity(0);
        batch->addChild(light);
        light->runAction(FadeIn::create(0.8f));
        light->runAction(RotateBy::create(10.0f, 420.0f));
        // Removal at 3 s cuts the ten-second turn short, after about 126 degrees.
        light->runAction(
            Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    }
}
