// Easing wrappers: they drive an inner interval action with a reshaped progress. EaseIn starts slowly
// (t ^ rate), EaseOut ends slowly (t ^ (1 / rate)).
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionInterval* getInnerAction() const { return _inner; }

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);

    ActionInterval* _inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    EaseRateAction() = default;
    bool initWithAction(ActionInterval* action, float rate);

    float _rate = 1.0f;
};

class EaseIn final : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    // The reversed inner action eased in with 1 / rate.
    EaseIn* reverse() const override;
    void update(float t) override;

private:
    EaseIn() = default;
};

class EaseOut final : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    // The reversed inner action eased out with 1 / rate.
    EaseOut* reverse() const override;
    void update(float t) override;

private:
    EaseOut() = default;
};

} // namespace cocos2d
