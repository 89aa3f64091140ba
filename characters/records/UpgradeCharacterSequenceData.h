#pragma once
// A story sequence tied to one upgrade level of a character: played when the
// player's character reaches that level.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "data/records/ConfigurationReferences.h"
#include "engine/Fields.h"

class PlotPointSequenceData;

class UpgradeCharacterSequenceData : public Engine::Record {
public:
    int32_t _level = 0;
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData
        _plotPointSequenceAssetReference;

    // The referenced sequence; null without one.
    std::shared_ptr<PlotPointSequenceData> plotPointSequence() const;

    static std::vector<Engine::FieldDescription> SerialisedFields();
};
