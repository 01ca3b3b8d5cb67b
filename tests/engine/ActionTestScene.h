// A running scene with one node in it, stepped by the director with a fixed delta: the ground every
// action test stands on.
#pragma once

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A binary fraction below the director's 0.1 s clamp, so elapsed times add up exactly.
constexpr float kActionTestDt = 0.0625f;

// One row of a frame-by-frame action table: the node is prepared, the action run on it, and the
// probed value read after each frame; the action must be finished after the last one.
struct TweenCase {
    const char* name;
    std::function<void(cocos2d::Node*)> prepare;
    std::function<cocos2d::Action*()> make;
    std::function<float(cocos2d::Node*)> probe;
    std::vector<float> expected;
    float dt = kActionTestDt;
};

inline float posX(cocos2d::Node* n) {
    return n->getPositionX();
}
inline float posY(cocos2d::Node* n) {
    return n->getPositionY();
}
inline float opacity(cocos2d::Node* n) {
    return n->getOpacity();
}

class ActionTestScene : public ::testing::Test {
public:
    // kD is an action length of four such frames.
    static constexpr float kDt = kActionTestDt;
    static constexpr float kD = 4 * kDt;

protected:
    void SetUp() override {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->reset();
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        // The first frame after starting has a zero delta and is skipped; the second enters the scene.
        director->runFrames(2, kDt);
        ASSERT_TRUE(scene->isRunning());
        node = cocos2d::Node::create();
        scene->addChild(node);
    }

    void TearDown() override { cocos2d::Director::getInstance()->reset(); }

    void frames(int count, float dt = kDt) { cocos2d::Director::getInstance()->runFrames(count, dt); }

    // Plays each row on a fresh node of the scene. With checkRunning, the action must also still be
    // running before every frame of the row.
    void playCases(const std::vector<TweenCase>& cases, float tolerance, bool checkRunning) {
        for (const TweenCase& c : cases) {
            SCOPED_TRACE(c.name);
            cocos2d::Node* target = cocos2d::Node::create();
            scene->addChild(target);
            c.prepare(target);
            target->runAction(c.make());
            for (size_t frame = 0; frame < c.expected.size(); ++frame) {
                if (checkRunning) {
                    EXPECT_EQ(target->getNumberOfRunningActions(), 1) << "before frame " << frame + 1;
                }
                frames(1, c.dt);
                EXPECT_NEAR(c.probe(target), c.expected[frame], tolerance) << "after frame " << frame + 1;
            }
            EXPECT_EQ(target->getNumberOfRunningActions(), 0);
            target->removeFromParent();
        }
    }

    cocos2d::Scene* scene = nullptr;
    cocos2d::Node* node = nullptr;
};
