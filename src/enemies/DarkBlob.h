// The dark blob: a blob that stays where it is and shoots. It stands, then fires a shot from the
// ground or hops 12 px, hovers at the top, fires and drops back. Either on a fixed cycle (stand for
// a set time, then shoot or hop) or by weighted chance with fatigue, as its map object says.
#pragma once

#include "actors/Ennemi.h"
#include "enemies/ExtraColliders.h"

#include <array>

class DarkBlob final : public Ennemi {
public:
    enum State { Stand = 0, Shoot = 1, Hop = 2 };
    // The frame of the shoot animation that lets the shot go.
    static constexpr int kShotFrame = 8;
    // The names of its animations, in the order its behaviour knows them by (the shoot one last).
    static const std::string animationNames[5];
    // Shared by every dark blob; each one writes (30, 30, 30) into it when it is made.
    static std::array<float, 3> baseWeights;

    static DarkBlob* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void updateBehaviour(float dt) override;
    void applyFacing() override;
    void updateAI(float dt) override;
    void onActionFinished() override;
    void stopCurrentAction() override;
    virtual void probeHeadroom();

    int state = Stand;
    float stateDuration = 1.0f;
    float stateTimer = 0;
    bool stateDone = false;
    std::array<float, 3> fatigue{};
    bool headroomFree = false;
    bool landing = false;
    bool airborne = false;
    bool shooting = false;
    bool falling = false;
    bool shotFired = false;
    bool aimPlayer = false;
    bool freeze = false; // read from the map, used by nothing
    bool shootRandom = false;
    float shootTime = 0;
    int animationIndex = 0;
    Collider* touchBox = nullptr; // kept by `extras`

private:
    DarkBlob() = default;

    // g, the gravity pull per frame, and u, the base of a 12 px hop's take-off speed.
    float gravityPull() const;
    float hopBase() const;
    void clearFlags();
    void resetFatigue();
    // Fires once when the shoot animation reaches its shot frame; true once it has finished.
    bool stepShot();
    int drawState();
    ExtraColliders extras;
};
