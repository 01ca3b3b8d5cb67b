// clone gives an independent copy that behaves the same; reverse undoes what can be undone and gives
// null for actions aimed at an absolute value.
#include "ActionTestScene.h"

#include <cmath>
#include <functional>

// Runs actions on nodes of a test scene for a counted number of frames and compares what they
// leave behind. A table-driven test plays each action followed by its reverse on one node and its
// clone on another; the remaining tests cover fades, actions without a reverse, clones taken after
// a start, callbacks and instant actions. The frame counts rest on two rules: the first frame
// applies t = 0, and kD lasts four frames, so an action of length kD is halfway after three frames
// and done after five.
USING_NS_CC;

namespace {

using CloneReverseTest = ActionTestScene;

// A node state the actions below touch, to compare runs.
struct State {
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    bool visible;
    // Scale and rotation get a tolerance because going forth and back in steps leaves float
    // rounding; opacity and visibility must match exactly.
    bool operator==(const State& o) const {
        return position.equals(o.position) && std::abs(scaleX - o.scaleX) < 1e-4f &&
               std::abs(scaleY - o.scaleY) < 1e-4f && std::abs(rotation - o.rotation) < 1e-3f &&
               opacity == o.opacity && visible == o.visible;
    }
};

State stateOf(Node* n) {
    return {n->getPosition(), n->getScaleX(),  n->getScaleY(),
            n->getRotation(), n->getOpacity(), n->isVisible()};
}

TEST_F(CloneReverseTest, ReverseUndoesAndCloneRepeats) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(kD, Vec2(8, -4)); }},
        {"JumpBy", [] { return JumpBy::create(kD, Vec2(8, 2), 5, 2); }},
        {"ScaleBy", [] { return ScaleBy::create(kD, 2, 4); }},
        {"RotateBy", [] { return RotateBy::create(kD, 270); }},
        {"FadeOut", [] { return FadeOut::create(kD); }},
        {"Hide", [] { return Hide::create(); }},
        {"Sequence",
         [] {
             // The longest case: 2.5 kD forward and as much back is 20 frames, plus the one at t =
             // 0, so it fits in the 30 frames run below.
             return Sequence::create(MoveBy::create(kD, Vec2(4, 0)), ScaleBy::create(kD, 2), Hide::create(),
                                     RotateBy::create(kD / 2, 45), nullptr);
         }},
        {"Spawn",
         [] { return Spawn::create(MoveBy::create(kD, Vec2(0, 6)), RotateBy::create(kD / 2, 30), nullptr); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(kD / 2, Vec2(2, 2)), 3); }},
        {"EaseIn", [] { return EaseIn::create(MoveBy::create(kD, Vec2(8, 0)), 3); }},
        {"EaseOut", [] { return EaseOut::create(ScaleBy::create(kD, 0.5f), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* a = Node::create();
        Node* b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
        FiniteTimeAction* action = c.make();
        FiniteTimeAction* copy = action->clone();
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(copy, action);
        // Must stop the test here, since a null reverse would be dereferenced below and would also
        // end the Sequence's argument list early.
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(copy->getDuration(), action->getDuration());
        EXPECT_FLOAT_EQ(back->getDuration(), action->getDuration());
        // A copy by value, taken before anything runs. It serves for b too, as both nodes are
        // freshly created.
        const State start = stateOf(a);
        a->runAction(Sequence::create(action, back, nullptr));
        b->runAction(copy);
        frames(30);
        EXPECT_EQ(a->getNumberOfRunningActions(), 0);
        EXPECT_TRUE(stateOf(a) == start);
        // Guards against a clone that does nothing: b ran no reverse, so it has to end up changed.
        EXPECT_FALSE(stateOf(b) == start);
        a->removeFromParent();
        b->removeFromParent();
    }
}

// The second half needs the opacity of 0 left by the first; from a full 255 it could not show that
// the reverse fades in.
TEST_F(CloneReverseTest, FadeInAndFadeOutReverseIntoEachOther) {
    node->runAction(FadeIn::create(kD)->reverse());
    frames(5);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeOut::create(kD)->reverse());
    frames(5);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(CloneReverseTest, ActionsAimedAtAValueHaveNoReverse) {
    const FiniteTimeAction* actions[] = {
        MoveTo::create(kD, Vec2(1, 1)),  JumpTo::create(kD, Vec2(1, 1), 2, 1),
        ScaleTo::create(kD, 2),          ScaleYTo::create(kD, 2),
        RotateTo::create(kD, 90),        FadeTo::create(kD, 9),
        TintTo::create(kD, Color3B::RED)};
    for (const FiniteTimeAction* action : actions) {
        EXPECT_EQ(action->reverse(), nullptr);
        EXPECT_NE(action->clone(), nullptr);
    }
    // One part without a reverse leaves the whole sequence without one, rather than with a partial
    // way back.
    EXPECT_EQ(
        Sequence::create(MoveBy::create(kD, Vec2(1, 0)), MoveTo::create(kD, Vec2::ZERO), nullptr)->reverse(),
        nullptr);
}

TEST_F(CloneReverseTest, ClonedToValueActionsReadTheirOwnTargetAtStart) {
    Node* other = Node::create();
    scene->addChild(other);
    other->setPosition(100, 0);
    MoveTo* move = MoveTo::create(kD, Vec2(10, 10));
    node->runAction(move);
    // Cloned after the original was given to node, so a start position carried over would show:
    // halfway from (100, 0) to (10, 10) is (55, 5), while node's own start would give (5, 5).
    other->runAction(move->clone());
    frames(3);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(other->getPosition(), Vec2(55, 5));
}

class Counter final : public Ref {
public:
    void hit() { ++hits; }
    void hitNode(Node* node) { lastNode = node; }
    int hits = 0;
    Node* lastNode = nullptr;
};

TEST_F(CloneReverseTest, CallFormsAndTheirClones) {
    // Not autoreleased: the test owns this first reference and gives it up at the end.
    Counter* counter = new Counter();
    CallFunc* call = CallFunc::create(counter, callfunc_selector(Counter::hit));
    // The call keeps the object it calls alive.
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    node->runAction(call);
    node->runAction(call->clone());
    node->runAction(CallFuncN::create(counter, callfuncN_selector(Counter::hitNode)));
    Node* seen = nullptr;
    // Only the clone is run, so it must carry the function itself.
    node->runAction(CallFuncN::create([&seen](Node* target) { seen = target; })->clone());
    frames(1);
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(counter->lastNode, node);
    EXPECT_EQ(seen, node);
    frames(1);
    // The finished calls and the clone have let go of the counter, leaving the test's own
    // reference.
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    counter->release();
}

TEST_F(CloneReverseTest, ShowHidePlace) {
    // Both parts are instant, so a single frame runs the whole sequence.
    node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(3, 4)), nullptr));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    node->runAction(Hide::create()->reverse());
    frames(1);
    EXPECT_TRUE(node->isVisible());
}

} // namespace
