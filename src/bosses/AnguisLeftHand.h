// The final villain's left hand: drawn over the head, it sways to the left first.
#pragma once

#include "bosses/AnguisHand.h"

class AnguisLeftHand final : public AnguisHand {
public:
    static AnguisLeftHand* create();
    bool init() override;
    void startIdle() override;

private:
    AnguisLeftHand() = default;
};
