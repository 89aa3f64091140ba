#pragma once
// The game's UI sounds by their field of the audio configuration: one clip
// played once through the installed audio controller. Nothing plays without
// the design data, its audio configuration, a loaded clip or a controller.
//
// Threading: main thread.

#include "assets/records/AssetReferences.h"

class AudioConfigurationData;

using ConfiguredClip =
    Moorfield::Services::AssetManagement::AssetReferenceAudioClip AudioConfigurationData::*;

void PlayConfiguredSound(ConfiguredClip clip, float volume = 1);
