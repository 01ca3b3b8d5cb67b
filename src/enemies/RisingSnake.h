// What the fire snake and the water snake share: a snake hidden below its spot (in lava or in water)
// rises out while the heroine is near, stays up as long as she is, and sinks back once she has
// gone. It never walks, falls or is pushed back; its head hurts on touch and the sword kills it.
// Each kind gives its names and its bite; the watch, the rise and the sink are one.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"

class RisingSnake : public NeoEnnemi {
public:
    enum SnakeState { Down = 0, Up = 2 };
    enum Sequence { NoSequence = -1, Wait = 0, Rise = 1, Sink = 2 };
    // How far it rises out of the lava, and how long the rise or the sink takes.
    static constexpr float kRise = 96;
    static constexpr float kMoveTime = 0.6f;

    // The names a kind goes by: its sheet, its one animation (also its first frame's prefix), its
    // body collider, its watch box, its object name and type; and how hard its head hurts.
    struct Kind {
        std::string sheet, animation, bodyName, areaName, objectName;
        int attack;
    };

    ~RisingSnake() override;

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

    const Kind& kind; // one static table per kind

protected:
    explicit RisingSnake(const Kind& names) : kind(names) {}
    using NeoEnnemi::initWithData;

private:
    ExtraColliders extras;
};
