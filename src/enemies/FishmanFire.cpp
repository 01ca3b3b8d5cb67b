// The fire fish man's sheet, names and strength.
#include "enemies/FishmanFire.h"

USING_NS_CC;

const std::array<std::string, 8> FishmanFire::animationNames = {
    "fishman2_stand", "fishman2_walk", "fishman2_crouch", "fishman2_getup",
    "fishman2_hitdown", "fishman2_hitup", "fishman2_bobo", "fishman2_defense"};

namespace {
// The fire kind keeps its memory of her drop across a stop.
const Fishman::Kind kFishmanFireKind{"fishmans2", &FishmanFire::animationNames, 6, 2, false};
} // namespace

FishmanFire::FishmanFire() : Fishman(kFishmanFireKind) {}

FishmanFire* FishmanFire::create(ValueMap& data) {
    auto* fishman = new FishmanFire();
    if (!fishman->initWithData(data)) {
        delete fishman;
        return nullptr;
    }
    fishman->autorelease();
    return fishman;
}
