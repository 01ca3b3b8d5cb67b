// A small block that gives way under the heroine: it cracks in three stages while she stands on
// it, bursts after 0.8 s of standing, and comes back whole 30 s later. Stepping off holds the
// cracking where it is.
#pragma once

#include "actors/GameObject.h"

class FallBloc final : public GameObject {
public:
    // Child tags of the three cracking stages.
    static constexpr int kWholeTag = 5480;
    static constexpr int kCrackedTag = 5481;
    static constexpr int kBreakingTag = 5482;
    static constexpr float kBreakTime = 0.8f;
    static constexpr float kRestoreDelay = 30.0f;
    // How far her feet may be from the block's top and still count as standing on it: the physics
    // rounds positions, so the two edges rarely meet exactly.
    static constexpr float kStandTolerance = 0.5f;

    static FallBloc* create(cocos2d::ValueMap& data);

    bool init() override;
    void update(float dt) override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void onCollisionEnter(ContactInfo& c) override;
    void onCollisionStay(ContactInfo& c) override;
    void onCollisionExit(ContactInfo& c) override;
    void activate() override;

    virtual void crumble();
    void restore();

    bool triggered = false;
    float crackTime = 0.0f;

private:
    FallBloc() = default;
    // The stage shown: 0 whole, 1 cracked, 2 breaking; -1 hides all three.
    void showStage(int stage);
    // Whether the contact's other side is the heroine, and whether she stands on the block.
    bool isPlayer(const ContactInfo& c) const;
    bool standsOnTop(const ContactInfo& c) const;
    bool platformIsThis(const ContactInfo& c) const;
};
