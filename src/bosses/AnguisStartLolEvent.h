// The first meeting with Anguis: while the scene is still to play, entering its room fades the
// music out and turns the heroine to the right. When she stands on the ground inside its area she
// loses control and walks on a little; the small Anguis standing in the room laughs at her, turns
// about and runs off to the right, the music comes back and she is free again. Played once per save.
#pragma once

#include "actors/GameObject.h"
#include "actors/StandingTrigger.h"

class PlayerObject;

class AnguisStartLolEvent final : public GameObject, public StandingTrigger {
public:
    enum Animations : int { Stand, Turn, Haha, AnimationCount };
    static const char* const kAnimationNames[AnimationCount];
    static const float kFrameTimes[AnimationCount];

    static AnguisStartLolEvent* create(cocos2d::ValueMap& data);
    ~AnguisStartLolEvent() override;

    // "EventArea": the area's rectangle "{{x, y}, {w, h}}" around the figure.
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void activate() override;
    void deactivate() override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // She stands in the area (the heroine's trigger handlers, grounded).
    void heroineStands() override { startEvent(); }
    void startEvent();
    void endEvent();
    void playAnimation(Animations index, bool loop);
    void loadResources();
    void unloadResources();
    int frameCount(Animations index) const;

    PlayerObject* player = nullptr; // not retained
    bool armed = true;
    bool done = false;
    bool resourcesLoaded = false;
    bool started = false;

private:
    AnguisStartLolEvent() = default;
};
