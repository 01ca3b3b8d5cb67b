// The desktop sound engine: one streamed music and 64 effect channels through a mixer (SDL2_mixer
// in the game, a fake in tests).
#pragma once

#include "audio/AudioMixer.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"

#include <functional>
#include <memory>
#include <unordered_set>

class SoundEngineImplDesktop final : public SoundEngine {
public:
    // Device parameters: 44100 Hz, signed 16-bit little-endian, stereo, 1024-frame buffer.
    static constexpr int kFrequency = 44100;
    static constexpr unsigned short kFormat = 0x8010;
    static constexpr int kOutputChannels = 2;
    static constexpr int kBufferFrames = 1024;
    static constexpr int kMixingChannels = 64;
    // The one effect that plays looped; the channel fades drive its volume.
    static constexpr int kChannelFadeEffect = AudioStrut::enterworld;
    static constexpr float kChannelFadeStep = 0.1f;

    // An engine on the given mixer (null: SDL2_mixer), initialised; null when init failed.
    // The caller owns the reference.
    static SoundEngineImplDesktop* createWithMixer(std::unique_ptr<AudioMixer> mixer);

    ~SoundEngineImplDesktop() override;

    bool init() override;
    void shutdown() override;
    void setEnabled(bool on) override;
    void playMusic(int id) override;
    void playMusicOnce(int id) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() override;
    bool isMusicPaused() override;
    bool hasNoMusic() override;
    void playEffect(int id) override;
    int playEffectLooped(int id) override;
    void fadeInChannel(int channel, float duration) override;
    void setFadeVolume(int channel, float volume) override;
    void fadeOutChannel(int channel, float duration) override;
    void playEffectWithVolume(int id, float factor) override;
    void playEffectUnfaded(int id) override;
    void setEffectVolume(int id, float factor) override;
    float getEffectVolume(int id) override;
    void setMusicomEffectVolume(int id, float factor) override;
    void addEffect(const std::string& path) override;
    void clearEffects() override;
    void loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void unloadAllEffects() override;
    void applyMusicVolume() override;
    void pauseAllChannels() override;
    void resumeAllChannels() override;
    void stopAllChannels() override;

    AudioMixer* getMixer() const { return _mixer.get(); }

    MixerMusic* music = nullptr;
    std::vector<MixerChunk*> chunks;

private:
    explicit SoundEngineImplDesktop(std::unique_ptr<AudioMixer> mixer);

    void startMusic(int id, int loops, bool applyVolume);
    // Starts effect id once (loops 0) or for ever (-1) at the given chunk level; the channel,
    // -1 when the mixer did not play it, -2 when the replay guard refused.
    int startEffect(int id, int loops, int level);
    void setChunkLevel(int id, int level);
    int findEffect(const std::string& path) const;
    void reportUnreadable(const std::string& path);
    // Runs fn on the running scene after delay seconds; dropped with the scene.
    void runOnScene(float delay, const std::function<void()>& fn);

    std::unique_ptr<AudioMixer> _mixer;
    std::unordered_set<std::string> _reported;
    // False when the device did not open: that was reported once, and no load can succeed.
    bool _deviceOpen = false;
};
