#pragma once
// GameAudioController: the game's one entry point for sound (the
// AudioController port): the background music loop, stingers that duck the
// music while they play, one-shots, sounds and looping sounds with handles,
// and random picks from shuffled banks. It obeys the player's two sound
// settings and mutes the music while audio is paused (rewarded ads).
//
// The music rule: the music's volume is its scale while music is on and audio
// is not paused, else 0. Every volume the controller gives the music follows
// it, the ducking steps and the start of a new loop included, so music
// switched off or paused during a stinger stays silent after it.
//
// It lives for the process and installs itself in the port's slot when first
// used. The playing is the engine's sound kit's.
//
// Threading: main thread only; the ducking runs as a frame-stepped task.

#include <functional>
#include <memory>

#include "core/tasks/TaskManager.h"
#include "engine/Audio.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "ui/ports/AudioController.h"

class ShuffledAudioBank;

// The player's sound settings as the controller reads them; the player-state
// subsystem installs one over the saved player record.
class SoundSettings {
public:
    virtual ~SoundSettings() = default;
    virtual bool musicOn() const = 0;
    virtual bool sfxOn() const = 0;
    // Raised with the new value when the music setting changes.
    virtual Engine::Subscribable<bool>& onMusicChanged() = 0;
};

class GameAudioController final : public AudioController {
public:
    // The process's controller, installed in the port's slot.
    static GameAudioController& shared();

    // The player data has loaded: follow its music setting and the pause.
    void Setup(SoundSettings* settings);
    // Forgets the settings, the pause and the ducking (a fresh start, as after a reset).
    void Reset();

    bool isAudioPaused() const { return _isAudioPaused; }
    Engine::OwnedEvent<GameAudioController, bool> onPauseChanged;
    // True while there are no player settings.
    bool sfxOn() const { return _settings == nullptr || _settings->sfxOn(); }
    bool musicOn() const { return _settings == nullptr || _settings->musicOn(); }

    void PlayBackgroundMusic(const std::shared_ptr<Engine::AudioClip>& clip, float volume);
    void StopBackgroundMusic();
    void PlayStinger(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float duckedVolume,
                     float fadeDownSeconds, float fadeUpSeconds);
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) override;
    void PlayRandomSoundFromBank(ShuffledAudioBank* bank, float volume, float delaySeconds);
    void PlayRandomSoundFromBank(ShuffledAudioBank* bank, float volume);
    std::shared_ptr<Engine::SoundHandle> PlaySound(const std::shared_ptr<Engine::AudioClip>& clip,
                                                   float volume);
    std::shared_ptr<Engine::SoundHandle> PlaySoundLooped(const std::shared_ptr<Engine::AudioClip>& clip,
                                                         float volume, float startSeconds = 0);
    void AdjustVolumeOfSFX(const std::shared_ptr<Engine::SoundHandle>& handle, float volume);

    void PauseAudio();
    void UnPauseAudio();

    void HandleMusicChanged(bool on);
    void HandlePauseChanged(bool paused);

    bool isDucking() const { return _backgroundFadeTask != nullptr; }

private:
    // The one controller is the wiring's (shared()).
    friend class Engine::Wiring;
    GameAudioController() = default;
    // The volume the music may have now: v while music is on and not paused, else 0.
    float Audible(float volume) const;
    static Engine::Routine Duck(GameAudioController* self, float ducked, float fadeDown, float fadeUp,
                                float total);

    SoundSettings* _settings = nullptr;
    bool _isAudioPaused = false;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _backgroundFadeTask;
    float _initialBackgroundVolume = 1;
    float _unMutedBackgroundSoundVolume = 1;
    Engine::Subscription _musicChanged, _pauseChanged;
    uint64_t _duckGeneration = 0;
};
