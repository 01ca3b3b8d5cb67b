// The instant actions.
#include "actions/ActionInstant.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

#include <new>

namespace cocos2d {

// Applies a change to the target, or calls a function, in one go. A step turns into update(1), and
// each action does its work in update, ignoring the progress value. Since isDone is true from the
// start, ActionManager drops the action after its first step, and Sequence uses the same answer to
// avoid running it twice. The function calls add one more hop: update calls the virtual execute,
// which picks between a stored function and a member function of a retained object.
void ActionInstant::step(float) { update(1.0f); }

// --- Show and Hide ---------------------------------------------------------------------------------------

Show* Show::create() { return autoreleaseIfInit(new (std::nothrow) Show(), true); }

Show* Show::clone() const { return Show::create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleaseIfInit(new (std::nothrow) Hide(), true); }

Hide* Hide::clone() const { return Hide::create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

// --- Place -----------------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    Place* action = new (std::nothrow) Place();
    if (action) action->_position = position;
    return autoreleaseIfInit(action, true);
}

Place* Place::clone() const { return Place::create(_position); }

// The action does not record where the target was, so its reverse places the target at the same
// position again.
Place* Place::reverse() const { return clone(); }

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

// --- RemoveSelf ------------------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = new (std::nothrow) RemoveSelf();
    if (action) action->_cleanup = cleanup;
    return autoreleaseIfInit(action, true);
}

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }

RemoveSelf* RemoveSelf::reverse() const { return clone(); }

void RemoveSelf::update(float) {
    // ActionManager::update holds its own reference to the node during its turn, so the removal
    // cannot destroy the node in the middle of this step.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

// --- CallFunc --------------------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& function) {
    CallFunc* action = new (std::nothrow) CallFunc();
    // This copies the function with its captures, and a clone copies it again, so captured values
    // live as long as the action holding them.
    if (action) action->_function = function;
    return autoreleaseIfInit(action, true);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    CallFunc* action = new (std::nothrow) CallFunc();
    if (action) {
        action->setSelectorTarget(target);
        action->_selector = selector;
    }
    return autoreleaseIfInit(action, true);
}

CallFunc::~CallFunc() { CC_SAFE_RELEASE(_selectorTarget); }

void CallFunc::setSelectorTarget(Ref* target) {
    // Retaining before releasing matters when the same object is set again: its count cannot drop
    // to zero in between.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(_selectorTarget);
    _selectorTarget = target;
}

// A stored function wins over the selector. With neither set, for example after create with an
// empty function, the call does nothing.
void CallFunc::execute() {
    if (_function)
        _function();
    else if (_selectorTarget && _selector)
        (_selectorTarget->*_selector)();
}

CallFunc* CallFunc::clone() const {
    return _function ? CallFunc::create(_function) : CallFunc::create(_selectorTarget, _selector);
}

CallFunc* CallFunc::reverse() const { return clone(); }

// Going through the virtual execute lets CallFuncN reuse this update and replace only the call
// itself.
void CallFunc::update(float) { execute(); }

// --- CallFuncN -------------------------------------------------------------------------------------------

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    CallFuncN* action = new (std::nothrow) CallFuncN();
    if (action) action->_functionN = function;
    return autoreleaseIfInit(action, true);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    CallFuncN* action = new (std::nothrow) CallFuncN();
    if (action) {
        action->setSelectorTarget(target);
        action->_selectorN = selector;
    }
    return autoreleaseIfInit(action, true);
}

void CallFuncN::execute() {
    // The base's _function and _selector stay unset here; only _selectorTarget is shared with
    // CallFunc.
    if (_functionN)
        _functionN(_target);
    else if (_selectorTarget && _selectorN)
        (_selectorTarget->*_selectorN)(_target);
}

CallFuncN* CallFuncN::clone() const {
    return _functionN ? CallFuncN::create(_functionN) : CallFuncN::create(_selectorTarget, _selectorN);
}

CallFuncN* CallFuncN::reverse() const { return clone(); }

} // namespace cocos2d
