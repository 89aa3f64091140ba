#pragma once
// PlayerSoundSettings: the player's saved "musicOn" and "sfxOn" as the audio
// controller reads them (SoundSettings), over the loaded player's record
// (UserData::current()). Attach follows the record now loaded: its music
// changes reach the controller; without a record both settings read true.
//
// The boot makes one when the player has loaded and hands it to
// GameAudioController::Setup.
//
// Threading: main thread.

#include <memory>

#include "engine/Event.h"
#include "ui/GameAudioController.h"

class UserData;

class PlayerSoundSettings final : public SoundSettings {
public:
    PlayerSoundSettings() { Attach(); }

    // Follows the music setting of the record UserData::current() gives now.
    void Attach();

    bool musicOn() const override;
    bool sfxOn() const override;
    Engine::Subscribable<bool>& onMusicChanged() override { return _musicChanged; }

private:
    Engine::Event<bool> _musicChanged;
    Engine::Subscription _recordMusic;
};
