// The fire knight's sheet, names and strength.
#include "enemies/KnightFire.h"

// Supplies the animation names and the Kind record that make a variant of the base knight; the
// behaviour stays in Knight, which reads the record.
USING_NS_CC;

const std::array<std::string, Knight::AnimCount> KnightFire::animationNames = {"knight2_stand",
                                                                               "knight2_walk",
                                                                               "knight2_crouch",
                                                                               "knight2_standup",
                                                                               "knight2_attack",
                                                                               "knight2_defense",
                                                                               ""};

namespace {
// Knight keeps a reference to this record, and the record points to the name table, so both need
// static lifetime.
const Knight::Kind kKnightFireKind{"knights2", "Knight", &KnightFire::animationNames, 12, 2, true, 20, true, false};
} // namespace

KnightFire::KnightFire() : Knight(kKnightFireKind) {}

// A failed init is deleted here, before the object reaches the autorelease pool.
KnightFire* KnightFire::create(ValueMap& data) {
    auto* knight = new KnightFire();
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}
