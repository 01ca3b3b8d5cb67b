// The generic talking creature of the towns (a nuty, a frog, a lizy or a fir tree): it wanders around
// its place and, when the heroine comes close, speaks a rune sentence. Depending on its mode it repeats
// one sentence, draws one at random, waits for an enigma's answer word, or waits for her to bring an
// item; a solved enigma or quest moves it on to its next sentence.
#pragma once

#include "npcs/TalkingCharacter.h"

class SimpleNPC final : public TalkingCharacter {
public:
    enum TalkMode : int { None = 0, Alea = 1, Enigma = 2, Special = 3, Quest = 4 };

    static SimpleNPC* create(cocos2d::ValueMap& data);
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;
    void think() override;

    // The mode that a "MusicomEnigma" text selects.
    static TalkMode talkModeFrom(const std::string& text);
    void updateDialogue(float dt);

    // Hand-over steps.
    void onItemShown();
    void giveReward();
    void onRewardDone();
    void onEnigmaSolved();

    TalkMode talkMode = None;
    int currentState = 0;
    std::vector<std::string> answers;
    std::vector<std::string> rewards;
    std::string walkAnimation;
    std::string standAnimation;

private:
    SimpleNPC() = default;
    static std::string entryOf(const std::vector<std::string>& list, int index);
};
