// The heroine in a real run, made with her room by the game run itself: a hard landing, a dash swing
// and the climb out at a rope's top each give control back; the forest's rope and shaft are climbed.
#include "GameRunFixture.h"

#include "enemies/AcidBlob.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class HeroineRunTest : public KeyboardRunTest {
protected:
    // The forest zone, as the level selection starts it, with her landed and in control.
    PlayerObject* forestHeroine() { return heroineInControl("forest"); }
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
        const bool started = stepUntil([&] { return heroine->isClimbingOut(); }, 600);
        release(Key::UpArrow);
        return started && stepUntil([&] { return !heroine->isClimbingOut(); }, 120);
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
    EXPECT_TRUE(heroine->isClimbingOut());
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
    releaseAll();
    step(1);
    int jumps = 0;
    for (; jumps < 20 && !(heroine->body->grounded && bottom() >= floor + 156); ++jumps) {
        stepUntil([&] { return heroine->wallClinging || heroine->body->grounded; }, 60);
        if (!heroine->wallClinging) break;
        // Off the right wall she steers left, over the ledge once she is high enough.
        const bool offTheRightWall = heroine->getWallJumpDirection() == -1;
        releaseAll();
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
    releaseAll();
    hold(Key::LeftArrow);
    step(40);
    EXPECT_LT(heroine->getPosition().x, 60);
    EXPECT_FLOAT_EQ(bottom(), floor + 156);
}

// The glade's one-way blocks, each kind met in the three ways she meets one: walked into
// sideways at head height, jumped into from below, fallen onto from above. An up block and a
// two-way block hold her only from above, a down block only from below; walking into any of
// them sideways never holds her.
class OneWayBlockRunTest : public HeroineRunTest {
protected:
    void SetUp() override {
        HeroineRunTest::SetUp();
        heroine = forestHeroine();
        if (!heroine) return;
        for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
            if (auto* blob = dynamic_cast<AcidBlob*>(o)) {
                blob->aiFrozen = true;
                blob->setObjectPosition(Vec2(-5000, -5000));
            }
        floor = bottom();
    }
    // The first block of that kind, its left edge at kLeft and its bottom `above` over her floor;
    // every other one-way block is taken out of the room.
    GameObject* onlyBlock(const std::string& kind, float above) {
        GameObject* chosen = nullptr;
        for (GameObject* block : ObjectRegistry::findObjectsByType("OneWayBloc")) {
            if (!chosen && block->isType(kind)) {
                chosen = block;
                continue;
            }
            block->setObjectPosition(Vec2(-3000, -3000));
            block->syncPosition();
        }
        if (!chosen) return nullptr;
        const Size size = chosen->collider->getRect().size;
        chosen->setObjectPosition(Vec2(kLeft + size.width / 2, floor + above + size.height / 2));
        chosen->syncPosition();
        return chosen;
    }
    // She stands still with her bottom at y, her centre at x.
    void placeHer(float x, float y) {
        heroine->setObjectPosition(Vec2(x, heroine->getObjectPosition().y + (y - bottom())));
        heroine->syncPosition();
        heroine->body->velocity = Vec2::ZERO;
        heroine->body->grounded = false;
        heroine->body->platform = nullptr;
        releaseAll();
        step();
        // Landed, and up from the landing's crouch.
        stepUntil([&] { return heroine->body->grounded && !heroine->crouchPending && !heroine->hardLanding; }, 180);
        step(10);
    }
    // Frames she takes to walk from 40 left of kLeft until her left edge is 80 past it.
    int walkFrames() {
        placeHer(kLeft - 40, floor);
        hold(Key::RightArrow);
        int frames = 0;
        while (frames < 600 && heroine->collider->getRect().getMinX() < kLeft + 80) {
            step();
            ++frames;
        }
        release(Key::RightArrow);
        return frames;
    }
    // A full jump from where she stands; the highest her top came, once she is down again.
    float jumpTop() {
        float top = heroine->collider->getRect().getMaxY();
        hold(Key::L);
        for (int i = 0; i < 200 && (i < 5 || !heroine->body->grounded); ++i) {
            if (i == 30) release(Key::L);
            step();
            top = std::max(top, heroine->collider->getRect().getMaxY());
        }
        release(Key::L);
        step(5);
        return top;
    }
    // On the open floor between the banks at the rope's foot and the door from the hollow.
    static constexpr float kLeft = 610;
    PlayerObject* heroine = nullptr;
    float floor = 0;
};

TEST_F(OneWayBlockRunTest, EachKindHoldsHerOnlyFromItsSolidSide) {
    ASSERT_NE(heroine, nullptr);
    // Walking on the open floor, for the pace.
    for (GameObject* block : ObjectRegistry::findObjectsByType("OneWayBloc")) {
        block->setObjectPosition(Vec2(-3000, -3000));
        block->syncPosition();
    }
    const int openWalk = walkFrames();
    ASSERT_LT(openWalk, 300);
    const float standingHeight = heroine->collider->getRect().size.height;

    struct Case {
        const char* kind;
        bool holdsFromAbove, holdsFromBelow;
    };
    for (const Case& k : {Case{"OneWayUpBloc", true, false}, Case{"OneWayDownBloc", false, true},
                          Case{"TwoWayUpDownBloc", true, false}}) {
        SCOPED_TRACE(k.kind);
        // Sideways, at head height: a row of blocks across her face, as the glade has.
        ASSERT_NE(onlyBlock(k.kind, standingHeight - 8), nullptr);
        EXPECT_LE(walkFrames(), openWalk + 1) << "held walking under it";

        // From below, jumped into: a block that holds from below just over her head; one she may
        // cross low enough for her jump to take her over it (its top at her head).
        GameObject* block = onlyBlock(k.kind, k.holdsFromBelow ? standingHeight + 2 : standingHeight - 14);
        const Rect r = block->collider->getRect();
        placeHer(r.getMidX(), floor);
        const float top = jumpTop();
        if (k.holdsFromBelow) {
            EXPECT_LE(top, r.getMinY() + 0.01f) << "her head went into it";
            EXPECT_FLOAT_EQ(bottom(), floor);
        } else {
            EXPECT_GT(top, r.getMaxY()) << "her jump was stopped";
            EXPECT_FLOAT_EQ(bottom(), r.getMaxY()) << "she did not land on it";
        }

        // From above: dropped onto it.
        placeHer(r.getMidX(), r.getMaxY() + 30);
        if (k.holdsFromAbove)
            EXPECT_FLOAT_EQ(bottom(), r.getMaxY()) << "she fell through it";
        else
            EXPECT_FLOAT_EQ(bottom(), floor) << "it held her from above";
    }
}

} // namespace
