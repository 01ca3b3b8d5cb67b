// A reward frozen in ice: held inert inside its ice block (or a boss's or an ice creature's ice)
// until freed, then it drops to the floor and the heroine takes it by walking into it.
#pragma once

#include "actors/GameObject.h"

class IcedObject final : public GameObject {
public:
    static IcedObject* create(int content);
    virtual bool initWithObject(int content);

    // Out of the ice: its colliders on, falling.
    void free();
    // She takes it: the big ones are held up, the small ones rise and fade; then it is given.
    void pickUp();
    // Taken on an earlier visit: inert and invisible.
    void hidePickedUp();

    // Held by an ice block or an ice tower, the reward is no object of the room's list: its holder
    // takes it out of play with the room and back, and it comes back as it left (still while frozen
    // or taken, falling or lying once freed).
    void activate() override;
    void deactivate() override;
    // Its holder goes for good: out of play with its room, the reward holds its own reference, which
    // this gives back; still listed (the room never left, as when the run ends), whoever clears the
    // registry ends it.
    void leaveWithHolder();

    // Big rewards are held up above her; the others rise and fade.
    static bool isBig(int content);

    int content = -1;
    bool pickedUp = false;
    bool big = false;

private:
    IcedObject() = default;
    // Whether the body moved when the room was left.
    bool movedWhenLeft = false;
};

// A solid block of ice with a reward inside; a burning flower touching it melts it.
class IcedBloc final : public GameObject {
public:
    static IcedBloc* create(cocos2d::ValueMap& data);
    ~IcedBloc() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // Keeps the reward inside, and melts when fire touches it.
    void update(float dt) override;
    // Melted on an earlier visit: no ice, the reward free.
    void showMelted();
    // The reward goes and comes back with the block's room, and leaves for good with the block.
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void loadState(cocos2d::ValueMap& roomState) override;
    void saveState(cocos2d::ValueMap& roomState) override;

    int content = -1;
    IcedObject* frozen = nullptr;
    bool melted = false;

private:
    IcedBloc() = default;
    void melt();
};
