// The process-wide sound service: music and effects by id, the four volumes, their fades and the
// guard that keeps one effect from starting several times in a short window.
#pragma once

#include "base/Ref.h"

#include <string>
#include <vector>

class FadeInValue;

class SoundEngine : public cocos2d::Ref {
public:
    // The engine, made and initialised on first use; null only when initialisation failed
    // (the next call tries again).
    static SoundEngine* getInstance();
    // Stops everything, closes the device and drops the instance; the next getInstance starts
    // afresh (tests, whose director resets drop the engine's schedule).
    static void destroyInstance();
    // Puts `engine` in place of the current one, which is destroyed as above; the instance keeps a
    // reference until it is destroyed in turn (null: the next getInstance makes the usual engine).
    static void setInstance(SoundEngine* engine);

    ~SoundEngine() override;

    virtual bool init();
    // Advances the replay window; scheduled every frame on the director's main scheduler.
    virtual void update(float dt);
    virtual void shutdown() = 0;
    virtual void setEnabled(bool on);
    virtual void fadeInMaster(float duration);
    virtual void fadeOutMaster(float duration);
    virtual void playMusic(int id) = 0;
    virtual void playMusicOnce(int id) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual bool isMusicPaused() = 0;
    virtual bool hasNoMusic() = 0;
    virtual void fadeInMusic(float duration, float target);
    virtual void fadeOutMusic(float duration, float target);
    virtual void addMusic(const std::string& path);
    virtual void clearMusics();
    virtual void fadeInEffects(float duration);
    virtual void fadeOutEffects(float duration);
    virtual void playEffect(int id) = 0;
    // The mixing channel, -2 when the replay guard refused, -1 when the mixer did not play it.
    virtual int playEffectLooped(int id) = 0;
    virtual void fadeInChannel(int channel, float duration) = 0;
    virtual void setFadeVolume(int channel, float volume) = 0;
    virtual void fadeOutChannel(int channel, float duration) = 0;
    virtual void playEffectWithVolume(int id, float factor) = 0;
    // Plays as if the master and effects fades were both at 1.
    virtual void playEffectUnfaded(int id) = 0;
    virtual void setEffectVolume(int id, float factor) = 0;
    virtual float getEffectVolume(int id) = 0;
    virtual void setMusicomEffectVolume(int id, float factor) = 0;
    virtual void addEffect(const std::string& path);
    virtual void clearEffects();
    virtual void loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void unloadAllEffects() = 0;
    virtual void applyMusicVolume() = 0;
    virtual void pauseAllChannels() = 0;
    virtual void resumeAllChannels() = 0;
    virtual void stopAllChannels() = 0;

    // Plain setters: the new value counts from the next play or volume change.
    void setGlobalVolume(float volume) { globalVolume = volume; }
    void setMusicVolume(float volume) { musicVolume = volume; }
    void setEffectsVolume(float volume) { effectsVolume = volume; }
    void setMusicomVolume(float volume) { musicomVolume = volume; }

    // The numbers handed to the mixer (full volume 128, truncated).
    int musicLevel() const;
    int effectsLevel(float factor) const;
    int musicomLevel(float factor) const;
    // Rune notes follow their own volume; every other effect follows the effects volume.
    int effectLevel(int id, float factor) const;
    // The same level with the master and effects fades left out.
    int unfadedEffectLevel(int id) const;
    static bool isMusicomNote(int id) { return id >= kFirstMusicomNote && id <= kLastMusicomNote; }

    static constexpr int kFirstMusicomNote = 58;
    static constexpr int kLastMusicomNote = 69;
    static constexpr float kReplayWindow = 0.09f;
    static constexpr size_t kReservedEntries = 128;

    bool enabled = true;
    float masterFade = 1.0f;
    float globalVolume = 1.0f;
    float musicFade = 1.0f;
    float musicVolume = 1.0f;
    int currentMusic = -1;
    std::vector<std::string> musicPaths;
    float effectsFade = 1.0f;
    float effectsVolume = 1.0f;
    std::vector<std::string> effectPaths;
    std::vector<int> replayCounters;
    float replayTimer = kReplayWindow;
    float musicomVolume = 1.0f;
    float musicomFade = 1.0f;

protected:
    SoundEngine() = default;

    // False, with a log line, for an id that was never registered.
    bool isRegisteredEffect(int id) const;
    // The replay guard for a registered id: false when the effect already started in the current
    // window; otherwise marks it as started.
    bool claimReplay(int id);
    // Starts a fade of one of the engine's floats.
    void startFade(float* target, float duration, float from, float to);

private:
    // The fades started and not yet seen finished, one reference each; the engine lets go of them
    // as new fades start and when it ends, so a fade cut short (the scheduler reset before it ran
    // out) is not lost.
    std::vector<FadeInValue*> _fades;
};

// The one way game code plays an effect of the effect table: through the current engine, and not at
// all when none could be made.
void playSound(int id);
