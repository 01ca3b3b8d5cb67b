// The fire snake: it lies hidden in the lava below its spot, rises out of it while the heroine is
// near, stays up as long as she is, and sinks back once she has gone. It never walks, falls or is
// pushed back; its head burns on touch and the heroine's sword kills it.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"

class FireSnake final : public NeoEnnemi {
public:
    enum SnakeState { Down = 0, Up = 2 };
    enum Sequence { NoSequence = -1, Wait = 0, Rise = 1, Sink = 2 };
    // How far it rises out of the lava, and how long the rise or the sink takes.
    static constexpr float kRise = 96;
    static constexpr float kMoveTime = 0.6f;

    static FireSnake* create(cocos2d::ValueMap& data);
    ~FireSnake() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void die() override;

    void setState(SnakeState state) { snakeState = state; }
    void setMoving(bool on) { moving = on; }
    // Whether the heroine's hit box lies in the watch box (the box first brought to the snake).
    bool heroNear();

    Collider* area = nullptr;        // owning reference; never registered, only its rectangle is read
    Collider* hitTouchBox = nullptr; // owning reference through `extras`: the burning head
    SnakeState snakeState = Down;
    int currentSequence = NoSequence;
    bool moving = false;

private:
    FireSnake() = default;
    using NeoEnnemi::initWithData;

    static const std::string animationNames[1];
    ExtraColliders extras;
};
