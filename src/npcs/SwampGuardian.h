// The swamp guardian: two enigmas at its talk point, then a farewell, and it sinks out of the way.
#pragma once

#include "npcs/GuardianBase.h"

class SwampGuardian : public GuardianBase {
public:
    static SwampGuardian* create(cocos2d::ValueMap& data);

    void update(float dt) override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void activate() override;
    void deactivate() override;
    // The room's reset puts it back where it was made; a guardian that has sunk stays sunk.
    void reset() override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    void onRightAnswer();
    void onWrongAnswer();
    void markDone() { done = true; }
    void sayFarewell();
    void endFarewell();
    // y0 while not done, y0 - 2h/3 once done; x kept.
    void placeAtHeight();
    float bodyHeight() const;

    std::vector<std::string> answers;
    bool halfDone = false;

private:
    SwampGuardian();
};
