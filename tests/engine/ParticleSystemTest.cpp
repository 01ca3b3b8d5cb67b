// Particle systems without a window: emission counts, duration and removal, where particles are
// drawn for each position type, and the snow emitter's settings.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->setRenderer(&renderer);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.0f / 60); // the scene is running from here
    }
    void TearDown() override { drawing_test::resetEngine(); }

    // total particles, each living exactly `life` seconds, emitted at total / life per second
    static ParticleSystemQuad* steady(int total, float life) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(total);
        system->setLife(life);
        system->setEmissionRate(static_cast<float>(total) / life);
        return system;
    }
    void run(float seconds) {
        Director::getInstance()->runFrames(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60);
    }

    Renderer renderer;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUntilFullThenKeepsTheCount) {
    ParticleSystemQuad* system = steady(100, 2.0f);
    scene->addChild(system);
    run(1.0f);
    EXPECT_NEAR(system->getParticleCount(), 50, 1);
    run(3.0f);
    // Dying particles make room for new ones: the count stays near the total.
    EXPECT_GE(system->getParticleCount(), 98);
    EXPECT_LE(system->getParticleCount(), 100);
    EXPECT_EQ(renderer.getQuadCount(), static_cast<unsigned>(system->getParticleCount()));
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
}

TEST_F(ParticleSystemTest, AddParticleStopsAtTheTotal) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(5);
    int added = 0;
    while (system->addParticle())
        ++added;
    EXPECT_EQ(added, 5);
    EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndAutoRemoveTakesTheSystemAway) {
    ParticleSystemQuad* system = steady(100, 0.5f); // 200 per second
    system->setDuration(0.25f);
    system->setAutoRemoveOnFinish(true);
    system->retain();
    scene->addChild(system);
    run(0.35f);
    EXPECT_FALSE(system->isActive());
    // Emission runs through the frame that passes the duration: 16 frames of 1/60 s at 200 a second.
    EXPECT_NEAR(system->getParticleCount(), 53, 1);
    run(0.6f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
    system->release();
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    const struct {
        ParticleSystem::PositionType type;
        float drawnX; // after the emitter moved 100 to the right
    } cases[] = {
        {ParticleSystem::PositionType::FREE, -100},
        {ParticleSystem::PositionType::RELATIVE, -100},
        {ParticleSystem::PositionType::GROUPED, 0},
    };
    for (const auto& c : cases) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
        system->setLife(10);
        system->setPositionType(c.type);
        scene->addChild(system);
        system->addParticle(); // still at the source, with no speed
        system->setPosition(100, 0);
        ASSERT_EQ(system->getParticles().size(), 1u);
        EXPECT_FLOAT_EQ(system->drawPosition(system->getParticles()[0]).x, c.drawnX);
    }
}

TEST_F(ParticleSystemTest, SnowFallsFromAlongTheTop) {
    ParticleSnow* snow = ParticleSnow::createWithTotalParticles(250);
    ASSERT_NE(snow, nullptr);
    EXPECT_FLOAT_EQ(snow->getEmissionRate() * snow->getLife(), 250);
    snow->setStartSize(snow->getStartSize() * 0.6f);
    snow->setPositionType(ParticleSystem::PositionType::GROUPED);
    snow->setSourcePosition(Vec2(0, 0));
    snow->setPosVar(Vec2(270, 165));
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(snow->addParticle());
    for (const auto& p : snow->getParticles()) {
        EXPECT_LE(std::abs(p.pos.x), 270.0f);
        EXPECT_LE(std::abs(p.pos.y), 165.0f);
        EXPECT_LT(p.dir.y, 0.0f) << "flakes fall";
    }
    scene->addChild(snow);
    run(1.0f);
    EXPECT_GT(snow->getParticleCount(), 25 + 30);
}

} // namespace
