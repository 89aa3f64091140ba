#pragma once
// Engine::AudioOutput: sound through SDL2_mixer. A clip (AudioClip, a stub
// of engine/Bundles.h) names its sound under "sound" in its metadata: an entry
// of the clip's own bundle, else a file below the resources folder, in any
// format SDL2_mixer reads (WAV, OGG, ...). SetClipSound gives a clip its bytes
// from code. Sounds are decoded once per clip and kept while the clip lives.
//
// Playing mixes on a free channel of a fixed set; when all are busy the play
// is refused (-1) rather than cutting another sound short. Volumes are 0..1;
// anything else (negative, not a number) is clamped.
//
// Threading: main thread only (SDL2_mixer mixes on its own audio thread).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Bundles.h"

struct Mix_Chunk;

namespace Engine {

class SdlSession;

class AudioOutput {
public:
    static constexpr int kChannels = 16;
    // Caps the bytes of one sound read from content or code.
    static constexpr size_t kMaxSoundBytes = 32u << 20;

    // Opens the default audio device (SDL_AUDIODRIVER=dummy gives one that
    // plays into nothing); null (logged) when there is none.
    static std::unique_ptr<AudioOutput> Open();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Plays the clip once (or until stopped with `loop`); the channel, or -1
    // when the clip has no readable sound or every channel is busy (logged).
    int Play(const AudioClip& clip, float volume = 1, bool loop = false);
    void Stop(int channel);
    void StopAll();
    bool IsPlaying(int channel) const;
    int playingCount() const;
    // Scales every channel.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // Gives the clip its sound from encoded bytes; false (logged) when they
    // cannot be decoded.
    bool SetClipSound(const AudioClip& clip, std::string_view bytes);

private:
    struct Sound;
    AudioOutput() = default;
    Sound* SoundOf(const AudioClip& clip);
    static Mix_Chunk* Decode(std::string_view bytes);

    std::shared_ptr<SdlSession> session_;
    std::unordered_map<const AudioClip*, std::unique_ptr<Sound>> sounds_;
    float master_ = 1;
    float volumes_[kChannels] = {};
};

}  // namespace Engine
