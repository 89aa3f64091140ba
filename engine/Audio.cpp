/*
 * Turns play requests into Voice records and reports their starts, volume changes and stops to the
 * installed output, if there is one. A handle or the music source shares its voice, so later
 * changes act on the same record. Every way to play ends in Start, which clamps the volume before
 * the output hears of the voice.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace Engine {

namespace {
// Limits a volume to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
float Clamped(float volume) {
    if (!(volume > 0))  // NaN too
        return 0;
    return volume > 1 ? 1 : volume;
}
}  // namespace

void MusicSource::SetVolume(float volume) {
    voice_->volume = Clamped(volume);
    if (AudioOutput* output = SoundKit::instance().output())
        output->VolumeChanged(*voice_);
}

void MusicSource::Stop() {
    // A second call does nothing, so the output hears of the stop once.
    if (!voice_->playing)
        return;
    voice_->playing = false;
    if (AudioOutput* output = SoundKit::instance().output())
        output->Stopped(*voice_);
}

void SoundHandle::SetVolume(float volume) {
    voice_->volume = Clamped(volume);
    if (AudioOutput* output = SoundKit::instance().output())
        output->VolumeChanged(*voice_);
}

void SoundHandle::Stop() {
    if (!voice_->playing)
        return;
    voice_->playing = false;
    if (AudioOutput* output = SoundKit::instance().output())
        output->Stopped(*voice_);
}

SoundKit& SoundKit::instance() {
    static SoundKit kit;
    return kit;
}

// The pointer isn't owned, so an output must stay alive until it is replaced or Reset is called.
AudioOutput* SoundKit::SetOutput(AudioOutput* output) {
    AudioOutput* before = output_;
    output_ = output;
    return before;
}

void SoundKit::Start(const std::shared_ptr<Voice>& voice) {
    voice->volume = Clamped(voice->volume);
    if (output_ != nullptr)
        output_->Started(*voice);
}

void SoundKit::PlayBackgroundMusic(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    // The old source is stopped first, so the output hears of it; the reset below then destroys
    // it, and a pointer got earlier from backgroundMusic() is no longer valid.
    if (music_ != nullptr)
        music_->Stop();
    auto voice = std::make_shared<Voice>(Voice{Voice::Kind::Music, std::move(clip), volume, 0, loop, true});
    music_.reset(new MusicSource(voice));
    Start(voice);
}

void SoundKit::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    Start(std::make_shared<Voice>(Voice{Voice::Kind::OneShot, std::move(clip), volume, 0, false, true}));
}

void SoundKit::PlayDelayedOneShot(std::shared_ptr<AudioClip> clip, float volume, float delaySeconds) {
    // Negative and NaN delays become 0.
    const float delay = delaySeconds > 0 ? delaySeconds : 0;
    Start(std::make_shared<Voice>(Voice{Voice::Kind::OneShot, std::move(clip), volume, delay, false, true}));
}

std::shared_ptr<SoundHandle> SoundKit::PlaySound(std::shared_ptr<AudioClip> clip, float volume) {
    auto voice = std::make_shared<Voice>(Voice{Voice::Kind::Sound, std::move(clip), volume, 0, false, true});
    Start(voice);
    return std::shared_ptr<SoundHandle>(new SoundHandle(voice));
}

std::shared_ptr<SoundHandle> SoundKit::PlaySoundLooped(std::shared_ptr<AudioClip> clip, float volume,
                                                       float startSeconds) {
    auto voice = std::make_shared<Voice>(Voice{Voice::Kind::LoopedSound, std::move(clip), volume, 0, true,
                                               true, std::max(0.0f, startSeconds)});
    Start(voice);
    return std::shared_ptr<SoundHandle>(new SoundHandle(voice));
}

void SoundKit::Reset() {
    // Drops the music without a Stopped call; handles given out earlier keep their own voices.
    music_.reset();
    output_ = nullptr;
}

float SoundKit::LengthOf(const AudioClip& clip) {
    const auto found = clip.metadata.find("length");
    if (found == clip.metadata.end() || !found->is_number())
        return 0;
    const double length = found->get<double>();
    // Zero, negative, NaN and anything from 1e7 up count as no length.
    return length > 0 && length < 1e7 ? float(length) : 0;
}

}  // namespace Engine
