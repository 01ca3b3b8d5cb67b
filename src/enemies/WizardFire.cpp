// The fire wizard's names and numbers.
#include "enemies/WizardFire.h"

// Hands the shared wizard code another set of constants, and builds instances that come back
// autoreleased, or null on failure.
USING_NS_CC;

const Wizard::Kind WizardFire::kKind = {"wizards2", {"wizard2_stand", "wizard2_walk", "wizard2_shoot"}, 3, 0.154f};

WizardFire* WizardFire::create(ValueMap& data) {
    auto* wizard = new WizardFire();
    if (!wizard->initWithData(data)) {
        delete wizard;
        return nullptr;
    }
    wizard->autorelease();
    return wizard;
}
