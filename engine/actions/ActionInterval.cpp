// The interval base and the composing actions: timing rules, sequences, spawns and repeats.
#include "actions/ActionInterval.h"

#include "actions/ActionCreate.h"
#include "actions/ActionInstant.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cocos2d {

namespace {

// Fills the second slot of a one-action Sequence or Spawn.
class ExtraAction final : public ActionInstant {
public:
    // Turns elapsed time into progress from 0 to 1 and passes it down a tree of actions.
    // ActionInterval::step does the conversion, and the composing actions split or scale that
    // progress for their children, calling the children's update directly rather than their step.
    // Longer lists become nested pairs, so Sequence and Spawn handle two children at a time.
    // RepeatForever is the exception: it steps its child by time, because it has no end to measure
    // progress against. Composing actions retain their children, and a child must get
    // startWithTarget before its update.
    static ExtraAction* create() { return autoreleaseIfInit(new (std::nothrow) ExtraAction(), true); }
    ExtraAction* clone() const override { return create(); }
    ExtraAction* reverse() const override { return create(); }
    void update(float) override {}
};

} // namespace

// --- ActionInterval ----------------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // The comparison is false for NaN as well, so NaN ends up as 0. Testing for duration <= 0
    // instead would let it through.
    _duration = duration > 0.0f ? duration : 0.0f;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed >= _duration; }

void ActionInterval::step(float dt) {
    // Dropping the first dt makes a tween begin at its start state even if the frame in which it
    // starts was long.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // A duration of 0 would divide by zero, so it goes straight to the end state. Otherwise 0.5 s
    // into a 2 s action gives t = 0.25; overshoot is clamped below, while _elapsed keeps it for
    // RepeatForever to read.
    const float t = _duration > 0.0f ? _elapsed / _duration : 1.0f;
    update(std::clamp(t, 0.0f, 1.0f));
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

// --- DelayTime ---------------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new (std::nothrow) DelayTime();
    // The && keeps init from being called on null when the allocation fails.
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

void DelayTime::update(float) {}

// --- Sequence ----------------------------------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    Sequence* action = new (std::nothrow) Sequence();
    return autoreleaseIfInit(action, action && action->initWithTwoActions(first, second));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createFromArray(actions.data().data(), actions.data().size());
}

Sequence* Sequence::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return createFromArray(actions.begin(), actions.size());
}

Sequence* Sequence::createFromArray(FiniteTimeAction* const* actions, size_t count) {
    // Cuts the list at the first null, so a, b, null, c counts 2 and a leading null counts 0.
    count = std::find(actions, actions + count, nullptr) - actions;
    CC_GUARD(count > 0, nullptr, "Sequence needs at least one action");
    if (count == 1) return createWithTwoActions(actions[0], ExtraAction::create());
    Sequence* sequence = createWithTwoActions(actions[0], actions[1]);
    // Four actions a, b, c, d become (((a, b), c), d). The loop ends early if a pair could not be
    // made.
    for (size_t i = 2; i < count && sequence; ++i) sequence = createWithTwoActions(sequence, actions[i]);
    return sequence;
}

Sequence::~Sequence() {
    // Both slots are still null if init refused its arguments, hence the null-tolerant release.
    CC_SAFE_RELEASE(_actions[0]);
    CC_SAFE_RELEASE(_actions[1]);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    CC_GUARD(first && second, false, "Sequence needs two actions");
    initWithDuration(first->getDuration() + second->getDuration());
    first->retain();
    second->retain();
    _actions[0] = first;
    _actions[1] = second;
    return true;
}

Sequence* Sequence::clone() const { return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone()); }

Sequence* Sequence::reverse() const {
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    // The children swap places as well as being reversed. One child without a reverse, such as
    // FadeTo, leaves the whole sequence without one.
    return first && second ? createWithTwoActions(second, first) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // For 1 s followed by 3 s the split is 0.25. With no duration at all it is 0, so update goes
    // directly to the second action and runs the first on the way.
    _split = _duration > 0.0f ? _actions[0]->getDuration() / _duration : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    // Only the child last updated can still be running; update stops the other one when it crosses
    // the split. At -1 neither has been started.
    if (_last != -1) _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    int found;
    float local;
    // Picks the child that t falls in and rescales t to that child's own range. With a split of
    // 0.25, t = 0.125 is half of the first action, and t = 0.5 is (0.5 - 0.25) / 0.75, a third of
    // the second.
    if (t < _split) {
        found = 0;
        local = _split > 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second action takes no time. It then gets 1, which also avoids
        // dividing by zero.
        local = _split >= 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over in one step: it still runs, whole.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // A step rarely lands exactly on the split, so the first action is brought to its end
            // state before the second one starts.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Played backwards past the split.
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }

    // An instant action that has already run must not run again.
    if (found == _last && _actions[found]->isDone()) return;
    // Starting the second action only now, after the first has finished, lets it read the state
    // the first one left on the target.
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(local);
    _last = found;
}

// --- Spawn -------------------------------------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    Spawn* action = new (std::nothrow) Spawn();
    return autoreleaseIfInit(action, action && action->initWithTwoActions(first, second));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return createFromArray(actions.data().data(), actions.data().size());
}

Spawn* Spawn::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return createFromArray(actions.begin(), actions.size());
}

Spawn* Spawn::createFromArray(FiniteTimeAction* const* actions, size_t count) {
    count = std::find(actions, actions + count, nullptr) - actions;
    CC_GUARD(count > 0, nullptr, "Spawn needs at least one action");
    if (count == 1) return createWithTwoActions(actions[0], ExtraAction::create());
    Spawn* spawn = createWithTwoActions(actions[0], actions[1]);
    for (size_t i = 2; i < count && spawn; ++i) spawn = createWithTwoActions(spawn, actions[i]);
    return spawn;
}

Spawn::~Spawn() {
    CC_SAFE_RELEASE(_one);
    CC_SAFE_RELEASE(_two);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    CC_GUARD(first && second, false, "Spawn needs two actions");
    const float d1 = first->getDuration();
    const float d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    _one = first;
    _two = second;
    // Pads the shorter action with a delay. For 2 s beside 0.5 s, the second becomes a sequence of
    // 0.5 s and a 1.5 s wait, so both children can be given the same t. An instant action beside
    // an interval is wrapped too, and so runs once instead of on every update.
    if (d1 > d2)
        _two = Sequence::createWithTwoActions(second, DelayTime::create(d1 - d2));
    else if (d1 < d2)
        _one = Sequence::createWithTwoActions(first, DelayTime::create(d2 - d1));
    // Retained after the padding step, so that the reference is to the wrapper; the wrapper in
    // turn retains the original action.
    _one->retain();
    _two->retain();
    return true;
}

Spawn* Spawn::clone() const { return createWithTwoActions(_one->clone(), _two->clone()); }

// The padding is reversed with its action, so the wait comes first: 0.5 s plus a 1.5 s wait turns
// into the wait and then the reversed 0.5 s.
Spawn* Spawn::reverse() const {
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    return one && two ? createWithTwoActions(one, two) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    _one->update(t);
    _two->update(t);
}

// --- Repeat ------------------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    Repeat* repeat = new (std::nothrow) Repeat();
    return autoreleaseIfInit(repeat, repeat && repeat->initWithAction(action, times));
}

Repeat::~Repeat() { CC_SAFE_RELEASE(_innerAction); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    CC_GUARD(action, false, "Repeat needs an action");
    // With 0 times the duration is 0 and isDone is true at once, so the inner action is never
    // updated.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    action->retain();
    _innerAction = action;
    _times = times;
    _total = 0;
    return true;
}

void Repeat::setInnerAction(FiniteTimeAction* action) {
    // Ignoring null keeps _innerAction set once init has succeeded; the other methods use it
    // without checking.
    if (action == _innerAction || !action) return;
    action->retain();
    CC_SAFE_RELEASE(_innerAction);
    _innerAction = action;
}

Repeat* Repeat::clone() const { return Repeat::create(_innerAction->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _innerAction->reverse();
    return reversed ? Repeat::create(reversed, _times) : nullptr;
}

// Counts rounds instead of comparing elapsed time, so the action is done only when update has
// really completed each round.
bool Repeat::isDone() const { return _total >= _times; }

void Repeat::startWithTarget(Node* target) {
    _total = 0;
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (_total >= _times) return;
    // Double precision: with billions of rounds a float would lose the round count.
    const double progress = t >= 1.0f ? static_cast<double>(_times) : static_cast<double>(t) * _times;
    // For a 0.5 s action run 4 times, t = 0.6 gives progress 2.4: two rounds are complete and the
    // third is at 0.4.
    const unsigned int completed =
        progress >= _times ? _times : static_cast<unsigned int>(std::floor(progress));
    // Catches up on each round that ended since the last update, so a long frame skips none. An
    // inner action without duration gets t = 1 in the first step and runs all its rounds here.
    while (_total < completed) {
        _innerAction->update(1.0f);
        _innerAction->stop();
        ++_total;
        // Not restarted after the last round, which leaves the target in its end state.
        if (_total < _times) _innerAction->startWithTarget(_target);
    }
    // An instant action has no partial progress: it runs only when a round completes.
    if (_total < _times && _innerAction->getDuration() > 0.0f)
        _innerAction->update(static_cast<float>(progress - _total));
}

// --- RepeatForever -----------------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* repeat = new (std::nothrow) RepeatForever();
    return autoreleaseIfInit(repeat, repeat && repeat->initWithAction(action));
}

RepeatForever::~RepeatForever() { CC_SAFE_RELEASE(_innerAction); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    CC_GUARD(action, false, "RepeatForever needs an action");
    action->retain();
    _innerAction = action;
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action == _innerAction || !action) return;
    action->retain();
    CC_SAFE_RELEASE(_innerAction);
    _innerAction = action;
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_innerAction->clone()); }

RepeatForever* RepeatForever::reverse() const {
    // Null from the inner action, as FadeTo returns, means there is nothing to repeat in reverse.
    ActionInterval* reversed = _innerAction->reverse();
    return reversed ? RepeatForever::create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // Replaces the base step altogether: the inner action keeps the time, and this action's own
    // _elapsed does not advance.
    _innerAction->step(dt);
    if (!_innerAction->isDone()) return;
    const float duration = _innerAction->getDuration();
    // Read before the restart below, which sets the inner action's elapsed time back to 0.
    float over = _innerAction->getElapsed() - duration;
    _innerAction->startWithTarget(_target);
    // A round without duration runs once per frame.
    if (!(duration > 0.0f)) return;
    // The next round starts in this frame and takes the time the last one overshot.
    if (over > duration) over = std::fmod(over, duration);
    if (!(over > 0.0f)) over = 0.0f;
    // The first step after a start ignores its dt, so an empty step uses it up. Without it the
    // overshoot passed next would be lost; with it, a 1 s round that reached 1.25 s continues at
    // 0.25 s.
    _innerAction->step(0.0f);
    _innerAction->step(over);
}

} // namespace cocos2d
