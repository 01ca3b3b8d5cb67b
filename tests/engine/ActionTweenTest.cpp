// Interval actions frame by frame: positions, scales, angles, opacities and colours under a fixed delta.
#include "ActionTestScene.h"

#include <cmath>
#include <functional>
#include <vector>

// Runs interval actions on nodes of a live scene and compares the node's properties with values
// worked out by hand for each frame. The simple tweens are rows of one table played by the
// fixture, while behaviour that needs changes between frames, several actions at once or uneven
// deltas has its own test. Frame counts run one higher than the length suggests, since an action's
// first step lands on t = 0. A tween derived here logs the calls the engine makes, showing start,
// progress and repetition directly.
USING_NS_CC;

namespace {

// Reads the angle as the node stores it, not folded into 0..360, so the rows can tell 390 from 30.
float rotation(Node* n) {
    return n->getRotation();
}

using TweenTest = ActionTestScene;

TEST_F(TweenTest, ValuesFrameByFrame) {
    // A four-frame action applies t = 0, 0.25, 0.5, 0.75, 1: the first step ignores its dt.
    const std::vector<TweenCase> cases = {
        {"MoveBy",
         [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveBy::create(kD, Vec2(8, -4)); },
         posX,
         {10, 12, 14, 16, 18}},
        {"MoveTo",
         [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveTo::create(kD, Vec2(0, 20)); },
         posY,
         {10, 12.5f, 15, 17.5f, 20}},
        {"JumpBy height",
         [](Node*) {},
         [] { return JumpBy::create(kD, Vec2(8, 0), 4, 1); },
         posY,
         {0, 3, 4, 3, 0}},
        {"JumpTo two hops",
         [](Node*) {},
         [] { return JumpTo::create(kD, Vec2(20, 10), 4, 2); },
         posY,
         {0, 6.5f, 5, 11.5f, 10}},
        {"ScaleTo",
         [](Node*) {},
         [] { return ScaleTo::create(kD, 3); },
         [](Node* n) { return n->getScaleX(); },
         {1, 1.5f, 2, 2.5f, 3}},
        {"ScaleTo xy",
         [](Node*) {},
         [] { return ScaleTo::create(kD, 2, -1); },
         [](Node* n) { return n->getScaleY(); },
         {1, 0.5f, 0, -0.5f, -1}},
        {"ScaleBy",
         [](Node* n) { n->setScale(2); },
         [] { return ScaleBy::create(kD, 2); },
         [](Node* n) { return n->getScaleY(); },
         {2, 2.5f, 3, 3.5f, 4}},
        {"ScaleYTo",
         [](Node* n) { n->setScaleY(2); },
         [] { return ScaleYTo::create(kD, 0); },
         [](Node* n) { return n->getScaleY() + 100 * (n->getScaleX() - 1); },
         {2, 1.5f, 1, 0.5f, 0}},
        {"RotateBy",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(kD, 360); },
         rotation,
         {30, 120, 210, 300, 390}},
        {"RotateTo up across 360",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(kD, 10); },
         rotation,
         {350, 355, 360, 365, 370}},
        {"RotateTo down across 0",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(kD, 350); },
         rotation,
         {10, 5, 0, -5, -10}},
        {"RotateTo several turns",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(kD, 720); },
         rotation,
         {10, 7.5f, 5, 2.5f, 0}},
        {"RotateTo from a wound start",
         [](Node* n) { n->setRotation(750); },
         [] { return RotateTo::create(kD, 0); },
         rotation,
         {30, 22.5f, 15, 7.5f, 0}},
        {"RotateTo half turn",
         [](Node* n) { n->setRotation(-450); },
         [] { return RotateTo::create(kD, 90); },
         rotation,
         {-90, -45, 0, 45, 90}},
        {"FadeTo", [](Node*) {}, [] { return FadeTo::create(kD, 55); }, opacity, {255, 205, 155, 105, 55}},
        {"FadeIn starts from 0",
         [](Node* n) { n->setOpacity(100); },
         [] { return FadeIn::create(kD); },
         opacity,
         {0, 63, 127, 191, 255}},
        {"FadeOut starts from 255",
         [](Node* n) { n->setOpacity(100); },
         [] { return FadeOut::create(kD); },
         opacity,
         {255, 191, 127, 63, 0}},
        {"TintTo",
         [](Node*) {},
         [] { return TintTo::create(kD, 0, 100, 255); },
         [](Node* n) { return n->getColor().g; },
         {255, 216, 177, 138, 100}},
        {"TintBy clamps",
         [](Node* n) { n->setColor(Color3B(200, 0, 230)); },
         [] { return TintBy::create(kD, -100, 0, 50); },
         [](Node* n) { return n->getColor().r * 1000.0f + n->getColor().b; },
         {200230, 175242, 150255, 125255, 100255}},
        {"EaseIn",
         [](Node*) {},
         [] { return EaseIn::create(MoveBy::create(kD, Vec2(16, 0)), 2); },
         posX,
         {0, 1, 4, 9, 16}},
        {"EaseOut",
         [](Node*) {},
         [] { return EaseOut::create(MoveBy::create(kD, Vec2(16, 0)), 2); },
         posX,
         {0, 8, 11.3137f, 13.8564f, 16}},
        {"Speed doubles the delta",
         [](Node*) {},
         [] { return Speed::create(MoveBy::create(kD, Vec2(8, 0)), 2); },
         posX,
         {0, 4, 8}},
        {"Blink, then the visibility it had",
         [](Node*) {},
         [] { return Blink::create(kD, 2); },
         [](Node* n) { return n->isVisible() ? 1.0f : 0.0f; },
         {0, 0, 0, 1, 0, 0, 0, 1, 1},
         ActionTestScene::kDt / 2},
        {"DelayTime", [](Node*) {}, [] { return DelayTime::create(kD); }, posX, {0, 0, 0, 0, 0}},
    };

    // The tolerance is there for the rounded square roots of EaseOut, such as 16 * sqrt(0.5) =
    // 11.3137. Checking that the action still runs before each frame catches one that reaches its
    // end value too early.
    playCases(cases, 1e-3f, true);
}

TEST_F(TweenTest, FirstStepIgnoresItsDelta) {
    node->runAction(MoveBy::create(kD, Vec2(4, 0)));
    // 0.09 lies below the director's clamp, so the delta arrives whole and it is the action that
    // drops it.
    frames(1, 0.09f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    frames(1, kDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    // Elapsed is now 1.5 frames of 4, so t = 0.375 and x = 4 * 0.375 = 1.5.
    frames(1, kDt / 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.5f);
}

// A fade stepped outside its ends by a careless ease keeps to 0..255, holding the nearer end, and a
// step at NaN leaves the opacity as it is.
TEST_F(TweenTest, FadesKeepToTheOpacityRange) {
    node->setOpacity(100);
    // Raising t to the power NaN gives NaN at t = 0 and t = 0.25, the two steps taken here. The
    // fade must not run to its end, because 1 to the power NaN is 1 and would set the opacity to
    // 0.
    node->runAction(EaseIn::create(FadeTo::create(kD, 0), NAN));
    frames(2);
    EXPECT_EQ(node->getOpacity(), 100);
    // t to the power -1 runs from infinity down to 1.
    const struct {
        // A factory rather than an action, so that each case gets a fresh fade when its turn
        // comes.
        std::function<ActionInterval*()> fade;
        GLubyte expected;
    } cases[] = {
        {[] { return FadeOut::create(kD); }, 0},
        {[] { return FadeIn::create(kD); }, 255},
        {[] { return FadeTo::create(kD, 0); }, 0},
    };
    for (const auto& c : cases) {
        // The previous fade is still unfinished after its few frames and would go on writing the
        // opacity beside the new one.
        node->stopAllActions();
        // 100 is neither end of the range, so a fade that wrote nothing would be noticed.
        node->setOpacity(100);
        node->runAction(EaseIn::create(c.fade(), -1));
        // These frames hand the fade infinity, 4 and 2, all beyond 1. FadeTo from 100 to 0 would
        // reach 100 - 100 * 4 = -300 at the second, which is held at 0.
        for (int frame = 0; frame < 3; ++frame) {
            frames(1);
            EXPECT_EQ(node->getOpacity(), c.expected) << frame;
        }
    }
}

TEST_F(TweenTest, ZeroAndNegativeDurationsFinishInTheFirstStep) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // The move is relative, so without going back to 0 the second duration would end at 10.
        node->setPosition(0, 0);
        node->runAction(MoveBy::create(duration, Vec2(5, 0)));
        // A delay changes nothing on the node, so its end shows only in the count of running
        // actions below.
        node->runAction(DelayTime::create(duration));
        frames(1);
        EXPECT_FLOAT_EQ(node->getPositionX(), 5);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
    // A negative length is stored as 0, so a sum of durations is not shortened by it.
    EXPECT_FLOAT_EQ(DelayTime::create(-1)->getDuration(), 0);
}

// Distances and deltas are binary fractions, which lets positions be compared exactly. Each move
// covers 2 units a frame along its own axis, and neither may overwrite what the other did.
TEST_F(TweenTest, MovesAddUpWithOtherMovement) {
    node->runAction(MoveBy::create(kD, Vec2(8, 0)));
    node->runAction(MoveBy::create(kD, Vec2(0, 8)));
    frames(3);
    EXPECT_EQ(node->getPosition(), Vec2(4, 4));
    // Something else moves the node halfway: the moves carry it along.
    node->setPosition(node->getPosition() + Vec2(100, -50));
    frames(1);
    // The shift put the node at (104, -46), and this frame adds 2 on both axes. A move that wrote
    // start plus progress would have thrown the shift away.
    EXPECT_EQ(node->getPosition(), Vec2(106, -44));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(108, -42));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// At t = 0.5 the move has covered half of 8 and the jump is at its peak of 4, hence (4, 4). The
// jump gives its height back by the end, so only the move's distance remains.
TEST_F(TweenTest, MoveToFollowsOutsideMovementAndJumpByStacks) {
    node->runAction(MoveTo::create(kD, Vec2(8, 0)));
    node->runAction(JumpBy::create(kD, Vec2(0, 0), 4, 1));
    frames(3);
    EXPECT_EQ(node->getPosition(), Vec2(4, 4));
    frames(2);
    EXPECT_EQ(node->getPosition(), Vec2(8, 0));
}

TEST_F(TweenTest, ScaleYToLeavesTheXScaleAndHasNoReverse) {
    // The two scales differ, so an action that touched x or copied one axis to the other would
    // show.
    node->setScale(3, 1);
    ScaleYTo* action = ScaleYTo::create(kD / 2, 4);
    EXPECT_EQ(action->reverse(), nullptr);
    // Running the copy checks that clone carries over both the duration and the target scale. Two
    // frames of length take three steps: t = 0, 0.5 and 1.
    node->runAction(action->clone());
    frames(3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4);
}

TEST_F(TweenTest, BlinkStoppedWithinASequenceRestoresVisibility) {
    // Starting hidden means that any visible frame comes from the blink, and that the state to
    // restore differs from the usual one.
    node->setVisible(false);
    node->runAction(Sequence::create(Blink::create(kD / 2, 1), DelayTime::create(kD / 2), nullptr));
    bool sawVisible = false;
    // The blink's own t is 0, 0.25, 0.5 and 0.75 here. A single blink shows the node in its second
    // half, so the last of these frames is the visible one.
    for (int i = 0; i < 4; ++i) {
        frames(1, kDt / 2);
        sawVisible = sawVisible || node->isVisible();
    }
    EXPECT_TRUE(sawVisible);
    // The step past the blink's share ends it: back to hidden, although its own clock never ran out.
    frames(1, kDt / 2);
    EXPECT_FALSE(node->isVisible());
}

// A tween written the way game code derives its own: it records the progress the engine hands it.
class RecordingTween final : public ActionInterval {
public:
    // The log is borrowed, so it must outlive the action and every clone of it. The tween is
    // returned autoreleased: whoever runs it has to keep it.
    static RecordingTween* create(float duration, std::vector<float>* seen) {
        RecordingTween* tween = new RecordingTween();
        tween->initWithDuration(duration, seen);
        tween->autorelease();
        return tween;
    }
    // An overload with one more parameter, not an override of the base method, which is therefore
    // called by its qualified name to set up the timing.
    virtual bool initWithDuration(float duration, std::vector<float>* seen) {
        ActionInterval::initWithDuration(duration);
        _seen = seen;
        return true;
    }
    // The copy writes to the same log, so a test can run a clone and still read its steps.
    RecordingTween* clone() const override { return create(_duration, _seen); }
    RecordingTween* reverse() const override { return nullptr; }
    // -1 lies outside the 0..1 of these tweens and so marks a start among the progress values.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _seen->push_back(-1);
    }
    void update(float t) override { _seen->push_back(t); }

private:
    std::vector<float>* _seen = nullptr;
};

TEST_F(TweenTest, DerivedTweensGetTheEngineTiming) {
    std::vector<float> seen;
    node->runAction(RecordingTween::create(kD, &seen));
    // One frame more than the five steps: a finished action must add nothing to the log.
    frames(6);
    EXPECT_EQ(seen, (std::vector<float>{-1, 0, 0.25f, 0.5f, 0.75f, 1}));

    // Repeated: started again for each round, the new round's first step at t = 0.
    seen.clear();
    node->runAction(RepeatForever::create(RecordingTween::create(kD / 2, &seen)->clone()));
    // The third frame ends the round with 1 and starts the next one at once. The new round gets
    // its first step at 0 and then a step for the time left over, which is nothing here, so 0
    // appears twice.
    frames(3);
    EXPECT_EQ(seen, (std::vector<float>{-1, 0, 0.5f, 1, -1, 0, 0}));
    // The endless action holds a pointer to the local log and would mix its steps into the next
    // part.
    node->stopAllActions();

    seen.clear();
    // With no duration there is no step at t = 0: the first one goes straight to 1.
    node->runAction(RecordingTween::create(0, &seen));
    frames(2);
    EXPECT_EQ(seen, (std::vector<float>{-1, 1}));
}

} // namespace
