// A node that writes its life-cycle and update calls into a shared log, for order tests.
#pragma once

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

class RecordingNode : public cocos2d::Node {
public:
    static RecordingNode* create(const std::string& name, CallLog* log) {
        auto* node = new RecordingNode(name, log);
        node->init();
        node->autorelease();
        return node;
    }

    void onEnter() override {
        cocos2d::Node::onEnter();
        _log->push_back(_label + ".onEnter");
    }
    void onExit() override {
        _log->push_back(_label + ".onExit");
        cocos2d::Node::onExit();
    }
    void cleanup() override {
        _log->push_back(_label + ".cleanup");
        cocos2d::Node::cleanup();
    }
    void update(float) override {
        _log->push_back(_label + ".update");
        if (onUpdate) onUpdate();
    }

    std::function<void()> onUpdate;

private:
    RecordingNode(const std::string& name, CallLog* log) : _label(name), _log(log) {}
    std::string _label;
    CallLog* _log;
};

// A scene that logs the same way.
class RecordingScene : public cocos2d::Scene {
public:
    static RecordingScene* create(const std::string& name, CallLog* log) {
        auto* scene = new RecordingScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        cocos2d::Scene::onEnter();
        _log->push_back(_label + ".onEnter");
    }
    void onExit() override {
        _log->push_back(_label + ".onExit");
        cocos2d::Scene::onExit();
    }
    void cleanup() override {
        _log->push_back(_label + ".cleanup");
        cocos2d::Scene::cleanup();
    }

private:
    RecordingScene(const std::string& name, CallLog* log) : _label(name), _log(log) {}
    std::string _label;
    CallLog* _log;
};

// Resets the director before and after each test so singletons do not leak between tests.
class DirectorTestBase : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::Director::getInstance()->reset(); }
    void TearDown() override { cocos2d::Director::getInstance()->reset(); }
    cocos2d::Director* director() { return cocos2d::Director::getInstance(); }
    // Runs a scene and steps past the first (skipped) frame so it is entered.
    cocos2d::Scene* startScene() {
        auto* scene = cocos2d::Scene::create();
        director()->runWithScene(scene);
        director()->runFrames(2, kFrame);
        return scene;
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    // Lives as long as the fixture: nodes still write to it while the director is reset.
    CallLog log;
};
