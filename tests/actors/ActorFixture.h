// A running scene with a current world layer, a small sheet of animation frames, and a probe
// object that counts its updates and its end. The registry is emptied after every test.
#pragma once

#include "shell/SheetFixture.h"

#include "actors/GameObject.h"
#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"

#include <functional>

class ProbeObject final : public GameObject {
public:
    static ProbeObject* create() {
        auto* object = new ProbeObject();
        object->init();
        object->autorelease();
        return object;
    }
    static ProbeObject* createWithData(cocos2d::ValueMap& dictionary) {
        auto* object = new ProbeObject();
        object->initWithData(dictionary);
        object->autorelease();
        return object;
    }
    ~ProbeObject() override { ++freed; }

    void update(float dt) override {
        GameObject::update(dt);
        ++updates;
        if (onUpdate) onUpdate();
    }

    std::function<void()> onUpdate;
    int updates = 0;
    static inline int freed = 0;

private:
    ProbeObject() = default;
};

class ActorFixture : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        ProbeObject::freed = 0;
        cocos2d::Scene* scene = startScene();
        world = LayersGesture::create();
        scene->addChild(world);
        LayersGesture::current = world;

        std::vector<std::string> names = numberedFrames("hero_run", 4);
        for (const std::string& name : numberedFrames("hero_idle", 2))
            names.push_back(name);
        sheetInArchive("player.dat", "playerSpriteSheet", names);
        loadSpriteSheetFromArchive("player.dat", "playerSpriteSheet");
    }

    void TearDown() override {
        // The registry's reference goes with each entry, as when a run ends.
        const std::vector<GameObject*> listed = GameObject::allObjects;
        for (GameObject* object : listed) {
            object->destroyObject();
            object->release();
        }
        cocos2d::AutoreleasePool::getInstance()->clear();
        LayersGesture::current = nullptr;
        SheetFixture::TearDown();
    }

    // A probe with a sheet sprite in the player's batch node at z 6.
    ProbeObject* probeWithSprite() {
        ProbeObject* object = ProbeObject::create();
        object->zDepth = 6;
        object->setSpriteSheet(true, "playerSpriteSheet6", "playerSpriteSheet");
        object->setSprite(cocos2d::Sprite::createWithSpriteFrameName("hero_run_0000.png"));
        return object;
    }

    cocos2d::SpriteFrame* frame(const std::string& name) { return frames()->getSpriteFrameByName(name); }

    void endFrame() { cocos2d::AutoreleasePool::getInstance()->clear(); }

    LayersGesture* world = nullptr;
};
