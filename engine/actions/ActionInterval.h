// Actions that run over a duration, and the ones that compose them: DelayTime, Sequence, Spawn,
// Repeat and RepeatForever.
//
// A derived tween overrides startWithTarget (read the target's start state), update(float t) (apply
// progress t from 0 to 1), clone and reverse, and initialises its duration with initWithDuration.
#pragma once

#include "actions/Action.h"
#include "base/Vector.h"

#include <initializer_list>

namespace cocos2d {

class ActionInterval : public FiniteTimeAction {
public:
    // A zero, negative or NaN duration is stored as 0: such an action finishes in its first step.
    bool initWithDuration(float duration);

    float getElapsed() const { return _elapsed; }
    bool isDone() const override;
    // The first step after startWithTarget ignores its dt and applies t = 0 (t = 1 when the duration is
    // 0); later steps add dt to the elapsed time and apply t = elapsed / duration, clamped to [0, 1].
    void step(float dt) override;
    void startWithTarget(Node* target) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

// Waits; does nothing to its target. Zero or negative waits finish at once.
class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

private:
    DelayTime() = default;
};

// Runs actions one after the other. An instant action that follows an interval runs in the step that
// completes the interval; instant actions at the start run in the first step.
class Sequence final : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null.
    template <class... More> static Sequence* create(FiniteTimeAction* first, More... more) {
        return createFromList({first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sequence() = default;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Pairs the actions from the left; one action is paired with one that does nothing.
    static Sequence* createFromList(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createFromArray(FiniteTimeAction* const* actions, size_t count);

    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    // The share of the duration taken by the first action.
    float _split = 0.0f;
    // The action last updated: -1 before the first update.
    int _last = -1;
};

// Runs actions side by side; it lasts as long as the longest one.
class Spawn final : public ActionInterval {
public:
    // Spawn::create(a, b, c, nullptr): the list ends at the first null.
    template <class... More> static Spawn* create(FiniteTimeAction* first, More... more) {
        return createFromList({first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Spawn() = default;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* createFromList(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createFromArray(FiniteTimeAction* const* actions, size_t count);

    // The shorter of the two is padded with a delay so both end together.
    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

// Runs an action a given number of times (0 to 4294967295), restarting it from the target's state of
// the moment each time.
class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* getInnerAction() const { return _innerAction; }
    void setInnerAction(FiniteTimeAction* action);
    unsigned int getTimes() const { return _times; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* _innerAction = nullptr;
    unsigned int _times = 0;
    // Rounds completed so far.
    unsigned int _total = 0;
};

// Runs an interval action again and again; never done. The time a round overshoots carries into the next.
class RepeatForever final : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    RepeatForever() = default;
    bool initWithAction(ActionInterval* action);

    ActionInterval* _innerAction = nullptr;
};

} // namespace cocos2d
