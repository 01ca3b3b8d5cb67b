// A sound engine that plays nothing and writes down every effect asked of it, in order; installed
// with SoundEngine::setInstance by tests that check which sounds a frame asks for.
#pragma once

#include "audio/SoundEngine.h"

#include <string>
#include <vector>

class RecordingSoundEngine final : public SoundEngine {
public:
    // Made with one reference, which the caller owns.
    static RecordingSoundEngine* make() { return new RecordingSoundEngine(); }

    std::vector<int> effects;

    void playEffect(int id) override { effects.push_back(id); }
    int playEffectLooped(int id) override {
        effects.push_back(id);
        return -1;
    }
    void playEffectWithVolume(int id, float) override { effects.push_back(id); }
    void playEffectUnfaded(int id) override { effects.push_back(id); }

    void shutdown() override {}
    void playMusic(int) override {}
    void playMusicOnce(int) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    bool isMusicPlaying() override { return false; }
    bool isMusicPaused() override { return false; }
    bool hasNoMusic() override { return true; }
    void fadeInChannel(int, float) override {}
    void setFadeVolume(int, float) override {}
    void fadeOutChannel(int, float) override {}
    void setEffectVolume(int, float) override {}
    float getEffectVolume(int) override { return 1.0f; }
    void setMusicomEffectVolume(int, float) override {}
    void loadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void unloadAllEffects() override {}
    void applyMusicVolume() override {}
    void pauseAllChannels() override {}
    void resumeAllChannels() override {}
    void stopAllChannels() override {}

private:
    RecordingSoundEngine() = default;
};
