// The animation naming rule over frame lists, and buildAnimation against loaded sheets and the cache.
#include "shell/SheetFixture.h"

#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"

// Tests the naming rule in two stages. The first tests pass plain key lists to animationFrameKeys
// and animationFrameStem, with no files involved. The fixture tests then write sheets into
// archives, load them and call buildAnimation, which needs both a frame list on disk and the
// sheet's frames already loaded. The animation cache is shared state keyed by animation name, so
// comparing pointers with it tells a kept result from a new one.
USING_NS_CC;

namespace {

using Keys = std::vector<std::string>;

// Frames are taken from index 0 upwards until one is missing. With 0000, 0001 and 0003 present,
// index 2 is not found, so 0003 is left out; a list starting at 0001 gives nothing at all.
TEST(AnimationNamingRule, PicksNumberedFramesInIndexOrder) {
    const struct {
        const char* what;
        Keys keys;
        Keys expected;
    } cases[] = {
        {"twelve frames, listed out of order",
         {"walk_0011.png", "walk_0003.png", "walk_0000.png", "walk_0010.png", "walk_0001.png",
          "walk_0002.png", "walk_0004.png", "walk_0005.png", "walk_0006.png", "walk_0007.png",
          "walk_0008.png", "walk_0009.png"},
         {"walk_0000.png", "walk_0001.png", "walk_0002.png", "walk_0003.png", "walk_0004.png",
          "walk_0005.png", "walk_0006.png", "walk_0007.png", "walk_0008.png", "walk_0009.png",
          "walk_0010.png", "walk_0011.png"}},
        {"numbering that starts at 0001", {"walk_0001.png", "walk_0002.png", "walk_0003.png"}, {}},
        {"a gap ends the animation",
         {"walk_0000.png", "walk_0001.png", "walk_0003.png"},
         {"walk_0000.png", "walk_0001.png"}},
        {"an extra zero is not frame 0", {"walk_00000.png", "walk_0000.png"}, {"walk_0000.png"}},
        {"a longer name sharing the prefix",
         {"walking_0000.png", "walking_0001.png", "walk_0000.png"},
         {"walk_0000.png"}},
        {"case counts", {"Walk_0000.png", "WALK_0001.png"}, {}},
        {"any four-character extension",
         {"walk_0000.kds", "walk_0001.jpg"},
         {"walk_0000.kds", "walk_0001.jpg"}},
        {"keys too short to carry an extension", {"", "a", "abc"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(animationFrameKeys("walk", c.keys), c.expected);
    }
}

// One digit gets three zeros in front, two or more digits get two. Index 9 gives 0009 and 99 gives
// 0099, but 100 gives 00100, five digits instead of four.
TEST(AnimationNamingRule, FrameHundredTakesTwoZeros) {
    EXPECT_EQ(animationFrameStem("fx", 0), "fx_0000");
    EXPECT_EQ(animationFrameStem("fx", 9), "fx_0009");
    EXPECT_EQ(animationFrameStem("fx", 10), "fx_0010");
    EXPECT_EQ(animationFrameStem("fx", 99), "fx_0099");
    EXPECT_EQ(animationFrameStem("fx", 100), "fx_00100");

    Keys keys;
    for (int i = 0; i <= 100; ++i)
        keys.push_back(animationFrameStem("fx", i) + ".png");
    // A decoy: this is how plain four-digit padding would spell index 100. The loop made 101 keys
    // and this is the 102nd, so a result of 101 frames ending in fx_00100.png shows it was passed
    // over.
    keys.push_back("fx_0100.png");
    const Keys frames = animationFrameKeys("fx", keys);
    ASSERT_EQ(frames.size(), 101u);
    EXPECT_EQ(frames.back(), "fx_00100.png");
}

// Two files for one index give a single key, so the duplicate does not lengthen the animation. The
// .kds name wins in both orders, which keeps the result independent of how the list was built.
TEST(AnimationNamingRule, SameFrameUnderTwoExtensionsIsResolvedTheSameWhateverTheOrder) {
    EXPECT_EQ(animationFrameKeys("a", {"a_0000.png", "a_0000.kds"}), Keys{"a_0000.kds"});
    EXPECT_EQ(animationFrameKeys("a", {"a_0000.kds", "a_0000.png"}), Keys{"a_0000.kds"});
}

using AnimationBuilderTest = SheetFixture;

TEST_F(AnimationBuilderTest, BuildsFromTheSheetsFramesAndCachesUnderTheName) {
    Keys names = numberedFrames("slime_idle", 12);
    // Index 12 is absent, so this frame lies behind a gap and must not become a thirteenth frame.
    names.push_back("slime_idle_0013.png");
    sheetInArchive("npcs.dat", "npcs", names);
    loadSpriteSheetFromArchive("npcs.dat", "npcs");

    Animation* animation = buildAnimation("slime_idle", "npcs");
    ASSERT_EQ(animation->getFrames().size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(animation->getFrames().at(i)->getSpriteFrame(),
                  frames()->getSpriteFrameByName(numberedFrames("slime_idle", 12)[i]));
    // The animation carries no speed of its own: with a delay of 0, the frame time has to come
    // from whoever plays it.
    EXPECT_EQ(animation->getDelayPerUnit(), 0.0f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("slime_idle"), animation);

    // A second sheet for the same name is not read: the first result stands for the whole run.
    frameList("other.plist", "npcs.png", numberedFrames("slime_idle", 2));
    EXPECT_EQ(buildAnimation("slime_idle", "other"), animation);
    // No frame list exists under this name, so only an answer from the cache can have the earlier
    // pointer.
    EXPECT_EQ(buildAnimation("slime_idle", "nowhere"), animation);
}

// The call asks for bats.plist while only bats.kds is on disk. The extension is therefore no
// demand for that kind of list, just a part of the name that may be there.
TEST_F(AnimationBuilderTest, SheetNameMayCarryItsExtension) {
    archive("a.dat", {{"bats.png", png(8, 4)}});
    frameList("bats.kds", "bats.png", numberedFrames("bat_fly", 2));
    loadSpriteSheetFromArchive("a.dat", "bats");

    EXPECT_EQ(buildAnimation("bat_fly", "bats.plist")->getFrames().size(), 2);
}

TEST_F(AnimationBuilderTest, EmptyResultIsNotCachedSoALaterCallTriesAgain) {
    sheetInArchive("fx.dat", "fxs", numberedFrames("burst", 3));

    // The list is there but the sheet is not loaded: no usable frame.
    Animation* early = buildAnimation("burst", "fxs");
    // A failed build gives an empty animation, not null, so callers have to look at the frames to
    // notice it.
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->getFrames().empty());
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("burst"), nullptr);

    // No frame list at all.
    EXPECT_TRUE(buildAnimation("burst", "missing")->getFrames().empty());

    // Loading the sheet is the only change since the first attempt. Had the empty animation been
    // cached under "burst", the next call would return it and never find the three frames.
    loadSpriteSheetFromArchive("fx.dat", "fxs");
    Animation* built = buildAnimation("burst", "fxs");
    EXPECT_EQ(built->getFrames().size(), 3);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("burst"), built);
}

} // namespace
