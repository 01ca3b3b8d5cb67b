// The acid blob: a small hopping slime that feels its way with six sensors and runs the blobs'
// machine (stand, walk, turn, jump) with a fifth state, the guard, drawn by the same weighted
// chance with fatigue. It spits acid while guarding, guards at once when the heroine drops onto it,
// and bursts into acid when it dies.
#pragma once

#include "enemies/HoppingBlob.h"

class AcidBlob : public HoppingBlob {
public:
    // What a kind of guarding blob changes besides the blob's own numbers: whether it spits while
    // it guards (the ice blob does not, nor does it burst).
    struct Kind : HoppingBlob::Kind {
        bool spits;
    };

    static constexpr int Guard = 4;
    static constexpr int kBlinkTag = 30;

    static AcidBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);

    void stopCurrentAction() override;
    int onWeaponHit(ContactInfo& contact, int damage) override;
    void burst() override;

    void spit();

    bool touchActive = false;
    bool guarding = false;
    bool spitEnabled = false;
    bool playerFalling = false;

    // The names of its animations, in the order its behaviour knows them by, their rates and
    // loops (every guarding blob's), and the guarding blobs' draw.
    static const std::string animationNames[6];
    static const float animationFps[6];
    static const bool animationLoops[6];
    static const float baseWeights[5];

protected:
    explicit AcidBlob(const Kind& kind) : HoppingBlob(kind), kind(kind) {}

    void react() override;
    void stepMove(float dt) override;
    void startState(int chosen) override;
    void onKnockedBack() override;
    int restingAnimation() const override { return guarding ? 5 : 0; }

private:
    AcidBlob();

    const Kind& kind;

    void stopBlink();
    void startGuard(float duration);
    // A shot from the main collider's position, spread by up to 3 px each way.
    class AcidProjectile* makeShot();
};
