// The ice tower: a slow walking pillar of ice carrying a reward sealed in ice. It paces its room,
// turns to the heroine when she stands near its starting point, shrugs off ordinary sword blows
// (its defence is 50), and melts away when a burning flower touches it, leaving its reward free to
// fall and be taken. Whether it melted and whether its reward was taken are kept in the save.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

class IcedObject;

class IceTower final : public NeoEnnemi {
public:
    enum Plan { StandWalk = 0, Walk = 1, TurnWalk = 2 };
    // How long the melt fades before the tower goes and its reward drops.
    static constexpr float kMeltTime = 1.0f;

    static IceTower* create(cocos2d::ValueMap& data);
    ~IceTower() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    // The reward goes and comes back with the tower's room, and leaves for good with the tower.
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void loadState(cocos2d::ValueMap& roomState) override;
    void saveState(cocos2d::ValueMap& roomState) override;

    // The step check along the side of its last walk, with a box ahead as tall as most of its body.
    bool checkMove() { return probe.check(this); }
    // Fire touched it: it fades for a second, then goes, and its reward is freed.
    void melt();
    // Melted on an earlier visit: gone at once, its reward free.
    void applyMelted();

    int contentKind = -1;             // the reward's kind; -1 carries nothing
    IcedObject* content = nullptr;    // owning reference
    bool melted = false;
    Collider* area = nullptr;         // owning reference; fixed at its map position, never registered

private:
    IceTower() = default;
    using NeoEnnemi::init;

    void createContent();

    ForwardProbe probe{this, {80, false}};
};
