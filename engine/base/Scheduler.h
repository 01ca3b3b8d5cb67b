// Per-frame updates by priority and interval timers by key, for nodes and plain Refs alike.
//
// Order within one update: functions queued for the main thread, then per-frame updates in ascending
// priority (equal priorities in the order they were scheduled; the action manager sits at
// PRIORITY_SYSTEM, first of all), then interval timers in the order they were scheduled.
// Scheduling and unscheduling from inside a callback are safe: an unscheduled callback does not run
// again, even later in the same update, and a callback scheduled during an update first runs in the next.
#pragma once

#include "base/Ref.h"

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

typedef std::function<void(float)> ccSchedulerFunc;

constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;
#define kRepeatForever ::cocos2d::CC_REPEAT_FOREVER

class Scheduler : public Ref {
public:
    static const int PRIORITY_SYSTEM = INT_MIN;
    static const int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    void update(float dt);

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // Interval timers. A timer's first update only starts its clock; then it fires each time
    // `interval` seconds have gathered (every update when the interval is 0), after an optional
    // first `delay`, `repeat` + 1 times in all (CC_REPEAT_FOREVER: until unscheduled).
    // Scheduling a key that already exists only changes its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(const std::string& key, void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Per-frame updates: at most one per target.
    template <class T> void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(void* target) const;

    void unscheduleAllForTarget(void* target);
    // Everything, the system-priority updates included.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs fn on the main thread at the start of the next update; safe from any thread.
    void performFunctionInCocosThread(const std::function<void()>& fn);

private:
    struct UpdateEntry {
        void* target;
        int priority;
        unsigned long long order;
        ccSchedulerFunc callback;
        bool paused;
        bool dead = false;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        SEL_SCHEDULE selector;
        ccSchedulerFunc callback;
        float interval;
        unsigned int repeat;
        float delay;
        bool paused;
        bool useDelay;
        bool started = false;
        float elapsed = 0.0f;
        unsigned int timesExecuted = 0;
        bool dead = false;
    };
    using UpdatePtr = std::shared_ptr<UpdateEntry>;
    using TimerPtr = std::shared_ptr<TimerEntry>;

    // What one target has scheduled: its per-frame update (if any) and how many timers. Pausing,
    // resuming and unscheduling a target look here first, so the many nodes that leave the tree with
    // nothing scheduled (every sprite of a room) cost no walk over every entry.
    struct TargetEntries {
        UpdateEntry* update = nullptr; // owned by _updates
        int timers = 0;
    };

    void addTimer(TimerPtr timer);
    void removeTimerIf(const std::function<bool(const TimerEntry&)>& match);
    // Takes the target's per-frame update out of _updates.
    void removeUpdate(UpdateEntry* entry);
    void forgetIfIdle(std::unordered_map<void*, TargetEntries>::iterator it);
    // Returns true when the timer is finished and must go.
    bool stepTimer(TimerEntry& timer, float dt);

    std::vector<UpdatePtr> _updates; // sorted by (priority, order)
    std::vector<TimerPtr> _timers;   // in scheduling order
    std::unordered_map<void*, TargetEntries> _byTarget; // only targets with something scheduled
    unsigned long long _nextOrder = 0;
    float _timeScale = 1.0f;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _mainThreadQueue;
};

} // namespace cocos2d
