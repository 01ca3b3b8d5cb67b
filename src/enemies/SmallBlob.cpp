// The golden blob's names, numbers, hop and light.
#include "enemies/SmallBlob.h"

#include "core/GameRandom.h"

// Supplies the settings that make a FireBlob the golden blob: names, draw weights, numbers and
// colour go into one constant record, which the constructor hands to the base class.
USING_NS_CC;

const std::array<std::string, 5> SmallBlob::animationNames = {
    "goldenblob_stand", "goldenblob_walk", "goldenblob_prejump", "goldenblob_jump", "goldenblob_fallimpact"};

namespace {
const float kSmallBlobBaseWeights[4] = {15, 35, 15, 25};
const FireBlob::Variety kGoldenKind{
    {"SmallBlob", SmallBlob::animationNames.data(), FireBlob::animationFps, FireBlob::animationLoops, 5, 1, 1,
     kSmallBlobBaseWeights, 4, FireBlob::Stand, [] { return static_cast<float>(GameRandom::next() % 3 + 2); },
     [] { return GameRandom::next() % 2 == 0; }, 24, 12, 12, false, false, false, Color3B(239, 216, 7)},
    false,
};
} // namespace

SmallBlob::SmallBlob() : FireBlob(kGoldenKind) {}

// A blob that fails to initialise is deleted and null comes back, so callers must check the
// result.
SmallBlob* SmallBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new SmallBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}
