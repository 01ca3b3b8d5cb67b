// Shared fixture of the input tests: a fake device installed, a fresh director, controllers released.
#pragma once

#include "cocos2d.h"
#include "input/FakeInputDevice.h"
#include "input/GameController.h"
#include "core/GameGlobals.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

class InputFixture : public ::testing::Test {
protected:
    FakeInputDevice device;

    void SetUp() override {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->reset();
        director->startAnimation();
        director->setNextDeltaTimeZero(false);
        platform::InputDevice::setCurrent(&device);
        gameSettings.clear();
        gamepadLayout = 0;
        lastPadLayout = 0;
    }

    void TearDown() override {
        releaseControllers();
        platform::InputDevice::setCurrent(nullptr);
        cocos2d::Director::getInstance()->reset();
    }

    // A controller as a screen makes one: the test keeps the construction reference.
    GameController* makeController() {
        GameController* controller = GameController::create();
        owned.push_back(controller);
        return controller;
    }

    // purgeAll, then the screens' own references.
    void releaseControllers() {
        GameController::purgeAll();
        for (GameController* controller : owned)
            controller->release();
        owned.clear();
    }

    static void frames(int count) { cocos2d::Director::getInstance()->runFrames(count, 1.0f / 60.0f); }

    // Actions whose press began in the last frame.
    static std::set<int> pressedActions(const GameController* controller) {
        std::set<int> actions;
        for (const auto& [action, held] : controller->heldFrames)
            if (held == 1) actions.insert(action);
        return actions;
    }

    std::vector<GameController*> owned;
};
