// Star sparkles: a random point of the area (the height's draw first), on layer 98 of the
// materials sheet; an area under a pixel across does not divide by zero.
#include "shell/SheetFixture.h"

#include "effects/SpriteBatchShader.h"
#include "effects/StarSparkle.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"

USING_NS_CC;

namespace {

class StarSparkleTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        Scene* scene = startScene();
        world = LayersGesture::create();
        scene->addChild(world);
        LayersGesture::current = world;
        sheetInArchive("materials.dat", "materialsSpriteSheet", numberedFrames("ame_stars", 6));
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
    }
    void TearDown() override {
        GameRandom::clearScript();
        LayersGesture::current = nullptr;
        SheetFixture::TearDown();
    }

    Node* sparkle(size_t index) {
        auto found = world->batchNodes.find("materialsSpriteSheet98");
        if (found == world->batchNodes.end() ||
            found->second->getChildrenCount() <= static_cast<ssize_t>(index))
            return nullptr;
        return found->second->getChildren().at(static_cast<ssize_t>(index));
    }

    LayersGesture* world = nullptr;
};

TEST_F(StarSparkleTest, PlaysAtARandomPointOfTheArea) {
    // Area 10 x 20 around (100, 100): corner (95, 90); draws 7 (height) then 13 (width).
    GameRandom::script({7, 13, 45, 66, 5, 5, 99});
    spawnStarSparkle(Vec2(100, 100), Size(10, 20));
    ASSERT_NE(sparkle(0), nullptr);
    EXPECT_EQ(sparkle(0)->getPosition(), Vec2(98, 97));

    // A rectangle by its corner: the same rule.
    spawnStarSparkle(Rect(0, 0, 40, 30));
    ASSERT_NE(sparkle(1), nullptr);
    EXPECT_EQ(sparkle(1)->getPosition(), Vec2(26, 15));

    // Too thin to pick a point across: the offset is 0, and both draws are still used.
    spawnStarSparkle(Vec2(10, 10), Size(0.5f, 0));
    ASSERT_NE(sparkle(2), nullptr);
    EXPECT_EQ(sparkle(2)->getPosition(), Vec2(9.75f, 10));
    EXPECT_EQ(GameRandom::next(), 99);
}

} // namespace
