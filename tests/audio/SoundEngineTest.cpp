// The sound engine's bookkeeping and arithmetic, checked against a recording mixer.
#include "audio/AudioStrut.h"
#include "audio/RecordingMixer.h"
#include "audio/SoundEngineImplDesktop.h"
#include "cocos2d.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks which calls the sound engine sends to its mixer, and with what numbers. Sounds get their
// ids from the order of registration and are loaded by path; playing multiplies the volume
// settings into a level from 0 to 128 and then holds the same effect back for a short while. Fades
// and the replay window advance only with the director's frames, so the tests step those by hand.
// Many tests call take first, so that only the calls of the step under test remain.
USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 16.0f; // exact in binary, so fade ends fall on known frames

// The curve the fades are expected to follow, for t from 0 to 1. It is flat at both ends and gives
// 0.15625 at a quarter and exactly 0.5 half way.
float smoothstep(float t) {
    return 3.0f * t * t - 2.0f * t * t * t;
}

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        director->runWithScene(Scene::create());
        director->runFrames(2,
                            kFrame); // the first frame after a start is skipped; the second enters the scene
        auto fake = std::make_unique<RecordingMixer>();
        // The engine takes ownership of the mixer on the next line, so this plain pointer may be
        // used only while the engine lives.
        mixer = fake.get();
        engine = SoundEngineImplDesktop::createWithMixer(std::move(fake));
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        engine->shutdown();
        engine->release();
        Director::getInstance()->reset();
    }

    void frames(int count) { Director::getInstance()->runFrames(count, kFrame); }

    // The game run's effect list, every sound loaded: ids are the table positions.
    void registerAllEffects() {
        // All names are registered before anything is loaded, because loadEffect finds its entry
        // by the path that addEffect stored.
        for (const char* name : soundEffectNames)
            engine->addEffect(std::string("sfx/") + name + ".wav");
        for (const std::string& path : engine->effectPaths)
            engine->loadEffect(path);
    }
    // Reads the level last stored in the recording mixer's chunk. The effect must be loaded, as a
    // null chunk is not checked for.
    int chunkVolume(int id) const { return engine->chunks[id]->volume; }

    RecordingMixer* mixer = nullptr;
    SoundEngineImplDesktop* engine = nullptr;
};

TEST_F(SoundEngineTest, OpensTheDeviceWithTheFixedParameters) {
    // The calls made while the engine was constructed are still in the list, since SetUp does not
    // take them.
    const std::vector<std::string> expected = {"openAudio 44100 32784 2 1024", "allocateChannels 64"};
    EXPECT_EQ(mixer->take(), expected);
    EXPECT_EQ(engine->currentMusic, -1);
    EXPECT_TRUE(engine->hasNoMusic());
}

struct MusicCase {
    float master, global, fade, volume;
    int level;
};

TEST_F(SoundEngineTest, MusicVolumeIsTheTruncatedProduct) {
    const MusicCase cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 128}, {1.0f, 0.5f, 1.0f, 1.0f, 64}, {0.5f, 0.5f, 1.0f, 1.0f, 32},
        {1.0f, 1.0f, 0.0f, 1.0f, 0},   {1.0f, 1.0f, 1.0f, 0.3f, 38}, {1.0f, 0.7f, 0.5f, 0.9f, 40},
    };
    engine->addMusic("bgm/a.ogg");
    engine->playMusic(0);
    for (const MusicCase& c : cases) {
        engine->masterFade = c.master;
        engine->globalVolume = c.global;
        engine->musicFade = c.fade;
        engine->musicVolume = c.volume;
        // Dropping earlier calls makes the comparison below demand exactly one volume call for
        // each row.
        mixer->take();
        engine->applyMusicVolume();
        EXPECT_EQ(mixer->argsOf("volumeMusic"), std::vector<std::string>{std::to_string(c.level)})
            << c.master << " " << c.global << " " << c.fade << " " << c.volume;
    }
}

// One row of settings with the chunk level it must give. The id decides which settings count: 58
// to 69 use musicom, the others use effects and effectsFade, and both groups use master, global
// and factor.
struct EffectCase {
    int id;
    float master, global, effects, effectsFade, musicom, factor;
    int level;
};

TEST_F(SoundEngineTest, EffectVolumeFollowsEffectsOrRuneNoteSettings) {
    registerAllEffects();
    // The second row works out as 128 x 0.5 global x 0.5 factor = 32. The row for 69 ignores its
    // zero effects volume and gives 128 x 0.25 = 32.
    const EffectCase cases[] = {
        {5, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 128},
        {5, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 32},
        {5, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 32},
        {5, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0},
        {5, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.25f, 128}, // 160, limited by the mixer
        {57, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 128}, // last effect before the notes
        {58, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 128}, // notes ignore the effects volume and fade
        {60, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f, 64},
        {60, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 32},
        {69, 1.0f, 1.0f, 0.0f, 1.0f, 0.25f, 1.0f, 32},
        {70, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0}, // first effect after the notes
    };
    for (const EffectCase& c : cases) {
        engine->masterFade = c.master;
        engine->globalVolume = c.global;
        engine->effectsVolume = c.effects;
        engine->effectsFade = c.effectsFade;
        engine->musicomVolume = c.musicom;
        // Several rows play the same id with no frame between them, so the replay guard is cleared
        // by hand or the later ones would be dropped.
        engine->replayCounters.assign(engine->replayCounters.size(), 0);
        engine->playEffectWithVolume(c.id, c.factor);
        EXPECT_EQ(chunkVolume(c.id), c.level) << "effect " << c.id;
        // setEffectVolume applies the same product without playing.
        engine->chunks[c.id]->volume = 7;
        // The chunk was just set to 7, a level no row expects, so a call that does nothing cannot
        // pass.
        engine->setEffectVolume(c.id, c.factor);
        EXPECT_EQ(chunkVolume(c.id), c.level) << "effect " << c.id;
    }
}

// Only the lasting volumes count here: effect 2 gives 128 x 0.5 x 0.5 = 32 and note 60 gives 128 x
// 0.5 x 0.25 = 16, the same for every pair of fades.
TEST_F(SoundEngineTest, UnfadedEffectLeavesBothFadesOutEvenAtZero) {
    registerAllEffects();
    engine->globalVolume = 0.5f;
    engine->effectsVolume = 0.5f;
    engine->musicomVolume = 0.25f;
    const float fades[][2] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.7f}};
    for (const auto& f : fades) {
        engine->masterFade = f[0];
        engine->effectsFade = f[1];
        engine->replayCounters.assign(engine->replayCounters.size(), 0);
        // Neither expected level is 99, so a result left over from the previous pair cannot pass.
        engine->chunks[2]->volume = 99;
        engine->chunks[60]->volume = 99;
        engine->playEffectUnfaded(2);
        engine->playEffectUnfaded(60);
        EXPECT_EQ(chunkVolume(2), 32) << f[0] << " " << f[1];
        EXPECT_EQ(chunkVolume(60), 16) << f[0] << " " << f[1];
    }
}

TEST_F(SoundEngineTest, ReplayGuardDropsRepeatsWithinTheWindow) {
    registerAllEffects();
    mixer->take();
    engine->playEffect(7);
    engine->playEffect(7);
    // A play held back returns -2, while -1 means there was nothing to play. The calls below show
    // that all the ways of playing share one guard for each effect.
    EXPECT_EQ(engine->playEffectLooped(7), -2);
    engine->playEffectUnfaded(7);
    engine->playEffectWithVolume(7, 0.5f);
    engine->playEffect(8); // another effect is not held back
    EXPECT_EQ(mixer->argsOf("playChannel").size(), 2u);

    // 0.09 s at 1/16 s a frame: the window closes on the second frame.
    frames(1);
    // One frame is 0.0625 s, still inside the window; after the second, 0.125 s have passed and
    // the effect may play again.
    engine->playEffect(7);
    EXPECT_EQ(mixer->argsOf("playChannel").size(), 2u);
    frames(1);
    const int channel = engine->playEffectLooped(7);
    EXPECT_GE(channel, 0);
    const std::vector<std::string> plays = mixer->argsOf("playChannel");
    ASSERT_EQ(plays.size(), 3u);
    // The leading -1 leaves the choice of channel to the mixer. The last number is the loop count:
    // 0 plays once, -1 repeats until stopped.
    EXPECT_EQ(plays[0], "-1 sfx/player_fallimpact.wav 0");
    EXPECT_EQ(plays[2], "-1 sfx/player_fallimpact.wav -1");
}

TEST_F(SoundEngineTest, ReplayWindowStandsStillWhileTheDirectorIsPaused) {
    registerAllEffects();
    engine->playEffect(3);
    Director::getInstance()->pause();
    // Ten frames would be 0.625 s of running time, far beyond the window, yet the counter must not
    // move.
    frames(10);
    EXPECT_EQ(engine->replayCounters[3], 1);
    Director::getInstance()->resume();
    frames(3); // the first frame after resuming has no time
    EXPECT_EQ(engine->replayCounters[3], 0);
}

TEST_F(SoundEngineTest, BadEffectIdsPlayNothing) {
    engine->addEffect("sfx/a.wav");
    engine->loadEffect("sfx/a.wav");
    mixer->take();
    // Only id 0 exists, so 1 is the first id past the end and -1 lies below the range. Such ids
    // are turned away before the mixer is called.
    engine->playEffect(1);
    engine->playEffect(-1);
    EXPECT_EQ(engine->playEffectLooped(5), -1);
    engine->setEffectVolume(9, 1.0f);
    EXPECT_EQ(engine->getEffectVolume(9), 0.0f);
    EXPECT_TRUE(mixer->calls.empty());
}

TEST_F(SoundEngineTest, RegistrationOrderGivesIdsAndClearingStartsAgain) {
    engine->addEffect("a.wav");
    engine->addEffect("b.wav");
    engine->addEffect("a.wav");
    ASSERT_EQ(engine->effectPaths.size(), 3u);
    EXPECT_EQ(engine->chunks.size(), 3u);
    // The same path registered twice makes two separate entries, and the three lists grow together
    // because all are indexed by id.
    EXPECT_EQ(engine->replayCounters, (std::vector<int>{0, 0, 0}));

    engine->loadEffect("a.wav"); // the first of the two registrations only
    engine->loadEffect("never-registered.wav");
    EXPECT_NE(engine->chunks[0], nullptr);
    EXPECT_EQ(engine->chunks[2], nullptr);
    EXPECT_EQ(mixer->argsOf("loadChunk"), std::vector<std::string>{"a.wav"});

    // Unloading frees the chunk but keeps the registration, so the same path can be loaded again
    // under its old id.
    engine->unloadEffect("a.wav");
    EXPECT_EQ(engine->chunks[0], nullptr);
    engine->loadEffect("a.wav");
    engine->loadEffect("b.wav");
    engine->playEffect(1);

    // Frees the chunks and empties all three lists at once; if one kept its length, later ids
    // would point at the wrong entries.
    engine->clearEffects();
    EXPECT_TRUE(mixer->liveChunks.empty());
    EXPECT_TRUE(engine->effectPaths.empty());
    EXPECT_TRUE(engine->replayCounters.empty());
    EXPECT_TRUE(engine->chunks.empty());
    engine->addEffect("c.wav");
    engine->loadEffect("c.wav");
    mixer->take();
    engine->playEffect(0); // id 0 again, and its counter starts fresh
    EXPECT_EQ(mixer->argsOf("playChannel"), std::vector<std::string>{"-1 c.wav 0"});
}

TEST_F(SoundEngineTest, ClearMusicsStopsTheMusicAndRestartsIds) {
    engine->addMusic("m0.ogg");
    engine->addMusic("m1.ogg");
    engine->playMusic(1);
    // The current id must go back to -1 as well. Ids start again at 0, and a remembered one could
    // match a new music, which playMusic would then take as already playing.
    engine->clearMusics();
    EXPECT_EQ(engine->currentMusic, -1);
    EXPECT_TRUE(mixer->liveMusics.empty());
    engine->addMusic("m2.ogg");
    mixer->take();
    engine->playMusic(0);
    EXPECT_EQ(mixer->argsOf("loadMusic"), std::vector<std::string>{"m2.ogg"});
}

TEST_F(SoundEngineTest, PlayMusicReplacesOnlyAnotherMusic) {
    for (int i = 0; i < 8; ++i)
        engine->addMusic("m" + std::to_string(i) + ".ogg");
    engine->musicVolume = 0.5f;
    engine->playMusic(5);
    mixer->take();
    engine->musicVolume = 1.0f;
    // The volume setting has changed since the first call, so even a bare volume update would show
    // up in the list.
    engine->playMusic(5);
    EXPECT_TRUE(mixer->calls.empty()); // not even the volume

    engine->playMusic(6);
    // The old music is halted and freed before the new one is loaded, and the volume is sent only
    // after the new one has started.
    const std::vector<std::string> expected = {"haltMusic", "freeMusic m5.ogg", "loadMusic m6.ogg",
                                               "playMusic m6.ogg -1", "volumeMusic 128"};
    EXPECT_EQ(mixer->take(), expected);
    EXPECT_EQ(engine->currentMusic, 6);

    // Played once, at the mixer's music volume as last set.
    engine->playMusicOnce(7);
    // The 1 asks SDL2_mixer for a single pass, where playMusic passes -1 to repeat without end.
    EXPECT_EQ(mixer->argsOf("playMusic"), std::vector<std::string>{"m7.ogg 1"});
    EXPECT_TRUE(mixer->argsOf("volumeMusic").empty());

    engine->stopMusic();
    EXPECT_EQ(engine->currentMusic, -1);
    EXPECT_TRUE(mixer->liveMusics.empty());
}

TEST_F(SoundEngineTest, SetEnabledPausesAndResumesEverythingOnChange) {
    // Drops the calls from opening the device, which would otherwise be counted below.
    mixer->take();
    engine->setEnabled(false);
    std::vector<std::string> calls = mixer->take();
    // One call for the music and one for each of the 64 channels, with the music first.
    ASSERT_EQ(calls.size(), 65u);
    EXPECT_EQ(calls[0], "pauseMusic");
    EXPECT_EQ(calls[1], "pauseChannel 0");
    EXPECT_EQ(calls[64], "pauseChannel 63");
    EXPECT_FALSE(engine->enabled);

    engine->setEnabled(false);
    // The engine is already disabled, so a second request must not pause everything again.
    EXPECT_TRUE(mixer->calls.empty());

    engine->setEnabled(true);
    calls = mixer->take();
    ASSERT_EQ(calls.size(), 65u);
    EXPECT_EQ(calls[0], "resumeMusic");
    EXPECT_EQ(calls[64], "resumeChannel 63");
}

TEST_F(SoundEngineTest, MasterFadeOutFollowsSmoothstepAndReachesMusicOnly) {
    registerAllEffects();
    engine->addMusic("m0.ogg");
    engine->playMusic(0);
    engine->playEffect(5);
    mixer->take();

    // At 1/16 s a frame, 1.5 s takes 24 frames. The fade starts from 1 straight away, before any
    // frame has run.
    engine->fadeOutMaster(1.5f); // 24 frames
    EXPECT_EQ(engine->masterFade, 1.0f);
    for (int frame = 1; frame <= 24; ++frame) {
        frames(1);
        // At frame 12 the curve is half way, so the fade stands near 0.5 and the music level near
        // 64.
        const float expected = 1.0f - smoothstep(frame * kFrame / 1.5f);
        EXPECT_NEAR(engine->masterFade, expected, 1e-5f) << "frame " << frame;
        const std::vector<std::string> volumes = mixer->argsOf("volumeMusic");
        ASSERT_EQ(volumes.size(), 1u) << "frame " << frame;
        // Uses the engine's own fade value and not the expected one: the level is cut to a whole
        // number, so a tiny difference between the two could shift it by one.
        EXPECT_EQ(volumes[0], std::to_string(static_cast<int>(128.0f * engine->masterFade)));
        if (frame == 12) {
            // An effect started during the fade starts quieter; the one already playing was not touched.
            engine->replayCounters.assign(engine->replayCounters.size(), 0);
            engine->playEffect(6);
            EXPECT_EQ(chunkVolume(6), static_cast<int>(128.0f * engine->masterFade));
            EXPECT_EQ(chunkVolume(5), 128);
        }
        mixer->take();
    }
    EXPECT_EQ(engine->masterFade, 0.0f);
    frames(5);
    EXPECT_TRUE(mixer->calls.empty()); // the fade has ended
}

// One music fade: where it starts, how long it runs and where it heads, with the frame and value
// it must end on.
struct FadeCase {
    const char* what;
    float start, duration, target;
    int endFrame; // the frame on which the fade writes its last value
    float endValue;
};

TEST_F(SoundEngineTest, MusicFadesEndOnTimeOrOnReachingFullVolume) {
    // The third row shows the early stop. Heading for 2, the fade reaches 2 x 0.5 = 1 at the
    // middle of its curve, on frame 8, and ends there. A fade of no duration, or one already at
    // full volume, ends on its first frame.
    const FadeCase cases[] = {
        {"half volume in 1 s", 0.0f, 1.0f, 0.5f, 16, 0.5f},
        {"down to silence", 0.8f, 0.5f, 0.0f, 8, 0.0f},
        {"toward 2 stops at 1", 0.0f, 1.0f, 2.0f, 8, 1.0f},
        {"1 to 1 ends at once", 1.0f, 3.0f, 1.0f, 1, 1.0f},
        {"zero duration", 0.2f, 0.0f, 0.7f, 1, 0.7f},
    };
    engine->addMusic("m0.ogg");
    for (const FadeCase& c : cases) {
        engine->musicFade = c.start;
        // Without stopping first, playMusic would find music 0 already current from the previous
        // row and do nothing.
        engine->stopMusic();
        engine->playMusic(0);
        engine->fadeInMusic(c.duration, c.target);
        mixer->take();
        frames(c.endFrame);
        EXPECT_FLOAT_EQ(engine->musicFade, c.endValue) << c.what;
        // A running fade sends one volume call a frame, so the number of calls equals the frames
        // it ran.
        EXPECT_EQ(mixer->argsOf("volumeMusic").size(), static_cast<size_t>(c.endFrame)) << c.what;
        mixer->take();
        // Twenty further frames outlast the longest row, so a fade that failed to stop would show
        // up as extra calls.
        frames(20);
        EXPECT_TRUE(mixer->calls.empty()) << c.what << ": still running";
        EXPECT_FLOAT_EQ(engine->musicFade, c.endValue) << c.what;
    }
}

TEST_F(SoundEngineTest, SilentMusicFadesInToHalfVolume) {
    engine->addMusic("m0.ogg");
    engine->addMusic("m1.ogg");
    engine->addMusic("m2.ogg");
    engine->addMusic("m3.ogg");
    // The fade is set to 0 before playing, so the music starts at level 0 and the fade-in rises
    // from there.
    engine->musicFade = 0.0f;
    engine->playMusic(3);
    EXPECT_EQ(mixer->argsOf("volumeMusic").back(), "0");
    engine->fadeInMusic(1.0f, 0.5f);
    frames(8);
    // The target is half volume, so half way along the curve gives 0.5 x 0.5 = 0.25, and 128 x
    // 0.25 = 32.
    EXPECT_EQ(mixer->argsOf("volumeMusic").back(), "32"); // half way along the curve
    frames(8);
    EXPECT_EQ(mixer->argsOf("volumeMusic").back(), "64");
}

TEST_F(SoundEngineTest, EffectFadesRunBetweenZeroAndOne) {
    engine->fadeOutEffects(0.5f);
    EXPECT_EQ(engine->effectsFade, 1.0f);
    frames(8);
    EXPECT_EQ(engine->effectsFade, 0.0f);
    // A fade-in drops the value to 0 at once, before the first frame. Four of its eight frames
    // then bring it to the middle of the curve, 0.5.
    engine->fadeInEffects(0.5f);
    EXPECT_EQ(engine->effectsFade, 0.0f);
    frames(4);
    EXPECT_FLOAT_EQ(engine->effectsFade, 0.5f);
    frames(4);
    EXPECT_EQ(engine->effectsFade, 1.0f);
    engine->fadeInMaster(0.25f);
    EXPECT_EQ(engine->masterFade, 0.0f);
    frames(4);
    EXPECT_EQ(engine->masterFade, 1.0f);
}

TEST_F(SoundEngineTest, ChannelFadeOutStepsTheLoopedSoundThenStopsTheChannel) {
    registerAllEffects();
    engine->globalVolume = 0.5f; // full level 64; the master fade does not count
    // If the master fade counted, the first level would be 12 and not 64.
    engine->masterFade = 0.2f;
    const int channel = engine->playEffectLooped(AudioStrut::enterworld);
    ASSERT_GE(channel, 0);
    mixer->take();

    engine->fadeOutChannel(channel, 1.0f);
    // Each recorded line is the path, a space and the level, so cutting off this prefix leaves
    // only the number. A change to another sound's chunk would leave text that matches no expected
    // level.
    const std::string sound = "sfx/enterworld.wav ";
    std::vector<std::string> volumes;
    std::vector<float> times;
    bool halted = false;
    float haltTime = 0.0f;
    const float dt = 1.0f / 32.0f;
    // The limit of 48 frames is 1.5 s, so a channel that is never halted fails the check below and
    // does not loop for ever.
    for (int frame = 1; frame <= 48 && !halted; ++frame) {
        Director::getInstance()->runFrames(1, dt);
        for (const std::string& args : mixer->argsOf("volumeChunk")) {
            volumes.push_back(args.substr(sound.size()));
            times.push_back((frame - 1) * dt); // actions count time from their first frame
        }
        if (!mixer->argsOf("haltChannel").empty()) {
            EXPECT_EQ(mixer->argsOf("haltChannel"), std::vector<std::string>{std::to_string(channel)});
            halted = true;
            haltTime = (frame - 1) * dt;
        }
        mixer->take();
    }
    // Ten steps 0.1 s apart, each 64 x (1 - t x t) cut to a whole number: t = 0.1 gives 63.36 and
    // so 63, and t = 0.9 gives 12.16 and so 12. The channel is halted afterwards, at about 1.2 s.
    const std::vector<std::string> expected = {"64", "63", "61", "58", "53", "48", "40", "32", "23", "12"};
    EXPECT_EQ(volumes, expected);
    // A step can only fall on a frame, and 0.1 s is no multiple of 1/32 s, so each time may be off
    // by up to one frame.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.1f * i, dt) << "step " << i;
    EXPECT_TRUE(halted);
    EXPECT_NEAR(haltTime, 1.2f, dt);
}

TEST_F(SoundEngineTest, ChannelFadeInRisesQuadraticallyFromZero) {
    registerAllEffects();
    engine->effectsVolume = 0.5f;
    engine->fadeInChannel(3, 0.5f);
    frames(16);
    std::vector<std::string> volumes;
    for (const std::string& args : mixer->argsOf("volumeChunk"))
        volumes.push_back(args.substr(args.rfind(' ') + 1));
    // The full level is 64, and each step is 64 x t x t cut to a whole number for t = 0, 0.2, 0.4,
    // 0.6 and 0.8: the second is 2.56 and so 2, the last 40.96 and so 40.
    EXPECT_EQ(volumes, (std::vector<std::string>{"0", "2", "10", "23", "40"}));
    EXPECT_TRUE(mixer->argsOf("haltChannel").empty());
}

TEST_F(SoundEngineTest, UnreadableFileIsReportedOnceAndPlaysNothing) {
    mixer->unreadable = {"sfx/broken.wav", "bgm/broken.ogg"};
    engine->addEffect("sfx/broken.wav");
    engine->addMusic("bgm/broken.ogg");
    engine->addMusic("bgm/other.ogg");
    testing::internal::CaptureStderr();
    engine->loadEffect("sfx/broken.wav");
    // The entry is still empty after the failed load, and trying again must not write a second
    // report.
    engine->loadEffect("sfx/broken.wav");
    engine->playMusic(0);
    // Going through another music makes the next playMusic(0) a real change; asked for twice in a
    // row, it would return early as already current and prove nothing.
    engine->playMusic(1);
    engine->playMusic(0);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t effectReports = 0, musicReports = 0;
    for (size_t at = log.find("sfx/broken.wav"); at != std::string::npos;
         at = log.find("sfx/broken.wav", at + 1))
        ++effectReports;
    for (size_t at = log.find("bgm/broken.ogg"); at != std::string::npos;
         at = log.find("bgm/broken.ogg", at + 1))
        ++musicReports;
    EXPECT_EQ(effectReports, 1u);
    EXPECT_EQ(musicReports, 1u);
    EXPECT_EQ(engine->currentMusic, 0); // the id stays current though nothing plays

    // The effect is registered but has no chunk, so the answer is -1, and its volume reads as 0.
    EXPECT_EQ(engine->playEffectLooped(0), -1);
    EXPECT_EQ(engine->getEffectVolume(0), 0.0f);
}

TEST_F(SoundEngineTest, MissingDeviceIsReportedOnceNotOncePerSound) {
    auto silent = std::make_unique<RecordingMixer>();
    // Must be set before the mixer is handed over, because the device is opened while the engine
    // is made. The log is captured from before that point for the same reason.
    silent->noDevice = true;
    testing::internal::CaptureStderr();
    SoundEngineImplDesktop* mute = SoundEngineImplDesktop::createWithMixer(std::move(silent));
    ASSERT_NE(mute, nullptr);
    for (const char* name : soundEffectNames)
        mute->addEffect(std::string("sfx/") + name + ".wav");
    mute->addMusic("bgm/x-Forest.ogg");
    for (const std::string& path : mute->effectPaths)
        mute->loadEffect(path);
    mute->playMusic(0);
    mute->playEffect(0);
    mute->shutdown();
    // A load after shutdown must stay quiet too.
    mute->loadEffect(mute->effectPaths[1]);
    const std::string log = testing::internal::GetCapturedStderr();
    mute->release();

    size_t lines = 0;
    // Counts the "sound:" marks in the whole log, so a report for each failed load would raise the
    // number well above 1.
    for (size_t at = log.find("sound:"); at != std::string::npos; at = log.find("sound:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("did not open"), std::string::npos) << log;
}

TEST_F(SoundEngineTest, GameRunRegistersMusicsThenEffectsThroughTheResourceLookup) {
    TempFolder root;
    // Only these three files exist. The other musics and effects are looked up in vain, which
    // leaves them an empty path and a line in the log.
    const std::string chest = root.write("Audio/SFX/openchest.wav", "x");
    const std::string morning = root.write("Audio/BGM/x-Morning.ogg", "x");
    const std::string cursor = root.write("Audio/SFX/material/musicom_cursor.wav", "x");
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({root.path()});
    files->setSearchResolutionsOrder({"Audio/", "Audio/BGM/", "Audio/SFX/", "Audio/SFX/material/"});
    engine->addEffect("left over");

    // Without this the left-over effect would keep id 0 and push every game sound one place away
    // from its AudioStrut id.
    engine->clearEffects();
    std::vector<std::string> loading;
    testing::internal::CaptureStderr();
    AudioStrut::registerGameRunSounds(engine, &loading);
    const std::string log = testing::internal::GetCapturedStderr();

    // The files that were not found still take their places in both lists, so the later ids do not
    // shift.
    ASSERT_EQ(engine->musicPaths.size(), 25u);
    ASSERT_EQ(engine->effectPaths.size(), 92u);
    EXPECT_EQ(engine->chunks.size(), 92u);
    EXPECT_EQ(engine->musicPaths[AudioStrut::Morning], morning);
    EXPECT_EQ(engine->effectPaths[AudioStrut::openchest], chest);
    EXPECT_EQ(engine->effectPaths[AudioStrut::musicom_cursor], cursor);
    EXPECT_EQ(engine->effectPaths[AudioStrut::unlock], ""); // absent, and named in the log
    EXPECT_NE(log.find("unlock.wav"), std::string::npos);
    EXPECT_NE(log.find("x-Forest.ogg"), std::string::npos);
    ASSERT_EQ(loading.size(), 92u);
    EXPECT_EQ(loading[AudioStrut::openchest], "openchest.wav");

    // The loading screen then loads by full path; a file the lookup did not find loads nothing.
    mixer->take();
    for (const std::string& name : loading)
        engine->loadEffect(files->fullPathForFilename(name));
    // Loads follow the order of the effect table, in which the cursor sound comes before the
    // chest.
    EXPECT_EQ(mixer->argsOf("loadChunk"), (std::vector<std::string>{cursor, chest}));
    // The lookup now points into a temporary folder, so it is dropped before other tests use it.
    FileUtils::destroyInstance();
}

TEST(SoundNameTables, IdsMatchTheNames) {
    EXPECT_STREQ(soundEffectNames[AudioStrut::openchest], "openchest");
    EXPECT_STREQ(soundEffectNames[AudioStrut::musicom_rune_ra], "musicom_rune_ra");
    // The engine picks the volume rule for notes by id range, so the range must start and end on
    // the first and last rune sounds; an effect inserted before them in only one place would break
    // this.
    EXPECT_EQ(AudioStrut::musicom_rune_ra, SoundEngine::kFirstMusicomNote);
    EXPECT_EQ(AudioStrut::musicom_rune_n, SoundEngine::kLastMusicomNote);
    EXPECT_EQ(AudioStrut::enterworld, SoundEngineImplDesktop::kChannelFadeEffect);
    EXPECT_STREQ(musicNames[AudioStrut::Morning], "x-Morning");
    EXPECT_STREQ(musicNames[AudioStrut::Forest], "x-Forest");
    // The menu effects must be the first entries of the game's table in the same order, so that
    // one id means the same sound with either list.
    for (int i = 0; i < AudioStrut::kMenuEffectCount; ++i)
        EXPECT_STREQ(MenusSFXs[i], soundEffectNames[i]);
}

} // namespace
