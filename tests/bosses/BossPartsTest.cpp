// The bosses' pieces on their own: the drift after the heroine, the veil's fade down, the life orb
// chances of the balls, the geyser's timing and the wave's length.
#include "actors/GameObject.h"
#include "audio/FadeInValue.h"
#include "audio/SoundEngine.h"
#include "bosses/AbyWater.h"
#include "bosses/EnergyBall.h"
#include "bosses/SmoothFollow.h"
#include "bosses/WaterBlast.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// 5 % of the gap per 1/60 s, nothing on the first update, a snap within half a pixel; its time is
// the engine's frame as given (a long frame the engine already cut to 1/30 s closes 10 %).
TEST(SmoothFollowTest, ClosesFivePercentOfTheGapAFrameAndSnapsOn) {
    GameObject* hero = GameObject::create();
    hero->setPosition(Vec2(100, 50));
    Node* boss = Node::create();
    boss->setPosition(Vec2(0, 7));
    SmoothFollow* follow = SmoothFollow::create(4, hero);
    follow->startWithTarget(boss);
    const float frame = 1.0f / 60 / 4;
    follow->update(0);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 0);
    follow->update(frame);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 5);
    follow->update(2 * frame);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 9.75f);
    EXPECT_FLOAT_EQ(boss->getPositionY(), 7);
    follow->update(2 * frame + 1.0f / 30 / 4);
    EXPECT_NEAR(boss->getPositionX(), 9.75f + 0.1f * 90.25f, 1e-3f);
    // Within half a pixel it lands on the heroine's x exactly.
    hero->setPosition(Vec2(boss->getPositionX() + 0.4f, 50));
    follow->update(3 * frame + 1.0f / 30 / 4);
    EXPECT_EQ(boss->getPositionX(), hero->getPositionX());
    SmoothFollow* copy = follow->reverse();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 4);
    hero->destroyObject();
    hero->release();
    AutoreleasePool::getInstance()->clear();
}

// A fade from 1 down to 0 starts at 1 and must not stop there: it runs to 0. A rise stops at 1.
TEST(VeilFadeTest, AFadeDownFromOneRunsToItsEnd) {
    SoundEngine* engine = SoundEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    for (float from : {1.0f, 0.0f}) {
        const float to = 1 - from;
        float value = -1;
        FadeInValue* fade = FadeInValue::create(engine, &value, 1, from, to);
        ASSERT_NE(fade, nullptr);
        fade->update(0);
        EXPECT_FLOAT_EQ(value, from);
        EXPECT_FALSE(fade->done) << from;
        fade->update(0.5f);
        EXPECT_FLOAT_EQ(value, 0.5f);
        fade->update(0.5f);
        EXPECT_FLOAT_EQ(value, to);
        EXPECT_TRUE(fade->done);
        fade->release();
    }
}

// At each boundary of the heroine's life, against 6 heart containers.
TEST(EnergyBallTest, LifeOrbChancesChangeAtEachBoundary) {
    const int aby[5] = {50, 40, 30, 20, 10}, lazer[5] = {40, 30, 20, 10, 5};
    struct Case {
        int life, aby, lazer;
    };
    for (const Case& k : {Case{0, 50, 40}, Case{1, 40, 30}, Case{2, 40, 30}, Case{3, 30, 20}, Case{5, 30, 20},
                          Case{6, 20, 10}, Case{8, 20, 10}, Case{9, 10, 5}, Case{11, 10, 5}, Case{12, 0, 0},
                          Case{20, 0, 0}}) {
        EXPECT_EQ(EnergyBall::lifeOrbChance(aby, k.life, 6), k.aby) << k.life;
        EXPECT_EQ(EnergyBall::lifeOrbChance(lazer, k.life, 6), k.lazer) << k.life;
    }
}

// From the start of the peek to the start of the rise, by hold time and quick flag.
TEST(WaterColumnTest, GeyserTimesAndWaveLength) {
    struct Case {
        bool quick;
        float hold, peekToRise;
    };
    for (const Case& k : {Case{false, 2, 2.7f}, Case{true, 2, 2.7f}, Case{false, 0, 1.5f}, Case{true, -0.5f, 0.5f}}) {
        const WaterBlast::Timing t = WaterBlast::timingFor(k.quick, k.hold);
        EXPECT_FLOAT_EQ(t.secondWait, k.peekToRise) << k.hold << " " << k.quick;
    }
    EXPECT_FLOAT_EQ(WaterBlast::kRise, 170);
    EXPECT_FLOAT_EQ(WaterBlast::kSink, 202);
    EXPECT_FLOAT_EQ(AbyWater::widthFor(480), 564);
    EXPECT_EQ(WaterColumn::baseCount(564), 15);
    EXPECT_EQ(WaterColumn::baseCount(240), 6);
}

} // namespace
