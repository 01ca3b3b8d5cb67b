// Frame lists of every packer format, loading from files once, the list's picture, and removal.
#include "DrawingFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


// Feeds frame lists to the SpriteFrameCache, both as dictionaries built in memory and as files in
// a temporary resource root, and checks which frames can then be looked up by name. The helpers
// write a picture and a list to disk, after which a test loads the list and inspects the frame's
// texture, rect or presence. Two pieces of cache state matter throughout: the frames by name, and
// the record of which lists are already loaded. The engine singletons are reset around each test
// so that neither carries over.
USING_NS_CC;
using namespace drawing_test;

namespace {

class SpriteFrameCacheTest : public testing::Test {
protected:
    // The folder is entered first and the old FileUtils dropped next, so file lookups in the test
    // start afresh with the new root in place. The cache is fetched last because a pointer taken
    // before the reset could be stale.
    void SetUp() override {
        ASSERT_TRUE(root.enter());
        FileUtils::destroyInstance();
        resetEngine();
        cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override {
        resetEngine();
        FileUtils::destroyInstance();
    }

    // A picture file of the given size under the resource root.
    void writePicture(const std::string& name, int width, int height) {
        root.write(name, ""); // makes the folders on the way
        // A failed ASSERT leaves only this helper, not the calling test, so the test would run on
        // and fail again at its own checks.
        ASSERT_TRUE(numberedImage(width, height)->saveToFile(root.path() + name));
    }
    void writeList(const std::string& name, const ValueMap& list) {
        ASSERT_TRUE(FileUtils::getInstance()->writeToFile(list, root.path() + name));
    }

    TempFolder root;
    // Borrowed from the singleton, not owned. A test that destroys the instance has to fetch it
    // again before using this pointer.
    SpriteFrameCache* cache = nullptr;
};

TEST_F(SpriteFrameCacheTest, EveryFormatReadsRectRotationOffsetAndOriginalSize) {
    Texture2D* texture = numberedTexture("sheet.png");
    auto record = [](std::initializer_list<std::pair<const char*, Value>> fields) {
        ValueMap map;
        for (const auto& f : fields)
            map[f.first] = f.second;
        return Value(map);
    };
    // Each row holds one frame in the field names of its format, with the values expected after
    // reading. Format 0 keeps plain numbers, and its original width of -5 must come out as 5.
    // Format 3 takes its size from spriteSize, so the 9 by 9 inside textureRect must be ignored in
    // favour of 2 by 3. For the rotated rows the expected rect keeps the size as listed, without
    // swapping width and height.
    const struct {
        int format;
        Value record;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {0,
         record({{"x", Value(1)},
                 {"y", Value(2)},
                 {"width", Value(3)},
                 {"height", Value(1)},
                 {"offsetX", Value(0.5f)},
                 {"offsetY", Value(-1)},
                 {"originalWidth", Value(-5)},
                 {"originalHeight", Value(4)}}),
         Rect(1, 2, 3, 1), false, Vec2(0.5f, -1), Size(5, 4)},
        {1,
         record(
             {{"frame", Value("{{1,2},{3,1}}")}, {"offset", Value("{1,0}")}, {"sourceSize", Value("{5,3}")}}),
         Rect(1, 2, 3, 1), false, Vec2(1, 0), Size(5, 3)},
        {2,
         record({{"frame", Value("{{4,0},{2,3}}")},
                 {"offset", Value("{0,-1}")},
                 {"rotated", Value(true)},
                 {"sourceSize", Value("{2,5}")}}),
         Rect(4, 0, 2, 3), true, Vec2(0, -1), Size(2, 5)},
        {3,
         record({{"textureRect", Value("{{4,0},{9,9}}")},
                 {"spriteSize", Value("{2,3}")},
                 {"spriteOffset", Value("{1,1}")},
                 {"textureRotated", Value(true)},
                 {"spriteSourceSize", Value("{4,5}")}}),
         Rect(4, 0, 2, 3), true, Vec2(1, 1), Size(4, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Every row uses the name f.png and the first frame of a name stays, so without a new
        // cache later rows would be checked against the frame of the first.
        SpriteFrameCache::destroyInstance();
        cache = SpriteFrameCache::getInstance();
        ValueMap metadata;
        metadata["format"] = c.format;
        ValueMap frames;
        frames["f.png"] = c.record;
        ValueMap list;
        list["frames"] = Value(frames);
        list["metadata"] = Value(metadata);
        cache->addSpriteFramesWithDictionary(list, texture);
        SpriteFrame* frame = cache->getSpriteFrameByName("f.png");
        // Fatal, because the checks below go through this pointer.
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getRect().equals(c.rect));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_TRUE(frame->getOffset().equals(c.offset));
        EXPECT_TRUE(frame->getOriginalSize().equals(c.original));
        EXPECT_EQ(frame->getTexture(), texture);
    }
}

TEST_F(SpriteFrameCacheTest, FormatThreeAliasesNameTheSameFrameAndUnknownFormatsAddNothing) {
    Texture2D* texture = numberedTexture("sheet.png");
    ValueMap list = frameList({{"a.png", "{{0,0},{2,2}}"}});
    // A reference into the list itself, so the edits below change what is handed to the cache.
    ValueMap& a = list["frames"].asValueMap()["a.png"].asValueMap();
    a["aliases"] = Value(ValueVector{Value("first.png")});
    list["metadata"].asValueMap()["format"] = 3;
    a["textureRect"] = "{{0,0},{2,2}}";
    cache->addSpriteFramesWithDictionary(list, texture);
    // Compares pointers: the alias has to lead to the same frame object, not to an equal copy.
    EXPECT_EQ(cache->getSpriteFrameByName("first.png"), cache->getSpriteFrameByName("a.png"));

    ValueMap future = frameList({{"b.png", "{{0,0},{2,2}}"}});
    // One past the highest format read above; the list is otherwise filled in and has a texture,
    // so only the format can keep b.png out.
    future["metadata"].asValueMap()["format"] = 4;
    cache->addSpriteFramesWithDictionary(future, texture);
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ListPictureIsItsTextureFileNameOrItsOwnNameWithPng) {
    writePicture("sheet.png", 8, 4);
    writePicture("art/named.png", 4, 4);
    writeList("sheet.plist", frameList({{"s.png", "{{0,0},{1,1}}"}}));
    // The only list here that names its picture. The name has no folder, so art/named.png is found
    // from the folder of the list, while sheet.plist falls back to its own name with the ending
    // changed to .png.
    writeList("art/list.plist", frameList({{"n.png", "{{0,0},{1,1}}"}}, "named.png"));
    cache->addSpriteFramesWithFile("sheet.plist");
    cache->addSpriteFramesWithFile("art/list.plist");
    TextureCache* textures = Director::getInstance()->getTextureCache();

    ASSERT_NE(cache->getSpriteFrameByName("s.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("s.png")->getTexture(), textures->getTextureForKey("sheet.png"));
    ASSERT_NE(cache->getSpriteFrameByName("n.png"), nullptr) << "the picture is looked for beside the list";
    // The width tells the pictures apart: art/named.png is 4 wide and sheet.png is 8.
    EXPECT_EQ(cache->getSpriteFrameByName("n.png")->getTexture()->getPixelsWide(), 4);
}

TEST_F(SpriteFrameCacheTest, PictureCachedUnderItsBareNameWinsOverAFile) {
    writePicture("sheet.png", 8, 4);
    writeList("sheet.plist", frameList({{"s.png", "{{0,0},{1,1}}"}}));
    // As an archive reader would have cached it.
    Texture2D* archived = numberedTexture("sheet.png", 2, 2);
    // Both candidates exist now, the cached 2 by 2 texture and the 8 by 4 file, and the list's
    // picture name matches the key of the first.
    cache->addSpriteFramesWithFile("sheet.plist");
    ASSERT_NE(cache->getSpriteFrameByName("s.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("s.png")->getTexture(), archived);
}

TEST_F(SpriteFrameCacheTest, GivenTextureReplacesTheListsPicture) {
    // No picture of this name is written, so the frame can only come from the texture passed in.
    writeList("sheet.plist", frameList({{"s.png", "{{0,0},{1,1}}"}}, "nowhere.png"));
    Texture2D* texture = numberedTexture("loaded-async.png");
    cache->addSpriteFramesWithFile("sheet.plist", texture);
    ASSERT_NE(cache->getSpriteFrameByName("s.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("s.png")->getTexture(), texture);
}

TEST_F(SpriteFrameCacheTest, ListLoadedOnceIsSkippedUntilItsFramesAreRemoved) {
    writePicture("sheet.png", 8, 4);
    writeList("sheet.plist", frameList({{"a.png", "{{0,0},{1,1}}"}, {"b.png", "{{1,0},{1,1}}"}}));
    cache->addSpriteFramesWithFile("sheet.plist");
    // Removing a single frame by name leaves the list marked as loaded, which is why the next load
    // does not bring the frame back.
    cache->removeSpriteFrameByName("a.png");
    cache->addSpriteFramesWithFile("sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr) << "the second load was skipped";

    // Removes by list instead: b.png goes, and so does the loaded mark, so the load after it
    // restores both frames.
    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
    cache->addSpriteFramesWithFile("sheet.plist");
    EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr) << "loads again once removed";
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FirstFrameOfANameStays) {
    Texture2D* first = numberedTexture("first.png");
    Texture2D* second = numberedTexture("second.png");
    cache->addSpriteFramesWithDictionary(frameList({{"x.png", "{{0,0},{1,1}}"}}), first);
    // The same name with another rect and another texture; the entry already there is neither
    // replaced nor updated.
    cache->addSpriteFramesWithDictionary(frameList({{"x.png", "{{1,1},{2,2}}"}}), second);
    EXPECT_EQ(cache->getSpriteFrameByName("x.png")->getTexture(), first);
}

TEST_F(SpriteFrameCacheTest, MissingListOrPictureAddsNothingAndIsNotMarkedLoaded) {
    cache->addSpriteFramesWithFile("missing.plist");
    writeList("orphan.plist", frameList({{"o.png", "{{0,0},{1,1}}"}}));
    cache->addSpriteFramesWithFile("orphan.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("o.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("orphan.plist"));
    // The earlier failure must leave nothing behind, neither a loaded mark nor a remembered miss
    // for the picture, or this try would fail too.
    writePicture("orphan.png", 2, 2);
    cache->addSpriteFramesWithFile("orphan.plist");
    EXPECT_NE(cache->getSpriteFrameByName("o.png"), nullptr) << "a later try, with the picture there, works";
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsFramesAnAnimationHolds) {
    writePicture("sheet.png", 8, 4);
    writeList("sheet.plist", frameList({{"a.png", "{{0,0},{1,1}}"}, {"b.png", "{{1,0},{1,1}}"}}));
    cache->addSpriteFramesWithFile("sheet.plist");
    Animation* animation = Animation::create();
    animation->addSpriteFrame(cache->getSpriteFrameByName("a.png"));
    // Needed before the pool is cleared below, which would otherwise drop the last reference to
    // the animation.
    animation->retain();
    AutoreleasePool::getInstance()->clear(); // as at the end of the frame that loaded them

    // Unused means that nothing but the cache holds the frame. New frames are also held by the
    // autorelease pool, so b.png would still count as used had the pool not been cleared.
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
    cache->addSpriteFramesWithFile("sheet.plist");
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr) << "a list that lost frames loads again";

    // Unlike the call above, this drops frames that are in use as well. The animation's own
    // reference keeps its frame readable afterwards.
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(animation->getFrames().at(0)->getSpriteFrame()->getRect().size.width, 1.0f) << "still held";
    animation->release();
}

// Looking for the end of an animation asks for a frame past its last: that says nothing. A sprite
// that wants a missing frame says so, once however often it is asked for.
TEST_F(SpriteFrameCacheTest, LookingForAMissingFrameIsQuietAndAWantedOneIsReportedOnce) {
    writePicture("sheet.png", 8, 4);
    writeList("sheet.plist", frameList({{"walk_0000.png", "{{0,0},{1,1}}"}}));
    cache->addSpriteFramesWithFile("sheet.plist");
    testing::internal::CaptureStderr();
    EXPECT_NE(cache->getSpriteFrameByName("walk_0000.png"), nullptr);
    // A plain lookup is how callers find the end of a numbered sequence, so a miss returns null
    // and prints nothing.
    EXPECT_EQ(cache->getSpriteFrameByName("walk_0001.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sprite::createWithSpriteFrameName("never_drawn_0000.png"), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrameName("walk_0000.png");
    ASSERT_NE(sprite, nullptr);
    // A second way of wanting the same missing name, which must not add another report to the one
    // from the loop.
    sprite->setSpriteFrame("never_drawn_0000.png");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("never_drawn_0000.png"), std::string::npos);
    // The first and the last match are at the same position only if the name was printed exactly
    // once.
    EXPECT_EQ(said.find("never_drawn_0000.png"), said.rfind("never_drawn_0000.png")) << said;
}

} // namespace
