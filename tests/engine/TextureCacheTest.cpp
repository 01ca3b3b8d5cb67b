// Texture cache keys, reference counts and asynchronous loading that completes on the main thread.
#include "DrawingFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

USING_NS_CC;
using namespace drawing_test;

namespace {

class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
        _oldCwd = cwd;
        ASSERT_EQ(::chdir(root.path().c_str()), 0);
        FileUtils::destroyInstance();
        resetEngine();
        textures = Director::getInstance()->getTextureCache();
    }
    void TearDown() override {
        textures->waitForPendingLoads();
        resetEngine();
        FileUtils::destroyInstance();
        EXPECT_EQ(::chdir(_oldCwd.c_str()), 0);
    }

    TempFolder root;
    TextureCache* textures = nullptr;

private:
    std::string _oldCwd;
};

TEST_F(TextureCacheTest, TexturesKeepSizeAndPremultipliedPixelsWithoutAWindow) {
    const unsigned char pixels[8] = {200, 100, 50, 128, 10, 20, 30, 0};
    Image* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels, 8, 2, 1));
    Texture2D* texture = textures->addImage(image, "half.png");
    image->release();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_TRUE(texture->getContentSize().equals(Size(2, 1)));
    EXPECT_EQ(texture->getName(), 0u) << "no upload without a window";
    const std::vector<unsigned char> expected = {100, 50, 25, 128, 0, 0, 0, 0};
    EXPECT_EQ(texture->getPixels(), expected);
    EXPECT_FALSE(texture->isAntiAliased()) << "pixel art: nearest filtering by default";
}

TEST_F(TextureCacheTest, RemovingAKeyNeverFreesATextureASpriteDraws) {
    Sprite* sprite = Sprite::createWithTexture(numberedTexture("used.png"));
    sprite->retain();
    numberedTexture("unused.png");
    AutoreleasePool::getInstance()->clear();

    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("unused.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("used.png"), sprite->getTexture());

    textures->removeTextureForKey("used.png");
    EXPECT_EQ(textures->getTextureForKey("used.png"), nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getReferenceCount(), 1u) << "the sprite's own reference";
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 8);
    sprite->release();
}

TEST_F(TextureCacheTest, FileIsLoadedOnceAndAnImageDoesNotReplaceAKey) {
    ASSERT_TRUE(numberedImage(3, 2)->saveToFile(root.path() + "pic.png"));
    Texture2D* first = textures->addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textures->addImage("pic.png"), first);
    EXPECT_EQ(textures->addImage(numberedImage(5, 5), "pic.png"), first);
    EXPECT_EQ(first->getPixelsWide(), 3);
    EXPECT_EQ(textures->addImage("missing.png"), nullptr);
    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureCount(), 0);
}

TEST_F(TextureCacheTest, AsyncLoadCompletesOnTheMainThreadDuringAFrame) {
    ASSERT_TRUE(numberedImage(6, 3)->saveToFile(root.path() + "async.png"));
    struct Result {
        int calls = 0;
        Texture2D* texture = nullptr;
        std::thread::id thread;
    } loaded, missing, cached;
    auto recorder = [](Result& r) {
        return [&r](Texture2D* texture) {
            ++r.calls;
            r.texture = texture;
            r.thread = std::this_thread::get_id();
        };
    };
    textures->addImageAsync("async.png", recorder(loaded));
    textures->addImageAsync("missing.png", recorder(missing));
    textures->waitForPendingLoads();
    EXPECT_EQ(loaded.calls, 0) << "decoded, but completion waits for a frame";
    EXPECT_EQ(missing.calls, 0);

    Director* director = Director::getInstance();
    director->startAnimation();
    director->runFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(loaded.calls, 1);
    EXPECT_EQ(loaded.thread, std::this_thread::get_id());
    ASSERT_NE(loaded.texture, nullptr);
    EXPECT_EQ(loaded.texture->getPixelsWide(), 6);
    EXPECT_EQ(textures->getTextureForKey("async.png"), loaded.texture);
    EXPECT_EQ(missing.calls, 1) << "a failed load still answers, with null";
    EXPECT_EQ(missing.texture, nullptr);

    textures->addImageAsync("async.png", recorder(cached));
    EXPECT_EQ(cached.calls, 1) << "a cached texture answers at once";
    EXPECT_EQ(cached.texture, loaded.texture);
}

} // namespace
