// Decorative fireflies: where a drift step leads, how far they wander, how the pulse drives the
// halo, and that the light leaves the room's list with the firefly.
#include "WorldFixtures.h"

#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "objects/LucioleDeco.h"
#include "shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;
using namespace world_test;

namespace {

class LucioleDecoTest : public MaterialsWorldTest {
protected:
    void SetUp() override {
        MaterialsWorldTest::SetUp();
        world->setPosition(Vec2(-100, -20)); // the room scrolled
        lighting = LightingShader::create();
        lighting->retain();
    }
    void TearDown() override {
        GameRandom::clearScript();
        destroyListedObjects();
        lighting->release();
        MaterialsWorldTest::TearDown();
    }
    // The halo's drawn width.
    static float haloWidth(const LightSource* light) {
        return light->halo->getContentSize().width * light->halo->getScale();
    }
    LightingShader* lighting = nullptr;
};

TEST(LucioleDrift, StepsAWhileInsideTheBoxAndTurnsBackAtItsRim) {
    struct Case {
        Vec2 p;
        int drawX, drawY;
        Vec2 expected;
    } cases[] = {
        // 30 pixels left of the start: a step of -24..+23 across, -13.5..+12.5 up and down.
        {Vec2(210, 135), 0, 0, Vec2(186, 121.5f)},
        {Vec2(210, 135), 47 + 48 * 3, 26 + 27, Vec2(233, 147.5f)},
        // Near the left and bottom rims: always back inwards, 48..95 and 27..53.
        {Vec2(40, 20), 0, 0, Vec2(48, 27)},
        {Vec2(40, 20), 47, 26, Vec2(95, 53)},
        // Near the right and top rims: 385..432 and 217..243.
        {Vec2(440, 250), 0, 0, Vec2(432, 243)},
        {Vec2(440, 250), 47, 26, Vec2(385, 217)},
    };
    for (const Case& c : cases) {
        GameRandom::script({c.drawX, c.drawY});
        EXPECT_EQ(LucioleDeco::nextDriftPoint(c.p), c.expected) << c.p.x << "," << c.p.y << " draws " << c.drawX;
    }
    GameRandom::clearScript();
}

TEST_F(LucioleDecoTest, WandersSlowlyAndNeverLeavesItsBox) {
    GameRandom::seed(7);
    LucioleDeco* firefly = LucioleDeco::create(Vec2(300, 200), lighting);
    ASSERT_NE(firefly, nullptr);
    ASSERT_NE(firefly->getSprite(), nullptr);
    const Vec2 start = firefly->getInitialPosition();
    EXPECT_EQ(start, Vec2(300, 200));

    Vec2 last = firefly->getObjectPosition();
    float travelled = 0, farthest = 0, fastest = 0;
    for (int frame = 0; frame < 60 * 600; ++frame) { // ten minutes
        step();
        const Vec2 at = firefly->getObjectPosition();
        ASSERT_LE(std::fabs(at.x - start.x), 240.0f) << "frame " << frame;
        ASSERT_LE(std::fabs(at.y - start.y), 135.0f) << "frame " << frame;
        fastest = std::max(fastest, at.distance(last));
        travelled += at.distance(last);
        farthest = std::max(farthest, at.distance(start));
        last = at;
        // The sprite goes with it.
        ASSERT_EQ(firefly->getSprite()->getPosition(), at);
    }
    // 10 pixels a second on average; an eased step peaks at 1.5 times that.
    EXPECT_NEAR(travelled / 600, 10.0f, 1.0f);
    EXPECT_LE(fastest, 1.5f * 10 / 60 + 0.01f);
    EXPECT_GT(farthest, 48.0f) << "it wanders, not only trembles";
}

TEST_F(LucioleDecoTest, TheHaloBrightensAndWidensWithThePulse) {
    // Draws: the first drift step (x, y), then the pulse: low 60, 1.8 s each way, a 0.3 s wait.
    GameRandom::script({24, 13, 0, 0, 0});
    LucioleDeco* firefly = LucioleDeco::create(Vec2(50, 40), lighting);
    ASSERT_NE(firefly, nullptr);
    LightSource* light = firefly->light;
    ASSERT_TRUE(lighting->hasLight(light));
    EXPECT_EQ(firefly->getSprite()->getOpacity(), 55);
    EXPECT_EQ(light->halo->getOpacity(), 38) << "55 x 0.7";
    EXPECT_EQ(light->color, Color3B(255, 255, 179));

    auto expectHaloFollows = [&](const char* when) {
        const float glow = firefly->getSprite()->getOpacity() * 0.7f;
        EXPECT_FLOAT_EQ(light->intensity, glow) << when;
        EXPECT_EQ(light->halo->getOpacity(), GLubyte(glow)) << when;
        EXPECT_NEAR(haloWidth(light), glow / 255 * 130, 0.01f) << when;
        EXPECT_EQ(light->halo->getPosition(), firefly->getObjectPosition() + world->getPosition()) << when;
    };
    step(60); // part way up
    const GLubyte rising = firefly->getSprite()->getOpacity();
    EXPECT_GT(rising, 55);
    EXPECT_LT(rising, 255);
    expectHaloFollows("rising");

    step(60); // 2 s: at the top, waiting
    EXPECT_EQ(firefly->getSprite()->getOpacity(), 255);
    EXPECT_EQ(light->halo->getOpacity(), 178);
    EXPECT_NEAR(haloWidth(light), 0.7f * 130, 0.01f);

    // 0.3 s wait and 1.8 s down to the low of 60, where the next pulse starts.
    GLubyte lowest = 255;
    for (int frame = 0; frame < 180; ++frame) {
        step();
        lowest = std::min(lowest, firefly->getSprite()->getOpacity());
        if (firefly->getSprite()->getOpacity() == 60) expectHaloFollows("at its low");
    }
    EXPECT_EQ(lowest, 60);

    // At zoom 2 the halo is twice as wide and sits twice as far from the centre.
    Camera2D* camera = Camera2D::create();
    camera->retain();
    camera->zoom = 2;
    Camera2D::current = camera;
    step();
    EXPECT_NEAR(haloWidth(light), firefly->getSprite()->getOpacity() * 0.7f / 255 * 260, 0.01f);
    EXPECT_EQ(light->halo->getPosition(), (firefly->getObjectPosition() + world->getPosition()) * 2);
    Camera2D::current = nullptr;
    camera->release();

    // Destroyed while listed: the caller hands back the registry's reference, as a room does.
    ASSERT_TRUE(firefly->isInWorld());
    firefly->destroyObject();
    firefly->release();
    EXPECT_FALSE(lighting->hasLight(light));
    step(10); // nothing of the firefly runs any more
}

} // namespace
