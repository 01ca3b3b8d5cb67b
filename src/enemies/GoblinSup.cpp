// The goblin chief's sheet, names and taller shield.
#include "enemies/GoblinSup.h"

// Supplies the chief's names and kind to the goblin's constructor; set-up and behaviour are
// inherited and read both through references.
USING_NS_CC;

const std::array<std::string, 4> GoblinSup::animationNames = {"goblins2_stand", "goblins2_walk", "goblins2_guard",
                                                              "goblins2_attack"};

namespace {
// A guardTop of 18 puts the guard centre 18 - 16 = 2 px above the position.
const Goblin::Kind kChiefKind{"goblins2", &GoblinSup::animationNames, 18, 24};
} // namespace

GoblinSup::GoblinSup() : Goblin(kChiefKind) {}

GoblinSup* GoblinSup::create(ValueMap& data) {
    auto* goblin = new GoblinSup();
    if (!goblin->initWithData(data)) {
        delete goblin;
        return nullptr;
    }
    goblin->autorelease();
    return goblin;
}
