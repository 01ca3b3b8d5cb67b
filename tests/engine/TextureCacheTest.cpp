// Texture cache keys, reference counts and asynchronous loading that completes on the main thread.
#include "DrawingFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

// Checks who holds a texture and for how long: the cache by key, a sprite through its own
// reference, and a byte-limited store of spares that removed textures pass into. Pictures come
// from memory, from files in a temporary folder or from a background load whose callback waits for
// a frame. The fixture resets the engine and the file helper before and after each test. Several
// checks read exact reference counts, so a helper that kept one more reference would break them.
USING_NS_CC;
using namespace drawing_test;

namespace {

class TextureCacheTest : public testing::Test {
protected:
    // The folder is entered before FileUtils is made anew, because tests write to root.path() and
    // then load by bare name. The cache pointer is fetched last, after the engine reset.
    void SetUp() override {
        ASSERT_TRUE(root.enter());
        FileUtils::destroyInstance();
        resetEngine();
        textures = Director::getInstance()->getTextureCache();
    }
    void TearDown() override {
        // Waited for first, so that no load is still decoding while the engine is reset.
        textures->waitForPendingLoads();
        resetEngine();
        FileUtils::destroyInstance();
    }

    TempFolder root;
    TextureCache* textures = nullptr;
};

TEST_F(TextureCacheTest, TexturesKeepSizeAndPremultipliedPixelsWithoutAWindow) {
    // Two RGBA texels with straight alpha. The cache's texture holds colour times alpha over 255,
    // rounded to a byte: 200 * 128 / 255 gives 100, and the second texel's alpha of 0 clears its
    // colour.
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
    // createWithTexture hands back an autoreleased sprite, so without this reference the pool
    // clearing below would free it.
    sprite->retain();
    numberedTexture("unused.png");
    // Drops the references the pool still holds. Until then "unused.png" could look used, since
    // more than the cache would be holding it.
    AutoreleasePool::getInstance()->clear();

    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("unused.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("used.png"), sprite->getTexture());

    textures->removeTextureForKey("used.png");
    EXPECT_EQ(textures->getTextureForKey("used.png"), nullptr);
    // Removing the key may leave the texture among the spares, which hold a reference too. Once
    // they are emptied the sprite's reference is the last one, hence the count of 1.
    textures->removeSpareTextures();
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getReferenceCount(), 1u) << "the sprite's own reference";
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 8);
    sprite->release();
}

// A removed picture stays at hand within the budget, the oldest going first, until a purge.
TEST_F(TextureCacheTest, RemovedTexturesAreRestoredWithinTheSpareBudget) {
    // A numbered texture is 8 x 4 texels of 4 bytes by default, so 128 bytes, and the budget below
    // is 256.
    constexpr size_t kPictureBytes = 8 * 4 * 4;
    textures->setSpareBudget(2 * kPictureBytes);
    numberedTexture("first.png");
    Texture2D* second = numberedTexture("second.png");
    numberedTexture("third.png");
    numberedTexture("huge.png", 16, 8);
    // The order of removal decides who stays: first and second fill the 256 bytes, third pushes
    // first out, and huge, at 16 * 8 * 4 = 512 bytes, is turned away without costing the others
    // their place.
    for (const char* key : {"first.png", "second.png", "third.png", "huge.png"}) textures->removeTextureForKey(key);
    EXPECT_EQ(textures->getTextureCount(), 0);
    EXPECT_EQ(textures->getSpareBytes(), 2 * kPictureBytes) << "the oldest made room; the huge one never fit";

    EXPECT_EQ(textures->restoreTexture("first.png"), nullptr);
    EXPECT_EQ(textures->restoreTexture("huge.png"), nullptr);
    EXPECT_EQ(textures->restoreTexture("second.png"), second) << "the same texture, not decoded again";
    EXPECT_EQ(textures->getTextureForKey("second.png"), second);
    EXPECT_EQ(second->getReferenceCount(), 1u) << "held by the cache alone again";
    EXPECT_EQ(textures->restoreTexture("second.png"), nullptr) << "a spare is restored once";

    // Removed by pointer, a file's texture comes back for addImage without reading the file.
    ASSERT_TRUE(numberedImage(3, 2)->saveToFile(root.path() + "pic.png"));
    Texture2D* loaded = textures->addImage("pic.png");
    ASSERT_NE(loaded, nullptr);
    textures->removeTexture(loaded);
    // With the file gone, a texture returned below can't have been decoded again.
    std::remove((root.path() + "pic.png").c_str());
    EXPECT_EQ(textures->addImage("pic.png"), loaded);

    // Every purge drops the spares; a smaller budget drops the oldest at once.
    using Purge = void (*)(TextureCache*);
    // Lambdas without captures convert to plain function pointers; kPictureBytes needs no capture
    // because it is a compile-time constant. The last entry cuts the budget to 64 bytes, less than
    // the one 128 byte spare.
    const Purge purges[] = {
        [](TextureCache* cache) { cache->removeUnusedTextures(); },
        [](TextureCache* cache) { cache->removeAllTextures(); },
        [](TextureCache*) { Director::getInstance()->purgeCachedData(); },
        [](TextureCache* cache) { cache->setSpareBudget(kPictureBytes / 2); },
    };
    // third.png is still a spare here; left in place, it would make the first round count 256
    // bytes instead of 128.
    textures->removeSpareTextures();
    for (Purge purge : purges) {
        textures->setSpareBudget(TextureCache::kDefaultSpareBudget);
        numberedTexture("kept.png");
        textures->removeTextureForKey("kept.png");
        // Shows that the spare was there before the purge, as the zero checked afterwards would
        // otherwise prove nothing.
        ASSERT_EQ(textures->getSpareBytes(), kPictureBytes);
        purge(textures);
        EXPECT_EQ(textures->getSpareBytes(), 0u);
        EXPECT_EQ(textures->restoreTexture("kept.png"), nullptr);
    }
}

TEST_F(TextureCacheTest, FileIsLoadedOnceAndAnImageDoesNotReplaceAKey) {
    ASSERT_TRUE(numberedImage(3, 2)->saveToFile(root.path() + "pic.png"));
    Texture2D* first = textures->addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textures->addImage("pic.png"), first);
    // The key wins over the new picture: the 5 x 5 image is ignored and the 3 texel wide texture
    // from the file comes back.
    EXPECT_EQ(textures->addImage(numberedImage(5, 5), "pic.png"), first);
    EXPECT_EQ(first->getPixelsWide(), 3);
    EXPECT_EQ(textures->addImage("missing.png"), nullptr);
    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureCount(), 0);
}

TEST_F(TextureCacheTest, AsyncLoadCompletesOnTheMainThreadDuringAFrame) {
    ASSERT_TRUE(numberedImage(6, 3)->saveToFile(root.path() + "async.png"));
    // Calls are counted apart from the texture, so that an answer of null can be told from no
    // answer at all.
    struct Result {
        int calls = 0;
        Texture2D* texture = nullptr;
        std::thread::id thread;
    } loaded, missing, cached;
    // Builds a callback that writes into the given Result by reference, so the Result has to
    // outlive the load.
    auto recorder = [](Result& r) {
        return [&r](Texture2D* texture) {
            ++r.calls;
            r.texture = texture;
            r.thread = std::this_thread::get_id();
        };
    };
    textures->addImageAsync("async.png", recorder(loaded));
    textures->addImageAsync("missing.png", recorder(missing));
    // Ends the decoding but runs no callback, which is why both counts are still 0 below.
    textures->waitForPendingLoads();
    EXPECT_EQ(loaded.calls, 0) << "decoded, but completion waits for a frame";
    EXPECT_EQ(missing.calls, 0);

    Director* director = Director::getInstance();
    director->startAnimation();
    // The callbacks are delivered inside these frames, on the thread that runs them, here the
    // test's own.
    director->runFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(loaded.calls, 1);
    EXPECT_EQ(loaded.thread, std::this_thread::get_id());
    ASSERT_NE(loaded.texture, nullptr);
    EXPECT_EQ(loaded.texture->getPixelsWide(), 6);
    EXPECT_EQ(textures->getTextureForKey("async.png"), loaded.texture);
    EXPECT_EQ(missing.calls, 1) << "a failed load still answers, with null";
    EXPECT_EQ(missing.texture, nullptr);

    // No frame is run after this call: for a key already in the cache, the callback has finished
    // by the time addImageAsync returns.
    textures->addImageAsync("async.png", recorder(cached));
    EXPECT_EQ(cached.calls, 1) << "a cached texture answers at once";
    EXPECT_EQ(cached.texture, loaded.texture);
}

} // namespace
