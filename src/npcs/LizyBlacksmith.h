// The lizy smith who mends the broken lava key: it wanders and talks like the town creatures, its
// sentence following how many of the four pieces (the key and three lava stones) the heroine holds.
// With all four she is walked up to it, the pieces rise over her, and she gets the restored key.
#pragma once

#include "npcs/TalkingCharacter.h"

class LizyBlacksmith final : public TalkingCharacter {
public:
    static LizyBlacksmith* create(cocos2d::ValueMap& data);
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void updateBehaviour(float dt) override;
    void think() override;

    void updateDialogue(float dt);
    // How many of the four pieces she owns (0 to 4).
    static int piecesOwned();

    // Hand-over steps.
    void handOver();
    void onPiecesShown();
    void giveKey();
    void onKeyShown();

    bool done = false;

private:
    LizyBlacksmith() = default;
};
