// The wandering explorer: at their first meeting he calls the heroine over, speaks two sentences and
// gives her a heart container; afterwards he only repeats a third sentence.
#pragma once

#include "npcs/TalkingCharacter.h"

class Explorer final : public TalkingCharacter {
public:
    static Explorer* create(cocos2d::ValueMap& data) { return adopt(new Explorer(), data); }
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;
    void think() override;

    void updateDialogue(float dt);

    // The gift's steps.
    void sayFollowUp();
    void giveHeart();
    void onGiftDone();

    bool done = false;
    bool silent = false; // its lines are short: it never talks

private:
    Explorer() = default;
    std::string standAnimation;
    std::string walkAnimation;
};
