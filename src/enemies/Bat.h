// The bat: it hangs at its spot and, when the heroine passes below within reach, swoops down at
// her along a curve, hovers in a small circle and swoops back. No body: it moves only by its own
// flight actions.
#pragma once

#include "actors/NeoEnnemi.h"

class Bat final : public NeoEnnemi {
public:
    // How far the heroine may be, and how much lower at least, for the bat to dive at her.
    static constexpr float kReach = 132;
    static constexpr float kBelow = 24;

    static Bat* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // Whether the heroine is within reach of a dive.
    bool heroInReach() const;
    // The dive, bound by the fly-to record: nothing when the heroine is out of reach.
    void startDive();

private:
    // The names of its animations, in the order its behaviour knows them by; each is stored and
    // drawn under the prefixed name.
    static const std::string animationNames[2];
    static std::string animationName(int entry) { return "bat_" + animationNames[entry]; }
    Bat() = default;
    using NeoEnnemi::initWithData;
};
