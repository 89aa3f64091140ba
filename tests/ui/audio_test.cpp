// The audio controller on the frame clock: the music rule (music setting and
// pause), the loop that is not restarted, stingers and their ducking, and the
// effects setting.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "core/tasks/TaskManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingAudioOutput.h"
#include "tests/support/LoadedReference.h"
#include "ui/GameAudioController.h"

namespace audio_test {

namespace {

class Settings final : public SoundSettings {
public:
    bool music = true, sfx = true;
    bool musicOn() const override { return music; }
    bool sfxOn() const override { return sfx; }
    Engine::Subscribable<bool>& onMusicChanged() override { return changed; }
    // The value is stored before the event is raised, so a listener that calls musicOn() sees the
    // new state.
    void SetMusic(bool on) {
        music = on;
        changed.Invoke(on);
    }
    Engine::Event<bool> changed;
};

// The length is in seconds; the stinger tests choose their running times against it.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, double length = 1) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->metadata["length"] = length;
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller is shared by the whole process, so state left from earlier use is dropped
        // before this fixture's settings are handed over.
        audio.Reset();
        audio.Setup(&settings);
    }
    // The controller was given a pointer to settings, which is destroyed with the fixture.
    // TearDown runs before that, so the reset comes while the pointer is still valid.
    void TearDown() override { audio.Reset(); }

    float MusicVolume() {
        Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
        // Minus one marks a missing music source, so that it cannot pass for music that is present
        // but silent at 0.
        return music != nullptr ? music->volume() : -1;
    }
    // Runs frames of 0.1 s for the given seconds.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of frames, where a bare cast would lose a
        // frame if the product fell just below it. Run(0.8) gives int(8.5), which is eight frames.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            driver.StepFrame(0.1);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::RecordingAudioOutput output;
    Engine::Testing::LogCapture log;
    Settings settings;
    GameAudioController& audio = GameAudioController::shared();
    // Sixty seconds is far longer than any test here runs, so the music does not reach its end in
    // the middle of a check.
    std::shared_ptr<Engine::AudioClip> loop = Clip("Loop", 60);
};

}  // namespace

TEST_F(AudioTest, TheMusicFollowsItsSettingAndThePause) {
    audio.PlayBackgroundMusic(loop, 0.8f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    settings.SetMusic(false);
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    settings.SetMusic(true);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);

    audio.PauseAudio();
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    audio.UnPauseAudio();
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);

    settings.music = false;  // switched off while an ad plays
    // The field was written without an event, so the controller has to consult the setting again
    // on unpausing; restoring the remembered 0.8 would be wrong.
    audio.PauseAudio();
    audio.UnPauseAudio();
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
}

TEST_F(AudioTest, TheLoopThatPlaysIsNotRestartedAndANewLoopStartsSilentWhilePaused) {
    audio.PlayBackgroundMusic(loop, 0.8f);
    // The same clip again changes nothing: no second start is recorded, and the new volume of 0.2
    // is not taken over either.
    audio.PlayBackgroundMusic(loop, 0.2f);
    EXPECT_EQ(output.started.size(), 1u);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);

    audio.PauseAudio();
    // A different clip replaces the loop even while paused. Its requested 0.5 has to be
    // remembered, because it is heard only after unpausing.
    audio.PlayBackgroundMusic(Clip("Boss", 60), 0.5f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    audio.UnPauseAudio();
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
}

TEST_F(AudioTest, AStingerDucksTheMusicHoldsAndComesBack) {
    audio.PlayBackgroundMusic(loop, 1);
    // After the clip come its volume, the ducked music level, and the seconds of fade down and
    // fade up. At 0.6 s the half-second fade down is over, at 1.4 s the music still holds at 0.2,
    // and at 2.4 s the two-second clip has ended and the music is back at 1.
    audio.PlayStinger(Clip("Sting", 2), 1, 0.2f, 0.5f, 0.5f);
    Run(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);
    Run(0.8);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);  // holding
    Run(1.0);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
    EXPECT_FALSE(audio.isDucking());
    EXPECT_EQ(output.OneShotNames(), (std::vector<std::string>{"Sting"}));
}

TEST_F(AudioTest, MusicSwitchedOffDuringAStingerStaysSilentAfterIt) {
    audio.PlayBackgroundMusic(loop, 1);
    audio.PlayStinger(Clip("Sting", 2), 1, 0.2f, 0.5f, 0.5f);
    Run(1.0);
    // At 1.0 s the duck is holding at 0.2. The later restore must respect the setting, and
    // switching the music on again must give the full 1 and not the ducked level.
    settings.SetMusic(false);
    Run(2.0);
    EXPECT_FALSE(audio.isDucking());
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    settings.SetMusic(true);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(AudioTest, ASecondStingerRestoresThenDucksAgainFromThere) {
    audio.PlayBackgroundMusic(loop, 1);
    audio.PlayStinger(Clip("First", 2), 1, 0.2f, 0.5f, 0.5f);
    Run(0.6);
    // Comes at 0.6 s, while the first stinger holds the music at 0.2. If that level were taken as
    // the one to return to, the last check would find 0.2 instead of 1.
    audio.PlayStinger(Clip("Second", 2), 1, 0.4f, 0.5f, 0.5f);
    driver.Step();
    Run(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    Run(2.0);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(AudioTest, AStingerWithoutFadeUpHoldsToTheEndThenJumpsBack) {
    audio.PlayBackgroundMusic(loop, 1);
    // With a fade up of 0 there is no ramp: at 0.8 s the level is still 0.3, and at 1.3 s, past
    // the end of the one-second clip, it is 1.
    audio.PlayStinger(Clip("Sting", 1), 1, 0.3f, 0.2f, 0);
    Run(0.8);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
    Run(0.5);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(AudioTest, WithMusicOffAStingerDucksNothingAndPlaysSilently) {
    settings.music = false;
    audio.PlayBackgroundMusic(loop, 1);
    audio.PlayStinger(Clip("Sting", 1), 1, 0.3f, 0.2f, 0.2f);
    EXPECT_FALSE(audio.isDucking());
    // The loop and the stinger are both started. Effects are still on here, so it is the music
    // setting that brings the stinger's volume to 0.
    ASSERT_EQ(output.started.size(), 2u);
    EXPECT_FLOAT_EQ(output.started.back().volume, 0);
}

TEST_F(AudioTest, EffectsOffPlaysOneShotsSilentlyAndLeavesBanksWhereTheyWere) {
    settings.sfx = false;
    audio.PlayOneShot(Clip("Tap"), 1);
    // A muted one-shot is still started, at volume 0, whereas a muted bank below starts nothing at
    // all.
    ASSERT_EQ(output.started.size(), 1u);
    EXPECT_FLOAT_EQ(output.started[0].volume, 0);

    ShuffledAudioBank bank(
        {Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceAudioClip>(
            Clip("Only"))});
    audio.PlayRandomSoundFromBank(&bank, 1, 0.5f);
    EXPECT_EQ(output.started.size(), 1u);
    settings.sfx = true;
    // The same call now adds the second start, and its last argument arrives as the delay in
    // seconds.
    audio.PlayRandomSoundFromBank(&bank, 1, 0.5f);
    ASSERT_EQ(output.started.size(), 2u);
    EXPECT_FLOAT_EQ(output.started[1].delaySeconds, 0.5f);

    auto handle = audio.PlaySoundLooped(Clip("Hum"), 0.7f);
    settings.sfx = false;
    // The sound was started while effects were on. The setting changes without an event, so the
    // adjustment itself must check it and keep 0 instead of applying 0.9.
    audio.AdjustVolumeOfSFX(handle, 0.9f);
    EXPECT_FLOAT_EQ(handle->volume(), 0);
}

TEST_F(AudioTest, ANullClipIsReportedAndPlaysNothing) {
    audio.PlayOneShot(nullptr, 1);
    EXPECT_EQ(audio.PlaySound(nullptr, 1), nullptr);
    audio.PlayBackgroundMusic(nullptr, 1);
    EXPECT_TRUE(output.started.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "AudioController: tried to play null clip"));
}

TEST_F(AudioTest, AStingerWithBrokenTimesStillEndsItsDucking) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers an endless fade down, two undefined times, and a negative fade down with an endless
    // fade up. The f suffixes matter: the list can only be deduced if its elements are all
    // pair<float, float>.
    for (auto [down, up] : {std::pair{inf, 0.2f}, std::pair{nan, nan}, std::pair{-1.0f, inf}}) {
        audio.PlayBackgroundMusic(loop, 1);
        audio.PlayStinger(Clip("Sting", 1), 1, 0.3f, down, up);
        // Each round runs past the end of the one-second clip. The loop is not restarted between
        // rounds, so a duck that failed to end would also spoil the next round.
        Run(1.5);
        EXPECT_FALSE(audio.isDucking());
        EXPECT_FLOAT_EQ(MusicVolume(), 1);
    }
}

}  // namespace audio_test
