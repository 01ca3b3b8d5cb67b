// Scheduler order, timers, pausing and changes made from inside callbacks.
#include "support/RecordingNode.h"

#include <gtest/gtest.h>

// Drives the engine's Scheduler with fixed time steps and checks what runs, in which order and how
// often. Callbacks either append a name to the shared log or raise a counter, and each test
// compares that with an exact result. Stack integers serve only as targets: their addresses tell
// entries apart. The last test goes through the director and real nodes instead of a local
// Scheduler, so scheduling, removal from the scene and cleanup are seen together. Many counts rest
// on a timer spending its first update on starting its clock.
USING_NS_CC;

namespace {

class SchedulerTest : public DirectorTestBase {};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInsertionOrderThenTimers) {
    Scheduler scheduler;
    log.clear();
    int a, b, c, d, e;
    // Registered first but expected last: timers run after the per-frame callbacks, whatever the
    // order of registration.
    scheduler.schedule([&](float) { log.push_back("timer1"); }, &a, 0.0f, false, "t");
    scheduler.schedulePerFrame([&](float) { log.push_back("p0-first"); }, &b, 0, false);
    scheduler.schedulePerFrame([&](float) { log.push_back("p-1"); }, &c, -1, false);
    scheduler.schedulePerFrame([&](float) { log.push_back("p0-second"); }, &d, 0, false);
    // Registered last but expected first, because the system priority sorts ahead of -1 as well as
    // 0.
    scheduler.schedulePerFrame([&](float) { log.push_back("system"); }, &e, Scheduler::PRIORITY_SYSTEM, false);
    scheduler.update(0.1f); // a timer's first update only starts its clock
    log.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(log, (CallLog{"system", "p-1", "p0-first", "p0-second", "timer1"}));
}

TEST_F(SchedulerTest, GameFramePrioritiesRunLowestFirst) {
    Scheduler scheduler;
    log.clear();
    // Registered out of order on purpose: snow, room, camera, physics, bodies, objects, input.
    const std::pair<int, const char*> entries[] = {{999, "snow"}, {99, "room"}, {15, "camera"}, {10, "physics"},
                                                   {5, "bodies"},  {0, "objects"}, {-1, "input"}};
    // Each entry needs an address of its own, since scheduling the same target again would move
    // its entry instead of adding another.
    int targets[7];
    for (int i = 0; i < 7; ++i) {
        const std::string name = entries[i].second;
        scheduler.schedulePerFrame([this, name](float) { log.push_back(name); }, &targets[i], entries[i].first, false);
    }
    scheduler.update(1.0f / 60);
    EXPECT_EQ(log, (CallLog{"input", "objects", "bodies", "physics", "camera", "room", "snow"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    Scheduler scheduler;
    int target;
    int everyTenth = 0, twice = 0, delayed = 0;
    scheduler.schedule([&](float) { ++everyTenth; }, &target, 0.1f, false, "every");
    // The repeat count is the number of runs after the first, so 1 gives two calls and the 0 below
    // gives one.
    scheduler.schedule([&](float) { ++twice; }, &target, 0.0f, 1, 0.0f, false, "twice");
    scheduler.schedule([&](float) { ++delayed; }, &target, 0.0f, 0, 0.25f, false, "once");
    for (int i = 0; i < 31; ++i) scheduler.update(0.05f); // 1.5 s after the starting update
    // The first update starts the clocks, which leaves 30 steps of 0.05 s: 1.5 / 0.1 gives 15
    // calls.
    EXPECT_EQ(everyTenth, 15);
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(delayed, 1);
    EXPECT_FALSE(scheduler.isScheduled("twice", &target));
    EXPECT_FALSE(scheduler.isScheduled("once", &target));
    EXPECT_TRUE(scheduler.isScheduled("every", &target));
}

TEST_F(SchedulerTest, PausedTargetsStandStillAndResume) {
    Scheduler scheduler;
    int target;
    int updates = 0, ticks = 0;
    scheduler.schedulePerFrame([&](float) { ++updates; }, &target, 0, false);
    scheduler.schedule([&](float) { ++ticks; }, &target, 0.0f, false, "tick");
    scheduler.update(0.1f);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(updates, 1);
    // The one update before the pause only started the timer's clock. That start survives the
    // pause, so a single update after resuming brings ticks to 1.
    EXPECT_EQ(ticks, 0);
    scheduler.resumeTarget(&target);
    scheduler.update(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, PausingReachesATargetsEntriesThroughReschedulesAndFinishedTimers) {
    Scheduler scheduler;
    int target, other;
    int updates = 0, once = 0, ticks = 0, others = 0;
    scheduler.schedulePerFrame([&](float) { ++updates; }, &target, 0, false);
    scheduler.schedulePerFrame([&](float) { ++updates; }, &target, 5, false); // moves to priority 5
    scheduler.schedule([&](float) { ++once; }, &target, 0.0f, 0, 0.0f, false, "once");
    scheduler.schedule([&](float) { ++ticks; }, &target, 0.0f, false, "tick");
    scheduler.schedulePerFrame([&](float) { ++others; }, &other, 1, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f); // "once" fires and goes
    EXPECT_EQ(updates, 2);  // one entry after the move, not two
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(scheduler.isScheduled("once", &target));

    scheduler.pauseTarget(&target); // the moved update and the timer left
    scheduler.update(0.1f);
    EXPECT_EQ(updates, 2);
    // Of the three updates so far the first started the clock, the second fired and the third fell
    // in the pause.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.unscheduleUpdate(&target);
    EXPECT_FALSE(scheduler.hasUpdate(&target));
    scheduler.resumeTarget(&target); // the timer alone is left to resume
    scheduler.update(0.1f);
    EXPECT_EQ(ticks, 2);

    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isScheduled("tick", &target));
    EXPECT_FALSE(scheduler.isTargetPaused(&target));
    scheduler.schedulePerFrame([&](float) { ++updates; }, &target, 0, false); // a fresh start
    scheduler.update(0.1f);
    // Two calls from before the pause plus one from the new entry; the removed timer stays at 2.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(others, 5); // the other target never paused
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacksAreSafe) {
    Scheduler scheduler;
    log.clear();
    int first, second, added, timer;
    scheduler.schedulePerFrame(
        [&](float) {
            log.push_back("first");
            scheduler.unscheduleUpdate(&second); // later in this same update: must not run
            // Priority -5 sorts ahead of the running callback, yet the new entry waits for the
            // next update.
            scheduler.schedulePerFrame([&](float) { log.push_back("added"); }, &added, -5, false);
            scheduler.unscheduleUpdate(&first); // itself
        },
        &first, 0, false);
    scheduler.schedulePerFrame([&](float) { log.push_back("second"); }, &second, 1, false);
    scheduler.schedule(
        [&](float) {
            log.push_back("timer");
            scheduler.unscheduleAll();
        },
        &timer, 0.0f, false, "t");
    scheduler.update(0.1f);
    // The timer is missing as well, since this update only starts its clock.
    EXPECT_EQ(log, (CallLog{"first"}));
    log.clear();
    scheduler.update(0.1f); // the callback added during the last update runs from this one on
    EXPECT_EQ(log, (CallLog{"added", "timer"}));
    log.clear();
    scheduler.update(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, SelectorTimersOnNodesAndRemovalInsideUpdate) {
    Scene* scene = startScene();
    log.clear();
    auto* doomed = RecordingNode::create("doomed", &log);
    auto* killer = RecordingNode::create("killer", &log);
    scene->addChild(killer);
    scene->addChild(doomed);
    killer->scheduleUpdateWithPriority(0);
    // Runs after the killer, so in the first frame the node is removed before its turn and must
    // not log an update.
    doomed->scheduleUpdateWithPriority(1);
    killer->onUpdate = [&] { // frees the node mid-frame, once
        if (doomed) doomed->removeFromParent();
        // The lambda holds this variable by reference, so clearing it keeps the second frame from
        // using a removed node.
        doomed = nullptr;
    };
    log.clear();
    director()->runFrames(2, kFrame);
    EXPECT_EQ(log, (CallLog{"killer.update", "doomed.onExit", "doomed.cleanup", "killer.update"}));
}

} // namespace
