/*
 * Turns requests for sound into calls on the engine's sound kit, scaled by the player's settings.
 * Music and effects take separate paths. The music's wanted level is kept in
 * _unMutedBackgroundSoundVolume, and zero is sent in its place while music is off or paused, so
 * the level can be restored later. Effects are scaled by sfxOn() when they start. Setup connects
 * the settings and the pause event to the two handlers, and Reset undoes that. PlayStinger also
 * starts Duck, which lowers and restores the music over several frames.
 */
#include "ui/GameAudioController.h"

#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Time.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;

namespace {
// Scales from outside (design data, callers) are kept to [0, 1]; NaN is silence.
float Scale(float volume) {
    // The test is negated because NaN fails each comparison: volume <= 0 would let it through,
    // while !(volume > 0) catches it.
    if (!(volume > 0))
        return 0;
    return volume > 1 ? 1 : volume;
}
// Durations from design data: negative, NaN or endless ones count as none, so a
// ducking always ends.
float Seconds(float seconds) {
    return seconds > 0 && seconds < 1e6f ? seconds : 0;
}
}  // namespace

GameAudioController& GameAudioController::shared() {
    // Made on first use (the wiring's, never destroyed); the audio port gets it
    // whenever it holds no controller.
    GameAudioController& controller = Engine::Wired<GameAudioController>("ui");
    if (AudioController::instance() == nullptr)
        AudioController::SetInstance(&controller);
    return controller;
}

// The settings are kept as a plain pointer and read on each musicOn() and sfxOn(), so they must
// live until Reset or the next Setup. Passing null drops the earlier music subscription and counts
// both settings as on.
void GameAudioController::Setup(SoundSettings* settings) {
    _isAudioPaused = false;
    _settings = settings;
    _musicChanged = {};
    if (settings != nullptr)
        _musicChanged = settings->onMusicChanged().Subscribe([this](bool on) { HandleMusicChanged(on); });
    _pauseChanged = onPauseChanged.Subscribe([this](bool paused) { HandlePauseChanged(paused); });
}

void GameAudioController::Reset() {
    if (_backgroundFadeTask && _backgroundFadeTask->Running())
        _backgroundFadeTask->Stop();
    _backgroundFadeTask = nullptr;
    // A Duck that is still suspended compares its own number with this one when it resumes, and
    // ends without touching the music.
    ++_duckGeneration;
    _musicChanged = {};
    _pauseChanged = {};
    _settings = nullptr;
    _isAudioPaused = false;
    _initialBackgroundVolume = 1;
    _unMutedBackgroundSoundVolume = 1;
}

float GameAudioController::Audible(float volume) const {
    return musicOn() && !_isAudioPaused ? volume : 0;
}

void GameAudioController::HandleMusicChanged(bool on) {
    Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
    if (music == nullptr)
        return;
    // Uses the value passed in, not musicOn(), so the result does not depend on whether the
    // settings already report the change.
    music->SetVolume(on && !_isAudioPaused ? _unMutedBackgroundSoundVolume : 0);
}

void GameAudioController::HandlePauseChanged(bool paused) {
    Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
    if (music == nullptr)
        return;
    music->SetVolume(musicOn() && !paused ? _unMutedBackgroundSoundVolume : 0);
}

void GameAudioController::PlayBackgroundMusic(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    if (clip == nullptr)
        return;
    Engine::SoundKit& kit = Engine::SoundKit::instance();
    if (Engine::MusicSource* music = kit.backgroundMusic();
        music != nullptr && music->clip() == clip && music->isPlaying())
        return;
    // Reached only for a new clip or stopped music; asking again for the clip that is playing
    // keeps its level. With music off the loop still starts, at volume 0, so the handlers can
    // raise it later.
    _unMutedBackgroundSoundVolume = Scale(volume);
    kit.PlayBackgroundMusic(clip, Audible(_unMutedBackgroundSoundVolume), true);
}

void GameAudioController::StopBackgroundMusic() {
    if (Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
        music != nullptr && music->isPlaying())
        music->Stop();
}

void GameAudioController::PlayStinger(const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                      float duckedVolume, float fadeDownSeconds, float fadeUpSeconds) {
    if (musicOn() && clip != nullptr) {
        if (_backgroundFadeTask != nullptr) {
            if (_backgroundFadeTask->Running())
                _backgroundFadeTask->Stop();
            _backgroundFadeTask = nullptr;
            // Puts back the level from before the interrupted ducking, because the next Duck reads
            // the music's volume as the level to return to. With music at 0.8 ducked to 0.2, a
            // second stinger would otherwise end at 0.2.
            if (Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
                music != nullptr && music->isPlaying())
                music->SetVolume(Audible(_initialBackgroundVolume));
        }
        const float total = Engine::SoundKit::LengthOf(*clip);
        auto task = Moorfield::Core::TaskManager::CreateTask(Duck(
            this, Scale(duckedVolume), Seconds(fadeDownSeconds), Seconds(fadeUpSeconds), Seconds(total)));
        // Stored before Start, since Duck clears this field when it finishes and may do so within
        // Start.
        _backgroundFadeTask = task;
        task->Start();
        // A ducking that had nothing to duck ended within Start.
        if (_backgroundFadeTask == task && !task->Running())
            _backgroundFadeTask = nullptr;
    }
    PlayOneShot(clip, musicOn() ? volume : 0);
}

// Fades down, holds, and fades up within the stinger's length. With initial 0.8, ducked 0.2, both
// fades 1 s and total 4 s, the level falls by 0.8 per second and arrives after about 0.75 s, holds
// until 3 s, and is back near 3.75 s.
Engine::Routine GameAudioController::Duck(GameAudioController* self, float ducked, float fadeDown,
                                          float fadeUp, float total) {
    Engine::MusicSource* music = Engine::SoundKit::instance().backgroundMusic();
    if (music == nullptr)
        co_return;
    const uint64_t generation = ++self->_duckGeneration;
    // The level to come back to is the music's own, not whatever the rule made of it.
    const float initial = self->Audible(1) > 0 ? music->volume() : self->_unMutedBackgroundSoundVolume;
    self->_initialBackgroundVolume = initial;
    // Checked after each yield: in between, another ducking may have begun or the music source may
    // have been replaced, leaving the music pointer stale.
    auto alive = [&] {
        return generation == self->_duckGeneration && Engine::SoundKit::instance().backgroundMusic() == music;
    };
    // The unmuted level the ducking works with, written through the music rule.
    float level = initial;
    double t = 0;
    // A fadeDown of 0 skips the loop, so the division by it never happens; fadeUp > 0 guards the
    // later loop the same way.
    while (level > ducked && t < fadeDown) {
        level -= float(Engine::Time::deltaTime() * initial / fadeDown);
        music->SetVolume(self->Audible(level));
        co_yield nullptr;
        if (!alive())
            co_return;
        t += Engine::Time::deltaTime();
    }
    // The last step can overshoot, or time can run out first, so the level is set exactly.
    level = ducked;
    music->SetVolume(self->Audible(level));
    while (t < total - fadeUp) {
        co_yield nullptr;
        if (!alive())
            co_return;
        t += Engine::Time::deltaTime();
        // Written again each frame so that a setting or pause changed during the hold takes
        // effect, and so that a handler's full level is ducked again.
        music->SetVolume(self->Audible(level));
    }
    while (level < initial && t < total && fadeUp > 0) {
        level += float(Engine::Time::deltaTime() * initial / fadeUp);
        music->SetVolume(self->Audible(level));
        co_yield nullptr;
        if (!alive())
            co_return;
        t += Engine::Time::deltaTime();
    }
    music->SetVolume(self->Audible(initial));
    self->_backgroundFadeTask = nullptr;
}

void GameAudioController::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    if (clip == nullptr) {
        Debug::LogError("AudioController: tried to play null clip");
        return;
    }
    Engine::SoundKit::instance().PlayOneShot(clip, sfxOn() ? Scale(volume) : 0);
}

void GameAudioController::PlayRandomSoundFromBank(ShuffledAudioBank* bank, float volume, float delaySeconds) {
    // With effects off the bank is not asked, so its order does not advance unheard.
    if (bank == nullptr || !sfxOn())
        return;
    if (std::shared_ptr<Engine::AudioClip> clip = bank->Next())
        Engine::SoundKit::instance().PlayDelayedOneShot(clip, Scale(volume), delaySeconds);
}

void GameAudioController::PlayRandomSoundFromBank(ShuffledAudioBank* bank, float volume) {
    if (bank == nullptr || !sfxOn())
        return;
    if (std::shared_ptr<Engine::AudioClip> clip = bank->Next())
        Engine::SoundKit::instance().PlayOneShot(clip, Scale(volume));
}

std::shared_ptr<Engine::SoundHandle> GameAudioController::PlaySound(
    const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    if (clip == nullptr) {
        Debug::LogError("AudioController: tried to play null clip");
        return nullptr;
    }
    // With effects off the sound is still requested at volume 0, so the caller can raise it later
    // through AdjustVolumeOfSFX.
    return Engine::SoundKit::instance().PlaySound(clip, sfxOn() ? Scale(volume) : 0);
}

std::shared_ptr<Engine::SoundHandle> GameAudioController::PlaySoundLooped(
    const std::shared_ptr<Engine::AudioClip>& clip, float volume, float startSeconds) {
    if (clip == nullptr) {
        Debug::LogError("AudioController: tried to play null clip");
        return nullptr;
    }
    return Engine::SoundKit::instance().PlaySoundLooped(clip, sfxOn() ? Scale(volume) : 0, startSeconds);
}

void GameAudioController::AdjustVolumeOfSFX(const std::shared_ptr<Engine::SoundHandle>& handle,
                                            float volume) {
    if (handle != nullptr)
        handle->SetVolume(sfxOn() ? Scale(volume) : 0);
}

void GameAudioController::PauseAudio() {
    // Set before the event, so listeners that read isAudioPaused() see the new state. Pauses are
    // not counted: one UnPauseAudio ends several.
    _isAudioPaused = true;
    onPauseChanged.Invoke(true);
}

void GameAudioController::UnPauseAudio() {
    _isAudioPaused = false;
    onPauseChanged.Invoke(false);
}
