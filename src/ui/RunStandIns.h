// What the game run asks of the HUD and the new-game opening before those parts
// of the game exist: each request is recorded, and tests read the record.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class RunStandIns final {
public:
    // The requests in the order they were made, e.g. "GameHUD::create", "IntroHouseCS::start".
    static std::vector<std::string> calls;
    static void record(const std::string& call);

    static void reset();

    // The HUD's fading notices: the node is put on the run's HUD place at that position and faded
    // in over fade seconds (held for ever when hold is negative, else faded out after hold seconds);
    // fadeOutAndRemove fades it out and takes it off. Both are recorded.
    static void showFading(cocos2d::Node* node, cocos2d::Vec2 position, float fade, float hold);
    static void fadeOutAndRemove(float fade, cocos2d::Node* node);
};
