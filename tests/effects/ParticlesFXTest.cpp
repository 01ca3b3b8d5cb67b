// Particle bursts: the wait, the smoothstep fade and the removal on the frame after the last fade;
// a kept-alive burst; flight per 1/55 s at other frame rates; fades of no length; the spin.
#include "effects/ParticlesFX.h"
#include "effects/Smoothstep.h"
#include "support/RecordingNode.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class ParticlesFXTest : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        scene = startScene();
    }
    ParticlesFX* burst(int count, float delay, float fade, int keepAlive = 0) {
        ParticlesFX* fx = ParticlesFX::create(Vec2(10, 20), keepAlive, 1, 2);
        for (int i = 0; i < count; ++i) {
            ParticleFX p;
            p.sprite = Sprite::create();
            p.delay = delay;
            p.fadeDuration = fade;
            fx->addParticle(p);
        }
        scene->addChild(fx);
        return fx;
    }
    void frames(int n, float dt = kFrame) { director()->runFrames(n, dt); }
    Scene* scene = nullptr;
};

TEST_F(ParticlesFXTest, WaitsFadesAlongTheCurveThenLeaves) {
    ParticlesFX* fx = burst(3, 0.5f, 1.0f);
    fx->retain();
    EXPECT_EQ(fx->getChildrenCount(), 3);
    const float dt = 0.05f;
    float t = 0;
    while (t + dt < 0.5f - 1e-4f) {
        frames(1, dt);
        t += dt;
        EXPECT_EQ(fx->getParticles()[0].sprite->getOpacity(), 255) << t;
    }
    // Fading: 255 x (1 - smoothstep) of the time since the delay.
    bool removed = false;
    int framesAfterDone = 0;
    for (int i = 0; i < 40 && !removed; ++i) {
        frames(1, dt);
        if (fx->getParent() == nullptr) {
            removed = true;
            break;
        }
        const ParticleFX& p = fx->getParticles()[0];
        if (p.time >= p.delay) {
            EXPECT_EQ(p.sprite->getOpacity(), GLubyte(int(255 - 255 * pingPongSmoothstep(p.fadeElapsed, 0, 1))));
            EXPECT_NEAR(p.fadeElapsed, p.time - p.delay + dt, dt + 1e-4f);
        }
        if (fx->isFinished()) ++framesAfterDone;
    }
    EXPECT_TRUE(removed);
    EXPECT_EQ(framesAfterDone, 1); // finished on one frame, gone on the next
    EXPECT_EQ(fx->getChildrenCount(), 0);
    fx->release();
}

TEST_F(ParticlesFXTest, KeptAliveBurstStaysAndEmptyBurstLeaves) {
    ParticlesFX* kept = burst(2, 0, 0.1f, 1);
    ParticlesFX* empty = burst(0, 0, 0);
    empty->retain();
    frames(120);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(empty->getParent(), nullptr);
    empty->release();
    EXPECT_EQ(kept->getParticles()[0].sprite->getOpacity(), 0);
    EXPECT_TRUE(kept->getParticles()[1].done);
}

TEST_F(ParticlesFXTest, FadesOfNoLengthEndAtOnce) {
    // A zero fade ends faded, a negative one keeps the particle as it is; either way the burst goes.
    ParticlesFX* zero = burst(1, 0, 0);
    ParticlesFX* negative = burst(1, 0, -1);
    zero->retain();
    negative->retain();
    frames(1);
    EXPECT_TRUE(zero->getParticles()[0].done);
    EXPECT_EQ(zero->getParticles()[0].sprite->getOpacity(), 0);
    EXPECT_TRUE(negative->getParticles()[0].done);
    EXPECT_EQ(negative->getParticles()[0].sprite->getOpacity(), 255);
    frames(1);
    EXPECT_EQ(zero->getParent(), nullptr);
    EXPECT_EQ(negative->getParent(), nullptr);
    zero->release();
    negative->release();
}

TEST_F(ParticlesFXTest, AFadedParticleStaysFadedWhileOthersStillWait) {
    ParticlesFX* fx = burst(1, 0, 0.2f);
    ParticleFX late;
    late.sprite = Sprite::create();
    late.delay = 1.0f;
    late.fadeDuration = 0.2f;
    fx->addParticle(late);
    frames(50);
    EXPECT_EQ(fx->getParent(), scene);
    EXPECT_EQ(fx->getParticles()[0].sprite->getOpacity(), 0);
    EXPECT_EQ(fx->getParticles()[1].sprite->getOpacity(), 255);
}

TEST_F(ParticlesFXTest, FlightIsPerFiftyFifthOfASecondAndSpinFollowsTheFrameTime) {
    ParticlesFX* fx = ParticlesFX::create(Vec2::ZERO, 1, 0, 0);
    scene->addChild(fx);
    auto add = [&] {
        ParticleFX p;
        p.sprite = Sprite::create();
        p.velocity = Vec2(1.5f, 5);
        p.acceleration = Vec2(0, -0.3f);
        p.spinning = true;
        p.spinPeriod = 2;
        fx->addParticle(p);
    };
    add();
    frames(1, 1.0f / 55);
    const ParticleFX& p = fx->getParticles()[0];
    EXPECT_NEAR(p.velocity.y, 4.7f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.position.y, 4.7f, 1e-4f);
    EXPECT_EQ(p.sprite->getPosition(), p.position);
    // Rotation = dt x 360 x 55 x spinElapsed / spinPeriod.
    EXPECT_NEAR(p.sprite->getRotation(), 360.0f / 55 * 55 / 55 / 2, 1e-3f);

    // It climbs, slows and falls back below where it started.
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1, 1.0f / 55);
        top = std::max(top, fx->getParticles()[0].position.y);
    }
    EXPECT_NEAR(top, 39.2f, 1e-3f); // 4.7 + 4.4 + ... + 0.2
    EXPECT_LT(fx->getParticles()[0].position.y, 0);

    // At 60 frames a second one frame covers 55/60 of the distance.
    add();
    frames(1, 1.0f / 60);
    const ParticleFX& q = fx->getParticles()[1];
    const float k = 55.0f / 60;
    EXPECT_NEAR(q.velocity.y, 5 - 0.3f * k, 1e-4f);
    EXPECT_NEAR(q.position.y, (5 - 0.3f * k) * k, 1e-4f);
}

} // namespace
