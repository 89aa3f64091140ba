// Sound through the audio output, on SDL's dummy audio driver.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/BundlePacker.h"
#include "engine/render/AudioOutput.h"
#include "engine/testing/LogCapture.h"

namespace audio_test {

namespace {

using namespace Engine;

// A mono 16-bit WAV of `seconds` of a quiet tone.
std::string Wav(double seconds) {
    // Wav(5) gives 110250 samples and 220500 data bytes, two bytes to a sample.
    const uint32_t rate = 22050, samples = uint32_t(seconds * rate), data = samples * 2;
    std::string out;
    // The fields are copied in the host's byte order, which matches WAV's little-endian layout on
    // a little-endian machine.
    const auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, then the samples.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    // The sine goes negative, so each sample is cast to int16_t first: converting a negative
    // double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(1000 * std::sin(double(i) * 0.1))));
    return out;
}

// Declare it before opening the output: SDL reads the variable when audio starts, and locals are
// destroyed in reverse order, so the output closes before the variable is unset.
struct DummyAudio {
    DummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~DummyAudio() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioOutputTest, AClipPlaysOnAChannelUntilStopped) {
    DummyAudio driver;
    auto audio = AudioOutput::Open();
    ASSERT_NE(audio, nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "chime";
    // Five seconds is far longer than the test runs, so a channel goes quiet because it was
    // stopped, not because the clip ended.
    ASSERT_TRUE(audio->SetClipSound(*clip, Wav(5)));
    const int channel = audio->Play(*clip, 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(audio->IsPlaying(channel));
    const int looping = audio->Play(*clip, 1, true);
    EXPECT_NE(looping, channel);
    EXPECT_EQ(audio->playingCount(), 2);
    audio->Stop(channel);
    EXPECT_FALSE(audio->IsPlaying(channel));
    EXPECT_TRUE(audio->IsPlaying(looping));
    audio->StopAll();
    EXPECT_EQ(audio->playingCount(), 0);
    // Channels out of range are nobody's.
    audio->Stop(-1);
    // Valid channels run from 0 to kChannels - 1, so this is the first one past the end.
    audio->Stop(AudioOutput::kChannels);
    EXPECT_FALSE(audio->IsPlaying(AudioOutput::kChannels));
}

TEST(AudioOutputTest, AClipFindsItsSoundInItsBundle) {
    DummyAudio driver;
    auto audio = AudioOutput::Open();
    ASSERT_NE(audio, nullptr);
    // SetClipSound is not called here: Play has to follow the "sound" path in the clip's metadata
    // to the WAV packed beside it.
    const std::string bytes =
        BundlePacker::PackBundle("sounds", {{"sfx/coin.wav", "TextAsset", Wav(5)},
                                            {"sfx/coin.asset", "AudioClip", R"({"sound": "sfx/coin.wav"})"}});
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_NE(bundle, nullptr);
    auto clip = bundle->LoadAsset<AudioClip>("sfx/coin.asset");
    ASSERT_NE(clip, nullptr);
    const int channel = audio->Play(*clip);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(audio->IsPlaying(channel));
}

TEST(AudioOutputTest, BadSoundsAndFullChannelsAreRefusedAndLogged) {
    DummyAudio driver;
    auto audio = AudioOutput::Open();
    ASSERT_NE(audio, nullptr);
    Testing::LogCapture log;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "broken";
    EXPECT_FALSE(audio->SetClipSound(*clip, "RIFF but nothing after it"));
    EXPECT_FALSE(audio->SetClipSound(*clip, ""));
    // One error for each refused sound.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    // No sound named, or one that escapes the resources folder: nothing plays.
    auto silent = std::make_shared<AudioClip>();
    silent->metadata = {{"sound", "../outside.wav"}};
    EXPECT_EQ(audio->Play(*silent), -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "has no sound"));

    auto loud = std::make_shared<AudioClip>();
    ASSERT_TRUE(audio->SetClipSound(*loud, Wav(5)));
    // Nothing has played yet, so every channel is free; a NaN volume must still take one. The long
    // clip keeps them all busy for the extra Play below.
    for (int i = 0; i < AudioOutput::kChannels; ++i)
        EXPECT_GE(audio->Play(*loud, std::nanf("")), 0);
    EXPECT_EQ(audio->Play(*loud), -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Every channel is busy"));
    audio->SetMasterVolume(-3);
    EXPECT_EQ(audio->masterVolume(), 0.0f);
    audio->SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio->masterVolume(), 0.0f);
    // 0.25 is exact in binary, so it can be compared with EXPECT_EQ.
    audio->SetMasterVolume(0.25f);
    EXPECT_EQ(audio->masterVolume(), 0.25f);
}

}  // namespace

}  // namespace audio_test
