#pragma once
// Engine::SoundKit: the sound-playback kit. It keeps the one background-music
// source (its clip, whether it plays, its volume, stop), plays one-shots (at
// once or after a delay), and plays sounds and looping sounds that hand back
// a handle whose volume can be changed later. What it plays goes to an
// AudioOutput, which a host installs (a mixer, or a recording in tests);
// without one the kit still keeps its state, so the game's logic never
// depends on a sound device being present.
//
// A clip's length in seconds is read from its metadata ("length"); a clip
// without one has length 0.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/Bundles.h"

namespace Engine {

// One thing the kit plays: a one-shot, a sound, a looping sound or the music.
struct Voice {
    enum class Kind { OneShot, Sound, LoopedSound, Music };
    Kind kind = Kind::OneShot;
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float delaySeconds = 0;
    bool loop = false;
    bool playing = true;
    // Where in the clip it starts, in seconds.
    float startSeconds = 0;
};

// Where the kit's voices are heard.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Started(const Voice& voice) = 0;
    virtual void VolumeChanged(const Voice& voice) = 0;
    virtual void Stopped(const Voice& voice) = 0;
};

// The background-music source: the clip it holds, whether it plays, its volume.
class MusicSource {
public:
    const std::shared_ptr<AudioClip>& clip() const { return voice_->clip; }
    bool isPlaying() const { return voice_->playing; }
    float volume() const { return voice_->volume; }
    void SetVolume(float volume);
    void Stop();

private:
    friend class SoundKit;
    explicit MusicSource(std::shared_ptr<Voice> voice) : voice_(std::move(voice)) {}
    std::shared_ptr<Voice> voice_;
};

// A playing sound, for changing its volume while it plays.
class SoundHandle {
public:
    float volume() const { return voice_->volume; }
    void SetVolume(float volume);
    bool isPlaying() const { return voice_->playing; }
    void Stop();
    const Voice& voice() const { return *voice_; }

private:
    friend class SoundKit;
    explicit SoundHandle(std::shared_ptr<Voice> voice) : voice_(std::move(voice)) {}
    std::shared_ptr<Voice> voice_;
};

class SoundKit {
public:
    // The process's kit.
    static SoundKit& instance();

    // Installs the output (null: none); returns the one before.
    AudioOutput* SetOutput(AudioOutput* output);
    AudioOutput* output() const { return output_; }

    // Plays the clip as the background music, replacing what played before.
    void PlayBackgroundMusic(std::shared_ptr<AudioClip> clip, float volume, bool loop);
    // The music source; null until music was first played.
    MusicSource* backgroundMusic() { return music_.get(); }

    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume);
    void PlayDelayedOneShot(std::shared_ptr<AudioClip> clip, float volume, float delaySeconds);
    std::shared_ptr<SoundHandle> PlaySound(std::shared_ptr<AudioClip> clip, float volume);
    std::shared_ptr<SoundHandle> PlaySoundLooped(std::shared_ptr<AudioClip> clip, float volume,
                                                 float startSeconds = 0);

    // Forgets the music and the output (tests start from a silent kit).
    void Reset();

    static float LengthOf(const AudioClip& clip);

private:
    friend class MusicSource;
    friend class SoundHandle;
    void Start(const std::shared_ptr<Voice>& voice);

    AudioOutput* output_ = nullptr;
    std::unique_ptr<MusicSource> music_;
};

}  // namespace Engine
