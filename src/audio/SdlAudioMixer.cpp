// SDL2_mixer behind the mixer interface. Until the device is open every call does nothing, so a
// machine without sound runs the game silent.
#include "audio/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
Mix_Chunk* toSdl(MixerChunk* chunk) {
    return reinterpret_cast<Mix_Chunk*>(chunk);
}
Mix_Music* toSdl(MixerMusic* music) {
    return reinterpret_cast<Mix_Music*>(music);
}
} // namespace

// The device stays open for the life of the process unless closeAudio is called.
SdlAudioMixer::~SdlAudioMixer() = default;

bool SdlAudioMixer::openAudio(int frequency, unsigned short format, int channels, int chunkSize) {
    if (_open) return true;
    // SDL would otherwise take SIGINT and SIGTERM for a quit event nobody reads, and the game
    // could no longer be stopped from a terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    _open = Mix_OpenAudio(frequency, format, channels, chunkSize) == 0;
    if (!_open) SDL_Log("sound: Mix_OpenAudio failed: %s", Mix_GetError());
    return _open;
}

void SdlAudioMixer::closeAudio() {
    if (!_open) return;
    Mix_CloseAudio();
    _open = false;
}

int SdlAudioMixer::allocateChannels(int count) {
    return _open ? Mix_AllocateChannels(count) : 0;
}

MixerMusic* SdlAudioMixer::loadMusic(const std::string& path) {
    if (!_open) return nullptr;
    return reinterpret_cast<MixerMusic*>(Mix_LoadMUS(path.c_str()));
}

void SdlAudioMixer::freeMusic(MixerMusic* music) {
    if (music) Mix_FreeMusic(toSdl(music));
}

void SdlAudioMixer::playMusic(MixerMusic* music, int loops) {
    if (_open && music) Mix_PlayMusic(toSdl(music), loops);
}

void SdlAudioMixer::haltMusic() {
    if (_open) Mix_HaltMusic();
}

void SdlAudioMixer::pauseMusic() {
    if (_open) Mix_PauseMusic();
}

void SdlAudioMixer::resumeMusic() {
    if (_open) Mix_ResumeMusic();
}

bool SdlAudioMixer::playingMusic() {
    return _open && Mix_PlayingMusic() == 1;
}

bool SdlAudioMixer::pausedMusic() {
    return _open && Mix_PausedMusic() == 1;
}

void SdlAudioMixer::volumeMusic(int volume) {
    if (_open) Mix_VolumeMusic(volume);
}

MixerChunk* SdlAudioMixer::loadChunk(const std::string& path) {
    if (!_open) return nullptr;
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    if (!source) return nullptr;
    // The mixer closes the source.
    return reinterpret_cast<MixerChunk*>(Mix_LoadWAV_RW(source, 1));
}

void SdlAudioMixer::freeChunk(MixerChunk* chunk) {
    if (chunk) Mix_FreeChunk(toSdl(chunk));
}

int SdlAudioMixer::playChannel(int channel, MixerChunk* chunk, int loops) {
    if (!_open || !chunk) return -1;
    return Mix_PlayChannelTimed(channel, toSdl(chunk), loops, -1);
}

int SdlAudioMixer::volumeChunk(MixerChunk* chunk, int volume) {
    return chunk ? Mix_VolumeChunk(toSdl(chunk), volume) : 0;
}

void SdlAudioMixer::pauseChannel(int channel) {
    if (_open) Mix_Pause(channel);
}

void SdlAudioMixer::resumeChannel(int channel) {
    if (_open) Mix_Resume(channel);
}

void SdlAudioMixer::haltChannel(int channel) {
    if (_open) Mix_HaltChannel(channel);
}
