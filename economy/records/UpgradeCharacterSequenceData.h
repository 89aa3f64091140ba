#pragma once
// A story sequence tied to one upgrade level of a character: played when the
// player's character reaches that level. The record names the sequence; the
// story subsystem resolves the reference.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "data/records/ConfigurationReferences.h"
#include "engine/Fields.h"

class UpgradeCharacterSequenceData : public Engine::Record {
public:
    int32_t _level = 0;
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData
        _plotPointSequenceAssetReference;

    static std::vector<Engine::FieldDescription> SerialisedFields();
};
