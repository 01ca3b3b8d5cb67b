// The fire blob: a burning blob that wanders on the ground, standing, walking, turning and hopping
// by a weighted draw that tires of repeated choices. It feels its way with six sensors, so it never
// walks or hops into a pit or a hazard; it leaves a trail of small embers, glows red, hops at the
// heroine after she hits it, and at its death trembles, bursts into eight souls and vanishes.
#pragma once

#include "enemies/HoppingBlob.h"

#include <array>
#include <string>

class PlayerObject;
class SoulProjectile;

class FireBlob : public HoppingBlob {
public:
    // What a variety of wandering blob changes besides the blob's own numbers: whether it burns
    // (embers, the hop back at the heroine after a hit, the death burst; the golden blob does none
    // of these).
    struct Variety : HoppingBlob::Kind {
        bool burning;
    };
    static const std::array<std::string, 5> animationNames;
    // Their rates and loops, the same for every wandering blob.
    static const float animationFps[5];
    static const bool animationLoops[5];
    // An ember every this many px walked.
    static constexpr float kEmberStep = 15;

    static FireBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);

    void onActionFinished() override;
    void burst() override { deathBurst(); }

    SoulProjectile* dropEmber();
    void deathBurst();

    bool counterHop = false;
    cocos2d::Vec2 lastEmberPosition;

protected:
    explicit FireBlob(const Variety& kind) : HoppingBlob(kind), kind(kind) {}

    void onKnockedBack() override { counterHop = kind.burning; }
    void leaveTrail() override;

private:
    FireBlob();

    const Variety& kind;

    SoulProjectile* makeSoul(cocos2d::Vec2 at);
    static PlayerObject* hero();
};
