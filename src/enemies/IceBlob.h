// The ice blob: a blue blob of the cold zones that wanders like the acid blob, standing, walking,
// turning, hopping and guarding by a draw that tires of repeated choices. While it guards, its
// spiked box hurts the heroine and her sword does nothing to it; it guards at once when she drops
// onto it. It neither spits nor bursts: at its death it simply vanishes with its loot.
#pragma once

#include "enemies/AcidBlob.h"

class IceBlob final : public AcidBlob {
public:
    static const std::string animationNames[6];

    static IceBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);
    bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting) override;

private:
    IceBlob();
};
