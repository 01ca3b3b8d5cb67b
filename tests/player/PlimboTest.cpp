// The companion beside a heroine standing on a flat floor: gliding and snapping to its place, the
// capped descent, the idle roll, fear, the vanishing scene and the saved "Disapeared" flag.
#include "player/PlayerFixture.h"

#include "effects/SpriteBatchShader.h"
#include "player/Plimbo.h"
#include "core/GameRandom.h"

#include <cmath>
#include <vector>

USING_NS_CC;
using namespace player_test;

namespace {

class PlimboTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        loadSpriteSheetFromArchive("plimbo.dat", "plimbo");
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        box(-2000, -20, 4000, 20);
        heroine(100);
        companion = Plimbo::create();
        ASSERT_NE(companion, nullptr);
    }

    // Standing on the floor her centre is 16 px up.
    Vec2 feet() const { return player->getObjectPosition(); }
    // Puts the companion at an offset from the heroine.
    void placeAt(Vec2 offset) { companion->setObjectPosition(feet() + offset); }
    Vec2 offset() const { return companion->getObjectPosition() - feet(); }
    bool showing(PlimboAnim anim) const {
        return companion->currentAnimation ==
               companion->animations.at(Plimbo::animationNames[static_cast<int>(anim)]);
    }
    // Game frames (1/60 s) that one pass of the animation lasts, rounded up.
    int gameFramesOf(PlimboAnim anim) const {
        const int index = static_cast<int>(anim);
        const size_t frames = companion->animations.at(Plimbo::animationNames[index])->getFrames().size();
        return static_cast<int>(std::ceil(float(frames) * Plimbo::frameTimes[index] * 60.0f));
    }
    SpriteBatchShader* raysBatch(int z) const {
        auto found = world->batchNodes.find("materialsSpriteSheet" + std::to_string(z));
        return found == world->batchNodes.end() ? nullptr : found->second;
    }

    Plimbo* companion = nullptr;
};

TEST_F(PlimboTest, IsMadeBesideTheHeroineFoundByName) {
    EXPECT_EQ(companion->player, player);
    EXPECT_EQ(companion->getName(), "Plimbo");
    EXPECT_TRUE(companion->isType("Plimbo"));
    EXPECT_EQ(companion->getSprite()->getParent(), static_cast<Node*>(world->batchNodes.at("plimbo6")));
    EXPECT_TRUE(showing(PlimboAnim::Stand));
    // A full wait before the first idle roll, not a roll on the first still frame.
    EXPECT_FLOAT_EQ(companion->idleTime, 0.0f);
    EXPECT_GE(companion->idleLimit, 6.0f);
    EXPECT_LE(companion->idleLimit, 11.9f);
}

TEST_F(PlimboTest, GlidesAThirdOfTheWayThenSnapsTo18Pixels) {
    ASSERT_TRUE(player->body->grounded);
    placeAt(Vec2(30, 12));
    float gap = 12; // beyond the 18 px target
    for (int i = 0; i < 6; ++i) {
        frames(1);
        gap *= 2.0f / 3.0f;
        EXPECT_NEAR(offset().x, 18 + gap, 1e-3f) << "frame " << i;
        EXPECT_FLOAT_EQ(offset().y, 12); // already at her height + 12
    }
    frames(10);
    EXPECT_FLOAT_EQ(offset().x, 18); // inside the half-pixel band it jumps onto the target
    frames(5);
    EXPECT_FLOAT_EQ(offset().x, 18);
}

TEST_F(PlimboTest, SnapsWithinHalfAPixelOfItsPlaceAndRestsCloser) {
    struct Case {
        float startX, endX;
    };
    for (Case c : {Case{18.2f, 18}, Case{-18.2f, -18}, Case{17, 17}, Case{-12, -12}, Case{18, 18}}) {
        placeAt(Vec2(c.startX, 12));
        frames(1);
        EXPECT_FLOAT_EQ(offset().x, c.endX) << c.startX;
    }
}

TEST_F(PlimboTest, DescendsFourPixelsAFrameWhileFarThenOne) {
    placeAt(Vec2(18, 200));
    struct Step {
        float from, by; // height above her before the frame, and the frame's move
    };
    std::vector<Step> steps;
    for (int i = 0; i < 400 && offset().y > 12; ++i) {
        const float from = offset().y;
        frames(1);
        steps.push_back({from, offset().y - from});
    }
    ASSERT_FLOAT_EQ(offset().y, 12);
    // Fast while a third of the gap to her height + 12 is 28 or more: from 188 px down to 80 px.
    size_t fast = 0;
    while (fast < steps.size() && steps[fast].by == -4)
        ++fast;
    EXPECT_EQ(fast, 27u);
    // Then a pixel a frame; the last few pixels go by thirds, and inside 12.5 px it lands on 12.
    for (size_t i = fast; i < steps.size(); ++i) {
        if (steps[i].from >= 15)
            EXPECT_FLOAT_EQ(steps[i].by, -1) << "from " << steps[i].from;
        else
            EXPECT_TRUE(steps[i].by < 0 && steps[i].by > -1) << "from " << steps[i].from;
    }
    EXPECT_FLOAT_EQ(offset().x, 18); // no sideways drift on the way down
}

TEST_F(PlimboTest, RollsOnceAfterTheIdleLimitThenStandsAgain) {
    struct Case {
        int draw;
        float nextLimit;
        bool reversed;
    };
    // Every draw returns the same value: the heroine draws each frame too.
    for (Case c : {Case{13, 7.3f, false}, Case{74, 7.4f, true}}) {
        placeAt(Vec2(18, 12));
        frames(1);
        GameRandom::script(std::vector<int>(200, c.draw));
        companion->idleTime = 0;
        companion->idleLimit = 0.5f;
        frames(29);
        EXPECT_TRUE(showing(PlimboAnim::Stand));
        frames(2); // just over half a second still
        EXPECT_TRUE(showing(PlimboAnim::Roll)) << c.draw;
        EXPECT_EQ(companion->animationReversed, c.reversed) << c.draw;
        EXPECT_FLOAT_EQ(companion->idleLimit, c.nextLimit);
        frames(gameFramesOf(PlimboAnim::Roll) + 2);
        EXPECT_TRUE(showing(PlimboAnim::Stand)) << c.draw;
        GameRandom::clearScript();
    }
}

TEST_F(PlimboTest, MovingMoreThanAPixelRestartsTheIdleWait) {
    placeAt(Vec2(18, 12));
    companion->idleLimit = 0.5f;
    frames(20);
    EXPECT_GT(companion->idleTime, 0.3f);
    player->setObjectPosition(feet() + Vec2(-30, 0)); // she steps away: it glides after her
    frames(1);
    EXPECT_FLOAT_EQ(companion->idleTime, 0);
    frames(15);
    EXPECT_TRUE(showing(PlimboAnim::Stand));
}

TEST_F(PlimboTest, FearPlaysOnceThenTheStandLoopReturns) {
    companion->playFearThenStand();
    EXPECT_TRUE(showing(PlimboAnim::Fear));
    frames(gameFramesOf(PlimboAnim::Fear) - 3);
    EXPECT_TRUE(showing(PlimboAnim::Fear));
    frames(5);
    EXPECT_TRUE(showing(PlimboAnim::Stand));
    EXPECT_TRUE(companion->getSprite()->getActionByTag(GameObject::kAnimationActionTag) != nullptr);
}

TEST_F(PlimboTest, FacesTheWayTheHeroineFaces) {
    placeAt(Vec2(18, 12));
    for (int facing : {-1, 1}) {
        player->setFacing(facing);
        frames(2);
        EXPECT_EQ(companion->getSprite()->isFlippedX(), facing == -1) << facing;
    }
}

TEST_F(PlimboTest, SavedDisappearanceKeepsItInvisibleAtHerSide) {
    ValueMap progress;
    companion->loadState(progress); // no entry: nothing changes
    EXPECT_FALSE(companion->disappeared);

    companion->disappeared = true;
    companion->saveState(progress);
    ASSERT_EQ(progress["Plimbo"].getType(), Value::Type::MAP);
    EXPECT_TRUE(progress["Plimbo"].asValueMap()["Disapeared"].asBool());

    companion->destroyObject();
    companion->release();
    companion = Plimbo::create();
    placeAt(Vec2(40, 60));
    companion->loadState(progress);
    EXPECT_TRUE(companion->disappeared);
    EXPECT_FALSE(companion->getSprite()->isVisible());

    frames(1);
    EXPECT_EQ(offset(), Vec2(18, 12)); // straight to its place, no gliding
    player->setObjectPosition(feet() + Vec2(50, 0));
    frames(1);
    EXPECT_EQ(offset(), Vec2(-18, 12)); // she passed it: it keeps to its side, now her left
    frames(30);
    EXPECT_FALSE(companion->getSprite()->isVisible());

    companion->disappeared = false;
    companion->saveState(progress);
    EXPECT_FALSE(progress["Plimbo"].asValueMap()["Disapeared"].asBool());
}

TEST_F(PlimboTest, VanishesBehindTwoBurstsOfRays) {
    placeAt(Vec2(18, 12));
    companion->playDisappearance();
    EXPECT_TRUE(companion->disappeared);
    frames(1);
    EXPECT_FALSE(companion->getSprite()->isVisible());

    // After the fear's length the rays behind appear, a second later those in front.
    frames(gameFramesOf(PlimboAnim::Fear) + 3);
    SpriteBatchShader* behind = raysBatch(5);
    ASSERT_NE(behind, nullptr);
    ASSERT_EQ(behind->getChildrenCount(), 1);
    EXPECT_EQ(raysBatch(7), nullptr);
    frames(60);
    SpriteBatchShader* front = raysBatch(7);
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->getChildrenCount(), 1);
    EXPECT_GT(behind->getChildren().at(0)->getOpacity(), 200); // faded in, waiting

    frames(4 * 60); // both bursts faded out and removed themselves
    EXPECT_EQ(behind->getChildrenCount(), 0);
    EXPECT_EQ(front->getChildrenCount(), 0);
    EXPECT_FALSE(companion->getSprite()->isVisible());
}

} // namespace
