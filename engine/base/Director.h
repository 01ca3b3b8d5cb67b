// The director: runs frames, owns the schedulers and the action manager, and switches scenes.
//
// One frame: a delta below FLT_EPSILON skips it; a delta above 0.1 s becomes 1/30 s (and is what
// getDeltaTime reports); the view polls input; the main scheduler updates unless paused; the
// unpaused scheduler always updates; a pending scene change happens; the scene is drawn.
// The autorelease pool drains after every pass of the main loop.
#pragma once

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Geometry.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace cocos2d {

class ActionManager;
class GLView;
class Label;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director : public Ref {
public:
    // The largest delta a frame may use; longer frames advance by kClampedDelta instead.
    static constexpr float kMaxDelta = 0.1f;
    static constexpr float kClampedDelta = 1.0f / 30.0f;

    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    // Runs every drawn frame, also while the director is paused.
    Scheduler* getUnpausedScheduler() const { return _unpausedScheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    Renderer* getRenderer() const { return _renderer; }
    // The caller keeps ownership; null draws nothing.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    // Made on first use; lives as long as the director.
    TextureCache* getTextureCache();
    // The only projection is the 2D one of the design area; kept for the game's start-up call.
    enum class Projection { _2D, DEFAULT = _2D };
    void setProjection(Projection) {}

    GLView* getOpenGLView() const { return _openGLView; }
    // A view with a window gets a renderer of the director's own when none was set.
    void setOpenGLView(GLView* view);
    // The design size of the view (480 x 270 without one).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- scenes ---
    Scene* getRunningScene() const { return _runningScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void replaceScene(Scene* scene);
    // Ends the run at the next pass of the main loop.
    void end() { _purgeDirectorInNextLoop = true; }
    bool isEnded() const { return _ended; }
    // Starts a new instance of the program through the relauncher the application installed and,
    // when it started, ends this one at the next pass of the main loop. False: nothing changes.
    bool relaunchFullscreen();
    void setRelauncher(std::function<bool()> relauncher) { _relauncher = std::move(relauncher); }

    // --- pausing and pacing ---
    // Pausing calls the application's background hook, resuming its foreground hook.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation() { _invalid = true; }
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Frames per second and the frame's own time (from its start to the picture handed to the
    // window), drawn over the scene in the lower left corner and refreshed four times a second.
    // Frames per second count the deltas frames used, so stepped runs read their step.
    void setDisplayStats(bool displayStats);
    bool isDisplayStats() const { return _displayStats; }
    // What the stats show, such as "60.0 fps 3.1 ms"; empty until a frame was measured.
    const std::string& getStatsText() const { return _statsText; }
    // Appends one line per frame run to the file at path: the frame's own time and the delta it
    // used, both in milliseconds. An empty path stops. False (logged) when the file cannot be opened.
    bool recordFrameTimes(const std::string& path);
    // Drops what the caches hold that nothing uses: sprite frames, textures (the spares too), font
    // atlases, file lookups.
    void purgeCachedData();

    // --- the loop ---
    // One pass of the real loop: the delta from the wall clock.
    void mainLoop();
    // One pass of the loop with a given delta: what tests and headless runs use.
    void mainLoop(float dt);
    // mainLoop(dt) count times.
    void runFrames(int count, float dt);

    // Back to a fresh state: no scenes, nothing scheduled, not paused, counters at zero (tests).
    void reset();

private:
    Director();
    ~Director() override;
    // False when the frame was skipped (delta too small).
    bool frame();
    // Feeds one run frame into the stats and the frame-time file.
    void measureFrame(double frameSeconds, float delta);
    void setNextScene();
    // The running scene leaves (exit and cleanup) and the scene stack empties.
    void dropScenes();
    void purgeDirector();

    Scheduler* _scheduler = nullptr;
    Scheduler* _unpausedScheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    Renderer* _renderer = nullptr;
    Renderer* _ownRenderer = nullptr;
    TextureCache* _textureCache = nullptr;
    GLView* _openGLView = nullptr;

    Vector<Scene*> _scenesStack;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;

    bool _paused = false;
    bool _invalid = true;
    bool _purgeDirectorInNextLoop = false;
    bool _ended = false;
    double _animationInterval = 1.0 / 60.0;
    double _oldAnimationInterval = 1.0 / 60.0;
    float _deltaTime = 0.0f;
    bool _nextDeltaTimeZero = false;
    unsigned int _totalFrames = 0;
    std::chrono::steady_clock::time_point _lastUpdate;
    Size _winSizeInPoints{480.0f, 270.0f};
    std::function<bool()> _relauncher;

    bool _displayStats = false;
    Label* _statsLabel = nullptr;
    std::string _statsText;
    int _statsFrames = 0;
    double _statsDelta = 0.0;
    double _statsFrameSeconds = 0.0;
    std::FILE* _frameTimes = nullptr;
};

} // namespace cocos2d
