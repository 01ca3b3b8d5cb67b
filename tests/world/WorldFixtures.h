// Tile frames in the sprite-frame cache and a clean engine around each world test.
#pragma once

#include "cocos2d.h"
#include "support/RecordingNode.h"
#include "support/WorldReset.h"

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"
#include "world/Camera2D.h"
#include "effects/LayersGesture.h"
#include "shell/Brambleway.h"
#include "shell/AppDelegate.h"
#include "core/ResourceArchives.h"

#include <string>
#include <vector>

namespace world_test {

// A 32 x 32 picture cached under key.
inline cocos2d::Texture2D* texture(const std::string& key, int size = 32) {
    std::vector<unsigned char> pixels(size_t(size * size) * 4, 255);
    auto* image = new cocos2d::Image();
    image->initWithRawData(pixels.data(), ssize_t(pixels.size()), size, size);
    image->autorelease();
    return cocos2d::Director::getInstance()->getTextureCache()->addImage(image, key);
}

// Frames `name`, each w x h, on one picture; each at its own place so they can be told apart.
inline void addFrames(const std::vector<std::string>& names, float w = 12, float h = 12) {
    cocos2d::Texture2D* tex = texture("tiles_fixture.png");
    float x = 0;
    for (const auto& name : names)
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFrame(
            cocos2d::SpriteFrame::createWithTexture(tex, cocos2d::Rect(x++, 0, w, h)), name);
}

// An animation of `count` frames named `name`_0000.png ... cached under name.
inline cocos2d::Animation* addAnimation(const std::string& name, int count, float w = 12, float h = 12) {
    cocos2d::Texture2D* tex = texture("tiles_fixture.png");
    auto* animation = cocos2d::Animation::create();
    for (int i = 0; i < count; ++i) {
        std::string frameName = name + "_000" + std::to_string(i) + ".png";
        auto* frame = cocos2d::SpriteFrame::createWithTexture(tex, cocos2d::Rect(0, 0, w, h));
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFrame(frame, frameName);
        animation->addSpriteFrame(frame);
    }
    cocos2d::AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}

class WorldTest : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::AnimationCache::destroyInstance();
        PhysicEngine::getInstance()->init();
        resetRunState();
    }
    void TearDown() override {
        // A room entry fades its music in over a second; let that fade end before the director's
        // reset drops its schedule.
        step(70);
        destroyListedObjects();
        LayersGesture::current = nullptr;
        Camera2D::current = nullptr;
        cocos2d::AutoreleasePool::getInstance()->clear();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::AnimationCache::destroyInstance();
        DirectorTestBase::TearDown();
    }
    void step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            director()->getScheduler()->update(dt);
    }
};

// A running world layer over the built resource tree's materials sheet, as a room stands its
// objects in: actions on the layer's sprites run.
class MaterialsWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        world = LayersGesture::create();
        world->retain();
        world->onEnter();
        LayersGesture::current = world;
    }
    void TearDown() override {
        world->onExit();
        world->release();
        WorldTest::TearDown();
    }
    LayersGesture* world = nullptr;
};

} // namespace world_test
