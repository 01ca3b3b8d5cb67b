// The fire lizard's sheet, names and strength.
#include "enemies/LizardFire.h"

// Sets up a Knight through its own Kind record and name table, in the same way as the lizard, with
// its own sheet, numbers and a named shoot animation.
USING_NS_CC;

const std::array<std::string, Knight::AnimCount> LizardFire::animationNames = {
    "lizard2_stand",  "lizard2_walk",    "lizard2_crouch", "lizard2_standup",
    "lizard2_attack", "lizard2_defense", "lizard2_shoot"};

namespace {
const Knight::Kind kLizardFireKind{"lizards2", "Lizard", &LizardFire::animationNames, 6, 2, false, 22, true, true};
} // namespace

LizardFire::LizardFire() : Knight(kLizardFireKind) {}

// Returns an autoreleased object, or null when init fails.
LizardFire* LizardFire::create(ValueMap& data) {
    auto* knight = new LizardFire();
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}
