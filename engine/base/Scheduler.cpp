// The scheduler: snapshots of the update and timer lists make changes during an update safe.
#include "base/Scheduler.h"

#include <algorithm>

namespace cocos2d {

// Runs queued functions, per-frame updates and interval timers from one call to update. Entries
// live in two lists owned through shared pointers, and _byTarget keeps a per-target record that
// must change together with them. update walks copies of the lists, so callbacks may alter the
// real ones; removal also sets a dead flag, which the walk tests before each call. Targets are
// plain addresses and are not retained, so they must be unscheduled before they are destroyed.
Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

namespace {

// Lower priorities come first and ties go to the earlier order number: (-1, 9) runs before (0, 5),
// which runs before (0, 7).
bool runsBefore(int priorityA, unsigned long long orderA, int priorityB, unsigned long long orderB) {
    return priorityA < priorityB || (priorityA == priorityB && orderA < orderB);
}

} // namespace

void Scheduler::removeUpdate(UpdateEntry* entry) {
    // Marked before the erase, which may free the entry. If update holds it in its copy, the flag
    // keeps it from being called.
    entry->dead = true;
    // _updates is sorted by (priority, order) and orders are unique: the search lands on it.
    auto it = std::lower_bound(_updates.begin(), _updates.end(), entry, [](const UpdatePtr& a, const UpdateEntry* b) {
        return runsBefore(a->priority, a->order, b->priority, b->order);
    });
    if (it != _updates.end() && it->get() == entry) _updates.erase(it);
}

// Call this after changing a record's update or count. The iterator may be invalid afterwards, so
// callers don't use it again.
void Scheduler::forgetIfIdle(std::unordered_map<void*, TargetEntries>::iterator it) {
    if (!it->second.update && it->second.timers == 0) _byTarget.erase(it);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    CC_GUARD(target, , "schedulePerFrame needs a target");
    TargetEntries& entries = _byTarget[target];
    if (UpdateEntry* existing = entries.update) {
        // With the same priority the entry keeps its place, its order number and its paused state;
        // the paused argument has no effect here.
        if (existing->priority == priority) {
            existing->callback = callback;
            return;
        }
        // A new priority: the old entry goes and the new one takes its place in the order.
        removeUpdate(existing);
        // removeUpdate may have freed the entry, so the record must not keep pointing at it.
        entries.update = nullptr;
    }
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, _nextOrder++, callback, paused});
    // The new entry has the highest order number so far, so it lands behind its equals: with
    // priorities 0, 0, 5 in the list, a new 0 goes to index 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry, [](const UpdatePtr& a, const UpdatePtr& b) {
        return runsBefore(a->priority, a->order, b->priority, b->order);
    });
    _updates.insert(pos, entry);
    // The plain pointer stays good while _updates owns the entry, since inserting or erasing
    // others moves only the shared pointers.
    entries.update = entry.get();
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end() || !it->second.update) return;
    removeUpdate(it->second.update);
    it->second.update = nullptr;
    forgetIfIdle(it);
}

bool Scheduler::hasUpdate(void* target) const {
    auto it = _byTarget.find(target);
    return it != _byTarget.end() && it->second.update;
}

void Scheduler::addTimer(TimerPtr timer) {
    TargetEntries& entries = _byTarget[timer->target];
    // The count spares a walk over all timers for a target that has none yet.
    if (entries.timers > 0)
        for (auto& existing : _timers) {
            if (existing->target != timer->target || existing->dead) continue;
            // Selector timers match by selector and keyed ones by key, but only against others
            // without a selector, so the two kinds never replace each other on one target.
            const bool same = timer->selector ? existing->selector == timer->selector
                                              : (!existing->selector && existing->key == timer->key);
            if (same) {
                // The running timer keeps its callback, repeat count, delay, paused state and
                // gathered time; the new entry is dropped.
                existing->interval = timer->interval;
                return;
            }
        }
    ++entries.timers;
    _timers.push_back(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    CC_GUARD(target, , "schedule needs a target (key \"%s\")", key.c_str());
    // The null selector marks a keyed timer. With a delay of zero or less, useDelay is false and
    // the first call waits for the interval instead.
    auto timer = std::make_shared<TimerEntry>(
        TimerEntry{target, key, nullptr, callback, interval, repeat, delay, paused, delay > 0.0f});
    addTimer(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    CC_GUARD(target && selector, , "schedule needs a target and a selector");
    // The lambda holds the bare target pointer and takes no reference. The empty key is never
    // compared, because key lookups skip timers that have a selector.
    auto timer = std::make_shared<TimerEntry>(TimerEntry{target, std::string(), selector,
                                                         [target, selector](float dt) { (target->*selector)(dt); },
                                                         interval, repeat, delay, paused, delay > 0.0f});
    addTimer(std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

// Removes every match, not just the first, and lowers the owner's count for each, so _byTarget
// stays in step with _timers.
void Scheduler::removeTimerIf(const std::function<bool(const TimerEntry&)>& match) {
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (match(**it)) {
            (*it)->dead = true;
            auto entries = _byTarget.find((*it)->target);
            if (entries != _byTarget.end()) {
                --entries->second.timers;
                forgetIfIdle(entries);
            }
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end() || it->second.timers == 0) return;
    removeTimerIf([&](const TimerEntry& t) { return t.target == target && !t.selector && t.key == key; });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end() || it->second.timers == 0) return;
    removeTimerIf([&](const TimerEntry& t) { return t.target == target && t.selector == selector; });
}

// Needs no test of the dead flag, because a timer leaves _timers in the same step that marks it
// dead. A paused timer still counts as scheduled.
bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const TimerPtr& t) { return t->target == target && !t->selector && t->key == key; });
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const TimerPtr& t) { return t->target == target && t->selector == selector; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    // Read before the next call: for a target with only a per-frame update, that call erases the
    // record this iterator points to.
    const bool hasTimers = it->second.timers > 0;
    unscheduleUpdate(target); // may forget `it`
    if (hasTimers) removeTimerIf([target](const TimerEntry& t) { return t.target == target; });
}

void Scheduler::unscheduleAll() {
    // Flags first, so that an update in progress, which walks its own copies, calls none of the
    // remaining entries. Functions already queued for the main thread stay queued.
    for (auto& e : _updates) e->dead = true;
    for (auto& t : _timers) t->dead = true;
    _updates.clear();
    _timers.clear();
    _byTarget.clear();
}

// Affects only what is scheduled now; a timer added later starts with its own paused argument.
// Paused timers are not stepped, so they keep the time already gathered.
void Scheduler::pauseTarget(void* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    if (it->second.update) it->second.update->paused = true;
    if (it->second.timers > 0)
        for (auto& t : _timers)
            if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    if (it->second.update) it->second.update->paused = false;
    if (it->second.timers > 0)
        for (auto& t : _timers)
            if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return false;
    // The per-frame update's flag decides when there is one; otherwise the target's oldest timer
    // does. A target with nothing scheduled counts as not paused.
    if (it->second.update) return it->second.update->paused;
    for (auto& t : _timers)
        if (t->target == target) return t->paused;
    return false;
}

void Scheduler::performFunctionInCocosThread(const std::function<void()>& fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _mainThreadQueue.push_back(fn);
}

bool Scheduler::stepTimer(TimerEntry& t, float dt) {
    // The dt of this first step is not counted, since it covers time from before the timer was
    // scheduled.
    if (!t.started) {
        t.started = true;
        t.elapsed = 0.0f;
        t.timesExecuted = 0;
        return false;
    }
    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed < t.delay) return false;
        t.callback(t.elapsed);
        // The callback may have unscheduled its own timer. It is then already out of the list, and
        // returning false avoids a second removal.
        if (t.dead) return false;
        // Time beyond the delay counts towards the interval: a delay of 0.5 reached at 0.6 leaves
        // 0.1.
        t.elapsed -= t.delay;
        t.useDelay = false;
        ++t.timesExecuted;
    } else {
        if (t.elapsed < t.interval) return false;
        t.callback(t.elapsed);
        if (t.dead) return false;
        // Here the surplus is dropped: with interval 1 and steps of 0.4, the callback gets 1.2 and
        // gathering restarts from 0.
        t.elapsed = 0.0f;
        ++t.timesExecuted;
    }
    // The delayed call counts too. With repeat 2, the third call makes timesExecuted 3, which is
    // greater than 2, and the timer ends.
    return t.repeat != CC_REPEAT_FOREVER && t.timesExecuted > t.repeat;
}

void Scheduler::update(float dt) {
    if (_timeScale != 1.0f) dt *= _timeScale;

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Swapped out under the lock but run after it is given up, so a queued function can queue
        // another without deadlock; that one waits for the next update.
        queued.swap(_mainThreadQueue);
    }
    for (auto& fn : queued) fn();

    // Copied after the queued functions have run, so per-frame updates they scheduled are already
    // included in this pass.
    const std::vector<UpdatePtr> updates = _updates;
    for (const UpdatePtr& e : updates)
        if (!e->dead && !e->paused) e->callback(dt);

    // Copied after the per-frame callbacks, so a timer one of them has just scheduled starts its
    // clock in this same update.
    const std::vector<TimerPtr> timers = _timers;
    for (const TimerPtr& t : timers) {
        if (t->dead || t->paused) continue;
        if (stepTimer(*t, dt) && !t->dead) {
            TimerEntry* finished = t.get();
            // Matching by address removes exactly this timer; the copied list keeps it alive
            // meanwhile, so no other entry can have that address.
            removeTimerIf([finished](const TimerEntry& other) { return &other == finished; });
        }
    }
}

} // namespace cocos2d
