// A running scene with the HUD's pictures loaded from the built resource tree, stepped frame by
// frame, for the HUD panel and the HUD layer.
#pragma once

#include "support/RecordingNode.h"

#include "core/ResourceArchives.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "ui/Interface.h"

#include "cocos2d.h"

class HudFixture : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        cocos2d::SpriteFrameCache::destroyInstance();
        resetRunState();
        loadSpriteSheetFromArchive("interface.dat", "uiSpriteSheet");
        scene = startScene();
    }
    void TearDown() override {
        director()->reset();
        cocos2d::AutoreleasePool::getInstance()->clear();
        cocos2d::SpriteFrameCache::destroyInstance();
        resetRunState();
        DirectorTestBase::TearDown();
    }
    void step(int frames = 1) { director()->runFrames(frames, kFrame); }
    // Steps for about that many seconds.
    void wait(float seconds) { step(int(seconds / kFrame + 0.5f)); }

    cocos2d::Scene* scene = nullptr;
};
