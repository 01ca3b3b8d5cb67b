// The heroine's timed states on the fixture room: landings, the hurt end and blink, the rodeo dive,
// bounces, recoils, the animation she shows, the sword's cutting frames, her footsteps and swings.
#include "player/PlayerFixture.h"

#include "audio/AudioStrut.h"
#include "audio/RecordingSoundEngine.h"

#include "effects/SpriteBatchShader.h"
#include "core/SteamManager.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include "SteamApi.h"
#include "SteamStore.h"

#include <algorithm>
#include <functional>

// Drives the heroine through states that run on a clock or an animation frame, and checks when
// they begin, what they show and sound like meanwhile, and when they give control back. A test
// places a new heroine on a wide floor, brings her into a state with keys or by writing her fields
// directly, then steps a counted number of frames and reads the result. Counts are chosen just
// short of and just past a limit at sixty frames a second, so a change of timing shows up as a
// failure. Sounds go to a recording engine whose list grows through a test, and random draws are
// scripted where they would decide the outcome.
USING_NS_CC;
using namespace player_test;

namespace {

// Adds to the player fixture a floor from -2000 to 2000 with its top at y 0, the effects sheet and
// a sound recorder. Tests that loop over cases spread them along x inside that floor, so a wall or
// a leftover of one case is out of reach of the next.
class PlayerTimingTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The sword's sparks go into a batch node made from this sheet; fxBatch looks it up by the
        // same sheet name.
        loadSpriteSheetFromArchive("fxs.dat", "fxsSpriteSheet");
        box(-2000, -20, 4000, 20);
        recorder = RecordingSoundEngine::make();
        SoundEngine::setInstance(recorder);
        // The tests go on using the raw pointer after this release, so it relies on SoundEngine
        // keeping its own reference from the line before until TearDown clears the instance.
        recorder->release();
    }

    void TearDown() override {
        // Takes the recorder out before the base fixture tears down; the recorder pointer must not
        // be used after this.
        SoundEngine::setInstance(nullptr);
        PlayerFixture::TearDown();
    }

    // A new heroine at x in place of the last one, so only one listens to the keys.
    void fresh(float at) {
        // The old heroine is destroyed first and then the fixture's reference is dropped; the
        // pointer is cleared so that nothing reads her before heroine() sets the new one. State
        // outside her, such as the recorded sounds, is not reset here.
        if (player) {
            player->destroyObject();
            player->release();
            player = nullptr;
        }
        heroine(at);
    }

    // The name of the animation she shows, "" for none.
    std::string shown() const {
        // Finds the name by comparing pointers with the current animation. The null check matters:
        // an entry without an animation would otherwise match when nothing is playing, and its
        // name would be returned instead of "".
        for (const auto& entry : player->animations)
            if (entry.second && entry.second == player->currentAnimation) return entry.first;
        return "";
    }
    int frameIndex() const { return player->getCurrentFrameIndex(); }

    // Lifts her by `height` and lets the next frames take her off the floor.
    void lift(float height) {
        player->setObjectPosition(Vec2(x(), y() + height));
        // Moving her is not enough: the platform and the grounded flag still describe the floor
        // she stood on, and both have to go for her to count as airborne at once.
        player->body->setPlatform(nullptr);
        player->body->grounded = false;
    }

    // Runs until she stands on something, then one frame more so the landing's effects are in
    // place. The i > 2 makes it run at least three frames before it believes the grounded flag,
    // which may still be set from before. If the limit runs out it returns without failing, so the
    // caller's own checks must notice.
    void landAndSettle(int limit = 400) {
        for (int i = 0; i < limit && !(player->body->grounded && i > 2); ++i)
            frames(1);
        frames(1);
    }

    std::vector<int>& sounds() { return recorder->effects; }
    // Counts over everything heard since the list was last cleared, which may span several cases
    // of a loop.
    long countOf(int id) { return std::count(sounds().begin(), sounds().end(), id); }

    cocos2d::Node* fxBatch() { return LayersGesture::getBatchNode(6, "fxsSpriteSheet6", "fxsSpriteSheet"); }

    // Borrowed: the reference made in SetUp has already been released.
    RecordingSoundEngine* recorder = nullptr;
};

// --- falls and landings
// -------------------------------------------------------------------------------------

TEST_F(PlayerTimingTest, AnAirSwingUnderWayAtTouchdownPreventsHardAndHurtingLandings) {
    // The higher drop is the telling one: the wall test below shows that 300 px without a swing or
    // a cling ends in a hard landing and costs a life. Here life stays at 6 for both heights.
    for (float drop : {80.0f, 300.0f}) {
        fresh(drop * 5);
        lift(drop);
        frames(2);
        // Waits until her feet are within 15 px of the floor, so that the swing is still under way
        // when she touches down. Started much higher, it could end in the air and the landing
        // would be an ordinary one.
        for (int i = 0; i < 200 && bottom() > 15; ++i)
            frames(1);
        press({Key::P}, 1);
        ASSERT_TRUE(player->attacking) << drop;
        ASSERT_EQ(player->attackKind, AttackAir) << drop;
        landAndSettle();
        EXPECT_TRUE(player->attacking) << drop; // carried over into the ground swing
        EXPECT_FALSE(player->hardLanding) << drop;
        EXPECT_EQ(Interface::life, 6) << drop;
        EXPECT_EQ(countOf(AudioStrut::player_fallimpact), 0) << drop; // no impact sound
        // Half a second later the carried swing must have let go of her controls as well.
        frames(30);
        EXPECT_TRUE(player->controllable) << drop;
    }
}

TEST_F(PlayerTimingTest, SlidingDownAWallStartsTheFallMeasureAgain) {
    // The same 300 px drop beside a wall: with the wall skill she clings and slides, without it she
    // falls the whole way and is hurt.
    for (bool skill : {true, false}) {
        const float at = skill ? 0.0f : 600.0f;
        // The wall's left side is 20 px to the right of her and it is 400 px high, more than the
        // 300 px drop, so she has it beside her all the way down.
        box(at + 20, 0, 20, 400);
        fresh(at);
        Interface::setItemCount(ItemSkill, SkillWallJump, skill ? 1 : 0);
        lift(300);
        hold({Key::RightArrow});
        bool clung = false;
        // The same wait as landAndSettle, written out because wallClinging has to be sampled every
        // frame: by the time she stands on the floor it may be false again.
        for (int i = 0; i < 500 && !(player->body->grounded && i > 2); ++i) {
            frames(1);
            clung = clung || player->wallClinging;
        }
        frames(1);
        EXPECT_EQ(clung, skill);
        EXPECT_EQ(player->hardLanding, !skill) << skill;
        EXPECT_EQ(Interface::life, skill ? 6 : 5) << skill;
        releaseAll();
        frames(60);
    }
}

TEST_F(PlayerTimingTest, DownStrikeBouncesAreCappedAndTenInARowEarnTheAchievement) {
    // The store is emptied before Steam starts, so an achievement left by an earlier test cannot
    // pass for one earned here.
    SteamStore::getInstance()->reset();
    steamAvailable = SteamAPI_Init();
    ASSERT_TRUE(steamAvailable);
    SteamManager::getInstance()->achievements = new CSteamAchievements();
    SteamManager::updateSteam(0.0f);
    // Asks Steam's user stats instead of the game's counter, so it proves the unlock got through.
    // If the call fails, done keeps its false.
    auto achieved = [] {
        bool done = false;
        SteamUserStats()->GetAchievement("ACH_BOUNCE", &done);
        return done;
    };

    fresh(0);
    // The launch speed is the fall speed turned upward, never below 2 nor above the jump speed.
    struct Speed {
        float before, after;
    };
    // A fall of -3 is turned into 3 as it is; -0.5 would give 0.5 and is raised to 2; -6 would
    // give 6 and is held at the jump speed.
    for (Speed s : {Speed{-6.0f, player->getJumpVelocity()}, Speed{-0.5f, 2.0f}, Speed{-3.0f, 3.0f}}) {
        lift(100);
        player->body->velocity.y = s.before;
        player->downStrikeLanded = true;
        // Called directly instead of running a frame, so no gravity or movement is added to the
        // launch speed before it is compared.
        player->updateFallAndLanding(kDt);
        EXPECT_FLOAT_EQ(vy(), s.after) << s.before;
        EXPECT_FALSE(player->downStrikeLanded);
        landAndSettle();
    }

    // Fakes landed down strikes by setting the flag and letting four frames use it. She must stay
    // airborne throughout, since touching the ground resets the count. The ASSERT leaves this
    // lambda alone, not the test around it.
    auto bounce = [&](int times) {
        for (int i = 0; i < times; ++i) {
            player->downStrikeLanded = true;
            frames(4);
            ASSERT_FALSE(player->body->grounded);
        }
    };
    // Touching the ground in between starts the count again.
    lift(400);
    frames(2);
    // Nine bounces, a landing and one more make ten in total but not in a row, so the achievement
    // must stay locked. After the next landing, nine leave it locked and the tenth unlocks it.
    bounce(9);
    EXPECT_EQ(player->getBounceCount(), 9);
    landAndSettle();
    EXPECT_EQ(player->getBounceCount(), 0);
    lift(400);
    frames(2);
    bounce(1);
    EXPECT_FALSE(achieved());

    landAndSettle();
    lift(400);
    frames(2);
    bounce(9);
    EXPECT_FALSE(achieved());
    bounce(1);
    EXPECT_TRUE(achieved());

    // These are globals shared by the whole test process, so they are put back for the tests that
    // follow. The achievements object is deleted while the Steam API is still running.
    delete SteamManager::getInstance()->achievements;
    SteamManager::getInstance()->achievements = nullptr;
    SteamAPI_Shutdown();
    steamAvailable = false;
    SteamStore::getInstance()->reset();
}

TEST_F(PlayerTimingTest, StompHoldKeepsHerStillThenGivesBackTheSpeed) {
    fresh(0);
    lift(200);
    frames(2);
    // A twelfth of a second is five frames: the first four below fall inside the hold, the two
    // after them run past its end.
    player->stompHoldTime = 1.0f / 12.0f;
    player->stompVelocity = -2.5f;
    const float heldAt = y();
    frames(4);
    EXPECT_NEAR(y(), heldAt, 1.0f); // only the gravity of each frame moves her
    frames(2);
    // Below -2.5 and not equal to it, because gravity has already added to the speed that was
    // given back.
    EXPECT_LT(vy(), -2.5f);
}

// --- hurt, blink and the rodeo --------------------------------------------------------------------------

TEST_F(PlayerTimingTest, HurtEndsAfterHalfASecondOrDiesOnceFadedInWithoutLife) {
    // Half a second is thirty frames: after 25 she is still hurt, after 32 it has ended. With life
    // 0 she loses control to a cutscene at that point, and the death waits until her opacity,
    // started at 40, is full again; after 46 frames it has happened.
    for (int life : {6, 0}) {
        fresh(life * 200.0f);
        int died = 0;
        player->setDeathHook([&] { ++died; });
        Interface::life = life;
        player->hurt = true;
        player->hurtClock = 0;
        player->controllable = false;
        player->sprite->setOpacity(40);
        const float startX = x();
        frames(25);
        EXPECT_TRUE(player->hurt) << life;
        EXPECT_LT(x(), startX) << life; // pushed back from where she faces
        EXPECT_EQ(shown(), "player_damage") << life;
        frames(7);
        if (life > 0) {
            EXPECT_FALSE(player->hurt);
            EXPECT_TRUE(player->controllable);
            EXPECT_FLOAT_EQ(vx(), 0);
            EXPECT_EQ(died, 0);
        } else {
            EXPECT_TRUE(player->inCutscene);
            EXPECT_EQ(died, 0); // the fade-in comes first
            frames(14);
            EXPECT_EQ(died, 1);
            EXPECT_TRUE(player->dying);
            EXPECT_FALSE(player->hurt);
            EXPECT_EQ(player->sprite->getOpacity(), 255);
            // Another half second shows that the death hook is not called a second time.
            frames(30);
            EXPECT_EQ(died, 1);
        }
        // The hook holds a reference to this pass's died, so it must be gone before that variable
        // is.
        player->setDeathHook(nullptr);
    }
}

TEST_F(PlayerTimingTest, BlinkPulsesForASecondThenShowsHerFully) {
    fresh(0);
    player->flashing = true;
    player->flashClock = 0;
    int lowest = 255;
    // 55 frames stay inside the one-second blink and the ten after them pass its end. The lowest
    // opacity is collected over the whole stretch because a single frame could fall on a bright
    // part of the pulse.
    for (int i = 0; i < 55; ++i) {
        frames(1);
        lowest = std::min(lowest, static_cast<int>(player->sprite->getOpacity()));
    }
    EXPECT_LT(lowest, 50);
    EXPECT_TRUE(player->flashing);
    frames(10);
    EXPECT_FALSE(player->flashing);
    EXPECT_EQ(player->sprite->getOpacity(), 255);
}

TEST_F(PlayerTimingTest, RodeoHoversDivesWithAfterImagesSmashesAndEndsCrouched) {
    fresh(0);
    Camera2D* camera = Camera2D::create();
    // A created cocos2d object is autoreleased, so the test keeps its own reference for as long as
    // the camera is used and checked.
    camera->retain();
    player->setCamera(camera);
    lift(150);
    frames(2);
    player->setRodeo(true);
    frames(1);
    // Measured after the first rodeo frame, so the fall of the two frames before it does not count
    // against the hover.
    const float hoverY = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), hoverY);
    EXPECT_EQ(shown(), "player_rodeo");
    EXPECT_EQ(player->attackKind, AttackDown);
    frames(14); // the wind-up is over: the dive
    EXPECT_FLOAT_EQ(vy(), -6.0f);
    EXPECT_EQ(shown(), "player_hitfall");
    EXPECT_GT(player->sprite->getParent()->getChildrenCount(), 1); // after-images beside her
    // At 6 px a frame the 150 px take about 25 frames, well under the limit of 60.
    for (int i = 0; i < 60 && !player->rodeoLanded; ++i)
        frames(1);
    ASSERT_TRUE(player->rodeoLanded);
    EXPECT_EQ(player->attackKind, AttackSmash);
    EXPECT_EQ(countOf(AudioStrut::guardian_punchimpact), 1);
    EXPECT_TRUE(camera->shaking);
    for (int i = 0; i < 40 && player->rodeo; ++i)
        frames(1);
    EXPECT_FALSE(player->rodeo);
    EXPECT_FALSE(player->attacking);
    EXPECT_TRUE(player->crouching || player->crouchPending); // she gets up from a crouch
    EXPECT_TRUE(player->controllable);
    EXPECT_FALSE(camera->shaking);
    frames(20);
    EXPECT_EQ(player->sprite->getParent()->getChildrenCount(), 1); // the after-images faded away
    // The camera is taken from her before the test gives up its reference, so she is not left
    // pointing at a freed one.
    player->setCamera(nullptr);
    camera->release();
}

TEST_F(PlayerTimingTest, StompsEndTheRideWhileSheFalls) {
    struct Case {
        int characterStomps, objectStomps;
        bool downHeld, ends;
    };
    // Without Down, one character stomp or four object stomps end the ride. With Down held those
    // same numbers do not, while twice as many do: two characters or eight objects. The values
    // between four and eight objects are not covered.
    const Case cases[] = {{1, 0, false, true}, {1, 0, true, false}, {2, 0, true, true},
                          {0, 4, false, true}, {0, 4, true, false}, {0, 8, true, true}};
    int n = 0;
    for (Case c : cases) {
        fresh(n++ * 100.0f);
        lift(300);
        frames(2);
        player->setRodeo(true);
        frames(24); // past the wind-up, diving
        if (c.downHeld) hold({Key::DownArrow});
        frames(1);
        // She must still be riding before the counts are written; otherwise a ride that had
        // already ended would pass as one ended by stomps.
        ASSERT_TRUE(player->rodeo);
        player->characterStomps = c.characterStomps;
        player->objectStomps = c.objectStomps;
        frames(1);
        EXPECT_EQ(!player->rodeo, c.ends) << c.characterStomps << " " << c.objectStomps << " " << c.downHeld;
        releaseAll();
        landAndSettle();
        frames(30);
    }
}

// --- sword bounce and knock-back -------------------------------------------------------------------------

TEST_F(PlayerTimingTest, KnockBackPushesAtForceOverFifteenUntilTheRecoilEnds) {
    fresh(0);
    // A force of -40 gives a speed of -2 with the cap set to 2. Five frames at 2 px each make the
    // 10 px checked below, and after twelve frames she has her controls back.
    player->knockBack(-40);
    EXPECT_FLOAT_EQ(vx(), -2.0f);
    EXPECT_FLOAT_EQ(player->body->maxVelocity.x, 2.0f);
    EXPECT_FALSE(player->controllable);
    const float startX = x();
    frames(5);
    EXPECT_FLOAT_EQ(vx(), -2.0f); // no recoil braking: the push keeps its speed and cap
    EXPECT_FLOAT_EQ(player->body->maxVelocity.x, 2.0f);
    EXPECT_NEAR(x(), startX - 10.0f, 0.05f);
    frames(7);
    EXPECT_TRUE(player->controllable);
    EXPECT_FALSE(player->hasSwingStruck());
}

TEST_F(PlayerTimingTest, DeflectedTwiceInOneSwingSparksOnceAndRecoils) {
    fresh(0);
    press({Key::P}, 1);
    ASSERT_TRUE(player->attacking);
    // Counted after the swing has begun, so anything the swing itself put into the batch is not
    // taken for a spark.
    const ssize_t sparksBefore = fxBatch()->getChildrenCount();
    player->deflectSword();
    // The second call in the same swing must add neither a sound nor a spark.
    player->deflectSword();
    EXPECT_EQ(countOf(AudioStrut::player_swordimpact), 1);
    EXPECT_EQ(fxBatch()->getChildrenCount(), sparksBefore + 1);
    frames(1);
    // Pushed back the other way from her facing at a slow cap.
    EXPECT_FLOAT_EQ(player->body->direction.x, -1.0f);
    EXPECT_FLOAT_EQ(player->body->maxVelocity.x, 1.0f);
    EXPECT_FALSE(player->controllable);
    frames(12);
    EXPECT_TRUE(player->controllable);
    // Back at her walking cap; leaving the recoil's 1.0 in place would keep her slow afterwards.
    EXPECT_FLOAT_EQ(player->body->maxVelocity.x, 1.4f);
}

// --- the animation she shows
// --------------------------------------------------------------------------------

TEST_F(PlayerTimingTest, AnimationFollowsTheFirstMatchingState) {
    fresh(0);
    struct Case {
        const char* expected;
        std::function<void(PlayerObject*)> set;
    };
    const Case cases[] = {
        {"player_death", [](PlayerObject* p) { p->dying = p->onRope = p->hurt = true; }},
        {"player_climbstay", [](PlayerObject* p) { p->onRope = p->hurt = true; }},
        {"player_damage", [](PlayerObject* p) { p->hurt = p->floating = true; }},
        {"player_crouch", [](PlayerObject* p) { p->hurt = p->crouching = true, p->uncrouchBlockers = 1; }},
        {"player_stand", [](PlayerObject* p) { p->hurt = p->hurtRecoilDone = true; }},
        {"player_marche", [](PlayerObject* p) { p->floating = true, p->body->velocity.x = 1; }},
        {"player_stand", [](PlayerObject* p) { p->floating = p->pushing = true; }},
        {"player_hitup", [](PlayerObject* p) { p->floating = p->attacking = true, p->comboStep = 2; }},
        {"player_musicom", [](PlayerObject* p) { musicomOpen = p->pushing = true; }},
        {"player_push", [](PlayerObject* p) { p->pushing = p->rodeo = true; }},
        {"player_rodeo", [](PlayerObject* p) { p->rodeo = p->rodeoStarting = p->rodeoLanded = true; }},
        {"player_rodeohit", [](PlayerObject* p) { p->rodeo = p->rodeoLanded = true; }},
        {"player_hitfall", [](PlayerObject* p) { p->rodeo = p->wallClinging = true; }},
        {"player_straff", [](PlayerObject* p) { p->wallClinging = true; }},
        {"player_vigor_straffattack",
         [](PlayerObject* p) { p->wallClinging = p->attacking = p->vigorAttack = true; }},
        {"player_hitcrouch", [](PlayerObject* p) { p->crouching = p->attacking = true; }},
        {"player_crouchvigorattack",
         [](PlayerObject* p) { p->crouching = p->attacking = p->vigorAttack = true; }},
        {"player_crouchwalk", [](PlayerObject* p) { p->crouching = true, p->body->direction.x = 2; }},
        {"player_fallhard", [](PlayerObject* p) { p->hardLanding = p->crouchPending = true; }},
        {"player_mid", [](PlayerObject* p) { p->crouching = p->crouchPending = true; }},
        {"player_hitdash", [](PlayerObject* p) { p->attacking = true, p->attackKind = AttackDash; }},
        {"player_hitup3", [](PlayerObject* p) { p->attacking = p->running = true, p->comboStep = 2; }},
        {"player_vigorattack",
         [](PlayerObject* p) { p->attacking = p->vigorAttack = true, p->comboStep = 1; }},
        {"player_slide", [](PlayerObject* p) { p->running = p->skidding = p->turning = true; }},
        {"player_run", [](PlayerObject* p) { p->running = p->turning = true; }},
        {"player_turn1", [](PlayerObject* p) { p->turning = true, p->body->velocity.x = 1; }},
        {"player_marche", [](PlayerObject* p) { p->idleLook = true, p->body->velocity.x = -1; }},
        {"player_look", [](PlayerObject* p) { p->idleLook = true; }},
        {"player_hitfall",
         [](PlayerObject* p) { p->body->grounded = false, p->attacking = true, p->attackKind = AttackDown; }},
        {"player_hitjump",
         [](PlayerObject* p) { p->body->grounded = false, p->attacking = true, p->attackKind = AttackUp; }},
        {"player_vigorattackjump",
         [](PlayerObject* p) {
             p->body->grounded = false, p->attacking = p->vigorAttack = true, p->attackKind = AttackAir;
         }},
        {"player_doublejump", [](PlayerObject* p) { p->body->grounded = false, p->doubleJumping = true; }},
        {"player_fall", [](PlayerObject* p) { p->body->grounded = false, p->body->velocity.y = -1; }},
    };
    // Must clear whatever a case can set, the global musicomOpen included; a case using a new flag
    // needs that flag added here, or it leaks into the cases after it. Stopping the animation
    // keeps the previous case's picture from being read as this one's.
    auto neutral = [](PlayerObject* p) {
        p->dying = p->onRope = p->hurt = p->hurtRecoilDone = p->floating = p->pushing = false;
        p->rodeo = p->rodeoStarting = p->rodeoLanded = p->wallClinging = p->crouching = false;
        p->crouchPending = p->hardLanding = p->attacking = p->vigorAttack = p->jumping = false;
        p->running = p->skidding = p->turning = p->idleLook = p->doubleJumping = p->doubleJumpFalling = false;
        musicomOpen = false;
        p->uncrouchBlockers = 0;
        p->attackKind = AttackGround;
        p->comboStep = 0;
        p->body->grounded = true;
        p->body->velocity = Vec2::ZERO;
        p->body->direction.x = 0;
        p->stopAnimation();
    };
    for (const Case& c : cases) {
        neutral(player);
        c.set(player);
        // Called by itself, without a frame, so the update of her movement and timers cannot
        // change the flags just set.
        player->updateAnimation();
        EXPECT_EQ(shown(), c.expected);
    }
    // musicomOpen outlives this heroine, so it has to be closed again for later tests.
    neutral(player);
}

// The flags are switched by hand and no frame runs in between. Index 4 after the change can
// therefore only have been carried over from the wall swing; a swing started afresh would show
// index 0.
TEST_F(PlayerTimingTest, AWallSwingCarriedOntoTheGroundGoesOnFromItsFrame) {
    fresh(0);
    player->body->grounded = false;
    player->wallClinging = player->attacking = true;
    player->updateAnimation();
    ASSERT_EQ(shown(), "player_straffattack");
    player->currentAnimate->gotoFrame(4);
    player->wallClinging = false;
    player->body->grounded = true;
    player->comboStep = 1;
    player->updateAnimation();
    EXPECT_EQ(shown(), "player_hitup");
    EXPECT_EQ(frameIndex(), 4);
}

TEST_F(PlayerTimingTest, TheIdleLookPlaysToItsEndThenSheStandsAgain) {
    // Scripted before she is created, so that draws made during her creation are zeros too. The
    // script is long enough that frequent draws over the nine seconds below do not use it up.
    GameRandom::script(std::vector<int>(2000, 0));
    fresh(0);
    int lookFrames = 0;
    for (int frame = 0; frame < 9 * 60; ++frame) {
        frames(1);
        // Counts the frames of the first look and stops at the first frame after it, which is the
        // one whose animation is checked at the end.
        if (shown() == "player_look")
            ++lookFrames;
        else if (lookFrames > 0)
            break;
    }
    // Eight frames at 20 a second.
    EXPECT_GE(lookFrames, 22);
    // Eight animation frames at 20 a second last 0.4 s, or 24 game frames; the bounds leave two on
    // either side.
    EXPECT_LE(lookFrames, 26);
    EXPECT_EQ(shown(), "player_stand");
}

TEST_F(PlayerTimingTest, AFallShowsItsFirstFramesOnceThenLoopsFromTheFourth) {
    fresh(0);
    lift(400);
    std::vector<int> indexes;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        if (shown() == "player_fall") indexes.push_back(frameIndex());
    }
    ASSERT_GT(indexes.size(), 40u);
    EXPECT_EQ(indexes.front(), 0);
    // Index 3 belongs to both the first run through and the loop, so the search is for the first
    // index beyond it. From there on none may be below 3, and finding 3 again proves that the loop
    // went back to it and not to 0.
    const auto looped = std::find_if(indexes.begin(), indexes.end(), [](int i) { return i > 3; });
    ASSERT_NE(looped, indexes.end());
    EXPECT_TRUE(std::all_of(looped, indexes.end(), [](int i) { return i >= 3; }));
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), 5), indexes.end());
    EXPECT_NE(std::find(looped, indexes.end(), 3), indexes.end()); // the loop came round
}

// --- the sword
// --------------------------------------------------------------------------------------------------

TEST_F(PlayerTimingTest, TheSwordCutsOnlyOnItsSwingFramesAndSoundsOnce) {
    struct Case {
        const char* what;
        AttackKind kind;
        int firstCut, lastCut; // frame indexes with the blade out
        Vec2 offset;
        AudioStrut::SoundsFXs sound;
    };
    const Case cases[] = {
        {"ground", AttackGround, 5, 7, Vec2(14, -6), AudioStrut::player_attaque},
        {"ground facing left", AttackGround, 5, 7, Vec2(-14, -6), AudioStrut::player_attaque},
        {"crouched", AttackCrouch, 5, 7, Vec2(14, -18), AudioStrut::player_attaque},
        {"dash", AttackDash, 4, 15, Vec2(14, -4), AudioStrut::player_dashattaque},
    };
    int n = 0;
    for (const Case& c : cases) {
        fresh(n++ * 400.0f);
        sounds().clear();
        // What she is doing when the sword key goes down decides the kind of swing: crouched,
        // running for a dash, or standing. For the left-facing case a two-frame tap turns her, and
        // she then gets half a second to come to rest.
        if (c.kind == AttackCrouch) {
            hold({Key::DownArrow});
            frames(30);
        } else if (c.kind == AttackDash) {
            hold({Key::RightArrow, Key::RunKey});
            frames(40);
            release({Key::RightArrow, Key::RunKey});
        } else if (c.offset.x < 0) {
            press({Key::LeftArrow}, 2);
            frames(30);
        }
        press({Key::P}, 1);
        ASSERT_TRUE(player->attacking) << c.what;
        ASSERT_EQ(player->attackKind, c.kind) << c.what;
        const std::string swing = shown();
        std::vector<int> cutAt;
        for (int i = 0; i < 60 && player->attacking; ++i) {
            frames(1);
            // The attack may outlast its animation by a frame; once another one shows, its frame
            // index says nothing about the blade.
            if (shown() != swing) continue;
            const bool out = frameIndex() >= c.firstCut && frameIndex() <= c.lastCut;
            EXPECT_EQ(player->getSwordCollider()->enabled, out) << c.what << " index " << frameIndex();
            if (player->getSwordCollider()->enabled) {
                cutAt.push_back(frameIndex());
                // Placed before the frame's move: her side of the blade, not where she went since.
                EXPECT_EQ(player->getSwordCollider()->getOffset(), Vec2(std::fabs(c.offset.x), c.offset.y))
                    << c.what;
                const float side = player->getSwordCollider()->getPosition().x - player->getPosition().x;
                EXPECT_EQ(side > 0, c.offset.x > 0) << c.what;
            }
        }
        EXPECT_FALSE(player->attacking) << c.what;
        EXPECT_FALSE(player->getSwordCollider()->enabled) << c.what;
        ASSERT_FALSE(cutAt.empty()) << c.what;
        // First and last cutting index together show that the whole window was reached, which the
        // comparison in the loop alone would not if the swing broke off early.
        EXPECT_EQ(cutAt.front(), c.firstCut) << c.what;
        EXPECT_EQ(cutAt.back(), c.lastCut) << c.what;
        // One swing sound of either kind in total, and the next check makes sure it is the right
        // one. Footsteps from the run-up do not disturb this, since the counts go by sound id.
        EXPECT_EQ(countOf(AudioStrut::player_attaque) + countOf(AudioStrut::player_dashattaque), 1) << c.what;
        EXPECT_EQ(countOf(c.sound), 1) << c.what;
        releaseAll();
        frames(30);
    }
}

TEST_F(PlayerTimingTest, UpAndDownStrikesCutAllAlongUntilTheyEnd) {
    struct Case {
        int key;
        AttackKind kind;
    };
    for (Case c : {Case{Key::UpArrow, AttackUp}, Case{Key::DownArrow, AttackDown}}) {
        fresh(c.kind * 300.0f);
        // A short jump comes first, because Up and Down start these strikes in the air without the
        // sword key.
        press({Key::L}, 4);
        hold({c.key});
        frames(1);
        ASSERT_EQ(player->attackKind, c.kind);
        int cutting = 0;
        for (int i = 0; i < 10 && player->attacking; ++i) {
            frames(1);
            EXPECT_TRUE(player->getSwordCollider()->enabled) << c.kind;
            const Vec2 offset = player->getSwordCollider()->getOffset();
            if (c.kind == AttackUp) {
                EXPECT_FLOAT_EQ(offset.x, 4);
                EXPECT_GE(offset.y, 6);
            } else {
                EXPECT_LE(offset.y, -24);
            }
            ++cutting;
        }
        // Ten means that the strike lasted through all the frames looked at; had it ended early,
        // the checks in the loop would simply have run fewer times.
        EXPECT_EQ(cutting, 10) << c.kind;
        releaseAll();
        landAndSettle();
        EXPECT_FALSE(player->attacking) << c.kind;
        EXPECT_FALSE(player->getSwordCollider()->enabled) << c.kind;
    }
}

// --- footsteps
// --------------------------------------------------------------------------------------------------

TEST_F(PlayerTimingTest, FootstepsSoundOnceOnTheirFrames) {
    struct Case {
        bool run;
        std::vector<int> stepFrames;
        int expectedSteps;
    };
    const Case cases[] = {{false, {4, 10}, 4}, {true, {5}, 5}};
    int n = 0;
    for (const Case& c : cases) {
        fresh(n++ * 1000.0f);
        if (c.run) hold({Key::RunKey});
        hold({Key::RightArrow});
        const std::string gait = c.run ? "player_run" : "player_marche";
        // The gait has to be showing before the draws are scripted, as whatever happens on the way
        // to it could use up or shift them.
        for (int i = 0; i < 40 && shown() != gait; ++i)
            frames(1);
        ASSERT_EQ(shown(), gait);
        // From here on the only draws are the steps' own.
        GameRandom::script({1, 2, 3, 0, 1});
        sounds().clear();
        int previous = frameIndex();
        int steps = 0;
        for (int i = 0; i < (c.run ? 70 : 75); ++i) {
            const size_t before = sounds().size();
            frames(1);
            const int index = frameIndex();
            const bool stepFrame =
                std::find(c.stepFrames.begin(), c.stepFrames.end(), index) != c.stepFrames.end();
            const size_t heard = sounds().size() - before;
            // Any sound counts here, not just footsteps, so a stray one fails the test as well.
            EXPECT_EQ(heard, stepFrame && index != previous ? 1u : 0u) << gait << " index " << index;
            steps += static_cast<int>(heard);
            previous = index;
        }
        // One step fewer is accepted because the window may open at any point of the stride.
        EXPECT_GE(steps, c.expectedSteps - 1) << gait;
        EXPECT_LE(steps, c.expectedSteps) << gait;
        const std::vector<int> expectedIds = {AudioStrut::player_step2, AudioStrut::player_step3,
                                             AudioStrut::player_step4, AudioStrut::player_step1,
                                             AudioStrut::player_step2};
        // Compares as many ids as were heard, so a window with one step fewer still matches the
        // start of the list.
        EXPECT_TRUE(std::equal(sounds().begin(), sounds().end(), expectedIds.begin())) << gait;
        releaseAll();
        frames(30);
    }
}

} // namespace
