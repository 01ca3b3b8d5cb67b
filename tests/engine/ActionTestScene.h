// A running scene with one node in it, stepped by the director with a fixed delta: the ground every
// action test stands on.
#pragma once

#include "cocos2d.h"

#include <gtest/gtest.h>

class ActionTestScene : public ::testing::Test {
public:
    // A binary fraction below the director's 0.1 s clamp, so elapsed times add up exactly; kD is an
    // action length of four such frames.
    static constexpr float kDt = 0.0625f;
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

    cocos2d::Scene* scene = nullptr;
    cocos2d::Node* node = nullptr;
};
