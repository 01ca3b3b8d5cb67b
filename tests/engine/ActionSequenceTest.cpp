// Composed actions: sequences, spawns, repeats, and the frame in which each part runs.
#include "ActionTestScene.h"

#include <vector>

USING_NS_CC;

namespace {

class SequenceTest : public ActionTestScene {
protected:
    // Counts the frames the test has run, so callbacks can record when they ran.
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            frames(1);
        }
    }
    CallFunc* mark(const char* label) {
        return CallFunc::create([this, label] { log.push_back({label, frame, node->getPositionX()}); });
    }

    struct Mark {
        std::string label;
        int frame;
        float x;
        bool operator==(const Mark& o) const { return label == o.label && frame == o.frame && x == o.x; }
    };
    std::vector<Mark> log;
    int frame = 0;
};

TEST_F(SequenceTest, InstantAfterIntervalRunsInTheStepThatCompletesIt) {
    // Frames apply t = 0, 0.5, 1 to a two-frame move: the call sees the move finished, in frame 3.
    node->runAction(Sequence::create(MoveBy::create(kD / 2, Vec2(4, 0)), mark("after move"), nullptr));
    run(4);
    EXPECT_EQ(log, (std::vector<Mark>{{"after move", 3, 4}}));
}

TEST_F(SequenceTest, CallsBetweenDelaysRunOnTheirBoundaries) {
    node->runAction(Sequence::create(mark("start"), DelayTime::create(kD / 2), mark("middle"),
                                     DelayTime::create(kD / 2), mark("end"), mark("end too"), nullptr));
    run(6);
    EXPECT_EQ(log, (std::vector<Mark>{{"start", 1, 0}, {"middle", 3, 0}, {"end", 5, 0}, {"end too", 5, 0}}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(SequenceTest, AnIntervalSkippedOverInOneStepStillRunsWhole) {
    // A zero-length wait puts the split at 0: the move gets t = 1 on the way to the call.
    node->runAction(Sequence::create(MoveBy::create(0, Vec2(3, 0)), mark("call"), nullptr));
    run(1);
    EXPECT_EQ(log, (std::vector<Mark>{{"call", 1, 3}}));
}

TEST_F(SequenceTest, ListFormsIncludingOneElement) {
    Vector<FiniteTimeAction*> one;
    one.pushBack(MoveBy::create(kD, Vec2(8, 0)));
    Sequence* single = Sequence::create(one);
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), kD);
    node->runAction(single);

    Vector<FiniteTimeAction*> three;
    three.pushBack(DelayTime::create(kD));
    three.pushBack(mark("three"));
    three.pushBack(MoveBy::create(kD, Vec2(0, 4)));
    Sequence* list = Sequence::create(three);
    EXPECT_FLOAT_EQ(list->getDuration(), 2 * kD);
    node->runAction(list);

    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(MoveBy::create(kD, Vec2(2, 0)), nullptr));

    run(5);
    EXPECT_EQ(node->getPosition(), Vec2(8, 0));
    EXPECT_EQ(other->getPosition(), Vec2(2, 0));
    EXPECT_EQ(log, (std::vector<Mark>{{"three", 5, 8}}));
    run(4);
    EXPECT_EQ(node->getPosition(), Vec2(8, 4));

    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
}

TEST_F(SequenceTest, SpawnRunsSideBySideForTheLongestDuration) {
    Spawn* spawn =
        Spawn::create(MoveBy::create(kD, Vec2(8, 0)), RotateBy::create(kD / 2, 90), mark("spawned"), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), kD);
    node->runAction(spawn);
    run(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    run(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(log, (std::vector<Mark>{{"spawned", 1, 0}}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(SequenceTest, RepeatRestartsFromTheStateOfTheMoment) {
    // Three rounds of a two-frame move: 7 frames, the first applying t = 0.
    node->runAction(Repeat::create(MoveBy::create(kD / 2, Vec2(4, 0)), 3));
    const float expected[] = {0, 2, 4, 6, 8, 10, 12};
    for (float x : expected) {
        run(1);
        EXPECT_FLOAT_EQ(node->getPositionX(), x) << "frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(SequenceTest, RepeatBoundaries) {
    int calls = 0;
    auto count = [&calls] { ++calls; };

    // Instant rounds all run in the first step; zero rounds run nothing.
    node->runAction(Repeat::create(CallFunc::create(count), 3));
    node->runAction(Repeat::create(CallFunc::create(count), 0));
    run(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // A call at the end of each round runs in the step that completes the round.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(kD / 2), mark("round"), nullptr), 2));
    run(6);
    EXPECT_EQ(log, (std::vector<Mark>{{"round", 4, 0}, {"round", 6, 0}}));

    // The largest count neither wraps nor ends early.
    Repeat* many = Repeat::create(MoveBy::create(kD, Vec2(1, 0)), 4294967295u);
    EXPECT_EQ(many->getTimes(), 4294967295u);
    EXPECT_GT(many->getDuration(), 1e9f);
    node->setPosition(0, 0);
    node->runAction(many);
    run(9);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-4f);
    EXPECT_FALSE(many->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(SequenceTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    // A 0.15625 s move by 10 stepped by 0.0625 s: rounds end at 0.15625, 0.3125, ... of elapsed time.
    node->runAction(RepeatForever::create(MoveBy::create(2.5f * kDt, Vec2(10, 0))));
    const float expected[] = {0, 4, 8, 12, 16, 20, 24};
    for (float x : expected) {
        run(1);
        EXPECT_NEAR(node->getPositionX(), x, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(SequenceTest, RepeatForeverRoundBoundaries) {
    node->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(kD / 2, Vec2(4, 0)), mark("lap"), nullptr)));
    run(7);
    EXPECT_EQ(log, (std::vector<Mark>{{"lap", 3, 4}, {"lap", 5, 8}, {"lap", 7, 12}}));

    // A round without duration runs once a frame, not twice.
    int calls = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&calls] { ++calls; }), DelayTime::create(0), nullptr)));
    run(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(SequenceTest, SpeedAndEaseWrapComposedActions) {
    node->runAction(Speed::create(Repeat::create(MoveBy::create(kD, Vec2(4, 0)), 2), 4));
    run(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    node->runAction(
        EaseIn::create(Sequence::create(MoveBy::create(kD, Vec2(0, 16)), mark("eased"), nullptr), 2));
    run(8);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(node->getPositionY(), 16);
}

} // namespace
