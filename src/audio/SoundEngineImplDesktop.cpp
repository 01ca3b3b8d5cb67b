// The desktop sound engine: music and effect handles, the volume products applied to the mixer,
// and the stepped channel fades run as actions of the running scene.
#include "audio/SoundEngineImplDesktop.h"

#include "2d/Scene.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/SdlAudioMixer.h"
#include "base/Director.h"
#include "platform/FileUtils.h"

#include <new>

// Maps ids to mixer handles and carries out the base class's volume rules on them. chunks runs
// parallel to effectPaths: addEffect makes an empty slot, loadEffect fills it by path, and the
// play calls use it by id. A play call checks the id, computes a level, passes the replay guard,
// sets the chunk's volume and then asks for a channel. Music is a single handle that belongs to
// currentMusic. Channel fades are laid out in full when they start, as delayed actions on the
// running scene.
USING_NS_CC;

SoundEngineImplDesktop* SoundEngineImplDesktop::createWithMixer(std::unique_ptr<AudioMixer> mixer) {
    if (!mixer) mixer = std::make_unique<SdlAudioMixer>();
    auto* engine = new (std::nothrow) SoundEngineImplDesktop(std::move(mixer));
    if (engine && engine->init()) return engine;
    delete engine;
    return nullptr;
}

SoundEngineImplDesktop::SoundEngineImplDesktop(std::unique_ptr<AudioMixer> mixer)
    : _mixer(std::move(mixer)) {}

// The chunks were unloaded by the exit sequence; only the lists go.
SoundEngineImplDesktop::~SoundEngineImplDesktop() = default;

bool SoundEngineImplDesktop::init() {
    // The base part resets the shared state and schedules update; the desktop part then adds its
    // handles and device.
    SoundEngine::init();
    chunks.clear();
    chunks.reserve(kReservedEntries);
    // Without a device the game runs silent: every load then yields nothing.
    _deviceOpen = _mixer->openAudio(kFrequency, kFormat, kOutputChannels, kBufferFrames);
    if (!_deviceOpen) CCLOG("sound: the audio device did not open; running without sound");
    _mixer->allocateChannels(kMixingChannels);
    music = nullptr;
    return true;
}

void SoundEngineImplDesktop::shutdown() {
    // stopMusic leaves currentMusic at -1, so music it has already freed is not freed again here.
    if (currentMusic != -1) {
        _mixer->haltMusic();
        _mixer->freeMusic(music);
        music = nullptr;
        currentMusic = -1;
    }
    // Channel -1 addresses all channels. They fall silent before the chunks they play are freed.
    _mixer->haltChannel(-1);
    for (MixerChunk*& chunk : chunks) {
        if (chunk) _mixer->freeChunk(chunk);
        // Cleared so that a later unloadAllEffects finds nothing to free twice.
        chunk = nullptr;
    }
    _mixer->closeAudio();
    _deviceOpen = false;
}

void SoundEngineImplDesktop::setEnabled(bool on) {
    // A repeated call must change nothing: without this, setEnabled(true) on an enabled engine
    // would resume music that pauseMusic had paused.
    if (enabled == on) return;
    enabled = on;
    if (on) {
        resumeMusic();
        for (int channel = 0; channel < kMixingChannels; ++channel)
            _mixer->resumeChannel(channel);
    } else {
        pauseMusic();
        for (int channel = 0; channel < kMixingChannels; ++channel)
            _mixer->pauseChannel(channel);
    }
}

// Asking for the current id leaves the track running instead of restarting it. currentMusic is
// cleared by stopMusic and shutdown, not by a track reaching its end, so replaying the same id
// needs a stopMusic first.
void SoundEngineImplDesktop::startMusic(int id, int loops, bool applyVolume) {
    if (id == currentMusic) return;
    // Checked before the old track is touched, so a bad id leaves the current music playing.
    CC_GUARD(id >= 0 && static_cast<size_t>(id) < musicPaths.size(), ,
             "music id %d out of range (%zu registered)", id, musicPaths.size());
    if (currentMusic != -1) {
        _mixer->haltMusic();
        _mixer->freeMusic(music);
        music = nullptr;
    }
    // Set before loading, so a track that cannot be read still counts as current: hasNoMusic
    // returns false and the same id is not tried again until stopMusic.
    currentMusic = id;
    const std::string& path = musicPaths[id];
    music = path.empty() ? nullptr : _mixer->loadMusic(path);
    if (!music) reportUnreadable(path);
    _mixer->playMusic(music, loops);
    if (applyVolume) _mixer->volumeMusic(musicLevel());
}

void SoundEngineImplDesktop::playMusic(int id) {
    // -1 loops without end. Music counts plays, so playMusicOnce passes 1, whereas startEffect
    // counts repeats and uses 0 for a single play.
    startMusic(id, -1, true);
}

// Plays at the mixer's music volume as last set.
void SoundEngineImplDesktop::playMusicOnce(int id) {
    startMusic(id, 1, false);
}

void SoundEngineImplDesktop::pauseMusic() {
    _mixer->pauseMusic();
}

void SoundEngineImplDesktop::resumeMusic() {
    _mixer->resumeMusic();
}

void SoundEngineImplDesktop::stopMusic() {
    // Lets clearMusics and destroyInstance call this in turn without a second free.
    if (currentMusic == -1) return;
    _mixer->haltMusic();
    _mixer->freeMusic(music);
    music = nullptr;
    currentMusic = -1;
}

bool SoundEngineImplDesktop::isMusicPlaying() {
    return _mixer->playingMusic();
}

bool SoundEngineImplDesktop::isMusicPaused() {
    return _mixer->pausedMusic();
}

bool SoundEngineImplDesktop::hasNoMusic() {
    return currentMusic == -1;
}

int SoundEngineImplDesktop::startEffect(int id, int loops, int level) {
    // The guard comes before the volume change, so a refused start does not alter the sound that
    // is already playing.
    if (!claimReplay(id)) return -2;
    // The level belongs to the chunk, not to a channel, so it also changes other channels still
    // playing this effect.
    setChunkLevel(id, level);
    // Channel -1 lets the mixer pick a free one.
    return _mixer->playChannel(-1, chunks[id], loops);
}

void SoundEngineImplDesktop::playEffect(int id) {
    playEffectWithVolume(id, 1.0f);
}

// The returned channel is what fadeOutChannel later halts; an unregistered id gives -1, like a
// failed play.
int SoundEngineImplDesktop::playEffectLooped(int id) {
    if (!isRegisteredEffect(id)) return -1;
    return startEffect(id, -1, effectLevel(id, 1.0f));
}

void SoundEngineImplDesktop::playEffectWithVolume(int id, float factor) {
    if (!isRegisteredEffect(id)) return;
    startEffect(id, 0, effectLevel(id, factor));
}

void SoundEngineImplDesktop::playEffectUnfaded(int id) {
    if (!isRegisteredEffect(id)) return;
    startEffect(id, 0, unfadedEffectLevel(id));
}

void SoundEngineImplDesktop::setChunkLevel(int id, int level) {
    if (chunks[id]) _mixer->volumeChunk(chunks[id], level);
}

// The level lasts until the effect is next started, since startEffect sets the chunk's level
// again.
void SoundEngineImplDesktop::setEffectVolume(int id, float factor) {
    if (!isRegisteredEffect(id)) return;
    if (isMusicomNote(id)) {
        setMusicomEffectVolume(id, factor);
        return;
    }
    setChunkLevel(id, effectsLevel(factor));
}

void SoundEngineImplDesktop::setMusicomEffectVolume(int id, float factor) {
    if (!isRegisteredEffect(id)) return;
    setChunkLevel(id, musicomLevel(factor));
}

float SoundEngineImplDesktop::getEffectVolume(int id) {
    if (!isRegisteredEffect(id) || !chunks[id]) return 0.0f;
    // A volume of -1 asks for the level without changing it. The result is the whole product, not
    // the factor: setEffectVolume(id, 0.8) at effectsVolume 0.5, all else 1, stores 51 and reads
    // back as about 0.4.
    return static_cast<float>(_mixer->volumeChunk(chunks[id], -1)) * (1.0f / AudioMixer::kFullVolume);
}

// With no running scene fn is dropped, so neither the fade steps nor the closing halt take place.
void SoundEngineImplDesktop::runOnScene(float delay, const std::function<void()>& fn) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) scene->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(fn), nullptr));
}

// Rises with the square of the elapsed share, slowly at first: halfway through a 1 s fade at full
// volumes the level is 128 * 0.25 = 32. A duration under 0.1 s gives no steps, so a duration of 0
// is not divided by.
void SoundEngineImplDesktop::fadeInChannel(int channel, float duration) {
    const int steps = static_cast<int>(duration / kChannelFadeStep);
    // Read once at the start; a volume changed during the fade does not alter the steps already
    // queued. The master and effects fades are left out.
    const float full = static_cast<float>(AudioMixer::kFullVolume) * globalVolume * effectsVolume;
    for (int i = 0; i < steps; ++i) {
        const float t = kChannelFadeStep * static_cast<float>(i);
        const float ratio = t / duration;
        const float volume = full * ratio * ratio;
        runOnScene(t, [this, channel, volume] { setFadeVolume(channel, volume); });
    }
}

// Falls by the square of the elapsed share, so most of the drop comes late: halfway from 128 the
// level is still 128 - 32 = 96.
void SoundEngineImplDesktop::fadeOutChannel(int channel, float duration) {
    const int steps = static_cast<int>(duration / kChannelFadeStep);
    const float full = static_cast<float>(AudioMixer::kFullVolume) * globalVolume * effectsVolume;
    for (int i = 0; i < steps; ++i) {
        const float t = kChannelFadeStep * static_cast<float>(i);
        const float ratio = t / duration;
        const float volume = full - full * ratio * ratio;
        runOnScene(t, [this, channel, volume] { setFadeVolume(channel, volume); });
    }
    // The halt comes 0.2 s after the fade's length, behind all the steps, and is queued even when
    // the duration is too short for any.
    runOnScene(duration + 0.2f, [this, channel] { _mixer->haltChannel(channel); });
}

// The looped effect's sound carries the fade; the mixer applies it to the looping channel at once.
void SoundEngineImplDesktop::setFadeVolume(int /*channel*/, float volume) {
    // The effect may not be registered or loaded yet. volume is already in mixer units, not a
    // factor from 0 to 1.
    if (static_cast<size_t>(kChannelFadeEffect) >= chunks.size() || !chunks[kChannelFadeEffect]) return;
    _mixer->volumeChunk(chunks[kChannelFadeEffect], static_cast<int>(volume));
}

void SoundEngineImplDesktop::addEffect(const std::string& path) {
    SoundEngine::addEffect(path);
    // Keeps chunks the same length as effectPaths, so an id accepted by isRegisteredEffect is
    // valid here too; the sound itself is read by loadEffect.
    chunks.push_back(nullptr);
}

void SoundEngineImplDesktop::clearEffects() {
    // Has to come first: the base call reaches unloadAllEffects, which needs the handles that
    // chunks.clear would lose.
    SoundEngine::clearEffects();
    chunks.clear();
    chunks.reserve(kReservedEntries);
}

// Returns the first match, so loading and unloading a path registered twice both act on the lower
// id.
int SoundEngineImplDesktop::findEffect(const std::string& path) const {
    for (size_t i = 0; i < effectPaths.size(); ++i)
        if (effectPaths[i] == path) return static_cast<int>(i);
    return -1;
}

void SoundEngineImplDesktop::loadEffect(const std::string& path) {
    const int index = findEffect(path);
    // Menus register their effects again on every entry; the first registration keeps its sound.
    if (index < 0 || chunks[index]) return;
    // A failed load leaves the slot null, so the next loadEffect for the path tries again.
    chunks[index] = path.empty() ? nullptr : _mixer->loadChunk(path);
    if (!chunks[index]) reportUnreadable(path);
}

// The id stays registered, and loadEffect can fill its slot again.
void SoundEngineImplDesktop::unloadEffect(const std::string& path) {
    const int index = findEffect(path);
    if (index < 0 || !chunks[index]) return;
    _mixer->freeChunk(chunks[index]);
    chunks[index] = nullptr;
}

void SoundEngineImplDesktop::unloadAllEffects() {
    for (MixerChunk*& chunk : chunks) {
        if (!chunk) continue;
        _mixer->freeChunk(chunk);
        chunk = nullptr;
    }
}

// Changes to the volume floats do not touch the mixer by themselves; playing music recomputes the
// level with playMusic, and this does so for a track already running.
void SoundEngineImplDesktop::applyMusicVolume() {
    _mixer->volumeMusic(musicLevel());
}

void SoundEngineImplDesktop::pauseAllChannels() {
    _mixer->pauseChannel(-1);
}

void SoundEngineImplDesktop::resumeAllChannels() {
    _mixer->resumeChannel(-1);
}

void SoundEngineImplDesktop::stopAllChannels() {
    _mixer->haltChannel(-1);
}

void SoundEngineImplDesktop::reportUnreadable(const std::string& path) {
    // An empty path is a file the resource lookup did not find; its name was reported there.
    // Without a device every load fails, and the missing device was reported once already.
    if (path.empty() || !_deviceOpen) return;
    // insert reports whether the path was new, so each file is logged once however often it is
    // asked for.
    if (!_reported.insert(path).second) return;
    // Named as in the resource tree, not by where the game happens to be installed.
    const std::string& root = FileUtils::getInstance()->getDefaultResourceRootPath();
    // The compare is a prefix test: with root "/game/res/", "/game/res/sfx/a.ogg" is logged as
    // "sfx/a.ogg", and a path outside the root is logged whole.
    const std::string name = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
    CCLOG("sound: cannot read \"%s\"; it will play nothing", name.c_str());
}
