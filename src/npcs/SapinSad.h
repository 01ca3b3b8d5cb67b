// The sad little fir tree that wanders near its place and asks for three decorations (the balls, the
// garland and the glasses). When the heroine brings all three she hands them over in a small show,
// the tree turns happy, thanks her and gives her a fish; afterwards it wanders happily and repeats a
// last sentence.
#pragma once

#include "npcs/TalkingCharacter.h"

class SapinSad final : public TalkingCharacter {
public:
    static SapinSad* create(cocos2d::ValueMap& data) { return adopt(new SapinSad(), data); }
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;
    void onActionFinished() override;
    void think() override;

    void updateDialogue(float dt);
    // How many of the three decorations she holds (0 to 3).
    static int decorationsHeld();
    // The tree stands still: she is being walked up for the hand-over, or it is thanking her.
    bool standsStill() const { return handOverPending || (gifted && !done); }

    // Hand-over steps.
    void handOver();
    void onDecorationsShown();
    void giveFish();
    void onFishDone();

    bool done = false;
    bool gifted = false;          // the decorations are handed over (not saved)
    bool handOverPending = false; // she is walked up with all three
    bool silent = false;          // its lines are short: it never talks

private:
    SapinSad() = default;
};
