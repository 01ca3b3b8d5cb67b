// The token trader: a town creature that trades one token for 25 of one kind of collectible. Which
// sentence it says follows how many of them the heroine holds; after the trade it says its closing
// sentence for good.
#pragma once

#include "npcs/TalkingCharacter.h"

class TokenNPC final : public TalkingCharacter {
public:
    static constexpr int kTradeCount = 25;

    static TokenNPC* create(cocos2d::ValueMap& data);
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;
    void think() override;

    void updateDialogue(float dt);
    void playStand();
    // The collectible wanted ("diamond", "berry", "bug" or "star") and its index in the collection.
    std::string wantedName();
    int wantedIndex();

    // Trade steps.
    void onItemsShown();
    void giveToken();
    void onTokenShown();

    bool traded = false;
    bool tradeShown = false;
    // From the talk that starts a trade until the token is given.
    bool handOverPending = false;
    std::string walkAnimation;
    std::string standAnimation;

private:
    TokenNPC() = default;
};
