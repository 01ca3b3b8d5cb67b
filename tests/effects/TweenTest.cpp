// The game's tweens frame by frame: their curves, how moves stack with each other and with outside
// movement, clones and reverses, and lengths of zero or less.
#include "engine/ActionTestScene.h"

#include "effects/AccelerateMove.h"
#include "effects/ColorTo.h"
#include "effects/DecelerateMove.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothMove.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"
#include "effects/SmoothyMoveTo.h"

#include <functional>
#include <vector>

// Steps tweens frame by frame and compares the node's position, colour, opacity or scale with
// worked-out values. An action's first frame only puts it at progress 0, so a run of length kD
// takes five frames: the start and four quarters. Single curves come first, then moves sharing a
// node, clones and reverses run one after another, and lengths of 0 and -1. Much depends on
// whether a tween adds to the node's current state or heads for fixed values.
USING_NS_CC;

namespace {

// Widens the byte channel to float so that red can serve as a probe next to positions and scales.
float red(Node* n) {
    return n->getColor().r;
}

using TweenTest = ActionTestScene;

TEST_F(TweenTest, CurvesFrameByFrame) {
    // A case holds a name, a setup for the node, a maker for the action, a probe, and the values
    // expected at progress 0, 1/4, 1/2, 3/4 and 1. AccelerateMove follows t squared: 32 x 1/16 =
    // 2, then 8, 18 and 32. ColorTo follows the smoothstep: 255 x 0.15625 = 39.84, cut to 39.
    const std::vector<TweenCase> cases = {
        // ease-out: 1 - (1 - t)^2 is 0.4375, 0.75, 0.9375 at the quarters
        {"SmoothMove",
         [](Node*) {},
         [] { return SmoothMove::create(kD, Vec2(16, 32)); },
         posX,
         {0, 7, 12, 15, 16}},
        // smoothstep: 0.15625, 0.5, 0.84375
        {"SmoothyMove",
         [](Node* n) { n->setPosition(0, 8); },
         [] { return SmoothyMove::create(kD, Vec2(0, 32)); },
         posY,
         {8, 13, 24, 35, 40}},
        {"SmoothyMoveTo",
         [](Node* n) { n->setPosition(10, 0); },
         [] { return SmoothyMoveTo::create(kD, Vec2(42, 0)); },
         posX,
         {10, 15, 26, 37, 42}},
        {"DecelerateMove y",
         [](Node*) {},
         [] { return DecelerateMove::create(kD, Vec2(50, 40)); },
         posY,
         {0, 17.5f, 30, 37.5f, 40}},
        {"DecelerateMove leaves x",
         [](Node* n) { n->setPosition(3, 0); },
         [] { return DecelerateMove::create(kD, Vec2(50, 40)); },
         posX,
         {3, 3, 3, 3, 3}},
        {"AccelerateMove",
         [](Node*) {},
         [] { return AccelerateMove::create(kD, Vec2(9, 32)); },
         posY,
         {0, 2, 8, 18, 32}},
        // colour channels and opacities are truncated
        {"ColorTo",
         [](Node* n) { n->setColor(Color3B::BLACK); },
         [] { return ColorTo::create(kD, Color3B(255, 128, 64)); },
         red,
         {0, 39, 127, 215, 255}},
        {"ColorTo down",
         [](Node* n) { n->setColor(Color3B(200, 0, 0)); },
         [] { return ColorTo::create(kD, Color3B(40, 0, 0)); },
         red,
         {200, 175, 120, 65, 40}},
        // the fades start from their own value, whatever the node shows
        {"SmoothFadeIn",
         [](Node* n) { n->setOpacity(200); },
         [] { return SmoothFadeIn::create(kD, 0, 255); },
         opacity,
         {0, 39, 127, 215, 255}},
        {"SmoothFadeOut",
         [](Node*) {},
         [] { return SmoothFadeOut::create(kD, 255, 0); },
         opacity,
         {255, 215, 127, 39, 0}},
        {"SmoothFadeIn fading out",
         [](Node*) {},
         [] { return SmoothFadeIn::create(kD, 255, 0); },
         opacity,
         {255, 215, 127, 39, 0}},
        {"SmoothScaleTo",
         [](Node* n) { n->setScale(5); },
         [] { return SmoothScaleTo::create(kD, 1, 3); },
         [](Node* n) { return n->getScaleY(); },
         {1, 1.3125f, 2, 2.6875f, 3}},
    };
    playCases(cases, 1e-4f, false);
}

TEST_F(TweenTest, MovesAddUpWithEachOtherAndWithOutsideMovement) {
    node->setPosition(100, 100);
    // The two moves run at the same time, so each has to add its own step to the node's position;
    // writing absolute positions would let one undo the other.
    node->runAction(SmoothyMove::create(kD, Vec2(0, 10)));
    node->runAction(SmoothyMove::create(kD, Vec2(10, 0)));
    frames(5);
    EXPECT_EQ(node->getPosition(), Vec2(110, 110));

    struct Case {
        const char* name;
        // A maker, not a finished action: an autoreleased action built with the table would be
        // gone once the first case's frames drain the pool.
        std::function<Action*()> make;
        // Includes the four pushes, (4, -8) in total. The move by (8, 8) therefore ends at (12,
        // 0), and the vertical move by 16 ends at x 4, y 16 - 8 = 8.
        Vec2 end;
    } cases[] = {
        // the node is pushed 1 px right and 2 px down after each of the five frames but the last
        {"a move by keeps the pushes", [] { return SmoothyMove::create(kD, Vec2(8, 8)); }, Vec2(12, 0)},
        {"a move to a point ends on it", [] { return SmoothMove::create(kD, Vec2(30, 30)); }, Vec2(30, 30)},
        {"a move toward a point fixes its distance at the start",
         [] { return SmoothyMoveTo::create(kD, Vec2(20, 16)); }, Vec2(24, 8)},
        {"a vertical move lets x follow", [] { return AccelerateMove::create(kD, Vec2(50, 16)); },
         Vec2(4, 8)},
    };
    for (const Case& c : cases) {
        node->setPosition(0, 0);
        node->runAction(c.make());
        for (int i = 0; i < 5; ++i) {
            frames(1);
            // No push follows the fifth frame: the action is over by then, and nothing would bring
            // the node back onto its end point.
            if (i < 4) node->setPosition(node->getPosition() + Vec2(1, -2));
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.name;
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-4f) << c.name;
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-4f) << c.name;
    }
}

TEST_F(TweenTest, ClonesRepeatAndReversesGoBack) {
    // Each action runs, then its clone and its reverse run after it on the same node.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<float(Node*)> probe;
        // Relative moves accumulate: 0, 6, then 12 after the clone, and back to 6 after the
        // reverse. Fades and scales carry their own ends, so the clone finishes on the same value
        // again and the reverse on the action's first value, such as 200, 200, 10.
        float start, afterAction, afterClone, afterReverse;
    } cases[] = {
        {"SmoothyMove", [] { return SmoothyMove::create(kD, Vec2(6, 0)); }, posX, 0, 6, 12, 6},
        {"DecelerateMove", [] { return DecelerateMove::create(kD, Vec2(0, 5)); }, posY, 0, 5, 10, 5},
        {"AccelerateMove", [] { return AccelerateMove::create(kD, Vec2(0, -5)); }, posY, 0, -5, -10, -5},
        {"SmoothFadeIn", [] { return SmoothFadeIn::create(kD, 10, 200); }, opacity, 255, 200, 200, 10},
        {"SmoothFadeOut", [] { return SmoothFadeOut::create(kD, 250, 20); }, opacity, 255, 20, 20, 250},
        {"SmoothScaleTo", [] { return SmoothScaleTo::create(kD, 0.5f, 2); },
         [](Node* n) { return n->getScaleX(); }, 1, 2, 2, 0.5f},
    };
    for (const Case& c : cases) {
        // A fresh node gives each case the default position, opacity and scale that its start
        // value expects.
        Node* target = Node::create();
        scene->addChild(target);
        ASSERT_NEAR(c.probe(target), c.start, 1e-4f) << c.name;
        FiniteTimeAction* action = c.make();
        // Kept alive across the frames that drain the autorelease pool.
        FiniteTimeAction* clone = action->clone();
        // The reverse is taken before the action has run, so these tweens must be able to build it
        // from their own parameters alone.
        FiniteTimeAction* reversed = action->reverse();
        ASSERT_TRUE(clone && reversed) << c.name;
        clone->retain();
        reversed->retain();
        EXPECT_FLOAT_EQ(clone->getDuration(), kD) << c.name;
        EXPECT_FLOAT_EQ(reversed->getDuration(), kD) << c.name;
        target->runAction(action);
        frames(5);
        EXPECT_NEAR(c.probe(target), c.afterAction, 1e-4f) << c.name;
        target->runAction(clone);
        frames(5);
        EXPECT_NEAR(c.probe(target), c.afterClone, 1e-4f) << c.name;
        target->runAction(reversed);
        frames(5);
        EXPECT_NEAR(c.probe(target), c.afterReverse, 1e-4f) << c.name;
        clone->release();
        reversed->release();
        target->removeFromParent();
    }

    // A tint reverses to the colour its node had when it started.
    node->setColor(Color3B(10, 20, 30));
    auto* tint = ColorTo::create(kD, Color3B(200, 100, 0));
    // Needed because reverse() and clone() are called after the run has ended, when the engine no
    // longer holds the action.
    tint->retain();
    node->runAction(tint);
    frames(5);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 0));
    // Unlike the reverses above, this one is made after the run: the colour to return to is known
    // only once the tint has started on a node.
    node->runAction(tint->reverse());
    frames(5);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    node->runAction(tint->clone());
    frames(5);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 0));
    tint->release();

    // Moves to a point have no reverse.
    EXPECT_EQ(SmoothMove::create(kD, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(SmoothyMoveTo::create(kD, Vec2(1, 1))->reverse(), nullptr);
}

TEST_F(TweenTest, ZeroAndNegativeLengthsFinishInTheirFirstFrame) {
    for (float duration : {0.0f, -1.0f}) {
        // The second pass would otherwise begin where the first one ended, and the relative move
        // would finish at (10, 10).
        node->setPosition(0, 0);
        node->setOpacity(255);
        node->setColor(Color3B::WHITE);
        node->runAction(SmoothyMove::create(duration, Vec2(5, 5)));
        // The move to a point gets its own node, since it and the move by (5, 5) would both change
        // the same position.
        Node* other = Node::create();
        scene->addChild(other);
        other->runAction(SmoothMove::create(duration, Vec2(-3, 9)));
        node->runAction(SmoothFadeOut::create(duration, 255, 0));
        node->runAction(SmoothScaleTo::create(duration, 1, 4));
        node->runAction(ColorTo::create(duration, Color3B::RED));
        // One frame has to be enough here: the tweens must apply their end values and be removed
        // without waiting for a second step.
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << duration;
        EXPECT_EQ(node->getPosition(), Vec2(5, 5)) << duration;
        EXPECT_EQ(other->getPosition(), Vec2(-3, 9)) << duration;
        EXPECT_EQ(other->getNumberOfRunningActions(), 0) << duration;
        other->removeFromParent();
        EXPECT_EQ(node->getOpacity(), 0) << duration;
        EXPECT_FLOAT_EQ(node->getScale(), 4) << duration;
        EXPECT_EQ(node->getColor(), Color3B::RED) << duration;
    }
}

} // namespace
