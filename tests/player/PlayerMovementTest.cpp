// Scripted play on a flat floor: walking, stopping, turning, running, jumping and double jumping,
// crouching, strikes in the air, looking, the pause request and the HUD's idle timer.
#include "player/PlayerFixture.h"

#include "ui/Interface.h"
#include "world/Camera2D.h"

// Plays short key scripts on a flat floor and checks the heroine's speed, shape, flags and
// animation after exact numbers of 1/60 s frames, so the counts are part of what is tested. Each
// test makes her with heroine(), which lets her settle for 40 frames; where a loop makes several,
// player points to the newest. A key counts as newly pressed only after a frame with it up, which
// is why short pauses stand between presses. Life, item counts and the pause hook are static and
// outlive any one heroine.
USING_NS_CC;
using namespace player_test;

namespace {

class PlayerMovementTest : public PlayerFixture {
protected:
    void SetUp() override {
        // The base builds the room first; the floor then spans x -2000 to 2000 with its top at y =
        // 0.
        PlayerFixture::SetUp();
        box(-2000, -20, 4000, 20);
    }
};

TEST_F(PlayerMovementTest, SettlesStandingOnTheFloor) {
    heroine(0);
    EXPECT_TRUE(player->body->grounded);
    EXPECT_FLOAT_EQ(bottom(), 0);
    // The collider's centre is 8 below her position and its half height is 16, so her position is
    // 24 above her feet.
    EXPECT_EQ(player->collider->getOffset(), Vec2(0, -8));
    frames(30);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(bottom(), 0);
}

TEST_F(PlayerMovementTest, WalksUpToWalkingSpeedAndStopsWhenReleased) {
    heroine(0);
    hold({Key::RightArrow});
    frames(10);
    EXPECT_GT(vx(), 0);
    EXPECT_LT(vx(), 1.4f); // from rest she gathers speed
    frames(30);
    // Equality is meant: her speed is held at the cap of 1.4, not merely close to it.
    EXPECT_FLOAT_EQ(vx(), 1.4f);
    EXPECT_EQ(player->facing, 1);
    EXPECT_FALSE(player->running);
    release({Key::RightArrow});
    frames(14);
    EXPECT_FLOAT_EQ(vx(), 0);
    const float stoppedAt = x();
    frames(10);
    EXPECT_FLOAT_EQ(x(), stoppedAt);
}

TEST_F(PlayerMovementTest, PressingTheOtherWayOnTheGroundTurnsHer) {
    heroine(0);
    hold({Key::LeftArrow});
    frames(1);
    EXPECT_TRUE(player->turning);
    // Facing changes on the first frame of the press, while the sprite is only required to be
    // mirrored two frames later.
    EXPECT_EQ(player->facing, -1);
    frames(2);
    EXPECT_TRUE(player->sprite->isFlippedX());
    frames(40);
    EXPECT_FALSE(player->turning);
    EXPECT_LT(vx(), 0);
}

TEST_F(PlayerMovementTest, DoubleTapStartsTheRunOnlyWhenTheSecondPressLasts) {
    struct Case {
        int secondPressFrames;
        bool runs;
    };
    for (Case c : {Case{20, true}, Case{8, false}}) {
        heroine(static_cast<float>(c.secondPressFrames) * 100);
        // The first tap and the gap last 4 frames each in both cases, so only the length of the
        // second press decides.
        press({Key::RightArrow}, 4);
        frames(4);
        press({Key::RightArrow}, c.secondPressFrames);
        // press() lets the key go but steps no further frame, so this reads the state of the last
        // held frame.
        EXPECT_EQ(player->running, c.runs) << c.secondPressFrames;
        if (c.runs) {
            EXPECT_FLOAT_EQ(player->body->maxVelocity.x, 2.4f);
        }
        frames(20);
        EXPECT_FALSE(player->running); // both sides released: back to walking
    }
}

TEST_F(PlayerMovementTest, RunButtonRunsWhileHeldAndSkidsOnTurning) {
    heroine(0);
    hold({Key::RightArrow, Key::RunKey});
    frames(40);
    EXPECT_TRUE(player->running);
    EXPECT_TRUE(player->isRunByButton());
    EXPECT_FLOAT_EQ(vx(), 2.4f);
    // Against the run she skids before turning.
    release({Key::RightArrow});
    // The run button stays down through the change of direction; only the arrows are swapped.
    hold({Key::LeftArrow});
    frames(2);
    EXPECT_TRUE(player->skidding);
    EXPECT_EQ(player->facing, -1);
    EXPECT_FALSE(player->sprite->isFlippedX()); // still shows the side she turns away from
    frames(60);
    EXPECT_FALSE(player->skidding);
    EXPECT_LT(vx(), 0);
    // Left is held again before any frame runs, so the only change she sees is the released run
    // button.
    releaseAll();
    hold({Key::LeftArrow});
    frames(30);
    EXPECT_FALSE(player->running);
}

TEST_F(PlayerMovementTest, JumpHeightsFollowTheJumpTable) {
    // Held Jump keeps the normal gravity: the standing jump rises about its 36.2 table height,
    // the running jump about 48.2; releasing Jump early cuts it short.
    heroine(0);
    hold({Key::L});
    // She starts with her feet at 0, so the highest bottom is the height of the jump itself.
    const float standing = peakBottomUntilLanded();
    releaseAll();
    // These frames with Jump up make the next hold count as a new press.
    frames(10);
    EXPECT_NEAR(standing, 36.2f, 2.0f);

    hold({Key::RightArrow, Key::RunKey});
    frames(40);
    ASSERT_TRUE(player->running);
    hold({Key::L});
    const float startX = x();
    const float running = peakBottomUntilLanded();
    EXPECT_NEAR(running, 48.2f, 2.0f);
    // 23 frames up and about as many down at 2.4 px a frame.
    EXPECT_NEAR(x() - startX, 2.4f * 46, 2.4f * 4);
    releaseAll();
    frames(40);

    hold({Key::L});
    // Three frames at about 3.7 px bring her some 11 px up; after the release she may rise only a
    // little further, far short of 36.
    frames(3);
    release({Key::L});
    const float cut = peakBottomUntilLanded();
    EXPECT_LT(cut, 26.0f);
    EXPECT_GT(cut, 12.0f);
}

TEST_F(PlayerMovementTest, JumpCountsOnlyOnTheFirstFrameOfThePress) {
    heroine(0);
    hold({Key::L});
    // Called only to wait for the landing; its result is not needed.
    peakBottomUntilLanded();
    frames(5);
    // Still held after landing: no second jump.
    EXPECT_TRUE(player->body->grounded);
    EXPECT_FLOAT_EQ(bottom(), 0);
}

TEST_F(PlayerMovementTest, DoubleJumpNeedsTheSkillAndComesOncePerFlight) {
    // The first round has no skill, and there the second press must leave doubleJumping false.
    for (bool skill : {false, true}) {
        heroine(skill ? 500.0f : 0.0f);
        Interface::setItemCount(ItemSkill, SkillDoubleJump, skill ? 1 : 0);
        press({Key::L}, 12);
        // Jump has to be up for a moment, or the second press would be the first one still held.
        frames(2);
        const float before = vy();
        press({Key::L}, 1);
        EXPECT_EQ(player->doubleJumping, skill);
        if (skill) {
            EXPECT_GT(vy(), before);
            // The vertical acceleration takes the double jump's gravity scale of 3 while this
            // flight lasts.
            EXPECT_FLOAT_EQ(player->body->acceleration.y, 3);
            frames(3);
            const float after = vy();
            press({Key::L}, 1);
            EXPECT_LT(vy(), after); // no third jump
        }
        frames(150);
        EXPECT_TRUE(player->body->grounded);
        // Expected in both rounds: being ready means that the jump is unspent since landing, not
        // that she owns the skill.
        EXPECT_TRUE(player->isDoubleJumpReady());
    }
}

TEST_F(PlayerMovementTest, CrouchShrinksHerCollidersAndHoldsHerStill) {
    heroine(0);
    hold({Key::DownArrow});
    frames(30);
    EXPECT_TRUE(player->crouching);
    EXPECT_FALSE(player->crouchPending);
    EXPECT_TRUE(sizeIs(player->collider, 14, 22));
    // She loses 10 in height, so the centre drops by half of that, from -8 to -13, and her feet
    // stay on the floor: 24 - 13 - 11 = 0.
    EXPECT_EQ(player->collider->getOffset(), Vec2(0, -13));
    EXPECT_TRUE(sizeIs(player->triggerCollider, 10, 22));
    EXPECT_FLOAT_EQ(bottom(), 0);
    // Moving while crouched is a crouch-walk at its own cap.
    hold({Key::RightArrow});
    frames(40);
    // The crouch-walk cap of 1.0 is below the walking 1.4.
    EXPECT_FLOAT_EQ(vx(), 1.0f);
    releaseAll();
    frames(30);
    EXPECT_FALSE(player->crouching);
    EXPECT_TRUE(sizeIs(player->collider, 14, 32));
    EXPECT_FLOAT_EQ(bottom(), 0);
}

TEST_F(PlayerMovementTest, UnderALowCeilingSheStaysCrouched) {
    box(-40, 26, 80, 20); // a ceiling 26 above the floor: room to crouch, not to stand
    // The ceiling ends at x = 40 and she is 7 wide to each side, so at 60 she stands clear of it
    // and can crouch first.
    heroine(60);
    hold({Key::DownArrow});
    frames(20);
    hold({Key::LeftArrow});
    frames(60);
    release({Key::LeftArrow});
    frames(10);
    // Makes sure that she is well under the ceiling before Down is released; otherwise standing up
    // would be right.
    ASSERT_LT(x(), 30);
    release({Key::DownArrow});
    frames(20);
    EXPECT_TRUE(player->crouching);
    EXPECT_TRUE(sizeIs(player->collider, 14, 22));
    // Out from under it she stands up.
    hold({Key::DownArrow, Key::RightArrow});
    // Down stays held on the way out, so she crouch-walks clear and stands only after the release.
    frames(60);
    releaseAll();
    frames(30);
    EXPECT_FALSE(player->crouching);
    EXPECT_TRUE(sizeIs(player->collider, 14, 32));
}

TEST_F(PlayerMovementTest, LandingsHardAndHurtingTakeControlForTheirPose) {
    // Dropped from well above the floor: 80 px is a hard landing, 300 px a hurting one.
    struct Case {
        float drop;
        bool hard;
        int lifeAfter;
    };
    // The hurting drop comes last because life carries over between cases: after it the others
    // would start from 5.
    for (Case c : {Case{20, false, 6}, Case{80, true, 6}, Case{300, true, 5}}) {
        heroine(c.drop * 5);
        // She has settled on the floor, so adding the drop to her position puts her feet exactly
        // that far above it.
        player->setObjectPosition(Vec2(c.drop * 5, y() + c.drop));
        // The first frames are not trusted, as grounded may still hold from before she was lifted.
        for (int i = 0; i < 200 && !(player->body->grounded && i > 2); ++i)
            frames(1);
        // One more frame lets her react to the landing before the pose is checked.
        frames(1);
        EXPECT_EQ(player->hardLanding, c.hard) << c.drop;
        EXPECT_EQ(player->controllable, !c.hard) << c.drop;
        EXPECT_EQ(Interface::life, c.lifeAfter) << c.drop;
        frames(45);
        EXPECT_FALSE(player->hardLanding) << c.drop;
        EXPECT_TRUE(player->controllable) << c.drop;
        EXPECT_FALSE(player->crouching) << c.drop;
    }
}

TEST_F(PlayerMovementTest, AHurtingLandingThatEmptiesLifeKillsWhenThePoseEnds) {
    Interface::life = 1;
    heroine(0);
    int died = 0;
    player->setDeathHook([&] { ++died; });
    player->setObjectPosition(Vec2(0, y() + 300));
    for (int i = 0; i < 200 && !player->hardLanding; ++i)
        frames(1);
    ASSERT_TRUE(player->hardLanding);
    EXPECT_EQ(Interface::life, 0);
    // Life is gone at the landing, but the death hook waits for the pose to end.
    EXPECT_EQ(died, 0);
    frames(40);
    EXPECT_EQ(died, 1);
    // The same death as any other: out of play, hidden from physics, the hook run once.
    EXPECT_TRUE(player->dying);
    EXPECT_TRUE(player->inCutscene);
    EXPECT_FALSE(player->collider->enabled);
    EXPECT_FALSE(player->triggerCollider->enabled);
    EXPECT_FALSE(player->body->active);
    frames(60);
    // A further second passes to show that the hook does not run again while she lies dead.
    EXPECT_EQ(died, 1);
}

TEST_F(PlayerMovementTest, RodeoStartedTwiceKeepsItsCounters) {
    heroine(0);
    player->setRodeo(true);
    player->objectStomps = 3;
    // Starting again while already started must change nothing; a reset here would lose the 3
    // stomps.
    player->setRodeo(true);
    EXPECT_EQ(player->objectStomps, 3);
    EXPECT_FALSE(player->controllable);
    player->setRodeo(false);
    EXPECT_TRUE(player->controllable);
    EXPECT_FALSE(player->rodeo);
}

TEST_F(PlayerMovementTest, StrikesInTheAirFromUpOrDownAlone) {
    struct Case {
        int key;
        AttackKind kind;
    };
    for (Case c : {Case{Key::DownArrow, AttackDown}, Case{Key::UpArrow, AttackUp}}) {
        heroine(c.kind * 300.0f);
        // Six frames of Jump take her off the floor, where Up or Down alone strikes without the
        // attack key.
        press({Key::L}, 6);
        hold({c.key});
        frames(1);
        EXPECT_TRUE(player->attacking);
        EXPECT_EQ(player->attackKind, c.kind);
        frames(1);
        // The down strike takes the crouched shape for its whole length.
        EXPECT_TRUE(sizeIs(player->collider, 14, c.kind == AttackDown ? 22 : 32));
        frames(120);
        releaseAll();
        frames(30);
        EXPECT_FALSE(player->attacking); // ended on landing at the latest
    }
}

TEST_F(PlayerMovementTest, GroundSwingStopsHerAndEnds) {
    heroine(0);
    hold({Key::RightArrow});
    frames(30);
    hold({Key::P});
    frames(1);
    EXPECT_TRUE(player->attacking);
    EXPECT_EQ(player->attackKind, AttackGround);
    // Right is still held, so the zero comes from the swing and not from a released key.
    EXPECT_FLOAT_EQ(player->body->direction.x, 0);
    releaseAll();
    frames(30);
    EXPECT_FALSE(player->attacking);
}

TEST_F(PlayerMovementTest, QuickGroundSwingsRunTheComboAndASlowOneRestartsIt) {
    heroine(0);
    const char* expected[] = {"player_hitup", "player_hitup2", "player_hitup3", "player_hitup"};
    for (int swing = 0; swing < 4; ++swing) {
        // Quick swings begin 19 frames apart, about 0.32 s; these 40 more make it 59 frames,
        // nearly a second, and the combo starts over.
        if (swing == 3) frames(40); // more than 0.5 s since the last swing began
        press({Key::P}, 1);
        ASSERT_TRUE(player->attacking) << swing;
        EXPECT_EQ(player->comboStep, swing % 3) << swing;
        EXPECT_EQ(player->currentAnimation, player->animations[expected[swing]]) << swing;
        frames(18);
        EXPECT_FALSE(player->attacking) << swing;
    }
}

TEST_F(PlayerMovementTest, DashSwingSlidesAtRunSpeedWithoutControl) {
    heroine(0);
    hold({Key::RightArrow, Key::RunKey});
    frames(40);
    hold({Key::P});
    frames(1);
    EXPECT_EQ(player->attackKind, AttackDash);
    EXPECT_FALSE(player->controllable);
    // The run ends with the swing even though the run button is still down.
    EXPECT_FALSE(player->running);
    // 2.4 / 42 is about 0.057, far less than her usual 0.25, so she slides on instead of stopping
    // short.
    EXPECT_FLOAT_EQ(player->body->deceleration.x, 2.4f / 42);
    releaseAll();
    frames(2);
    EXPECT_GT(vx(), 2.0f);
    // Control comes back 0.4 s after the dash animation (18 frames at 40 a second) has ended.
    frames(30);
    EXPECT_FALSE(player->controllable);
    // The animation takes 27 frames and the wait 24, 51 in all. The check above falls at frame 33,
    // after the animation but inside the wait; the next one falls at frame 57.
    frames(24);
    EXPECT_TRUE(player->controllable);
    EXPECT_FALSE(player->attacking);
}

TEST_F(PlayerMovementTest, LookingUpMovesTheCameraAfterASecond) {
    heroine(0);
    Camera2D* camera = Camera2D::create();
    // Keeps the camera alive across the frames below, since a created object is otherwise owned
    // only by the autorelease pool.
    camera->retain();
    player->setCamera(camera);
    hold({Key::UpArrow});
    // 55 frames are 0.92 s, just short of the second; ten more make 1.08 s and the camera has its
    // new target.
    frames(55);
    EXPECT_FLOAT_EQ(camera->slideTarget.y, 0);
    frames(10);
    EXPECT_EQ(camera->slideTarget, Vec2(0, -40));
    releaseAll();
    frames(1);
    EXPECT_EQ(camera->slideTarget, Vec2(0, 0));
    // She must drop her pointer before the camera is released, or she would be left with a
    // dangling one.
    player->setCamera(nullptr);
    camera->release();
}

TEST_F(PlayerMovementTest, PauseOpensOnceOnTheFirstFrameAndNeedsLife) {
    heroine(0);
    std::vector<bool> opened;
    // Each call appends one entry, so the list's size counts the openings and its values tell
    // whether saving was offered.
    PlayerObject::openPauseMenu = [&](GameController*, Sprite*, bool saveAllowed) {
        opened.push_back(saveAllowed);
    };
    // Held for ten frames, the key still opens the menu just once.
    press({Key::Escape}, 10);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0]);
    frames(2);
    player->controllable = false;
    press({Key::Escape}, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[1]); // no saving while she is not under control
    player->controllable = true;
    Interface::life = 0;
    press({Key::Escape}, 1);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PlayerMovementTest, AScriptedSceneSkipsSteeringUntilSheLandsWhenAskedTo) {
    heroine(0);
    player->inCutscene = true;
    player->controllable = false;
    player->setUnlockOnLanding(true);
    player->setObjectPosition(Vec2(0, y() + 40)); // thrown into the air
    // Clears the floor she settled on, so that she counts as airborne and not as already landed.
    player->body->setPlatform(nullptr);
    // Right stays held to the end: it moves nothing during the scene, and the same press steers
    // her once she has landed.
    hold({Key::RightArrow});
    frames(5);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(player->inCutscene);
    frames(40);
    EXPECT_FALSE(player->inCutscene);
    EXPECT_TRUE(player->controllable);
    // The request is used up by the landing that fulfils it.
    EXPECT_FALSE(player->isUnlockOnLanding());
    frames(30);
    EXPECT_GT(x(), 0);
}

TEST_F(PlayerMovementTest, HudPanelsShowAfterFiveIdleSecondsAndHideOnAction) {
    heroine(0);
    // With the 40 settling frames this makes 290, or 4.83 s, still under five; the next 60 take it
    // to 5.83 s.
    frames(250);
    EXPECT_FALSE(Interface::panelsShown);
    frames(60);
    EXPECT_TRUE(Interface::panelsShown);
    press({Key::RightArrow}, 1);
    EXPECT_FALSE(Interface::panelsShown);
    // The timer counts down, so any action puts it back to its full 5 s.
    EXPECT_FLOAT_EQ(player->getHudIdleTimer(), 5.0f);
}

TEST_F(PlayerMovementTest, IdleLookComesAfterTheDrawnDelay) {
    GameRandom::script(std::vector<int>(2000, 0)); // every draw gives the shortest delay, 8 s
    heroine(0);
    // Stays at -1 if the look never comes; then 39 fails the lower bound below.
    int firstLook = -1;
    for (int frame = 0; frame < 9 * 60 && firstLook < 0; ++frame) {
        frames(1);
        if (player->currentAnimation == player->animations["player_look"]) firstLook = frame;
    }
    // Made, a few frames falling onto the floor, then 8 s of standing.
    EXPECT_GE(firstLook + 40, 8 * 60);
    // Adding the 40 settling frames counts from her creation: 480 frames are the 8 s, and 12 more
    // allow for the fall to the floor.
    EXPECT_LE(firstLook + 40, 8 * 60 + 12);
}

} // namespace
