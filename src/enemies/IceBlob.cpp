// The ice blob's names, light and defence box.
#include "enemies/IceBlob.h"

#include "physics/Collider.h"

USING_NS_CC;

const std::string IceBlob::animationNames[6] = {"iceblob_stand", "iceblob_walk",       "iceblob_prejump",
                                                "iceblob_jump",  "iceblob_fallimpact", "iceblob_defense"};

namespace {
// An acid blob's numbers; it neither spits nor bursts.
const AcidBlob::Kind kIceKind{
    {"IceBlob", IceBlob::animationNames, AcidBlob::animationFps, AcidBlob::animationLoops, 6, 3, 2,
     AcidBlob::baseWeights, 5, AcidBlob::Guard, AcidBlob::usualStandDuration, AcidBlob::usualHopForward, 28, 18, 18, false,
     true, false, Color3B(38, 97, 156)},
    false,
};
} // namespace

IceBlob::IceBlob() : AcidBlob(kIceKind) {}

IceBlob* IceBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new IceBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

bool IceBlob::initWithData(ValueMap& data, LightingShader* lighting) {
    if (!AcidBlob::initWithData(data, lighting)) return false;
    // Its defence box counts as the enemy's own box.
    if (bigTouchBox) bigTouchBox->addTag("Ennemi");
    return true;
}
