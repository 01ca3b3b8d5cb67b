// The desktop engine on the real SDL2_mixer (dummy audio driver under ctest): files load and play.
#include "audio/SoundEngineImplDesktop.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A tenth of a second of a 440 Hz tone, 22050 Hz mono 16-bit (the mixer converts it).
void writeToneWav(const fs::path& path) {
    const uint32_t rate = 22050, samples = rate / 10;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(out,
              static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 2.0 * M_PI * 440.0 / rate))));
}

// Any Ogg music of the built resource tree (the tests run beside it).
fs::path findOgg() {
    std::error_code error;
    if (!fs::is_directory("Resources", error)) return {};
    for (const auto& entry : fs::recursive_directory_iterator("Resources", error))
        if (entry.is_regular_file() && entry.path().extension() == ".ogg") return fs::absolute(entry.path());
    return {};
}

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // Without the dummy driver a machine with no sound card must still pass.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = SoundEngineImplDesktop::createWithMixer(nullptr);
        ASSERT_NE(engine, nullptr);
        dir = fs::temp_directory_path() / ("bw-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine->stopAllChannels();
        engine->stopMusic();
        engine->clearMusics();
        engine->clearEffects();
        engine->shutdown();
        engine->release();
        fs::remove_all(dir);
        Director::getInstance()->reset();
    }

    SoundEngineImplDesktop* engine = nullptr;
    fs::path dir;
};

TEST_F(SdlSoundTest, GeneratedWavLoadsPlaysAndTakesItsVolume) {
    const std::string wav = (dir / "tone.wav").string();
    writeToneWav(wav);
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

TEST_F(SdlSoundTest, OggMusicFromTheResourceTreePlays) {
    const fs::path ogg = findOgg();
    if (ogg.empty()) GTEST_SKIP() << "no Ogg file in the built Resources tree";
    engine->addMusic(ogg.string());
    engine->playMusic(0);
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
    EXPECT_EQ(engine->replayCounters[0], 1);
    director->startAnimation();
    director->runFrames(8, 1.0f / 60.0f);
    EXPECT_EQ(engine->replayCounters[0], 0);

    SoundEngine::destroyInstance();
    director->reset();
}

} // namespace
