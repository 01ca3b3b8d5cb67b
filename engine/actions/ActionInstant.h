// Actions that happen at once in one step: Show, Hide, Place, RemoveSelf and the function calls.
#pragma once

#include "actions/Action.h"

#include <functional>

namespace cocos2d {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    bool isDone() const override { return true; }
    // Applies the action (update(1)); the delta does not matter.
    void step(float dt) override;

protected:
    ActionInstant() = default;
};

class Show final : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;

private:
    Show() = default;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;

private:
    Hide() = default;
};

// Sets the target's position.
class Place final : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    Place* reverse() const override;
    void update(float time) override;

private:
    Place() = default;

    Vec2 _position;
};

// Takes the target out of its parent, by default also stopping its actions and schedules. The target
// lives on to the end of the frame's action pass.
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float time) override;

private:
    RemoveSelf() = default;

    bool _cleanup = true;
};

// Calls a function, or a member function of an object that the action keeps a reference to.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;

    virtual void execute();
    Ref* getTargetCallback() const { return _selectorTarget; }

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float time) override;

protected:
    CallFunc() = default;
    void setSelectorTarget(Ref* target);

    Ref* _selectorTarget = nullptr;

private:
    std::function<void()> _function;
    SEL_CallFunc _selector = nullptr;
};

// Calls a function with the action's target node.
class CallFuncN final : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);

    void execute() override;

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    CallFuncN() = default;

    std::function<void(Node*)> _functionN;
    SEL_CallFuncN _selectorN = nullptr;
};

} // namespace cocos2d
