// The few mixer calls the desktop sound engine makes, behind an interface so tests can put a fake
// in its place.
#pragma once

#include <string>

// Opaque handles owned by the mixer implementation.
struct MixerChunk;
struct MixerMusic;

class AudioMixer {
public:
    static constexpr int kFullVolume = 128;

    virtual ~AudioMixer() = default;

    // Device: frequency in Hz, sample format code, channel count, buffer in sample frames.
    virtual bool openAudio(int frequency, unsigned short format, int channels, int chunkSize) = 0;
    virtual void closeAudio() = 0;
    virtual int allocateChannels(int count) = 0;

    // Null when the file is missing, unreadable or the device is closed.
    virtual MixerMusic* loadMusic(const std::string& path) = 0;
    virtual void freeMusic(MixerMusic* music) = 0;
    // loops: -1 forever, otherwise the number of times to play.
    virtual void playMusic(MixerMusic* music, int loops) = 0;
    virtual void haltMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool playingMusic() = 0;
    virtual bool pausedMusic() = 0;
    virtual void volumeMusic(int volume) = 0;

    virtual MixerChunk* loadChunk(const std::string& path) = 0;
    virtual void freeChunk(MixerChunk* chunk) = 0;
    // The channel used (channel -1: the first free one), or -1 when nothing plays.
    virtual int playChannel(int channel, MixerChunk* chunk, int loops) = 0;
    // Sets the chunk's volume (limited to 0..128) and returns the previous one; -1 only reads.
    virtual int volumeChunk(MixerChunk* chunk, int volume) = 0;
    // channel -1: every channel.
    virtual void pauseChannel(int channel) = 0;
    virtual void resumeChannel(int channel) = 0;
    virtual void haltChannel(int channel) = 0;
};
