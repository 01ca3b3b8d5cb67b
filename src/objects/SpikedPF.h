// A small platform covered in spikes: not solid and hurting while the spikes are out. The rune word
// "iza", composed within 120 px, retracts them and the platform holds her from above; after 7 s it
// flashes red and 10.75 s after the word the spikes come out again.
#pragma once

#include "objects/OnewayBloc.h"

class SpikedPF final : public OnewayBloc {
public:
    static constexpr float kWordReach = 120.0f;
    // The rune word that retracts the spikes.
    static constexpr const char* kWord = "iza";
    static constexpr float kFrameDelay = 0.15f;
    static constexpr float kRetractDelay = 0.05f;
    static constexpr float kSafeTime = 7.0f;
    // Tags the retracted show and the return, so that a second word restarts them.
    static constexpr int kShowTag = 7391;

    static SpikedPF* create(cocos2d::ValueMap& data);

    void update(float dt) override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    // The platform keeps its show and colliders going while the room's objects are paused.
    void pauseObject() override {}
    void resumeObject() override {}
    void activate() override;
    void destroyObject() override;

    void onRuneSolved();
    void retractSpikes();
    void extendSpikes();
    // The red flashes' gaps after each flash but the last; with the 0.05 s flashes and the 7 s
    // wait they bring the return to 10.75 s after the word.
    static const std::vector<float>& flashGaps();

    GameObject* player = nullptr;

private:
    SpikedPF() = default;
    void showSpikesOut();
};
