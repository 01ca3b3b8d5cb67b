// The fire wizard: the wizard's casts with its own sheet, a touch that hurts by 3 and a volley
// 0.001 s faster a shot. It is named and typed "Wizard" like its cousin.
#pragma once

#include "enemies/Wizard.h"

class WizardFire final : public Wizard {
public:
    static WizardFire* create(cocos2d::ValueMap& data);

private:
    WizardFire() : Wizard(kKind) {}
    static const Kind kKind;
};
