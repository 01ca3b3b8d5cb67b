// The forest guardian: blocks its passage until the heroine has answered all of its enigmas at its
// talk point; wrong answers anger it, and the third makes it strike.
#pragma once

#include "npcs/GuardianBase.h"

class Guardian : public GuardianBase {
public:
    static Guardian* create(cocos2d::ValueMap& data);

    void update(float dt) override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void activate() override;
    void deactivate() override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // The sentences up to the last non-empty one.
    int talkCount() const;
    void calmDown();
    void becomeDone();
    void onRightAnswer();
    void onWrongAnswer();
    void playHitAnimation();
    void burstFog();
    void strikePlayer();

    std::vector<std::string> answers;
    int wrongCount = 0;
    int sentenceIndex = 0;

private:
    Guardian();
    void startTalk();
};
