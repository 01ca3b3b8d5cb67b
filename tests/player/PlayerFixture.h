// A small room for the heroine: blocks made straight from colliders, her sheet from the built
// resource tree, a scripted keyboard and a controller, stepped frame by frame at 1/60 s.
#pragma once

#include "support/RecordingNode.h"
#include "support/WorldReset.h"

#include "actors/GameObject.h"
#include "input/FakeInputDevice.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/RuneWheelState.h"
#include "shell/Brambleway.h"
#include "core/GameGlobals.h"
#include "core/Settings.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "ui/Interface.h"
#include "effects/LayersGesture.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace player_test {

namespace Key {
constexpr int L = 11, P = 15, Escape = 36, LeftArrow = 71, RightArrow = 72, UpArrow = 73, DownArrow = 74;
// A key no default binding uses; the tests bind the run button to it.
constexpr int RunKey = 40;
} // namespace Key

// A static block of the fixture room with the given type tags.
class Block final : public GameObject {
public:
    static Block* create(const std::string& name, const std::vector<std::string>& types) {
        auto* block = new Block();
        block->init();
        block->setName(name);
        for (const auto& type : types)
            block->addType(type);
        block->autorelease();
        return block;
    }

private:
    Block() = default;
};

class PlayerFixture : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        director()->startAnimation();
        director()->setNextDeltaTimeZero(false);
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder({"Resources/Game", "Game"});
        PhysicEngine::getInstance()->init();
        platform::InputDevice::setCurrent(&device);
        gameSettings.clear();
        loadSpriteSheetFromArchive("player.dat", "playerSpriteSheet");

        scene = cocos2d::Scene::create();
        director()->runWithScene(scene);
        world = LayersGesture::create();
        scene->addChild(world);
        LayersGesture::current = world;
        director()->runFrames(1, kDt);

        resetRunState();
        Interface::life = 6;
        Interface::heartContainers = 3;
        GameRandom::seed(1);

        controller = GameController::create();
        controller->addKey(InputAction::Shoulder, Key::RunKey);
    }

    void TearDown() override {
        PlayerObject::openPauseMenu = nullptr;
        destroyListedObjects();
        GameController::purgeAll();
        if (controller) controller->release();
        LayersGesture::current = nullptr;
        platform::InputDevice::setCurrent(nullptr);
        GameRandom::clearScript();
        cocos2d::AutoreleasePool::getInstance()->clear();
        cocos2d::FileUtils::destroyInstance();
        DirectorTestBase::TearDown();
    }

    static constexpr float kDt = 1.0f / 60.0f;

    // A solid box whose rectangle is (x, y, w, h), bottom-left corner first.
    Block* box(float x, float y, float w, float h, std::vector<std::string> types = {"Wall"},
               const std::string& tag = "Sol") {
        Block* block = Block::create(tag, types);
        block->setObjectPosition(cocos2d::Vec2(x + w / 2, y + h / 2));
        block->setCollider(Collider::create(w, h, tag, tag, block));
        block->syncPosition();
        return block;
    }

    // A floor slope filling the rectangle, rising to the right (slope factor +1) or to the left (-1).
    Block* slope(float x, float y, float w, float h, bool risingRight) {
        Block* block = Block::create("Sol", {"Sol"});
        block->setObjectPosition(cocos2d::Vec2(x + w / 2, y + h / 2));
        block->setCollider(Collider::createSlope(x, y, w, h, "Sol", "Sol", block, risingRight ? SlopeFloorRising : SlopeFloorFalling));
        block->slopeFactor = risingRight ? 1.0f : -1.0f;
        block->syncPosition();
        return block;
    }

    Block* oneWayUp(float x, float y, float w, float h) {
        return box(x, y, w, h, {"OneWayBloc", "OneWayUpBloc"}, "OneWayBloc");
    }
    Block* twoWay(float x, float y, float w, float h) {
        return box(x, y, w, h, {"OneWayBloc", "TwoWayUpDownBloc"}, "TwoWayUpDownBloc");
    }

    // The floor is the line y = 0; she is made standing on it at x.
    PlayerObject* heroine(float x, float y = 30) {
        player = PlayerObject::create(cocos2d::Vec2(x, y));
        player->setController(controller);
        settle();
        return player;
    }

    void settle() { frames(40); }

    void hold(std::initializer_list<int> keys) {
        for (int key : keys)
            device.keysDown.insert(key);
    }
    void release(std::initializer_list<int> keys) {
        for (int key : keys)
            device.keysDown.erase(key);
    }
    void releaseAll() { device.keysDown.clear(); }
    void frames(int count) { director()->runFrames(count, kDt); }
    // Holds the keys for n frames, then lets them go.
    void press(std::initializer_list<int> keys, int n) {
        hold(keys);
        frames(n);
        release(keys);
    }

    // Sizes come back through the rectangle's corners, so allow for rounding.
    static ::testing::AssertionResult sizeIs(const Collider* c, float w, float h) {
        const cocos2d::Vec2 size = c->getSize();
        if (std::fabs(size.x - w) < 1e-4f && std::fabs(size.y - h) < 1e-4f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "size " << size.x << " x " << size.y;
    }

    float bottom() const { return player->collider->getRect().getMinY(); }
    float x() const { return player->getPosition().x; }
    float y() const { return player->getPosition().y; }
    float vx() const { return player->body->velocity.x; }
    float vy() const { return player->body->velocity.y; }

    // Runs frames until she is back on the ground (at most `limit`), returning the highest bottom seen.
    float peakBottomUntilLanded(int limit = 200) {
        float peak = bottom();
        for (int i = 0; i < limit; ++i) {
            frames(1);
            peak = std::max(peak, bottom());
            if (i > 2 && player->body->grounded) break;
        }
        return peak;
    }

    FakeInputDevice device;
    GameController* controller = nullptr;
    PlayerObject* player = nullptr;
    cocos2d::Scene* scene = nullptr;
    LayersGesture* world = nullptr;
};

} // namespace player_test
