/*
 * Relays the current record's music changes and reads both settings afresh on every call.
 */
#include "ui/PlayerSoundSettings.h"

#include "player/records/UserData.h"

void PlayerSoundSettings::Attach() {
    // Dropped first, so a record attached earlier can't raise the event, even when no player is
    // loaded now.
    _recordMusic = {};
    if (const std::shared_ptr<UserData> player = UserData::current())
        _recordMusic = player->onMusicChanged.Subscribe([this](bool on) { _musicChanged.Invoke(on); });
}

bool PlayerSoundSettings::musicOn() const {
    const std::shared_ptr<UserData> player = UserData::current();
    return player == nullptr || player->musicOn();
}

bool PlayerSoundSettings::sfxOn() const {
    const std::shared_ptr<UserData> player = UserData::current();
    return player == nullptr || player->sfxOn();
}
