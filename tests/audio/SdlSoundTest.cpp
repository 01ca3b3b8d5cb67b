// The desktop engine on the real SDL2_mixer (dummy audio driver under ctest): files load and play.
#include "audio/AudioStrut.h"
#include "audio/SoundEngineImplDesktop.h"
#include "support/TempFolder.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Runs the desktop engine against the real mixer, where the other engine tests use a recording
// one. One test writes its own tone file, one loads the game's built sounds through the resource
// lookup, and one uses the shared engine instance stepped by the director. The Director is shared
// by the whole process, so it is reset before and after each test.
USING_NS_CC;
namespace fs = std::filesystem;

namespace {

// WAV numbers are stored low byte first; writing the bytes one by one gives that order on any
// machine.
void put16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

// The low half goes first: 22050 is 0x5622 and is written as 22 56 00 00.
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A tenth of a second of a 440 Hz tone, 22050 Hz mono 16-bit (the mixer converts it).
void writeToneWav(const fs::path& path) {
    // 22050 / 10 gives 2205 samples, which at two bytes each make 4410 bytes of sound.
    const uint32_t rate = 22050, samples = rate / 10;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers and 4410 of sound, 4446 in
    // all.
    put32(out, 36 + samples * 2);
    // Two tags in one write; the space at the end belongs to the four-character "fmt " tag.
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    // Bytes per second, 44100, followed by the 2 bytes of one sample frame and the 16 bits of one
    // sample.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // Each sample passes through int16_t first, because converting a negative double straight to
    // an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        put16(out,
              static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 2.0 * M_PI * 440.0 / rate))));
}

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // Without the dummy driver a machine with no sound card must still pass.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The device is opened while the engine is made, so the driver has to be chosen before
        // this call. A driver already set in the environment is kept, since setenv is told not to
        // overwrite.
        engine = SoundEngineImplDesktop::createWithMixer(nullptr);
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        // Playback stops before the sounds it uses are freed, and the sounds are freed while the
        // device is still open.
        engine->stopAllChannels();
        engine->stopMusic();
        engine->clearMusics();
        engine->clearEffects();
        engine->shutdown();
        engine->release();
        Director::getInstance()->reset();
    }

    SoundEngineImplDesktop* engine = nullptr;
    // Must stay above dir, which is initialised from it; members are set up in the order they are
    // declared.
    TempFolder folder;
    fs::path dir = folder.path();
};

TEST_F(SdlSoundTest, GeneratedWavLoadsPlaysAndTakesItsVolume) {
    const std::string wav = (dir / "tone.wav").string();
    writeToneWav(wav);
    // Registration hands out the ids, 0 for the tone and 1 for the absent file. Loading then finds
    // the entry by its path, and a failed load leaves a null chunk under the id.
    engine->addEffect(wav);
    engine->addEffect((dir / "absent.wav").string());
    engine->loadEffect(wav);
    engine->loadEffect((dir / "absent.wav").string());
    ASSERT_NE(engine->chunks[0], nullptr);
    EXPECT_EQ(engine->chunks[1], nullptr);

    engine->effectsVolume = 0.5f;
    const int channel = engine->playEffectLooped(0);
    EXPECT_GE(channel, 0);
    EXPECT_FLOAT_EQ(engine->getEffectVolume(0), 0.5f);
    // 1.25 x 128 asks for 160; the mixer keeps it at full volume.
    engine->effectsVolume = 1.0f;
    engine->setEffectVolume(0, 1.25f);
    EXPECT_FLOAT_EQ(engine->getEffectVolume(0), 1.0f);
    EXPECT_EQ(engine->playEffectLooped(1), -1); // nothing to play, nothing breaks
}

// The built demo tree, looked up as the game does: every registered sound loads, and the ids
// reach the files of their names.
TEST_F(SdlSoundTest, GameRunSoundsOfTheResourceTreeLoadAndPlay) {
    // The path is relative, so the test runs only when started from the folder that holds the
    // built Resources tree.
    if (!fs::exists("Resources/Audio/BGM/x-Morning.ogg")) GTEST_SKIP() << "the Resources tree is not built";
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({fs::current_path().string() + "/"});
    files->setSearchResolutionsOrder({"Resources/Audio/", "Resources/Audio/BGM/", "Resources/Audio/SFX/",
                                      "Resources/Audio/SFX/material/", "Resources/Audio/SFX/player/",
                                      "Resources/Audio/SFX/monsters/", "Resources/Audio/SFX/misc/"});
    std::vector<std::string> loading;
    AudioStrut::registerGameRunSounds(engine, &loading);
    // loadEffect matches registered paths, so each short name must resolve here to the same full
    // path it got at registration.
    for (const std::string& name : loading)
        engine->loadEffect(files->fullPathForFilename(name));
    // Drops the search settings so that they do not reach later tests. The engine already holds
    // full paths and needs no further lookup.
    FileUtils::destroyInstance();

    // Names in loading stand in id order, so the index of a null chunk names the sound that
    // failed.
    for (size_t id = 0; id < engine->chunks.size(); ++id)
        EXPECT_NE(engine->chunks[id], nullptr) << loading[id];
    EXPECT_EQ(fs::path(engine->effectPaths[AudioStrut::openchest]).filename(), "openchest.wav");
    EXPECT_GE(engine->playEffectLooped(AudioStrut::openchest), 0);

    engine->playMusic(AudioStrut::Morning);
    EXPECT_EQ(fs::path(engine->musicPaths[engine->currentMusic]).filename(), "x-Morning.ogg");
    EXPECT_NE(engine->music, nullptr);
    EXPECT_TRUE(engine->isMusicPlaying());
    engine->pauseMusic();
    EXPECT_TRUE(engine->isMusicPaused());
    engine->resumeMusic();
    engine->stopMusic();
    EXPECT_EQ(engine->music, nullptr);
    EXPECT_TRUE(engine->hasNoMusic());
}

TEST(SoundEngineInstance, MadeOnceAndSteppedByTheMainScheduler) {
    Director* director = Director::getInstance();
    director->reset();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SoundEngine* engine = SoundEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(SoundEngine::getInstance(), engine);

    engine->addEffect("never-loaded.wav");
    engine->playEffect(0);
    // The counter goes up although the sound was never loaded, which lets this test watch it
    // without any file.
    EXPECT_EQ(engine->replayCounters[0], 1);
    director->startAnimation();
    // Eight frames make about 0.13 s, longer than the 0.09 s replay window even if the first frame
    // brings no time. The counter falls back to 0 only if the scheduler really steps the engine.
    director->runFrames(8, 1.0f / 60.0f);
    EXPECT_EQ(engine->replayCounters[0], 0);

    SoundEngine::destroyInstance();
    director->reset();
}

} // namespace
