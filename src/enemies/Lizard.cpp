// The lizard's sheet, names and strength.
#include "enemies/Lizard.h"

// Supplies the data that makes a shared Knight a lizard: animation names in the order of Knight's
// slots, and a Kind record that points at them. The constructor hands that record to Knight, so
// behaviour is the base's and only the values here differ.
USING_NS_CC;

const std::array<std::string, Knight::AnimCount> Lizard::animationNames = {"lizard1_stand",
                                                                           "lizard1_walk",
                                                                           "lizard1_crouch",
                                                                           "lizard1_standup",
                                                                           "lizard1_attack",
                                                                           "lizard1_defense",
                                                                           ""};

namespace {
const Knight::Kind kLizardKind{"lizards", "Lizard", &Lizard::animationNames, 5, 1, false, 22, true, false};
} // namespace

Lizard::Lizard() : Knight(kLizardKind) {}

Lizard* Lizard::create(ValueMap& data) {
    auto* knight = new Lizard();
    // A failed init deletes the object here, as nothing else holds it yet.
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}
