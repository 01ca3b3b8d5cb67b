// A headless game scene on the built resource tree, stepped frame by frame.
#pragma once

#include "support/KeyCodes.h"
#include "support/RecordingNode.h"
#include "support/WorldReset.h"

#include "actors/GameObject.h"
#include "core/GameRandom.h"
#include "input/FakeInputDevice.h"
#include "input/GameController.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "ui/DeathMenu.h"
#include "ui/Interface.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "effects/LayersGesture.h"
#include "effects/ParticlesFX.h"

#include "cocos2d.h"

#include <iterator>
#include <string>

class GameRunTest : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::AnimationCache::destroyInstance();
        PhysicEngine::getInstance()->init();
        resetRunState();
        GameMap::applyMapStartData = true;
    }
    void TearDown() override {
        director()->reset();
        cocos2d::EventDispatcher::getInstance()->removeAllEventListeners();
        // The controllers' list lets go of them, as the application does when it ends.
        GameController::purgeAll();
        destroyListedObjects();
        LayersGesture::current = nullptr;
        Camera2D::current = nullptr;
        cocos2d::AutoreleasePool::getInstance()->clear();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::AnimationCache::destroyInstance();
        DirectorTestBase::TearDown();
    }
    // Another process: nothing left of the last run but its save files.
    void forgetTheRun() {
        director()->reset();
        destroyListedObjects();
        resetRunState();
        GameMap::applyMapStartData = true;
        PhysicEngine::getInstance()->init(); // its step was unscheduled with the rest
    }
    // Runs a scene holding `node` and enters it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            if (unevenFrames)
                stepUneven();
            else
                director()->mainLoop(kFrame);
    }
    // One frame of a length out of a round of uneven ones (a busy machine's frames: short, long, one
    // past what the director lets through); the game time it took.
    float stepUneven() {
        static const float kLengths[] = {1.0f / 60, 1.0f / 24, 1.0f / 90, 1.0f / 45, 1.0f / 30, 0.07f};
        const float dt = kLengths[unevenFrame++ % std::size(kLengths)];
        director()->mainLoop(dt);
        return dt;
    }
    // Steps until done() holds, at most `limit` frames; whether it came to hold.
    template <class Done> bool stepUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    cocos2d::Scene* runScene(cocos2d::Node* node = nullptr) {
        cocos2d::Scene* scene = cocos2d::Scene::create();
        if (node) scene->addChild(node);
        director()->runWithScene(scene);
        // The first frame after starting has no time and does nothing; the second enters.
        step(2);
        return scene;
    }
    static Game* gameOf(cocos2d::Scene* scene) { return dynamic_cast<Game*>(scene->getChildren().at(0)); }
    template <class T> static T* childOf(cocos2d::Node* node) {
        for (cocos2d::Node* child : node->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Steps until the run has built its world and entered its first map (the whole preload).
    Brambleway* runUntilMapEntered(cocos2d::Node* game) {
        for (int i = 0; i < 1200; ++i) {
            step();
            Brambleway* run = childOf<Brambleway>(game);
            if (run && run->map && run->map->currentRoom) {
                step(2); // restoring the progress runs in the next step of the sequence
                return run;
            }
        }
        return nullptr;
    }
    // A run started the way the level selection starts one: the Game scene on the zone's map.
    Brambleway* startZone(const std::string& zone) {
        cocos2d::Scene* scene = Game::createScene(zone);
        // The run seeds its draws from the clock; a test run plays the same game every time.
        GameRandom::seed(kSeed);
        director()->runWithScene(scene);
        return runUntilMapEntered(gameOf(scene));
    }
    // The debris bursts (a broken block's, a jar's, a shot's) standing in the current room at
    // `position`, each with its pieces.
    static int debrisAt(const cocos2d::Vec2& position) { return debrisUnder(LayersGesture::current, position); }
    static int debrisUnder(cocos2d::Node* node, const cocos2d::Vec2& position) {
        if (!node) return 0;
        int found = 0;
        if (auto* burst = dynamic_cast<ParticlesFX*>(node))
            if (burst->getPosition().distance(position) < 0.5f && !burst->getParticles().empty()) ++found;
        for (cocos2d::Node* child : node->getChildren())
            found += debrisUnder(child, position);
        return found;
    }
    static constexpr float kFrame = 1.0f / 60;
    static constexpr uint32_t kSeed = 20261214;
    // Every step() a frame of uneven length (stepUneven) rather than a 60th of a second.
    bool unevenFrames = false;
    size_t unevenFrame = 0;
};

// A run played from a fake keyboard: keys held, released and pressed frame by frame, and the run
// started from a zone or as a new game, the way the level selection and the slot screen start them.
class KeyboardRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
    }
    void TearDown() override {
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }

    void hold(int key) { device.keysDown.insert(key); }
    void release(int key) { device.keysDown.erase(key); }
    void releaseAll() { device.keysDown.clear(); }
    // A key down for `frames` frames, then up for one.
    void press(int key, int frames = 1) {
        hold(key);
        step(frames);
        release(key);
        step();
    }
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }

    // Steps until the heroine of the run is in control, at most `limit` frames; whether she is.
    bool waitForControl(int limit = 600) {
        return stepUntil([&] { return run->player->controllable; }, limit);
    }
    // She stands at x on the floor she stands on, still.
    void standAt(float x) {
        PlayerObject* her = run->player;
        her->setObjectPosition(cocos2d::Vec2(x, her->getPositionY()));
        her->body->setVelocity(0, her->body->getVelocity().y);
        step(2);
        stepUntil([&] { return her->body->grounded; }, 60);
    }
    // She is in control, outside a map change and a cut-scene: the moment a test may act again.
    bool settled() const { return !run->mapTransition && run->player->controllable && !run->player->inCutscene; }
    // The zone, as the level selection starts it, with her in control and then `settle` frames
    // more to land; null when the run did not start or she never got control.
    PlayerObject* heroineInControl(const std::string& zone, int limit = 600, int settle = 30) {
        run = startZone(zone);
        if (!run) return nullptr;
        waitForControl(limit);
        step(settle);
        return run->player->controllable ? run->player : nullptr;
    }
    // She dies, and the death menu's Continue (its first entry) is chosen with the validate key as
    // soon as the menu takes keys; an empty text when the menu went away, else what went wrong.
    std::string dieAndContinue() {
        Interface::life = 0;
        run->player->die();
        return continueOnDeathMenu();
    }
    // The death menu shown, its Continue is chosen as dieAndContinue chooses it.
    std::string continueOnDeathMenu() {
        auto* menu = dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
        if (!menu) return "no death menu";
        if (!stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60)) return "the death menu never took keys";
        if (menu->getSelectedIndex() != DeathMenu::EntryContinue) return "the death menu is not on Continue";
        press(Key::L);
        if (!stepUntil([&] { return !run->getChildByTag(DeathMenu::kTag); }, 10 * 60)) return "the death menu stayed";
        return "";
    }
    // Sets her down still at `at`, in control, nothing under way, as a put-back sets her.
    void setDownAsAPutBack(const cocos2d::Vec2& at) {
        PlayerObject* heroine = run->player;
        heroine->letGoOfScene();
        heroine->body->setVelocity(0, 0);
        heroine->body->grounded = false;
        heroine->body->platform = nullptr;
        heroine->setObjectPosition(at);
        heroine->setRespawnAnchor(nullptr);
        heroine->setRespawnPoint(at);
    }
    // A new game in `slot`, as the slot screen starts it: the opening has begun.
    Brambleway* startNewGame(int slot = 0) {
        run = startZone("new" + std::to_string(slot));
        return run;
    }

    FakeInputDevice device;
    Brambleway* run = nullptr;
};
