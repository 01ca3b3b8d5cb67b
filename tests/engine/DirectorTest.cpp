// Director frames: the delta rules, pausing with the second scheduler, scene changes, autorelease.
#include "support/TempFolder.h"
#include "support/RecordingNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <regex>

// Drives the director by hand, one frame at a time with a chosen delta, and checks each result
// through callbacks, counters and logs. Nothing runs between those calls, so a scene change or a
// pending release takes effect in the frames a test runs next. The frame after a start or a resume
// is skipped, which is why several frame counts are one higher than the ticks expected. The
// director is a shared instance, so a local renderer lent to it has to be taken back before the
// test returns.
USING_NS_CC;

namespace {

// Its hooks stop and restart the animation, so pausing the director through this app also halts
// the frames. The log shows how often the hooks ran.
class HookApp final : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    CallLog log;
};

class DirectorTest : public DirectorTestBase {
protected:
    // Records the delta each main-scheduler update sees.
    std::vector<float> trackDeltas() {
        director()->getScheduler()->schedulePerFrame([this](float dt) { deltas.push_back(dt); }, this, 0, false);
        return {};
    }
    // Filled by the callback from trackDeltas. Entries pile up over frames, so a test clears it
    // before the frame it looks at.
    std::vector<float> deltas;
};

TEST_F(DirectorTest, DeltaClampAndEpsilonSkip) {
    startScene();
    trackDeltas();
    struct Case {
        float given;
        bool runs;
        float used;
    };
    // A delta of exactly 0.1 is kept, while the next step above it is replaced by 1/30 and not cut
    // to 0.1. Zero and 1e-8 are too small to run a frame at all; an ordinary 1/60 passes
    // unchanged.
    const Case cases[] = {
        {0.1f, true, 0.1f},
        {0.1000001f, true, 1.0f / 30.0f},
        {2.0f, true, 1.0f / 30.0f},
        {0.0f, false, 0.0f},
        {1e-8f, false, 0.0f},
        {1.0f / 60.0f, true, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        deltas.clear();
        // Starting the scene may already have counted frames, so only the difference is compared.
        const unsigned int framesBefore = director()->getTotalFrames();
        director()->mainLoop(c.given);
        // Has to stop the test on a mismatch, because deltas[0] is read below.
        ASSERT_EQ(deltas.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(director()->getTotalFrames() - framesBefore, c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_FLOAT_EQ(deltas[0], c.used);
            EXPECT_FLOAT_EQ(director()->getDeltaTime(), c.used);
        }
    }
}

TEST_F(DirectorTest, PauseHoldsTheMainSchedulerButNotTheSecond) {
    // Constructing the app is enough for the director to call its hooks; it is not handed over
    // anywhere.
    HookApp app;
    startScene();
    int mainTicks = 0, unpausedTicks = 0;
    director()->getScheduler()->schedulePerFrame([&](float) { ++mainTicks; }, &mainTicks, 0, false);
    director()->getUnpausedScheduler()->schedulePerFrame([&](float) { ++unpausedTicks; }, &unpausedTicks, 0, false);

    // Paused with the animation still running (as the store overlay does): frames drawn, world still.
    director()->pause();
    // The background hook has just stopped the animation. Starting it again without resume gives
    // the state wanted here: paused, yet with frames running.
    director()->startAnimation();
    director()->runFrames(4, kFrame); // the first is skipped after startAnimation
    EXPECT_EQ(mainTicks, 0);
    EXPECT_EQ(unpausedTicks, 3);

    // Pausing twice calls the hook once; the stopped animation runs nothing at all.
    director()->pause();
    director()->stopAnimation();
    director()->runFrames(3, kFrame);
    EXPECT_EQ(unpausedTicks, 3);

    director()->resume();
    director()->resume();
    director()->runFrames(3, kFrame); // the first frame after a resume does nothing
    EXPECT_EQ(mainTicks, 2);
    // 3 ticks from before the stop plus 2 now: of the three frames after the resume, the first is
    // skipped. The second resume neither restarts that skip nor logs another "foreground".
    EXPECT_EQ(unpausedTicks, 5);
    EXPECT_EQ(app.log, (CallLog{"background", "foreground"}));
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(DirectorTest, SceneChangesCallExitAndEnterInOrder) {
    log.clear();
    // Each scene is made right before it is handed over: an unowned one is gone after the frame.
    auto* a = RecordingScene::create("A", &log);
    director()->runWithScene(a);
    // Two frames, because the first after the start is skipped. The later changes happen in a
    // running director and need just one.
    director()->runFrames(2, kFrame);
    EXPECT_EQ(log, (CallLog{"A.onEnter"}));

    log.clear();
    auto* b = RecordingScene::create("B", &log);
    director()->pushScene(b);
    director()->runFrames(1, kFrame);
    EXPECT_EQ(log, (CallLog{"A.onExit", "B.onEnter"})); // a pushed-over scene is not cleaned up
    EXPECT_EQ(director()->getRunningScene(), b);

    log.clear();
    director()->popScene();
    director()->runFrames(1, kFrame);
    // Popping drops B for good, hence its cleanup. A stayed on the stack without one, so it can
    // enter again.
    EXPECT_EQ(log, (CallLog{"B.onExit", "B.cleanup", "A.onEnter"}));

    log.clear();
    auto* c = RecordingScene::create("C", &log);
    director()->replaceScene(c);
    director()->runFrames(1, kFrame);
    EXPECT_EQ(log, (CallLog{"A.onExit", "A.cleanup", "C.onEnter"}));
    EXPECT_EQ(director()->getRunningScene(), c);

    log.clear();
    director()->popScene(); // the last scene: the director ends at the next pass
    EXPECT_FALSE(director()->isEnded());
    director()->runFrames(1, kFrame);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(log, (CallLog{"C.onExit", "C.cleanup"}));
}

TEST_F(DirectorTest, AutoreleasedObjectsGoAtTheEndOfTheFrame) {
    startScene();
    Node* kept = Node::create();
    // Adds a second reference to the one the pool will release, so the count goes from 2 to 1 at
    // the frame's end. The other node has only the pool's reference and must not be touched after
    // the frame.
    kept->retain();
    Node* dropped = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(dropped));
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    director()->runFrames(1, kFrame);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(DirectorTest, NodesNotRunningHoldTheirUpdatesUntilEntered) {
    Scene* scene = startScene();
    log.clear();
    auto* node = RecordingNode::create("n", &log);
    // The node has no parent during the first two frames, so without this reference the pool would
    // free it before addChild.
    node->retain();
    node->scheduleUpdate();
    director()->runFrames(2, kFrame);
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    director()->runFrames(2, kFrame);
    // The update scheduled earlier starts by itself once the node enters, and onEnter comes before
    // the first update.
    EXPECT_EQ(log, (CallLog{"n.onEnter", "n.update", "n.update"}));
    node->release();
}

TEST_F(DirectorTest, StatsShowFramesPerSecondAndFrameTimeOverTheScene) {
    Renderer renderer;
    director()->setRenderer(&renderer);
    startScene();
    director()->runFrames(3, kFrame);
    EXPECT_EQ(renderer.getQuadCount(), 0u) << "an empty scene draws nothing";
    EXPECT_EQ(director()->getStatsText(), "");

    director()->setDisplayStats(true);
    // A quarter second of frames at 30 per second: the text is refreshed from those frames.
    director()->runFrames(1, kFrame);
    // 8 x 1/30 is about 0.267 s, just past the quarter second; 7 frames would give 0.233 s and
    // fall short.
    director()->runFrames(8, 1.0f / 30);
    // The frame time is measured and varies between runs, so only its format is checked.
    EXPECT_TRUE(std::regex_match(director()->getStatsText(), std::regex(R"(30\.0 fps \d+\.\d ms)")))
        << director()->getStatsText();
    EXPECT_GT(renderer.getQuadCount(), 0u) << "the stats' letters are drawn";

    director()->setDisplayStats(false);
    director()->runFrames(1, kFrame);
    EXPECT_EQ(renderer.getQuadCount(), 0u);
    // The renderer is a local variable, so the director must let go of it before it is destroyed.
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, FrameTimesFileHasALinePerFrameRun) {
    TempFolder folder;
    const std::string path = folder.path() + "frames.txt";
    EXPECT_FALSE(director()->recordFrameTimes(folder.path() + "missing/frames.txt"));
    ASSERT_TRUE(director()->recordFrameTimes(path));
    startScene(); // the first frame after a start is skipped: one line
    // A zero delta runs no frame, so it must add no line either.
    director()->mainLoop(0.0f);
    director()->mainLoop(0.05f);
    director()->mainLoop(0.5f); // runs with the clamped delta
    director()->recordFrameTimes("");
    // These frames come after the recording has ended. If they were still written, the file would
    // have five lines instead of three.
    director()->runFrames(2, kFrame);

    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header[0], '#');
    std::vector<double> deltas;
    std::string line;
    while (std::getline(in, line)) {
        // The frame's time and delta, then the pixels drawn (none without a window).
        std::istringstream fields(line);
        double frameMs = -1, deltaMs = 0;
        // The starting values would fail the checks below, so a pass can only come from numbers
        // read from the file.
        unsigned long long filled = 1, blended = 1, cleared = 1;
        ASSERT_TRUE(fields >> frameMs >> deltaMs >> filled >> blended >> cleared) << line;
        EXPECT_GE(frameMs, 0.0);
        EXPECT_EQ(filled + blended + cleared, 0u);
        deltas.push_back(deltaMs);
    }
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_NEAR(deltas[0], 1000.0 / 60, 0.001);
    EXPECT_NEAR(deltas[1], 50.0, 0.001);
    EXPECT_NEAR(deltas[2], 1000.0 / 30, 0.001);
}

TEST_F(DirectorTest, VisibleAreaFollowsTheViewDesignSize) {
    EXPECT_EQ(director()->getWinSize(), Size(480, 270));
    GLView* view = GLView::createHeadless(Size(960, 600));
    view->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
    // The frame allows 960/480 = 2 across and 600/270 = 2.22 down. SHOW_ALL takes the smaller, so
    // the picture is 540 high and the 60 left over is split into 30 below and 30 above.
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_TRUE(view->getViewPortRect().equals(Rect(0, 30, 960, 540)));
    view->setDesignResolutionSize(480, 270, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(view->getScaleY(), 600.0f / 270.0f);
    EXPECT_TRUE(view->getViewPortRect().equals(Rect(0, 0, 960, 600)));
}

} // namespace
