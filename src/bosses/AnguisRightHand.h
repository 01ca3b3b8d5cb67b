// The final villain's right hand: the left hand's picture mirrored; it sways to the right first.
#pragma once

#include "bosses/AnguisHand.h"

class AnguisRightHand final : public AnguisHand {
public:
    static AnguisRightHand* create();
    bool init() override;
    void startIdle() override;

private:
    AnguisRightHand() = default;
    void mirror() override;
};
