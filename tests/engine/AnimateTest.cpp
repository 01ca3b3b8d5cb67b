// Animations and their cache, and the Animate action: frame timing, loops, restoring the original
// frame, reverse, gotoFrame, and endless repetition.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

// Checks which picture a sprite shows as animation time passes. Most tests call startWithTarget,
// step and stop on an Animate themselves, so the exact times are in their hands and no scene is
// needed; the last one lets the director drive a repeated animation. A first step counts as time 0
// whatever its delta, which is why many tests begin with step(0). The fixture holds its own
// references to the frames and the sprite, so they outlast a clearing of the autorelease pool.
USING_NS_CC;
using namespace drawing_test;

namespace {

class AnimateTest : public testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        Texture2D* texture = numberedTexture("sheet.png", 8, 4);
        for (int i = 0; i < 4; ++i) {
            // Each frame is a different single pixel of the sheet's row 0 and the original lies in
            // row 3, so no two can be taken for each other.
            frames[i] = SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i), 0, 1, 1));
            // Balanced by the release in TearDown. The factory's result belongs to the autorelease
            // pool, which one test clears midway.
            frames[i]->retain();
        }
        original = SpriteFrame::createWithTexture(texture, Rect(0, 3, 1, 1));
        original->retain();
        sprite = Sprite::createWithSpriteFrame(original);
        sprite->retain();
    }
    void TearDown() override {
        for (SpriteFrame* f : frames)
            f->release();
        original->release();
        sprite->release();
        resetEngine();
    }

    // Frames 0, 1, 2 of 1, 2 and 1 delay units, 0.1 s a unit: they start at 0, 0.1 and 0.3 s of 0.4 s.
    Animation* unevenAnimation(unsigned int loops = 1) {
        // The units multiply the delay: 1 + 2 + 1 = 4 units at 0.1 s make 0.4 s a pass. The
        // unequal middle frame exposes code that spaces frames evenly.
        Vector<AnimationFrame*> list;
        const float units[3] = {1, 2, 1};
        for (int i = 0; i < 3; ++i)
            list.pushBack(AnimationFrame::create(frames[i], units[i], ValueMap()));
        return Animation::create(list, 0.1f, loops);
    }

    // Index of the frame the sprite shows: 0..3, or -1 for the original.
    int shown() const {
        // Gives the first match, and -1 for any picture outside the four, so tests that care about
        // the original compare with it directly.
        for (int i = 0; i < 4; ++i)
            if (sprite->isFrameDisplayed(frames[i])) return i;
        return -1;
    }

    SpriteFrame* frames[4] = {};
    SpriteFrame* original = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, AnimationAddsUpUnitsAndTheCacheKeepsItByName) {
    Vector<SpriteFrame*> list{frames[0], frames[1], frames[2]};
    Animation* animation = Animation::createWithSpriteFrames(list, 0.2f, 2);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    // Three units of 0.2 s; the two loops are not counted here, whereas an Animate's duration does
    // include them.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f) << "one pass";
    EXPECT_EQ(animation->getLoops(), 2u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    animation->addSpriteFrame(frames[3]);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);

    Animation* empty = Animation::create();
    EXPECT_FLOAT_EQ(empty->getDelayPerUnit(), 0.0f);
    EXPECT_EQ(empty->getLoops(), 1u);
    // A picture that cannot be loaded adds no frame at all, rather than an empty one.
    empty->addSpriteFrameWithFile("no-such-picture.png");
    EXPECT_TRUE(empty->getFrames().empty());

    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimation(animation, "walk");
    // Drops the pool's reference, leaving the cache's as the one that keeps the animation alive.
    // Pooled objects made above, such as the empty animation, must not be used from here on.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(cache->getAnimation("walk"), animation) << "kept alive by the cache";
    EXPECT_EQ(cache->getAnimation("run"), nullptr);
    // This may free the animation, so the pointer is not touched again.
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

TEST_F(AnimateTest, EachFrameShowsFromTheStartOfItsUnits) {
    Animate* animate = Animate::create(unevenAnimation());
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    animate->startWithTarget(sprite);
    EXPECT_EQ(animate->getNextFrameIndex(), 0);
    // The next index is one past the frame shown and becomes 3, the frame count, once the last
    // frame is up.
    const struct {
        float dt;
        int frame;
        int next;
        bool done;
    } steps[] = {
        {0.5f, 0, 1, false},  // the first step ignores its dt
        {0.05f, 0, 1, false}, // 0.05
        {0.05f, 1, 2, false}, // 0.10: frame 1 starts
        {0.15f, 1, 2, false}, // 0.25
        {0.05f, 2, 3, false}, // 0.30: frame 2 starts
        {0.10f, 2, 3, true},  // 0.40: done, the last frame stays
    };
    for (const auto& s : steps) {
        animate->step(s.dt);
        EXPECT_EQ(shown(), s.frame) << "after " << animate->getElapsed();
        EXPECT_EQ(animate->getNextFrameIndex(), s.next);
        EXPECT_EQ(animate->isDone(), s.done);
    }
}

TEST_F(AnimateTest, FrameTimesAreTakenWhenTheAnimateIsMade) {
    Animation* animation = unevenAnimation();
    Animate* animate = Animate::create(animation);
    // Read live, these changes would give five units of 1 s, so 5 s in place of 0.4 s.
    animation->setDelayPerUnit(1.0f);
    animation->addSpriteFrame(frames[3]);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    animate->startWithTarget(sprite);
    // Uses up the step whose delta is ignored, so the 0.4 s below counts in full and reaches the
    // end.
    animate->step(0);
    animate->step(0.4f);
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shown(), 2) << "a frame added later is not played";
}

TEST_F(AnimateTest, LoopsStartOverAndTheOriginalFrameReturnsWhenAsked) {
    Animation* animation = unevenAnimation(2);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(sprite);
    animate->step(0);
    // 0.35 s is within frame 2 of the first loop, which runs from 0.3 to 0.4 s.
    animate->step(0.35f);
    EXPECT_EQ(shown(), 2);
    animate->step(0.1f); // 0.45: second loop, frame 0
    EXPECT_EQ(shown(), 0);
    // The index counts within the loop, so it is back at 1 and not at 4.
    EXPECT_EQ(animate->getNextFrameIndex(), 1);
    animate->step(0.4f);
    EXPECT_TRUE(animate->isDone());
    // No action manager runs this action, so the test has to call stop itself, and that is when
    // the original comes back.
    animate->stop();
    EXPECT_TRUE(sprite->isFrameDisplayed(original));

    Animate* plain = Animate::create(unevenAnimation());
    plain->startWithTarget(sprite);
    plain->step(0);
    // One step far beyond 0.4 s still ends on the last frame.
    plain->step(1.0f);
    plain->stop();
    EXPECT_EQ(shown(), 2) << "without the flag the last frame stays";
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwardsWithTheSameDelays) {
    Animate* reversed = Animate::create(unevenAnimation())->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.4f);
    reversed->startWithTarget(sprite);
    reversed->step(0);
    EXPECT_EQ(shown(), 2);
    reversed->step(0.1f); // units 1, 2, 1 reversed: frame 1 from 0.1 s
    EXPECT_EQ(shown(), 1);
    // Now at 0.3 s: frame 1 kept its two units and held from 0.1 s until here.
    reversed->step(0.2f);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, GotoFrameShowsTheFrameAtOnceAndCarriesOnFromIt) {
    // Four frames of one unit, 0.1 s each.
    Vector<SpriteFrame*> list{frames[0], frames[1], frames[2], frames[3]};
    // The elapsed time is n / count of the duration and is not capped, while the frame shown is.
    // For n = 9 that gives 9 / 4 * 0.4 = 0.9 s with frame 3 showing.
    const struct {
        int n;
        int shownAtOnce;
        int next;
        float elapsed;
        int shownAfterStep; // after a further 0.1 s
        bool doneAfterStep;
    } cases[] = {
        {1, 1, 2, 0.1f, 2, false}, {0, 0, 1, 0.0f, 1, false}, {3, 3, 4, 0.3f, 3, true},
        {4, 3, 4, 0.4f, 3, true}, // n = count: the last frame, finished at the next step
        {9, 3, 4, 0.9f, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Animate* animate = Animate::create(Animation::createWithSpriteFrames(list, 0.1f));
        animate->startWithTarget(sprite);
        animate->gotoFrame(c.n);
        EXPECT_EQ(shown(), c.shownAtOnce);
        EXPECT_EQ(animate->getNextFrameIndex(), c.next);
        EXPECT_FLOAT_EQ(animate->getElapsed(), c.elapsed);
        animate->step(0.1f); // not a first step: the dt counts
        EXPECT_EQ(shown(), c.shownAfterStep);
        EXPECT_EQ(animate->isDone(), c.doneAfterStep);
    }
}

TEST_F(AnimateTest, RepeatForeverLoopsTheAnimationOnARunningSprite) {
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0.1f); // the first frame after a start is skipped
    director->mainLoop(0.1f); // the scene enters
    Animate* animate = Animate::create(unevenAnimation());
    sprite->runAction(RepeatForever::create(animate));
    std::vector<int> seen;
    // Nine frames cover two rounds of four and the start of a third. The fifth reaches 0.4 s and
    // already shows frame 0 of the new round.
    for (int i = 0; i < 9; ++i) {
        director->mainLoop(0.1f);
        seen.push_back(shown());
    }
    // Frame 0 at 0, frame 1 over 0.1-0.3, frame 2 at 0.3, then again from 0.4.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 0, 1, 1, 2, 0}));

    // gotoFrame on the inner animate of a running repeat: frame 2 of 3 puts it at 0.267 s of 0.4 s.
    animate->gotoFrame(2);
    // By the frame times, 0.267 s still belongs to frame 1, yet the requested frame shows at once.
    // The next 0.1 s leads to 0.367 s, inside frame 2's own time, and the one after to 0.467 s,
    // past the end.
    EXPECT_EQ(shown(), 2);
    director->mainLoop(0.1f);
    EXPECT_EQ(shown(), 2);
    director->mainLoop(0.1f);
    EXPECT_EQ(shown(), 0) << "the round ends and the next begins";
    // The fixture's own reference keeps the sprite alive after the scene lets go of it.
    scene->removeChild(sprite);
}

} // namespace
