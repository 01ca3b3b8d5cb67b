// The director's frame, scene stack and pause handling.
#include "base/Director.h"

#include "2d/FontAtlasCache.h"
#include "2d/Label.h"
#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "actions/ActionManager.h"
#include "base/Scheduler.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

#include <cerrno>
#include <cfloat>
#include <cstring>

namespace cocos2d {

namespace {

// The stats are drawn with a font every machine that builds the game has (fonts-dejavu-core),
// so they show before, and whatever, the game loads.
constexpr const char* kStatsFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int kStatsFontSize = 8;
constexpr double kStatsRefreshSeconds = 0.25;

} // namespace

Director* Director::getInstance() {
    // Lives for the whole process; reset() brings it back to a fresh state.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    // Actions advance as an update of the main scheduler, so they stand still whenever frame()
    // skips that scheduler during a pause.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    _unpausedScheduler = new Scheduler();
    _lastUpdate = std::chrono::steady_clock::now();
}

Director::~Director() {
    CC_SAFE_RELEASE(_scheduler);
    CC_SAFE_RELEASE(_unpausedScheduler);
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_openGLView);
    CC_SAFE_RELEASE(_textureCache);
    CC_SAFE_RELEASE(_statsLabel);
    if (_frameTimes) std::fclose(_frameTimes);
    // _renderer is not deleted here: it is either this same object or one the caller owns.
    delete _ownRenderer;
}

TextureCache* Director::getTextureCache() {
    if (!_textureCache) _textureCache = new TextureCache();
    return _textureCache;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView) return;
    // Retained before the old view is released, so the new one cannot be lost if the old view held
    // its last reference.
    CC_SAFE_RETAIN(view);
    CC_SAFE_RELEASE(_openGLView);
    _openGLView = view;
    // Remembered so that getWinSize() still has an answer after the view is set to null.
    if (view) _winSizeInPoints = view->getDesignResolutionSize();
    // A renderer set earlier wins. The director's own is built once and reused if a later view
    // finds none set.
    if (view && view->isOpenGLReady() && !_renderer) {
        if (!_ownRenderer) _ownRenderer = new Renderer();
        _renderer = _ownRenderer;
    }
}

Size Director::getWinSize() const {
    return _openGLView ? _openGLView->getDesignResolutionSize() : _winSizeInPoints;
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : _winSizeInPoints; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

// --- scenes ------------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    CC_GUARD(scene, , "runWithScene: the scene is null");
    CC_GUARD(!_runningScene, , "runWithScene: a scene is already running; use replaceScene");
    // This only queues the scene. It becomes the running scene in setNextScene(), during the first
    // frame that is not skipped.
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    CC_GUARD(scene, , "pushScene: the scene is null");
    // The covered scene will leave without cleanup(), since it stays on the stack and may come
    // back through popScene().
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::popScene() {
    CC_GUARD(_runningScene, , "popScene: no running scene");
    // The popped scene is still running until the next frame switches. The reference taken in
    // setNextScene() keeps it alive until then.
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        // With no scene to go back to, the run ends, and purgeDirector() takes the last scene down
        // in the next pass.
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.back();
    }
}

void Director::replaceScene(Scene* scene) {
    CC_GUARD(scene, , "replaceScene: the scene is null");
    if (!_runningScene && _scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    _sendCleanupToScene = true;
    // Only the top entry changes: with A below B, replacing by C leaves A below C, and a later
    // popScene() returns to A.
    _scenesStack.replace(_scenesStack.size() - 1, scene);
    _nextScene = scene;
}

void Director::setNextScene() {
    // The old scene exits completely before the new one enters. Its cleanup() is skipped only when
    // the change came from pushScene().
    Scene* leaving = _runningScene;
    if (leaving) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        if (_sendCleanupToScene) leaving->cleanup();
    }
    _runningScene = _nextScene;
    // Cleared before onEnter(), so a scene change requested from there stays pending for the next
    // frame instead of being wiped.
    _nextScene = nullptr;
    // The running scene has a reference of its own besides the stack's. Taking it before the old
    // one is released also covers the case where both are the same scene.
    _runningScene->retain();
    CC_SAFE_RELEASE(leaving);
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
}

bool Director::relaunchFullscreen() {
    if (!_relauncher || !_relauncher()) return false;
    _purgeDirectorInNextLoop = true;
    return true;
}

// --- pausing -------------------------------------------------------------------------------------------------

void Director::pause() {
    // Without this check a second pause() would save the slow 0.25 as the interval that resume()
    // restores.
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(0.25);
    _paused = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    _deltaTime = 0.0f;
    setNextDeltaTimeZero(true);
}

void Director::startAnimation() {
    // Moves the clock's starting point to now, so the next wall-clock pass does not measure back
    // to before the stop.
    _lastUpdate = std::chrono::steady_clock::now();
    _invalid = false;
    // The first frame after a (re)start would otherwise carry the whole stopped time.
    setNextDeltaTimeZero(true);
}

void Director::purgeCachedData() {
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // After the frames: a texture only an unused frame held is unused now too.
    if (_textureCache) _textureCache->removeUnusedTextures();
    FontAtlasCache::purgeCachedData();
    FileUtils::getInstance()->purgeCachedEntries();
}

// --- the loop ----------------------------------------------------------------------------------------------------

void Director::mainLoop() {
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - _lastUpdate).count();
    _lastUpdate = now;
    mainLoop(dt < 0.0f ? 0.0f : dt);
}

void Director::mainLoop(float dt) {
    const auto start = std::chrono::steady_clock::now();
    bool ran = false;
    // Tested before _invalid, so end() takes effect even while the animation is stopped. The pass
    // that purges runs no frame.
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (!_invalid) {
        // The flag overrides a delta passed in by hand as well, and frame() skips a zero delta. So
        // runFrames(3, dt) right after runWithScene() runs two frames, not three.
        if (_nextDeltaTimeZero) {
            _nextDeltaTimeZero = false;
            dt = 0.0f;
        }
        _deltaTime = dt;
        ran = frame();
    }
    AutoreleasePool::getInstance()->clear();
    // Skipped passes are not measured. The time is taken after the pool has drained, so releasing
    // the pass's objects counts towards it.
    if (ran && (_displayStats || _frameTimes))
        measureFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), _deltaTime);
}

void Director::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) mainLoop(dt);
}

bool Director::frame() {
    if (_deltaTime < FLT_EPSILON) return false;
    // A stall of 0.5 s moves the game on by 1/30 s, while 0.08 s is used as it is. The field
    // itself is changed, so measureFrame() sees the clamped value too.
    if (_deltaTime > kMaxDelta) _deltaTime = kClampedDelta;

    // Input comes before the updates, so a key pressed since the last frame can act in this one.
    if (_openGLView) _openGLView->pollEvents();
    if (!_paused) _scheduler->update(_deltaTime);
    _unpausedScheduler->update(_deltaTime);

    // Scenes switch between updating and drawing: a scene requested by an update is drawn in the
    // same frame, and none is torn down while a scheduler is still walking its targets.
    if (_nextScene) setNextScene();

    if (_renderer) {
        _renderer->clear();
        if (_runningScene) _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
        if (_displayStats && _statsLabel) _statsLabel->visit(_renderer, Mat4::IDENTITY, 0);
        _renderer->render();
    }
    // Frames count without a renderer or a view too, which headless runs rely on.
    ++_totalFrames;
    if (_openGLView) _openGLView->swapBuffers();
    return true;
}

void Director::setDisplayStats(bool displayStats) {
    _displayStats = displayStats;
    _statsFrames = 0;
    _statsDelta = _statsFrameSeconds = 0.0;
    // The label is built once and kept while hidden. If building it failed, the next call that
    // turns the stats on tries again.
    if (!displayStats || _statsLabel) return;
    Label* label = Label::createWithTTF(TTFConfig(kStatsFont, kStatsFontSize), "");
    if (!label) return;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(2.0f, 1.0f));
    label->enableShadow(Color4B::BLACK, Size(1, -1));
    // Holds the label past the next pool drain; the destructor gives this reference back.
    label->retain();
    _statsLabel = label;
}

bool Director::recordFrameTimes(const std::string& path) {
    // The old file closes first, so a failed open also ends the earlier recording. Mode "w"
    // empties an existing file when a recording starts.
    if (_frameTimes) std::fclose(_frameTimes);
    _frameTimes = nullptr;
    if (path.empty()) return true;
    _frameTimes = std::fopen(path.c_str(), "w");
    if (!_frameTimes) {
        CCLOG("Director: cannot write frame times to %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fputs("# frame_ms delta_ms filled_px blended_px cleared_px\n", _frameTimes);
    return true;
}

void Director::measureFrame(double frameSeconds, float delta) {
    if (_frameTimes) {
        // With the pixels the frame's drawing filled: the software rasterizer's work, which the
        // machine's load does not change.
        std::fprintf(_frameTimes, "%.3f %.3f %llu %llu %llu\n", frameSeconds * 1000.0, delta * 1000.0,
                     _renderer ? _renderer->getFilledPixels() : 0ull, _renderer ? _renderer->getBlendedPixels() : 0ull,
                     _renderer ? _renderer->getClearedPixels() : 0ull);
        // Each line reaches the file at once: a run is often ended by closing its window or killing it.
        std::fflush(_frameTimes);
    }
    if (!_displayStats) return;
    ++_statsFrames;
    _statsDelta += delta;
    _statsFrameSeconds += frameSeconds;
    // The first measured frame shows at once because the text is still empty. After that, frames
    // add up to a quarter second: at 0.02 s each, 13 frames make 0.26 s and read 50.0 fps.
    if (!_statsText.empty() && _statsDelta < kStatsRefreshSeconds) return;
    char text[48];
    std::snprintf(text, sizeof text, "%.1f fps %.1f ms", _statsFrames / _statsDelta,
                  _statsFrameSeconds * 1000.0 / _statsFrames);
    _statsText = text;
    if (_statsLabel) _statsLabel->setString(_statsText);
    _statsFrames = 0;
    _statsDelta = _statsFrameSeconds = 0.0;
}

void Director::dropScenes() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        // Balances the retain in setNextScene(). A scene that was only pending never entered, so
        // it gets no exit calls.
        _runningScene->release();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;
    _scenesStack.clear();
}

void Director::purgeDirector() {
    // Scenes go before the view ends, so their exit code still runs with the view in place.
    dropScenes();
    stopAnimation();
    if (_openGLView) _openGLView->end();
    _ended = true;
}

void Director::reset() {
    dropScenes();
    // The order matters: scenes leave first and can still unschedule their own work, then whatever
    // remains is dropped.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    // unscheduleAll() removed the action manager as well; without this line no action would
    // advance after a reset.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    _unpausedScheduler->unscheduleAll();
    // Set directly instead of through resume(), so the application's foreground hook is not
    // called.
    _paused = false;
    _invalid = true;
    _purgeDirectorInNextLoop = false;
    _ended = false;
    _animationInterval = _oldAnimationInterval = 1.0 / 60.0;
    _deltaTime = 0.0f;
    _nextDeltaTimeZero = false;
    _totalFrames = 0;
    setDisplayStats(false);
    _statsText.clear();
    recordFrameTimes("");
    if (_textureCache) _textureCache->removeAllTextures();
    // Drained last, to free what the steps above left in the pool.
    AutoreleasePool::getInstance()->clear();
}

} // namespace cocos2d
