// The sound engine's own share: its state, registrations, fades, volume products and replay guard.
#include "audio/SoundEngine.h"

#include "audio/AudioMixer.h"
#include "audio/FadeInValue.h"
#include "audio/SoundEngineImplDesktop.h"
#include "base/Director.h"
#include "base/Scheduler.h"

#include <algorithm>
#include <new>

// Keeps each volume and fade as its own float and multiplies them into an integer mixer level
// whenever a subclass asks for one. Music and effect ids are positions in the path lists, in order
// of registration, and replayCounters grows in step with effectPaths. A fade is given a pointer to
// one of the engine's floats, so a new value reaches the mixer the next time a level is computed.
// init has to run before use: it schedules update, which reopens the replay guard that claimReplay
// closes.
USING_NS_CC;

namespace {
SoundEngine* s_instance = nullptr;
}

SoundEngine* SoundEngine::getInstance() {
    if (!s_instance) {
        // createWithMixer hands back the one reference, which the instance keeps for good.
        s_instance = SoundEngineImplDesktop::createWithMixer(nullptr);
    }
    return s_instance;
}

void playSound(int id) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(id);
}

// The instance pointer is cleared first, so a getInstance call during the teardown would build a
// new engine. Playback stops before the sounds are freed, and the device closes after that.
void SoundEngine::destroyInstance() {
    if (!s_instance) return;
    SoundEngine* engine = s_instance;
    s_instance = nullptr;
    engine->stopAllChannels();
    engine->stopMusic();
    engine->clearMusics();
    engine->unloadAllEffects();
    engine->clearEffects();
    engine->shutdown();
    engine->release();
}

void SoundEngine::setInstance(SoundEngine* engine) {
    // Without this return the same engine would be retained and then shut down by destroyInstance
    // before being put back.
    if (engine == s_instance) return;
    if (engine) engine->retain();
    destroyInstance();
    s_instance = engine;
}

SoundEngine::~SoundEngine() {
    if (s_instance == this) s_instance = nullptr;
    // The engine's own schedule and every listed fade end here, because the fades were given
    // pointers into this object's floats.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (FadeInValue* fade : _fades) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(fade);
        fade->release();
    }
}

bool SoundEngine::init() {
    enabled = true;
    masterFade = 1.0f;
    globalVolume = 1.0f;
    musicFade = 1.0f;
    musicVolume = 1.0f;
    // -1 stands for no music; other values index musicPaths.
    currentMusic = -1;
    musicPaths.clear();
    musicPaths.reserve(kReservedEntries);
    effectsFade = 1.0f;
    effectsVolume = 1.0f;
    effectPaths.clear();
    effectPaths.reserve(kReservedEntries);
    replayCounters.clear();
    replayCounters.reserve(kReservedEntries);
    replayTimer = kReplayWindow;
    musicomVolume = 1.0f;
    musicomFade = 1.0f;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

// One timer serves all effects, so the wait depends on where in the window an effect started. At
// 60 frames a second the 0.09 s run out on the sixth frame; an effect started on the fifth is free
// again one frame later.
void SoundEngine::update(float dt) {
    replayTimer -= dt;
    if (replayTimer < 0.0f) {
        for (int& counter : replayCounters)
            counter = std::max(counter - 1, 0);
        // Set anew rather than added to, so the overshoot of a long frame is dropped.
        replayTimer = kReplayWindow;
    }
}

void SoundEngine::setEnabled(bool on) {
    enabled = on;
}

void SoundEngine::fadeInMaster(float duration) {
    // Starts from 0 whatever the current value is, unlike the music fades, which start from where
    // musicFade stands.
    startFade(&masterFade, duration, 0.0f, 1.0f);
}

void SoundEngine::fadeOutMaster(float duration) {
    startFade(&masterFade, duration, 1.0f, 0.0f);
}

void SoundEngine::fadeInMusic(float duration, float target) {
    startFade(&musicFade, duration, musicFade, target);
}

void SoundEngine::fadeOutMusic(float duration, float target) {
    startFade(&musicFade, duration, musicFade, target);
}

void SoundEngine::addMusic(const std::string& path) {
    musicPaths.push_back(path);
}

void SoundEngine::clearMusics() {
    // Stopped first because currentMusic is an index into the list about to be emptied.
    stopMusic();
    musicPaths.clear();
    musicPaths.reserve(kReservedEntries);
}

void SoundEngine::fadeInEffects(float duration) {
    startFade(&effectsFade, duration, 0.0f, 1.0f);
}

void SoundEngine::fadeOutEffects(float duration) {
    startFade(&effectsFade, duration, 1.0f, 0.0f);
}

// The new id is the list size before the call. Paths are not compared, so registering one twice
// gives two ids.
void SoundEngine::addEffect(const std::string& path) {
    effectPaths.push_back(path);
    replayCounters.push_back(0);
}

void SoundEngine::clearEffects() {
    unloadAllEffects();
    effectPaths.clear();
    effectPaths.reserve(kReservedEntries);
    replayCounters.clear();
    replayCounters.reserve(kReservedEntries);
}

int SoundEngine::musicLevel() const {
    // With masterFade 0.5, musicVolume 0.7 and the rest at 1, 128 * 0.5 * 0.7 = 44.8 becomes 44.
    return static_cast<int>(static_cast<float>(AudioMixer::kFullVolume) * masterFade * globalVolume *
                            musicFade * musicVolume);
}

int SoundEngine::effectsLevel(float factor) const {
    // factor is not clamped: 0.8 with effectsVolume 0.5 gives 51, while 2 with everything at 1
    // gives 256.
    return static_cast<int>(factor * static_cast<float>(AudioMixer::kFullVolume) * masterFade * globalVolume *
                            effectsVolume * effectsFade);
}

int SoundEngine::musicomLevel(float factor) const {
    return static_cast<int>(factor * static_cast<float>(AudioMixer::kFullVolume) * masterFade * globalVolume *
                            musicomVolume * musicomFade);
}

int SoundEngine::effectLevel(int id, float factor) const {
    return isMusicomNote(id) ? musicomLevel(factor) : effectsLevel(factor);
}

int SoundEngine::unfadedEffectLevel(int id) const {
    // Computed without the fades rather than by dividing them out, which fails when a fade is at 0.
    const float full = static_cast<float>(AudioMixer::kFullVolume) * globalVolume;
    // musicomFade still counts here; masterFade is what a note leaves out.
    if (isMusicomNote(id)) return static_cast<int>(full * musicomVolume * musicomFade);
    return static_cast<int>(full * effectsVolume);
}

bool SoundEngine::isRegisteredEffect(int id) const {
    CC_GUARD(id >= 0 && static_cast<size_t>(id) < replayCounters.size(), false,
             "sound effect id %d out of range (%zu registered)", id, replayCounters.size());
    return true;
}

// Indexes without a check, so isRegisteredEffect must have accepted the id. The claim stands even
// if the mixer then plays nothing.
bool SoundEngine::claimReplay(int id) {
    if (replayCounters[id] >= 1) return false;
    replayCounters[id] = 1;
    return true;
}

void SoundEngine::startFade(float* target, float duration, float from, float to) {
    // Finished fades go first, so the list holds only the ones still running.
    auto finished = std::remove_if(_fades.begin(), _fades.end(), [](FadeInValue* fade) {
        if (!fade->done) return false;
        fade->release();
        return true;
    });
    // The tail left by remove_if can still hold pointers released above, so it is erased without
    // being read.
    _fades.erase(finished, _fades.end());
    // The reference that create returns is the one the list gives back later, hence no retain.
    if (FadeInValue* fade = FadeInValue::create(this, target, duration, from, to)) _fades.push_back(fade);
}
