// One-shot effects: one batch node per sheet and layer index on the world layer, a sprite per
// effect that removes itself after its last frame, and nothing shown without a world layer.
#include "shell/SheetFixture.h"

#include "effects/SpriteBatchShader.h"
#include "effects/OneShotEffects.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"

// Plays effects on a world layer and follows them through its batchNodes map, from the batch made
// on first use to the sprite's removal. Time passes only through runFrames, so lifetimes are
// counted in exact steps. The effect calls find the layer through LayersGesture::current, which
// must be set first.
USING_NS_CC;

namespace {

class OneShotEffectsTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        Scene* scene = startScene();
        world = LayersGesture::create();
        scene->addChild(world);
        LayersGesture::current = world;
        sheetInArchive("fxs.dat", "fxsSpriteSheet", numberedFrames("spark", 8));
        loadSpriteSheetFromArchive("fxs.dat", "fxsSpriteSheet");
        sheetInArchive("boss.dat", "bossSheet", numberedFrames("slash", 2));
        loadSpriteSheetFromArchive("boss.dat", "bossSheet");
    }
    void TearDown() override {
        // The static pointer is cleared before the fixture takes the scene down, so it never
        // points at a destroyed layer.
        LayersGesture::current = nullptr;
        SheetFixture::TearDown();
    }

    // Keys are the sheet name followed directly by the layer index, as in fxsSpriteSheet5. Null
    // means no effect has needed that batch yet.
    Node* batch(const std::string& key) {
        auto found = world->batchNodes.find(key);
        return found == world->batchNodes.end() ? nullptr : found->second;
    }

    LayersGesture* world = nullptr;
};

TEST_F(OneShotEffectsTest, EffectsShareTheBatchOfTheirLayerIndex) {
    playFx("spark", Vec2(10, 20), 5, 0.05f);
    playFx("spark", Vec2(30, 40), 5, 0.05f);
    playFx("spark", Vec2(0, 0), 6, 0.05f);

    Node* five = batch("fxsSpriteSheet5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->getLocalZOrder(), 5);
    EXPECT_EQ(five->getChildrenCount(), 2);
    EXPECT_EQ(five->getChildren().at(1)->getPosition(), Vec2(30, 40));
    ASSERT_NE(batch("fxsSpriteSheet6"), nullptr);
    EXPECT_NE(batch("fxsSpriteSheet6"), five);
    EXPECT_EQ(batch("fxsSpriteSheet6")->getChildrenCount(), 1);
}

TEST_F(OneShotEffectsTest, EffectRemovesItselfAfterItsLastFrame) {
    // Eight frames at 0.05 s: 0.4 s.
    playFx("spark", Vec2(10, 20), 5, 0.05f);
    Node* five = batch("fxsSpriteSheet5");
    auto* sprite = static_cast<Sprite*>(five->getChildren().at(0));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames()->getSpriteFrameByName("spark_0000.png")));

    const float step = 0.01f;
    director()->runFrames(1, step); // starts the clock
    // 38 steps make 0.38 s, inside the eighth frame's span from 0.35 to 0.40 s. Three more reach
    // 0.41 s, just past the end.
    director()->runFrames(38, step);
    // Must stop the test on failure: the sprite pointer is used next and is valid only while the
    // batch holds the sprite.
    ASSERT_EQ(five->getChildrenCount(), 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames()->getSpriteFrameByName("spark_0007.png")));
    director()->runFrames(3, step);
    EXPECT_EQ(five->getChildrenCount(), 0);
}

TEST_F(OneShotEffectsTest, SheetEffectUsesItsSheetAndFlip) {
    playSheetFx("slash", Vec2(1, 2), "bossSheet", 7, true, 0.1f);
    Node* seven = batch("bossSheet7");
    ASSERT_NE(seven, nullptr);
    ASSERT_EQ(seven->getChildrenCount(), 1);
    EXPECT_TRUE(static_cast<Sprite*>(seven->getChildren().at(0))->isFlippedX());
    EXPECT_EQ(batch("fxsSpriteSheet7"), nullptr);
    // Two frames at 0.1 s last 0.2 s, so 30 steps of 0.01 s leave room to spare.
    director()->runFrames(30, 0.01f);
    EXPECT_EQ(seven->getChildrenCount(), 0);
}

TEST_F(OneShotEffectsTest, EffectWithoutFramesGoesAtOnceAndWithoutWorldIsNotShown) {
    playFx("nothing", Vec2(0, 0), 5, 0.05f);
    Node* five = batch("fxsSpriteSheet5");
    ASSERT_NE(five, nullptr);
    // Even an unknown name makes a batch and a sprite; the sprite leaves once frames run.
    EXPECT_EQ(five->getChildrenCount(), 1);
    director()->runFrames(2, kFrame);
    EXPECT_EQ(five->getChildrenCount(), 0);

    LayersGesture::current = nullptr;
    playFx("spark", Vec2(0, 0), 9, 0.05f);
    director()->runFrames(1, kFrame);
    // The fixture's own pointer still reaches the layer, so the lookup shows that no batch was
    // added to it.
    EXPECT_EQ(batch("fxsSpriteSheet9"), nullptr);
}

} // namespace
