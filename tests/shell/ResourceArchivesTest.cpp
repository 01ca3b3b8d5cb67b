// Archive pictures and sprite sheets: one read per picture, shared textures, the frame-list choice
// between ".plist" and ".kds", textures given by the loader, and unloading.
#include "shell/SheetFixture.h"

#include "core/ResourceArchives.h"

#include <cstdio>

USING_NS_CC;

using ResourceArchivesTest = SheetFixture;

TEST_F(ResourceArchivesTest, PictureIsReadOnceAndSharedWhicheverArchiveAsksLater) {
    archive("first.dat", {{"pic.png", png(8, 2)}});
    archive("second.dat", {{"pic.png", png(3, 3)}});

    Texture2D* texture = getTextureFromArchive("first.dat", "pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(textures()->getTextureForKey("pic.png"), texture);

    // The first archive read wins: the other archive's picture of that name is never read.
    EXPECT_EQ(getTextureFromArchive("second.dat", "pic.png"), texture);
    // Gone from disk, still served from the cache.
    std::remove((folder.path() + "first.dat").c_str());
    Sprite* sprite = createSpriteFromArchive("first.dat", "pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture);

    // Removed from the cache, the picture is restored without reading an archive; once the
    // cache is purged, the next read goes back to an archive.
    textures()->removeTextureForKey("pic.png");
    EXPECT_EQ(textures()->getTextureForKey("pic.png"), nullptr);
    EXPECT_EQ(getTextureFromArchive("second.dat", "pic.png"), texture);
    textures()->removeTextureForKey("pic.png");
    textures()->removeUnusedTextures();
    Texture2D* reread = getTextureFromArchive("second.dat", "pic.png");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getPixelsWide(), 3);
}

TEST_F(ResourceArchivesTest, MissingArchiveEntryOrPictureGivesNullAndCachesNothing) {
    archive("pics.dat", {{"notes.png", "not a picture at all"}});
    const struct {
        const char* archive;
        const char* file;
    } cases[] = {{"pics.dat", "absent.png"}, {"absent.dat", "pic.png"}, {"pics.dat", "notes.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " / " + c.file);
        EXPECT_EQ(getTextureFromArchive(c.archive, c.file), nullptr);
        EXPECT_EQ(createSpriteFromArchive(c.archive, c.file), nullptr);
        cacheTextureFromArchive(c.archive, c.file);
        EXPECT_EQ(textures()->getTextureForKey(c.file), nullptr);
    }
}

TEST_F(ResourceArchivesTest, SheetLoadsItsPictureOnceWithNearestFilteringAndSharesItWithSprites) {
    sheetInArchive("fx.dat", "fxs", {"spark_0000.png", "spark_0001.png"});

    // A sprite made first keeps the default filtering until the sheet is loaded over it.
    Sprite* early = createSpriteFromArchive("fx.dat", "fxs.png");
    ASSERT_NE(early, nullptr);
    early->getTexture()->setAntiAliasTexParameters();

    loadSpriteSheetFromArchive("fx.dat", "fxs");
    Texture2D* texture = textures()->getTextureForKey("fxs.png");
    ASSERT_EQ(texture, early->getTexture());
    EXPECT_FALSE(texture->isAntiAliased());
    SpriteFrame* frame = frames()->getSpriteFrameByName("spark_0001.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), texture);

    // The second load needs neither the archive nor the list again, and keeps the same frames.
    std::remove((folder.path() + "fx.dat").c_str());
    loadSpriteSheetFromArchive("fx.dat", "fxs");
    EXPECT_EQ(textures()->getTextureForKey("fxs.png"), texture);
    EXPECT_EQ(frames()->getSpriteFrameByName("spark_0001.png"), frame);
}

TEST_F(ResourceArchivesTest, PlistIsChosenOverKds) {
    archive("a.dat", {{"hero.png", png(8, 4)}});
    frameList("hero.plist", "hero.png", {"from_plist.png"});
    frameList("hero.kds", "hero.png", {"from_kds.png"});

    loadSpriteSheetFromArchive("a.dat", "hero");
    EXPECT_NE(frames()->getSpriteFrameByName("from_plist.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("from_kds.png"), nullptr);
}

TEST_F(ResourceArchivesTest, UnloadFindsTheListByBareNameOrEitherExtension) {
    sheetInArchive("a.dat", "hero", {"hero_0000.png"});
    for (const std::string name : {"hero", "hero.plist", "hero.kds"}) {
        SCOPED_TRACE(name);
        loadSpriteSheetFromArchive("a.dat", "hero");
        ASSERT_NE(frames()->getSpriteFrameByName("hero_0000.png"), nullptr);

        unloadSpriteSheet(name);
        EXPECT_EQ(frames()->getSpriteFrameByName("hero_0000.png"), nullptr);
        // The texture stays until its owner removes it by key.
        EXPECT_NE(textures()->getTextureForKey("hero.png"), nullptr);
    }
}

TEST_F(ResourceArchivesTest, KdsListIsUsedWhenThereIsNoPlist) {
    sheetInArchive("a.dat", "enemy", {});
    std::remove((folder.path() + "enemy.plist").c_str());
    frameList("enemy.kds", "enemy.png", {"bat_0000.png"});

    loadSpriteSheetFromArchive("a.dat", "enemy");
    EXPECT_NE(frames()->getSpriteFrameByName("bat_0000.png"), nullptr);
    unloadSpriteSheet("enemy.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("bat_0000.png"), nullptr);
}

TEST_F(ResourceArchivesTest, FramesBindToTheGivenTextureNotTheListsPicture) {
    frameList("boss.plist", "somewhere_else.png", {"boss_0000.png"});
    addSpriteFramesWithTexture("boss", nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("boss_0000.png"), nullptr);

    auto* image = new Image();
    const std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4));
    Texture2D* texture = textures()->addImage(image, "loaded-async.png");
    image->release();
    texture->setAntiAliasTexParameters();

    addSpriteFramesWithTexture("boss", texture);
    SpriteFrame* frame = frames()->getSpriteFrameByName("boss_0000.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_FALSE(texture->isAntiAliased());
}

TEST_F(ResourceArchivesTest, SheetWithoutFrameListOrPictureAddsNothing) {
    // No frame list: nothing at all, not even the filtering.
    archive("a.dat", {{"lonely.png", png(4, 4)}});
    cacheTextureFromArchive("a.dat", "lonely.png");
    textures()->getTextureForKey("lonely.png")->setAntiAliasTexParameters();
    loadSpriteSheet("lonely");
    EXPECT_TRUE(textures()->getTextureForKey("lonely.png")->isAntiAliased());

    // A frame list whose picture is nowhere: no frames.
    frameList("ghost.plist", "ghost.png", {"ghost_0000.png"});
    loadSpriteSheetFromArchive("a.dat", "ghost");
    EXPECT_EQ(frames()->getSpriteFrameByName("ghost_0000.png"), nullptr);
}
