// CustomAnimate: an animation played from a given frame to its last.
#include "engine/DrawingFixtures.h"

#include "effects/CustomAnimate.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;
using namespace drawing_test;

namespace {

// Frames of 0.125 s stepped by 0.0625 s: binary fractions, so the frame boundaries fall exactly.
constexpr float kStep = 0.0625f;

class CustomAnimateTest : public testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        Texture2D* texture = numberedTexture("blades.png", 8, 4);
        Vector<SpriteFrame*> list;
        for (int i = 0; i < 4; ++i) {
            frames[i] = SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i), 0, 1, 1));
            list.pushBack(frames[i]);
        }
        animation = Animation::createWithSpriteFrames(list, 0.125f);
        animation->retain();
        sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 3, 1, 1)));
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0.1f); // skipped: the first frame after a start
        Director::getInstance()->mainLoop(0.1f); // the scene enters
    }
    void TearDown() override {
        animation->release();
        resetEngine();
    }

    int shown() const {
        for (int i = 0; i < 4; ++i)
            if (sprite->isFrameDisplayed(frames[i])) return i;
        return -1;
    }

    // Runs the action and records the frame shown at its start and after each step until it ends.
    std::vector<int> play(FiniteTimeAction* action) {
        sprite->runAction(action);
        std::vector<int> seen{shown()};
        for (int i = 0; i < 10 && sprite->getNumberOfRunningActions() > 0; ++i) {
            Director::getInstance()->mainLoop(kStep);
            seen.push_back(shown());
        }
        return seen;
    }

    SpriteFrame* frames[4] = {};
    Animation* animation = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(CustomAnimateTest, PlaysFromItsStartFrameToTheLast) {
    // Frame 2 shows as soon as the action starts; 0.25 s of the 0.5 s are left.
    EXPECT_EQ(play(CustomAnimate::create(animation, 2)), (std::vector<int>{2, 2, 3, 3, 3}));
    EXPECT_EQ(play(CustomAnimate::create(animation, 0)), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3}));
    // Past the end: the last frame, and the action is over at its first step.
    EXPECT_EQ(play(CustomAnimate::create(animation, 9)), (std::vector<int>{3, 3}));
}

TEST_F(CustomAnimateTest, CloneKeepsTheStartFrame) {
    CustomAnimate* original = CustomAnimate::create(animation, 1);
    CustomAnimate* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getStartFrame(), 1);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    EXPECT_EQ(play(copy), (std::vector<int>{1, 1, 2, 2, 3, 3, 3}));
}

} // namespace
