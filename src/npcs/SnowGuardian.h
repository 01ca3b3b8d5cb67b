// The snow guardian: lies in the icy water at one of two coasts, takes a fish from the heroine once,
// and carries her across to the other coast whenever she lands on its back.
#pragma once

#include "npcs/GuardianBase.h"

class SnowGuardian : public GuardianBase {
public:
    static SnowGuardian* create(cocos2d::ValueMap& data);

    void update(float dt) override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void activate() override;
    void deactivate() override;
    // Goes to the coast nearer to the heroine, at its height for the quest's progress.
    void customUpdate() override { placeAtCoast(); }
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    void placeAtCoast();
    void exchangeFish();
    void endExchange();
    void startCrossing();
    void endCrossing();
    // The coast the guardian lies at: the east one when it is farther from the west one.
    bool atEastCoast() const;
    float bodyWidth() const;
    float bodyHeight() const;

    cocos2d::Vec2 eastCoast;
    cocos2d::Vec2 westCoast;
    bool placed = false;
    GameObject* lastPlatform = nullptr; // not owned; compared only
    // The fish has been asked for and the exchange waits for the bubble's end.
    bool exchangePending = false;
    // She is being carried across; the x it had on the last frame.
    bool crossing = false;
    float crossingLastX = 0;

private:
    SnowGuardian();
    bool playerHoldsFish() const;
};
