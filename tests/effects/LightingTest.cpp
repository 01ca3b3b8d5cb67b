// Light lists and the strengths of halos and of the darkening, without a window.
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "objects/ColorLight.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

USING_NS_CC;

namespace {

// Lights and lighting passes are handed out autoreleased; the frame's end lets go of them.
class LightingTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(LightingTest, ALightIsListedOnceAndRemovingAnUnlistedOneChangesNothing) {
    LightingShader* lighting = LightingShader::create();
    ASSERT_NE(lighting, nullptr);
    LightSource a, b;
    lighting->addLight(&a);
    lighting->addLight(&b);
    lighting->addLight(&a);
    EXPECT_EQ(lighting->lights, (std::vector<LightSource*>{&a, &b}));
    lighting->removeLight(&a);
    lighting->removeLight(&a);
    EXPECT_EQ(lighting->lights, (std::vector<LightSource*>{&b}));
    EXPECT_EQ(LightingShader::lightTexture(), LightingShader::lightTexture()) << "one texture per process";
    EXPECT_EQ(LightingShader::lightTexture()->getContentSize(), Size(480, 270));
}

TEST_F(LightingTest, HaloOpacityIsTruncatedAndHeldWithinRange) {
    struct Case {
        float value;
        int opacity;
    } cases[] = {
        {0.9f * 255 / 2.5f, 91},  // a torch
        {1.0f * 255, 255},        // a point light at full strength
        {1.01f * 255, 255},       // just over: stays opaque instead of wrapping to 2
        {300.0f, 255},
        {-10.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {165.75f, 165},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightSource::clampOpacity(c.value), c.opacity) << c.value;
}

TEST_F(LightingTest, DarkeningFollowsTheAmbientLevelAndTheFadeFactor) {
    LightingShader* lighting = LightingShader::create();
    struct Case {
        float level, factor;
        int opacity;
    } cases[] = {
        {1.0f, 1.0f, 0}, {0.2f, 1.0f, 204}, {0.2f, 0.5f, 102}, {0.0f, 1.0f, 255},
        {1.3f, 1.0f, 0}, // brighter than full light does not wrap round to a dark veil
    };
    for (const Case& c : cases) {
        lighting->intensity = c.level;
        EXPECT_EQ(lighting->veilOpacity(c.factor), c.opacity) << c.level << " x " << c.factor;
    }
}

TEST_F(LightingTest, PlacedHaloTakesTheLightsTintPositionAndDiameter) {
    LightSource light;
    light.color = Color3B(10, 20, 30);
    light.position = Vec2(-50, 25);
    light.size = Size(160, 160);
    light.placeHalo(255);
    Sprite* halo = light.halo;
    EXPECT_EQ(halo->getColor(), light.color);
    EXPECT_EQ(halo->getPosition(), light.position);
    if (halo->getContentSize().width > 0) EXPECT_FLOAT_EQ(halo->getContentSize().width * halo->getScale(), 160);
}

TEST_F(LightingTest, PointLightReachesTheViewOrTheHeroineByItsRadius) {
    // Radius 40 at zoom 1: the view reaches 320 across, the heroine 480.
    struct Case {
        Vec2 light, centre;
        float halfWidth, halfHeight;
        bool reaches;
    } cases[] = {
        {{400, 0}, {0, 0}, 320, 180, false}, // 400 - 40 > 320
        {{360, 0}, {0, 0}, 320, 180, true},  // exactly at the margin
        {{-400, 0}, {0, 0}, 320, 180, false},
        {{400, 0}, {-110, 0}, 480, 270, true},  // the heroine 510 away: 470 <= 480
        {{400, 0}, {-130, 0}, 480, 270, false}, // 530 away
        {{0, 230}, {0, 0}, 320, 180, false},    // 190 above
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorLight::reaches(c.light, 40, c.centre, c.halfWidth, c.halfHeight), c.reaches)
            << c.light.x << "," << c.light.y << " from " << c.centre.x;
}

} // namespace
