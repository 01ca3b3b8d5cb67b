// The body sprite and its named animations: direction, looping, the shown frame index, replays,
// unknown names, and what survives moving the sprite between containers.
#include "actors/ActorFixture.h"

USING_NS_CC;

namespace {

class GameObjectAnimationTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        object = probeWithSprite();
        object->addAnimation(buildAnimation("hero_run", "playerSpriteSheet"), "run");
        object->addAnimation(buildAnimation("hero_idle", "playerSpriteSheet"), "idle");
    }

    // Starts `name` at 10 frames a second, then samples the shown frame every 0.1 s, mid-frame.
    std::vector<int> play(const std::string& name, bool loop, bool reverse, int samples) {
        object->playAnimation(name, 10.0f, loop, reverse);
        director()->runFrames(1, kFrame); // the first step only starts the clock
        director()->runFrames(1, 0.05f);
        std::vector<int> shown;
        for (int i = 0; i < samples; ++i) {
            shown.push_back(object->getCurrentFrameIndex());
            EXPECT_TRUE(object->getSprite()->isFrameDisplayed(
                frame("hero_run_000" + std::to_string(shown.back()) + ".png")))
                << "sample " << i;
            director()->runFrames(1, 0.1f);
        }
        return shown;
    }

    Action* animationAction() { return object->getSprite()->getActionByTag(GameObject::kAnimationActionTag); }

    ProbeObject* object = nullptr;
};

TEST_F(GameObjectAnimationTest, ForwardAndBackwardOnceOrLooping) {
    const struct {
        bool loop;
        bool reverse;
        std::vector<int> shown;
        bool stillRunning;
    } cases[] = {
        {false, false, {0, 1, 2, 3, 3, 3}, false},
        {true, false, {0, 1, 2, 3, 0, 1}, true},
        {false, true, {3, 2, 1, 0, 0, 0}, false},
        {true, true, {3, 2, 1, 0, 3, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "looping" : "once") + (c.reverse ? " backward" : " forward"));
        object->stopAnimation();
        EXPECT_EQ(play("run", c.loop, c.reverse, 6), c.shown);
        EXPECT_EQ(animationAction() != nullptr, c.stillRunning);
        EXPECT_EQ(object->animationReversed, c.reverse);
    }
}

TEST_F(GameObjectAnimationTest, ReplayingTheCurrentAnimationChangesNothing) {
    object->playAnimation("run", 10.0f, true, false);
    Action* running = animationAction();
    Animate* animate = object->currentAnimate;
    object->playAnimation("run", 30.0f, false, true);
    EXPECT_EQ(animationAction(), running);
    EXPECT_EQ(object->currentAnimate, animate);
    EXPECT_FLOAT_EQ(object->currentAnimation->getDelayPerUnit(), 0.1f);
    EXPECT_FALSE(object->animationReversed);
}

TEST_F(GameObjectAnimationTest, UnknownNameStopsAndKeepsTheLastFrame) {
    play("run", true, false, 3);
    object->playAnimation("fly", 10.0f, true, false);
    EXPECT_EQ(animationAction(), nullptr);
    EXPECT_EQ(object->currentAnimation, nullptr);
    EXPECT_EQ(object->currentAnimate, nullptr);
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
    EXPECT_TRUE(object->getSprite()->isFrameDisplayed(frame("hero_run_0003.png")));
    EXPECT_EQ(object->animations.count("fly"), 1u);

    director()->runFrames(3, 0.1f);
    EXPECT_TRUE(object->getSprite()->isFrameDisplayed(frame("hero_run_0003.png")));
}

TEST_F(GameObjectAnimationTest, FirstAnimationUnderANameIsKept) {
    Animation* run = object->animations.at("run");
    object->addAnimation(object->animations.at("idle"), "run");
    EXPECT_EQ(object->animations.at("run"), run);
}

TEST_F(GameObjectAnimationTest, AnimationTheCacheDropsStaysUsable) {
    // Frame 0 is missing, so the builder's result is not cached: the object's hold keeps it.
    Animation* empty = buildAnimation("hero_jump", "playerSpriteSheet");
    object->addAnimation(empty, "jump");
    endFrame();
    EXPECT_EQ(empty->getReferenceCount(), 1u);

    object->playAnimation("jump", 10.0f, false, true);
    director()->runFrames(2, kFrame);
    EXPECT_EQ(animationAction(), nullptr);
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
}

TEST_F(GameObjectAnimationTest, SpriteIsGivenOnceAndTakesTheObjectsVisibility) {
    Sprite* second = Sprite::createWithSpriteFrameName("hero_idle_0000.png");
    const unsigned int before = second->getReferenceCount();
    Sprite* first = object->getSprite();
    object->setSprite(second);
    EXPECT_EQ(object->getSprite(), first);
    EXPECT_EQ(second->getReferenceCount(), before);

    ProbeObject* hidden = ProbeObject::create();
    hidden->setVisible(false);
    hidden->setSprite(Sprite::createWithSpriteFrameName("hero_idle_0000.png"));
    EXPECT_FALSE(hidden->getSprite()->isVisible());

    // Visible itself, but under a hidden ancestor.
    Node* top = Node::create();
    Node* middle = Node::create();
    top->addChild(middle);
    ProbeObject* nested = ProbeObject::create();
    middle->addChild(nested);
    top->setVisible(false);
    nested->setSprite(Sprite::createWithSpriteFrameName("hero_idle_0000.png"));
    EXPECT_FALSE(nested->getSprite()->isVisible());
    middle->removeChild(nested, false);
}

TEST_F(GameObjectAnimationTest, LoopSurvivesAMoveOfSheetButNotAFreshAttach) {
    play("run", true, false, 2);
    object->setSpriteSheet(false, "front", "");
    EXPECT_EQ(object->getSprite()->getParent(), LayersGesture::getLayer("front", 0));
    EXPECT_NE(animationAction(), nullptr);
    const int before = object->getCurrentFrameIndex();
    director()->runFrames(1, 0.1f);
    EXPECT_EQ(object->getCurrentFrameIndex(), (before + 1) % 4);

    object->attachSprite();
    EXPECT_EQ(animationAction(), nullptr);
    EXPECT_EQ(object->getSprite()->getParent(), LayersGesture::getLayer("front", 0));
}

} // namespace
