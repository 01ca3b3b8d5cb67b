// Blinks the target (hides and shows it) a number of times over the duration, then gives it back the
// visibility it had when the action started.
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

class Blink final : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink() = default;

    int _times = 0;
    bool _originalState = true;
};

} // namespace cocos2d
