// The gem quest: a standing nuty asks the heroine for a gem; when she brings one, she hands it over,
// the statue beside it fills, the nuty thanks her, and the quest is done for good. Both remember it;
// a gem once held and no longer held also counts as given.
#pragma once

#include "npcs/TalkingCharacter.h"

// The statue the gem goes into: empty, filling, then full.
class NutyStatue final : public GameObject {
public:
    static NutyStatue* create(cocos2d::ValueMap& data);
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // Plays the filling once, shows the full statue, and calls `onFull` half a second later.
    void fill(const std::function<void()>& onFull);
    // Stops the animation and shows the named frame.
    void showFrame(const std::string& frameName);
    // Full for good.
    void finish();

    bool done = false;

private:
    NutyStatue() = default;
};

class NutyGemQuest final : public TalkingCharacter {
public:
    static NutyGemQuest* create(cocos2d::ValueMap& data) { return adopt(new NutyGemQuest(), data); }
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;

    void updateDialogue(float dt);
    static bool hasGem();
    // The gem was held once and is held no more: it went into the statue.
    static bool gemGivenAway();
    // The statue of the room, by name; null when there is none.
    static NutyStatue* findStatue();

    // Hand-over steps.
    void handOver();
    void onGemShown();
    void sayThanks();
    void onThanksShown();
    void finishQuest();

    int currentState = 0; // 3 once the quest is done
    std::vector<std::string> answers;
    bool done = false;
    bool silent = false; // its lines are short: it never talks

private:
    NutyGemQuest() = default;
};
