// The real mixer: SDL2_mixer on the default audio driver.
#pragma once

#include "audio/AudioMixer.h"

// Forwards the mixer interface to SDL2_mixer, casting the opaque handles to the library's own
// types and using one flag to hold back device calls while no device is open.
class SdlAudioMixer final : public AudioMixer {
public:
    ~SdlAudioMixer() override;

    bool openAudio(int frequency, unsigned short format, int channels, int chunkSize) override;
    void closeAudio() override;
    int allocateChannels(int count) override;

    MixerMusic* loadMusic(const std::string& path) override;
    void freeMusic(MixerMusic* music) override;
    void playMusic(MixerMusic* music, int loops) override;
    void haltMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool playingMusic() override;
    bool pausedMusic() override;
    void volumeMusic(int volume) override;

    MixerChunk* loadChunk(const std::string& path) override;
    void freeChunk(MixerChunk* chunk) override;
    int playChannel(int channel, MixerChunk* chunk, int loops) override;
    // Depends on the chunk alone, not on the open flag; a null chunk gives 0.
    int volumeChunk(MixerChunk* chunk, int volume) override;
    void pauseChannel(int channel) override;
    void resumeChannel(int channel) override;
    void haltChannel(int channel) override;

private:
    // Set by a successful openAudio and cleared by closeAudio; while it is true, another openAudio
    // returns true without applying its new parameters.
    bool _open = false;
};
