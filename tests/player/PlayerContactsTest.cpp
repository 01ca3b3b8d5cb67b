// Her solid contacts in the fixture room: one-way blocks crossed from below and stood on, the drop
// through a two-way block, ceilings, slopes, walls and pushable blocks; her dive's stomp on a big
// thing.
#include "player/PlayerFixture.h"

#include "actors/Hittable.h"

#include "ui/Interface.h"

// Lays blocks around the heroine on a wide floor, drives her into them with held keys and reads
// where her collider ends up and which contact flags are set. Blocks that she should settle on or
// beside are laid before heroine(), which already runs 40 frames. Keys stay down until released,
// so successive hold() calls add up. The stomp test differs: it builds the contact itself and
// hands it to her trigger handler, with no frame stepped between cases.
USING_NS_CC;
using namespace player_test;

namespace {

class PlayerContactsTest : public PlayerFixture {
protected:
    void SetUp() override {
        // The base comes first because it initialises the physics engine and the scene; the
        // floor's top is then the line y = 0.
        PlayerFixture::SetUp();
        box(-2000, -20, 4000, 20);
    }
};

TEST_F(PlayerContactsTest, JumpsUpThroughAOneWayPlatformAndLandsOnIt) {
    for (bool twoWay : {false, true}) {
        // The two rounds stand 400 apart, so the second heroine meets only her own block.
        const float at = twoWay ? 400.0f : 0.0f;
        // The loop variable hides the helper of the same name, hence this->.
        if (twoWay)
            this->twoWay(at - 30, 24, 60, 6);
        else
            oneWayUp(at - 30, 24, 60, 6);
        // Standing on the floor she reaches from 0 to 32, so her head is already inside the block
        // (24 to 30), which must not push her. A full jump of about 36 lifts her feet past its
        // top.
        heroine(at);
        hold({Key::L});
        frames(60);
        releaseAll();
        frames(20);
        EXPECT_TRUE(player->body->grounded) << twoWay;
        EXPECT_FLOAT_EQ(bottom(), 30) << twoWay;
        if (twoWay) {
            // She also has to remember the two-way block that carries her, the same collider as
            // her body's platform.
            EXPECT_EQ(player->getOneWayBlock(), player->body->platform->collider);
        }
    }
}

TEST_F(PlayerContactsTest, DropsThroughATwoWayBlockWithDownAndJumpOnlyAtRest) {
    twoWay(-30, 24, 60, 6);
    // Made at 70 her feet are at 46 (8 of collider offset and half of 32 below), so she falls onto
    // the block's top at 30.
    heroine(0, 70);
    ASSERT_FLOAT_EQ(bottom(), 30);
    // Crouch-walking, Down and Jump make an ordinary jump.
    hold({Key::DownArrow});
    frames(20);
    hold({Key::RightArrow});
    frames(20);
    // Were she at rest here, the jump below would exercise the drop instead.
    ASSERT_NE(vx(), 0);
    hold({Key::L});
    frames(2);
    EXPECT_GT(bottom(), 30);
    releaseAll();
    frames(60);
    // Back on the block, at rest: Down then Jump drops her through.
    player->setObjectPosition(Vec2(0, 70));
    frames(40);
    ASSERT_FLOAT_EQ(bottom(), 30);
    // Down goes first and alone, so she is crouched and still when Jump arrives.
    hold({Key::DownArrow});
    frames(20);
    hold({Key::L});
    frames(40);
    releaseAll();
    frames(20);
    EXPECT_FLOAT_EQ(bottom(), 0);
    EXPECT_TRUE(player->body->grounded);
}

TEST_F(PlayerContactsTest, ADownwardOneWayBlockHoldsFromBelowOnly) {
    // The underside at 44 is 12 above her head; an unhindered jump would carry her top to about
    // 68.
    box(-30, 44, 60, 6, {"OneWayBloc", "OneWayDownBloc"}, "OneWayBloc");
    heroine(0);
    hold({Key::L});
    float highestTop = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highestTop = std::max(highestTop, player->collider->getRect().getMaxY());
    }
    EXPECT_LE(highestTop, 44.0f);
    releaseAll();
    // From above she falls through it to the floor.
    player->setObjectPosition(Vec2(0, 110));
    frames(60);
    EXPECT_FLOAT_EQ(bottom(), 0);
}

TEST_F(PlayerContactsTest, OneWayBlockWithoutAKindStaysSolid) {
    box(-30, 40, 60, 6, {"OneWayBloc"}, "OneWayBloc");
    heroine(0);
    hold({Key::L});
    const float peak = peakBottomUntilLanded();
    // The underside at 40 less her height of 32 leaves her feet at most 8 up; 0.01 allows for
    // rounding.
    EXPECT_LE(peak, 40 - 32 + 0.01f); // her top stopped under the block
}

TEST_F(PlayerContactsTest, BumpsHerHeadOnACeiling) {
    box(-30, 44, 60, 10);
    heroine(0);
    hold({Key::L});
    float highestTop = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highestTop = std::max(highestTop, player->collider->getRect().getMaxY());
    }
    EXPECT_LE(highestTop, 44.0f);
    // Her top is at 32 when standing, so this lower bound proves that she really jumped up to the
    // ceiling.
    EXPECT_GT(highestTop, 40.0f);
    EXPECT_TRUE(player->body->grounded);
    EXPECT_FLOAT_EQ(bottom(), 0);
}

TEST_F(PlayerContactsTest, WalksUpAndDownASlopeAndStandsStillOnIt) {
    slope(0, 0, 120, 60, true);
    box(120, 0, 200, 60);
    heroine(-40);
    hold({Key::RightArrow});
    // The upper floor begins 160 px away; at 1.4 px a frame she covers at most 224, which keeps
    // her short of its far end at 320.
    frames(160);
    releaseAll();
    frames(20);
    EXPECT_GT(x(), 120);
    EXPECT_NEAR(bottom(), 60, 1.0f);

    // Back onto the middle of the slope and stand there.
    hold({Key::LeftArrow});
    // The frame limit makes a heroine who gets stuck fail the checks below instead of looping
    // forever.
    for (int i = 0; i < 300 && x() > 60; ++i)
        frames(1);
    releaseAll();
    frames(30);
    // She must have stopped on the incline itself, since resting on level ground would prove
    // nothing about sliding.
    ASSERT_GT(x(), 10);
    ASSERT_LT(x(), 110);
    const Vec2 still = player->getPosition();
    frames(60);
    EXPECT_NEAR(player->getPosition().x, still.x, 0.01f);
    EXPECT_NEAR(player->getPosition().y, still.y, 0.01f);
    EXPECT_TRUE(player->body->grounded);
}

TEST_F(PlayerContactsTest, WallClingNeedsTheSkillAFallAndASidewaysMove) {
    for (bool skill : {false, true}) {
        const float at = skill ? 600.0f : 0.0f;
        box(at + 20, 0, 20, 300); // a tall wall to her right
        heroine(at);
        Interface::setItemCount(ItemSkill, SkillWallJump, skill ? 1 : 0);
        hold({Key::L, Key::RightArrow});
        bool clung = false;
        // Stops on the very frame she clings, so the checks below see the start of the cling;
        // without the skill all 60 frames run.
        for (int i = 0; i < 60 && !clung; ++i) {
            frames(1);
            clung = player->wallClinging;
        }
        EXPECT_EQ(clung, skill);
        if (skill) {
            // The wall is on her right, so the jump off it points left.
            EXPECT_EQ(player->getWallJumpDirection(), -1);
            EXPECT_LT(vy(), 0);
            EXPECT_FALSE(player->isDoubleJumpReady());
        }
        releaseAll();
        frames(90);
        EXPECT_FALSE(player->wallClinging); // landing ends it
    }
}

TEST_F(PlayerContactsTest, PushStartsOnlyAgainstALevelPushableBlock) {
    struct Case {
        float blockBottom;
        bool pushes;
    };
    // A block raised by 2 still spans 2 to 26 and stands in her way, but its bottom is not level
    // with her feet.
    for (Case c : {Case{0, true}, Case{2, false}}) {
        const float at = c.pushes ? 0.0f : 500.0f;
        box(at + 20, c.blockBottom, 24, 24, {"Pushable"}, "Pushable");
        heroine(at);
        hold({Key::RightArrow});
        frames(40);
        EXPECT_EQ(player->pushing, c.pushes);
        if (c.pushes) {
            EXPECT_EQ(player->getPushFacing(), 1);
        }
        // No frame runs between this and the next hold, so she sees Right replaced directly by
        // Left.
        releaseAll();
        hold({Key::LeftArrow});
        frames(30);
        releaseAll();
        EXPECT_FALSE(player->pushing);
    }
}

TEST_F(PlayerContactsTest, StandingOnAPushableBlockStartsNoPush) {
    box(-12, 0, 24, 24, {"Pushable"}, "Pushable");
    heroine(0, 70);
    ASSERT_FLOAT_EQ(bottom(), 24);
    hold({Key::RightArrow});
    // Five frames at no more than 1.4 px keep her on top of the block, whose edge is 12 from its
    // middle.
    frames(5);
    EXPECT_FALSE(player->pushing);
    EXPECT_FALSE(player->wallClinging);
}

// Something big that can be hurt, such as a large creature she may land on.
class BigThing final : public GameObject, public Hittable {
public:
    static BigThing* create(Vec2 at) {
        auto* thing = new BigThing();
        thing->init();
        thing->addType("Hittable");
        thing->addType("Big");
        thing->setObjectPosition(at);
        thing->setCollider(Collider::create(40, 20, "Big", "Big", thing));
        thing->syncPosition();
        thing->life = thing->maxLife = 5;
        thing->autorelease();
        return thing;
    }
};

// The dive's landing stomps a big thing only with the blade coming down onto its top.
TEST_F(PlayerContactsTest, TheDiveStompsABigThingOnlyFromAbove) {
    heroine(0);
    BigThing* thing = BigThing::create(Vec2(300, 100)); // its top at 110
    struct Case {
        const char* what;
        bool landed;
        float bladeX, bladeY, bladeYBefore;
        bool stomped;
    };
    // The thing covers x 280 to 320 and y 90 to 110. A stomp needs the blade to come down from 120
    // to 108 over it after landing; level at 104 or off at x 340 it does nothing.
    for (const Case& k : {Case{"from above", true, 300, 108, 120, true},
                          Case{"not landed", false, 300, 108, 120, false},
                          Case{"from the side", true, 300, 104, 104, false},
                          Case{"beside it", true, 340, 108, 120, false}}) {
        // Life, hold time and stomp count are set afresh, as a stomp in one case would spoil the
        // next one's numbers.
        thing->life = 5;
        player->rodeo = true;
        player->rodeoLanded = k.landed;
        player->stompHoldTime = 0;
        player->characterStomps = 0;
        player->getSwordCollider()->setPosition(Vec2(k.bladeX, k.bladeY));
        ContactInfo contact(player->getSwordCollider(), thing->collider);
        // The contact carries the blade's earlier position, while the collider holds the present
        // one; the difference shows the way it moved.
        contact.positionA = Vec2(k.bladeX, k.bladeYBefore);
        player->onTriggerEnter(contact);
        EXPECT_EQ(thing->life, k.stomped ? 4 : 5) << k.what;
        // A stomp holds her for 1/6 s, which is 10 frames at 60 a second.
        EXPECT_FLOAT_EQ(player->stompHoldTime, k.stomped ? 1.0f / 6.0f : 0.0f) << k.what;
        EXPECT_EQ(player->characterStomps, k.stomped ? 1 : 0) << k.what;
    }
    player->rodeo = player->rodeoLanded = false;
}

} // namespace

