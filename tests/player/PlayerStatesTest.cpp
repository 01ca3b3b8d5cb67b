// Her special states in the fixture room: ropes (grab, climb, slide, drop, climbing out onto the
// block at the top and back), pushing blocks, clinging to walls and jumping off them, floating with
// the buoy, and water areas. The forest map's rope and shaft are climbed in a real run (gamerun).
#include "player/PlayerFixture.h"

#include "objects/PushableObject.h"
#include "ui/Interface.h"

#include <algorithm>

USING_NS_CC;
using namespace player_test;

namespace {

class StatesFixture : public PlayerFixture {
protected:
    // A rope hanging along x from bottom to top: a trigger, as the map's ropes are.
    Block* rope(float x, float bottomY, float topY) {
        Block* block = Block::create("Rope", {"Rope"});
        block->setObjectPosition(Vec2(x, (bottomY + topY) / 2));
        block->setTriggerCollider(Collider::create(10, topY - bottomY, "Rope", "Rope", block));
        block->syncPosition();
        return block;
    }

    // A pushable block standing on the floor; its body rests there as the block's own would.
    PushableObject* pushable(float x, float y, float w, float h) {
        ValueMap data;
        data["Position"] = Value("{" + std::to_string(x + w / 2) + "," + std::to_string(y + h / 2) + "}");
        PushableObject* block = PushableObject::create(data);
        // Without the sheet its picture, and so its box, is empty: the box of the size asked.
        block->removeCollider();
        block->setCollider(Collider::create(w, h, "Pushable", "Pushable", block));
        RigidBody* rigid = block->body;
        rigid->frozen = true;
        rigid->grounded = true;
        block->syncPosition();
        return block;
    }

    // Holds Up until she hangs on a rope (at most `limit` frames).
    bool grab(int limit = 30) {
        hold({Key::UpArrow});
        for (int i = 0; i < limit && !player->onRope; ++i)
            frames(1);
        return player->onRope;
    }

    // The largest per-frame fall over n frames.
    float fastestDrop(int n) {
        float fastest = 0;
        for (int i = 0; i < n; ++i) {
            const float before = y();
            frames(1);
            fastest = std::max(fastest, before - y());
        }
        return fastest;
    }

    // The cling pose, as her animation choice shows it while she clings.
    void showClingPose() { player->playAnimation("player_straff", 33.33f, true, false); }

    // Jumps at a tall wall to her right until she clings to it.
    bool clingToWallOnRight(float at) {
        box(at + 20, 0, 20, 400);
        heroine(at);
        Interface::setItemCount(ItemSkill, SkillWallJump, 1);
        hold({Key::L, Key::RightArrow});
        for (int i = 0; i < 60 && !player->wallClinging; ++i)
            frames(1);
        releaseAll();
        frames(1);
        return player->wallClinging;
    }

    // She floats at the surface, as a water entry with the buoy leaves her.
    void afloat() {
        player->floating = true;
        player->body->velocity.y = 0;
        player->body->maxVelocity.y = 0;
        player->getBuoySprite()->setVisible(true);
        player->floatY = y();
    }
};

class PlayerStatesTest : public StatesFixture {
protected:
    void SetUp() override {
        StatesFixture::SetUp();
        box(-2000, -20, 4000, 20);
    }
};

TEST_F(PlayerStatesTest, ARopeIsGrabbedOnlyWithUpAndBelowItsTop) {
    struct Case {
        float at;
        float ropeTop;
        bool up;
        bool grabs;
    };
    // A rope reaching above her head, and one whose top is below hers.
    for (Case c : {Case{-600, 200, false, false}, Case{0, 200, true, true}, Case{600, 24, true, false}}) {
        const float at = c.at;
        Block* r = rope(at, 0, c.ropeTop);
        heroine(at);
        if (c.up) hold({Key::UpArrow});
        frames(20);
        EXPECT_EQ(player->getRopeInReach(), r->triggerCollider) << c.ropeTop;
        EXPECT_EQ(player->onRope, c.grabs) << c.ropeTop << " " << c.up;
        if (c.grabs) {
            EXPECT_EQ(player->getRopeCollider(), r->triggerCollider);
            EXPECT_GT(bottom(), 0); // climbing
        }
        releaseAll();
        player->setObjectPosition(Vec2(at + 300, 30)); // off the rope
        frames(30);
        EXPECT_EQ(player->getRopeInReach(), nullptr);
        EXPECT_FALSE(player->onRope);
    }
}

TEST_F(PlayerStatesTest, ClimbsUpHangsAndSlidesDownSlowlyThenFast) {
    rope(0, 0, 1000);
    heroine(6, 600); // beside the rope's line, falling past it
    ASSERT_TRUE(grab());
    // Drawn to the rope's line (within her speed cap of it).
    frames(30);
    EXPECT_LT(std::fabs(x()), 1.5f);

    // Up: a climb at no more than climbSpeed, as gravity pulls on it.
    float start = y();
    frames(30);
    EXPECT_FLOAT_EQ(player->body->maxVelocity.y, 1);
    const float climbed = y() - start;
    EXPECT_GT(climbed, 30 * 0.5f);
    EXPECT_LE(climbed, 30 * 1.0f);

    releaseAll();
    frames(2);
    start = y();
    frames(30);
    EXPECT_FLOAT_EQ(y(), start); // she hangs

    hold({Key::DownArrow});
    EXPECT_LE(fastestDrop(33), 1.0f + 1e-4f); // under 0.6 s: at most climbSpeed
    const float fast = fastestDrop(90);
    EXPECT_GT(fast, 2.0f);
    EXPECT_LE(fast, 3.5f + 1e-4f);
    EXPECT_TRUE(player->onRope);
    EXPECT_FLOAT_EQ(player->body->direction.y, 0.5f); // a quarter of the gravity
}

TEST_F(PlayerStatesTest, LeavingARopeRestoresWalkingAndFalling) {
    struct Case {
        const char* how;
        bool jumps;
    };
    for (Case c : {Case{"double tap", false}, Case{"jump", true}}) {
        const float at = c.jumps ? 500.0f : 0.0f;
        rope(at, 0, 1000);
        heroine(at, 600);
        ASSERT_TRUE(grab()) << c.how;
        releaseAll();
        frames(10);
        if (c.jumps) {
            hold({Key::L});
            frames(1);
        } else {
            press({Key::RightArrow}, 2);
            frames(3);
            hold({Key::RightArrow});
            frames(1);
        }
        EXPECT_FALSE(player->onRope) << c.how;
        EXPECT_EQ(player->getRopeCollider(), nullptr);
        EXPECT_EQ(player->hasJumpedOffRope(), c.jumps);
        EXPECT_FLOAT_EQ(player->body->maxVelocity.x, player->getWalkSpeed());
        EXPECT_FLOAT_EQ(player->body->direction.y, 2);
        if (c.jumps) {
            EXPECT_GT(vy(), 3);
        }
        releaseAll();
        frames(40);
        EXPECT_LT(vy(), 0) << c.how; // falling, with the full cap of a fall
        EXPECT_FLOAT_EQ(player->body->maxVelocity.y, player->getMaxFallSpeed());
        EXPECT_FALSE(player->onRope);
    }
}

TEST_F(PlayerStatesTest, ClimbsOutOntoTheBlockAtTheTopAndBackDown) {
    // The rope's top reaches the top of a two-way block she climbs out onto.
    Block* r = rope(0, 20, 150);
    Block* block = twoWay(-30, 138, 60, 12);
    heroine(0);
    ASSERT_TRUE(grab());
    for (int i = 0; i < 300 && !player->isClimbingOut(); ++i)
        frames(1);
    ASSERT_TRUE(player->isClimbingOut());
    EXPECT_TRUE(player->inCutscene);
    EXPECT_FALSE(player->controllable);
    EXPECT_GE(player->collider->getRect().getMaxY(), 150 + 7);
    releaseAll();
    frames(15); // four frames of the climb at 0.04 s each
    EXPECT_FALSE(player->isClimbingOut());
    EXPECT_FALSE(player->onRope);
    EXPECT_TRUE(player->controllable);
    frames(10);
    EXPECT_FLOAT_EQ(bottom(), 150);
    EXPECT_TRUE(player->body->grounded);
    EXPECT_EQ(player->body->platform, block);
    EXPECT_EQ(player->getRopeInReach(), r->triggerCollider);

    // Down on the block climbs back down onto the rope, where she hangs.
    hold({Key::DownArrow});
    frames(1);
    EXPECT_TRUE(player->isClimbingOut());
    releaseAll();
    frames(15);
    EXPECT_TRUE(player->onRope);
    EXPECT_EQ(player->getRopeCollider(), r->triggerCollider);
    EXPECT_NEAR(player->collider->getRect().getMaxY(), 150 + 7.5f, 0.5f);
    const float hanging = y();
    frames(20);
    EXPECT_FLOAT_EQ(y(), hanging);
    EXPECT_FALSE(player->body->grounded);
}

TEST_F(PlayerStatesTest, APushEndsWhenTheBlockIsNoLongerLevelWithHer) {
    for (float step : {4.0f, -4.0f}) {
        const float at = step > 0 ? 0.0f : 500.0f;
        PushableObject* block = pushable(at + 20, 0, 24, 24);
        heroine(at);
        hold({Key::RightArrow});
        for (int i = 0; i < 90 && !player->pushing; ++i)
            frames(1);
        ASSERT_TRUE(player->pushing) << step;
        block->setObjectPosition(block->getPosition() + Vec2(0, step));
        frames(2);
        EXPECT_FALSE(player->pushing) << step;
        EXPECT_EQ(player->getPushedCollider(), nullptr);
        releaseAll();
        frames(10);
    }
}

TEST_F(PlayerStatesTest, TheBlockGivesWayAfterHalfASecondTowardsWhereSheFaces) {
    struct Case {
        float blockX; // the block's left edge; she stands at 0
        int key;
        int direction;
    };
    for (Case c : {Case{20, Key::RightArrow, 1}, Case{-44, Key::LeftArrow, -1}}) {
        const float at = c.direction > 0 ? 0.0f : 500.0f;
        PushableObject* block = pushable(at + c.blockX, 0, 24, 24);
        block->pushStep = 0.5f;
        heroine(at);
        hold({c.key});
        for (int i = 0; i < 120 && !player->pushing; ++i)
            frames(1);
        ASSERT_TRUE(player->pushing);
        frames(1);
        EXPECT_FLOAT_EQ(std::fabs(vx()), 1.0f); // twice the block's push speed
        frames(27);                             // under half a second of pushing
        EXPECT_FALSE(block->pushing);
        EXPECT_EQ(block->pushDirection, 0);
        frames(5);
        EXPECT_TRUE(block->pushing);
        EXPECT_EQ(block->pushDirection, c.direction);
        // Letting go ends the push, and the block stops being pushed.
        releaseAll();
        frames(1);
        EXPECT_FALSE(player->pushing);
        EXPECT_FALSE(block->pushing);
        EXPECT_EQ(block->pushDirection, 0);
    }
}

TEST_F(PlayerStatesTest, JumpingOffAPushedBlockReleasesIt) {
    PushableObject* block = pushable(20, 0, 24, 24);
    heroine(0);
    hold({Key::RightArrow});
    frames(90);
    ASSERT_TRUE(block->pushing);
    hold({Key::L});
    frames(1);
    EXPECT_FALSE(player->pushing);
    EXPECT_FALSE(block->pushing);
    EXPECT_GT(vy(), 0);
}

TEST_F(PlayerStatesTest, WallJumpNeedsTheSkillAndLeapsAwayFromTheWall) {
    ASSERT_TRUE(clingToWallOnRight(0));
    EXPECT_EQ(player->facing, -1); // facing away from the wall
    // The skill taken away: Jump does nothing.
    Interface::setItemCount(ItemSkill, SkillWallJump, 0);
    showClingPose();
    press({Key::L}, 1);
    EXPECT_TRUE(player->wallClinging);
    EXPECT_FALSE(player->hasWallJumped());
    EXPECT_LE(vy(), 0);
    frames(1);

    Interface::setItemCount(ItemSkill, SkillWallJump, 1);
    showClingPose();
    hold({Key::L});
    frames(1);
    EXPECT_FALSE(player->wallClinging);
    EXPECT_TRUE(player->hasWallJumped());
    EXPECT_GT(vy(), 3);
    EXPECT_FLOAT_EQ(player->body->direction.x, -2);
    EXPECT_LT(vx(), 0);
    const float from = x();
    frames(8);
    EXPECT_LT(x(), from - 8); // away from the wall, whatever is held
}

TEST_F(PlayerStatesTest, LetsGoOfTheWallWithDownOrHoldingAwayForMoreThanAThirdOfASecond) {
    struct Case {
        int key;
        int framesStillClinging;
        int framesToComeAway;
    };
    // Pressed into the wall, she takes a few frames to come away from it after letting go.
    for (Case c : {Case{Key::DownArrow, 0, 1}, Case{Key::LeftArrow, 16, 10}}) {
        ASSERT_TRUE(clingToWallOnRight(c.key == Key::DownArrow ? 0.0f : 600.0f));
        hold({c.key});
        for (int i = 0; i < c.framesStillClinging; ++i) {
            frames(1);
            ASSERT_TRUE(player->wallClinging) << i;
        }
        frames(c.framesToComeAway);
        EXPECT_FALSE(player->wallClinging) << c.key;
        frames(10);
        EXPECT_FALSE(player->wallClinging) << c.key;
        EXPECT_EQ(player->getClingWall(), nullptr);
        releaseAll();
        frames(120);
    }
}

TEST_F(PlayerStatesTest, FloatsAtHalfWalkingSpeedAndJumpsAtTheWaterJumpSpeed) {
    heroine(0);
    player->setObjectPosition(Vec2(0, 200));
    afloat();
    frames(1);
    const float surface = y();
    hold({Key::RightArrow});
    frames(60);
    EXPECT_FLOAT_EQ(vx(), 0.7f);
    EXPECT_FLOAT_EQ(y(), surface);
    EXPECT_TRUE(player->body->grounded);
    // The buoy bobs with her on the swell.
    EXPECT_FLOAT_EQ(player->getBuoySprite()->getAnchorPoint().y, 0.25f);
    EXPECT_NE(player->spriteOffset.y, 0.0f);

    releaseAll();
    frames(5);
    hold({Key::L});
    frames(1);
    EXPECT_FALSE(player->floating);
    EXPECT_TRUE(player->isFloatJump());
    EXPECT_FALSE(player->isDoubleJumpReady());
    EXPECT_NEAR(player->getFloatJumpVelocity(), 3.2883f, 1e-3f);
    EXPECT_NEAR(vy(), player->getFloatJumpVelocity() - 0.18f, 0.011f); // after one frame of gravity
    EXPECT_EQ(player->spriteOffset, Vec2::ZERO);
    EXPECT_FALSE(player->getBuoySprite()->isVisible());
    float peak = y();
    for (int i = 0; i < 40; ++i) {
        frames(1);
        peak = std::max(peak, y());
    }
    EXPECT_NEAR(peak - surface, 28, 2.5f);
}

TEST_F(PlayerStatesTest, AWaterAreaIsKnownWhileSheIsInIt) {
    Block* area = Block::create("WaterArea", {"WaterDepth"});
    area->setObjectPosition(Vec2(80, 30));
    area->setTriggerCollider(Collider::create(80, 60, "WaterArea", "WaterArea", area));
    area->syncPosition();
    heroine(0);
    hold({Key::RightArrow});
    for (int i = 0; i < 120 && !player->isInWaterArea(); ++i)
        frames(1);
    EXPECT_TRUE(player->isInWaterArea());
    releaseAll();
    hold({Key::LeftArrow});
    frames(90);
    EXPECT_FALSE(player->isInWaterArea());
}

} // namespace
