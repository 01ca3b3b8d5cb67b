// The heroine in a real run, made with her room by the game run itself: a hard landing, a dash swing
// and the climb out at a rope's top each give control back; the forest's rope and shaft are climbed.
#include "GameRunFixture.h"

#include "enemies/AcidBlob.h"
#include "input/FakeInputDevice.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// The default keyboard: arrows to move, L to jump, P to swing.
namespace Key {
constexpr int L = 11, P = 15, LeftArrow = 71, RightArrow = 72, UpArrow = 73, DownArrow = 74;
}

class HeroineRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
    }
    void TearDown() override {
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }

    // The forest zone, as the level selection starts it, with her landed and in control.
    PlayerObject* forestHeroine() {
        run = startZone("forest");
        if (!run) return nullptr;
        for (int i = 0; i < 600 && !run->player->controllable; ++i)
            step();
        step(30);
        return run->player->controllable ? run->player : nullptr;
    }
    void hold(int key) { device.keysDown.insert(key); }
    void release(int key) { device.keysDown.erase(key); }
    // Steps until `done` holds, at most `limit` frames; says whether it held.
    template <class Done> bool stepUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    float bottom() const { return run->player->collider->getRect().getMinY(); }

    // Control is hers again: Right walks her to the right.
    void expectSheWalksOn() {
        PlayerObject* heroine = run->player;
        EXPECT_TRUE(heroine->controllable);
        EXPECT_FALSE(heroine->inCutscene);
        const float x = heroine->getPosition().x;
        hold(Key::RightArrow);
        step(30);
        release(Key::RightArrow);
        EXPECT_GT(heroine->getPosition().x, x + 10);
    }

    FakeInputDevice device;
    Brambleway* run = nullptr;
};

TEST_F(HeroineRunTest, AHardLandingEndsAndSheWalksOn) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const float floor = bottom();
    heroine->setObjectPosition(heroine->getObjectPosition() + Vec2(0, 100));
    heroine->syncPosition();
    ASSERT_TRUE(stepUntil([&] { return heroine->hardLanding; }, 120));
    EXPECT_FLOAT_EQ(bottom(), floor);
    step(30); // the landing holds her for 0.2 s
    EXPECT_FALSE(heroine->hardLanding);
    expectSheWalksOn();
}

TEST_F(HeroineRunTest, ADashSwingEndsAndSheWalksOn) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    // A double tap starts the run; a swing while running is the dash swing.
    hold(Key::RightArrow);
    step(3);
    release(Key::RightArrow);
    step(3);
    hold(Key::RightArrow);
    step(20);
    ASSERT_TRUE(heroine->running);
    hold(Key::P);
    step(2);
    release(Key::P);
    release(Key::RightArrow);
    ASSERT_TRUE(heroine->attacking);
    EXPECT_EQ(heroine->attackKind, AttackDash);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return !heroine->attacking; }, 120));
    expectSheWalksOn();
}

// On the forest's rope: Up from its foot climbs to the top and out onto the two-way platform there.
class ForestRopeTest : public HeroineRunTest {
protected:
    bool climbOut() {
        heroine = forestHeroine();
        if (!heroine) return false;
        const std::vector<GameObject*> ropes = ObjectRegistry::findObjectsByType("Rope");
        if (ropes.empty()) return false;
        rope = ropes.at(0);
        // The glade's acid blobs are kept out of the way: their touch would push her back.
        for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
            if (auto* blob = dynamic_cast<AcidBlob*>(o)) {
                blob->aiFrozen = true;
                blob->setObjectPosition(Vec2(-5000, -5000));
            }
        heroine->setObjectPosition(Vec2(rope->getPosition().x, heroine->getObjectPosition().y));
        heroine->syncPosition();
        step(10);
        floor = bottom();
        hold(Key::UpArrow);
        const bool started = stepUntil([&] { return heroine->climbingOut; }, 600);
        release(Key::UpArrow);
        return started && stepUntil([&] { return !heroine->climbingOut; }, 120);
    }
    PlayerObject* heroine = nullptr;
    GameObject* rope = nullptr;
    float floor = 0;
};

TEST_F(ForestRopeTest, SheClimbsOutOntoTheLedgeAndWalksOn) {
    ASSERT_TRUE(climbOut());
    step(30);
    EXPECT_TRUE(heroine->body->grounded);
    EXPECT_FLOAT_EQ(bottom(), floor + 120); // on the ledge
    ASSERT_NE(heroine->body->platform, nullptr);
    EXPECT_TRUE(heroine->body->platform->isType("TwoWayUpDownBloc"));
    // The rope runs up into the platform, within her reach as she stands there.
    const Rect platform = heroine->body->platform->collider->getRect();
    EXPECT_GE(rope->triggerCollider->getRect().getMaxY(), platform.getMaxY());
    EXPECT_TRUE(platform.containsPoint(Vec2(rope->getPosition().x, platform.getMidY())));
    expectSheWalksOn();
}

TEST_F(ForestRopeTest, DownFromTheLedgeTakesHerBackToTheRopesFoot) {
    ASSERT_TRUE(climbOut());
    step(30);
    hold(Key::DownArrow);
    step(1);
    EXPECT_TRUE(heroine->climbingOut);
    step(15);
    EXPECT_TRUE(heroine->onRope);
    // Held on, Down slides her to the foot of the rope.
    ASSERT_TRUE(stepUntil([&] { return heroine->body->grounded; }, 300));
    EXPECT_FLOAT_EQ(bottom(), floor);
    step(2);
    EXPECT_FALSE(heroine->onRope); // Down on the ground steps off
    release(Key::DownArrow);
    expectSheWalksOn();
}

// The glade's narrow shaft is climbed by wall jumps once she owns the skill.
TEST_F(HeroineRunTest, TheForestShaftIsClimbedByWallJumps) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    Interface::setItemCount(ItemSkill, SkillWallJump, 1);
    heroine->setObjectPosition(Vec2(102, heroine->getObjectPosition().y)); // at the foot of the shaft
    heroine->syncPosition();
    step(10);
    const float floor = bottom();
    hold(Key::L);
    step(8);
    hold(Key::RightArrow);
    ASSERT_TRUE(stepUntil([&] { return heroine->wallClinging; }, 60));
    device.keysDown.clear();
    step(1);
    int jumps = 0;
    for (; jumps < 20 && !(heroine->body->grounded && bottom() >= floor + 156); ++jumps) {
        stepUntil([&] { return heroine->wallClinging || heroine->body->grounded; }, 60);
        if (!heroine->wallClinging) break;
        // Off the right wall she steers left, over the ledge once she is high enough.
        const bool offTheRightWall = heroine->wallJumpDirection == -1;
        device.keysDown.clear();
        hold(Key::L);
        step(1);
        release(Key::L);
        if (offTheRightWall) hold(Key::LeftArrow);
    }
    stepUntil([&] { return heroine->body->grounded; }, 60);
    EXPECT_GE(jumps, 3);
    ASSERT_TRUE(heroine->body->grounded);
    EXPECT_FLOAT_EQ(bottom(), floor + 156); // at the top of the shaft
    // and on along the high ledge.
    device.keysDown.clear();
    hold(Key::LeftArrow);
    step(40);
    EXPECT_LT(heroine->getPosition().x, 60);
    EXPECT_FLOAT_EQ(bottom(), floor + 156);
}

} // namespace
