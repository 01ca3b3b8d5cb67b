// Runs an interval action backwards in time: its update sees 1 - t.
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

class ReverseTime final : public ActionInterval {
public:
    static ReverseTime* create(ActionInterval* action);
    ~ReverseTime() override;

    ReverseTime* clone() const override;
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    ReverseTime() = default;

    ActionInterval* _other = nullptr;
};

} // namespace cocos2d
