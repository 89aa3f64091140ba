/*
 * Resolves a pointer-to-member clip reference against the loaded audio configuration and hands the
 * resulting asset to the audio controller, looking up both singletons on each call.
 */
#include "ui/ConfiguredSounds.h"

#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "ui/ports/AudioController.h"

void PlayConfiguredSound(ConfiguredClip clip, float volume) {
    const DataManager* data = DataManager::instance();
    AudioController* audio = AudioController::instance();
    if (data == nullptr || audio == nullptr || !data->audioConfigurationData)
        return;
    if (auto sound = ((*data->audioConfigurationData).*clip).asset())
        audio->PlayOneShot(sound, volume);
}
