// A mixer that plays nothing and writes down every call, with handles that remember their file.
#pragma once

#include "audio/AudioMixer.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Lets the sound engine run without a device: play, load, free and volume calls are written to a
// list as text, and loads hand out small structs that remember their path. The mixer owns these
// structs from load to free, and the live sets show what has not been freed yet. Tests empty the
// list with take, let the engine act, and then compare the new lines or pick some out with argsOf.
// Failing loads are arranged through noDevice or unreadable before the load happens.
struct MixerChunk {
    std::string path;
    int volume = AudioMixer::kFullVolume;
};

// Has no volume of its own, because volumeMusic takes no handle and is only written down.
struct MixerMusic {
    std::string path;
};

class RecordingMixer final : public AudioMixer {
public:
    // Deletes whatever the engine never freed. Freed handles have already left the sets, so
    // nothing is deleted twice.
    ~RecordingMixer() override {
        for (MixerChunk* chunk : liveChunks)
            delete chunk;
        for (MixerMusic* music : liveMusics)
            delete music;
    }

    // Every call so far, one line each, as "name arguments".
    std::vector<std::string> calls;
    // Files that fail to load.
    std::set<std::string> unreadable;
    // A machine without a sound device: the device does not open and nothing loads.
    bool noDevice = false;
    std::set<MixerChunk*> liveChunks;
    std::set<MixerMusic*> liveMusics;
    // Channel numbers count up from 0 and are not reused, so each successful play gets its own,
    // whatever channel was asked for.
    int nextChannel = 0;

    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping empties the list as it is handed over, so the next take holds only later calls.
        out.swap(calls);
        return out;
    }
    // The arguments of every recorded call with the given name.
    std::vector<std::string> argsOf(const std::string& name) const {
        // The space after the name is part of the match, so a longer call name with the same
        // beginning is not picked up. It also means that calls without arguments, such as
        // "haltMusic", are not found here and must be looked for in the list itself.
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, name.size() + 1, name + " ") == 0)
                out.push_back(call.substr(name.size() + 1));
        return out;
    }

    bool openAudio(int frequency, unsigned short format, int channels, int chunkSize) override {
        log("openAudio " + std::to_string(frequency) + " " + std::to_string(format) + " " +
            std::to_string(channels) + " " + std::to_string(chunkSize));
        // The attempt is written down even when it fails, and the same holds for the loads below.
        return !noDevice;
    }
    void closeAudio() override { log("closeAudio"); }
    int allocateChannels(int count) override {
        log("allocateChannels " + std::to_string(count));
        return count;
    }

    MixerMusic* loadMusic(const std::string& path) override {
        log("loadMusic " + path);
        if (noDevice || unreadable.count(path)) return nullptr;
        auto* music = new MixerMusic{path};
        liveMusics.insert(music);
        return music;
    }
    void freeMusic(MixerMusic* music) override {
        // Written first, because the path is gone once the handle is deleted. A null handle is
        // accepted and shows up as "null".
        log("freeMusic " + name(music));
        if (music) {
            liveMusics.erase(music);
            delete music;
        }
    }
    void playMusic(MixerMusic* music, int loops) override {
        log("playMusic " + name(music) + " " + std::to_string(loops));
    }
    void haltMusic() override { log("haltMusic"); }
    void pauseMusic() override { log("pauseMusic"); }
    void resumeMusic() override { log("resumeMusic"); }
    // Neither this nor pausedMusic follows the calls made, so code asking this mixer finds no
    // music playing or paused.
    bool playingMusic() override { return false; }
    bool pausedMusic() override { return false; }
    void volumeMusic(int volume) override { log("volumeMusic " + std::to_string(volume)); }

    MixerChunk* loadChunk(const std::string& path) override {
        log("loadChunk " + path);
        if (noDevice || unreadable.count(path)) return nullptr;
        auto* chunk = new MixerChunk{path};
        liveChunks.insert(chunk);
        return chunk;
    }
    void freeChunk(MixerChunk* chunk) override {
        log("freeChunk " + name(chunk));
        if (chunk) {
            liveChunks.erase(chunk);
            delete chunk;
        }
    }
    int playChannel(int channel, MixerChunk* chunk, int loops) override {
        log("playChannel " + std::to_string(channel) + " " + name(chunk) + " " + std::to_string(loops));
        // A null chunk gives -1 and uses up no channel number.
        return chunk ? nextChannel++ : -1;
    }
    // Limits like the real mixer: a negative volume only reads, above full volume is full volume.
    int volumeChunk(MixerChunk* chunk, int volume) override {
        log("volumeChunk " + name(chunk) + " " + std::to_string(volume));
        if (!chunk) return 0;
        // The old level is returned, so passing -1 reads the volume without changing it. A request
        // for 160 is stored as 128, the full volume.
        const int previous = chunk->volume;
        if (volume >= 0) chunk->volume = std::min(volume, static_cast<int>(kFullVolume));
        return previous;
    }
    void pauseChannel(int channel) override { log("pauseChannel " + std::to_string(channel)); }
    void resumeChannel(int channel) override { log("resumeChannel " + std::to_string(channel)); }
    void haltChannel(int channel) override { log("haltChannel " + std::to_string(channel)); }

private:
    void log(const std::string& line) { calls.push_back(line); }
    static std::string name(const MixerChunk* chunk) { return chunk ? chunk->path : "null"; }
    static std::string name(const MixerMusic* music) { return music ? music->path : "null"; }
};
