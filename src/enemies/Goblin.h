// The goblin: a sword-and-shield fighter that paces a short stretch of ground about its starting
// point, swings at the heroine up close and raises its shield between swings. When she swings in
// front of it, it guards for 2 s, and keeps guarding while she keeps swinging; when she stops, it
// strikes back half the time. A raised shield blocks blows from the front.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"
#include "enemies/ForwardProbe.h"

#include <array>
#include <string>

class Goblin : public NeoEnnemi {
public:
    enum Anim { Stand, Walk, Guard, Attack };
    static const std::array<std::string, 4> animationNames;
    static constexpr float kBand = 72;
    // The weapon box is live from this frame of the attack on.
    static constexpr int kFirstLiveFrame = 6;
    static constexpr ForwardProbe::Settings kProbe{0, false, true};

    // What a kind of goblin changes: its sheet, its animations and its shield's height.
    struct Kind {
        const char* sheet;
        const std::array<std::string, 4>* names;
        float guardTop; // the guard centre is this less half the body's height above the position
        float guardHeight;
    };

    static Goblin* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void extraUpdate() override;
    void onActionFinished() override;
    void think() override;
    void stopCurrentAction() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    virtual void setGuard(bool on) { guard.guardUp = on; }
    void resetBodyRect();
    bool checkMove();
    bool showing(Anim a) const { return isShowingAnimation(names[a]); }
    const std::string& nameOf(Anim a) const { return names[a]; }

    cocos2d::Rect bodyRect;
    cocos2d::Vec2 guardOffset, weaponOffset;
    bool reacting = false;
    float timeSinceHeroAttack = 0;
    Collider* weaponBox = nullptr; // kept by `extras`

protected:
    explicit Goblin(const Kind& kind) : kind(kind), names(*kind.names) {}
    using NeoEnnemi::initWithData;

private:
    Goblin();
    cocos2d::FiniteTimeAction* play(Anim a, bool loop);
    cocos2d::FiniteTimeAction* guardStep(bool on);

    const Kind& kind;
    const std::array<std::string, 4>& names;
    ExtraColliders extras;
    ForwardProbe probe{this, kProbe};
};
