#pragma once
// The map configuration asset ("MapSettings.asset"): the blueprints of the
// business panel columns and their backgrounds, the bottom cap of the map and
// its images, the breakpoint reward effects, the map's characters by key, the
// businesses allowed at the top of the map and the dialog classes that belong
// to events.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/types/TypeReference.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/MapPanelData.h"
#include "data/records/MapPanelMappings.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

class MapScreenCharacter : public Engine::Record {
    using CharacterRef = Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
#define MOORFIELD_MAP_SCREEN_CHARACTER(F, H, P) \
    P(std::string, characterKey, )              \
    P(CharacterRef, characterData, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_MAP_SCREEN_CHARACTER)
};

enum class MapMode : int32_t { TwoPieces = 0, FourPieces = 1, Custom = 2 };
MOORFIELD_ENUM_FIELD(MapMode);

class MapConfigurationData : public Engine::Asset {
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using ListRef = Moorfield::Services::AssetManagement::AssetReferenceMapPanelBlueprintList;
    using BusinessRef = Moorfield::Services::AssetManagement::AssetReferenceBusinessData;
    using BusinessRefs = std::vector<BusinessRef>;
    using AnimatorRef = Moorfield::Services::AssetManagement::ResourcesReferenceAnimatorController;
    using Characters = std::vector<MapScreenCharacter>;
    using DialogTypes = std::vector<Moorfield::Core::TypeReference>;

// clang-format off
#define MOORFIELD_MAP_CONFIGURATION_DATA(F, H, P)                                                     \
    P(Characters, mapScreenCharacters, )                                                            \
    P(MapPanelMappings, mapPanelMappings, )                                                         \
    P(int32_t, mapCharacterSectionExtension, 0)                                                       \
    P(BlueprintRef, cashBreakpointBlueprint, ) P(BlueprintRef, liquorBreakpointBlueprint, )       \
    P(BlueprintRef, zoltcoinsBreakpointBlueprint, ) P(BlueprintRef, cardBreakpointBlueprint, )    \
    P(BlueprintRef, shardBreakpointBlueprint, )                                                     \
    P(float, breakPointSequenceDelay, 0.25f)                                                          \
    P(ListRef, mapPanelItemBlueprints, ) P(ListRef, mapPanelItemEndBlueprints, )                  \
    P(ListRef, mapPanelBGBlueprints, ) P(ListRef, mapPanelBGEndBlueprints, )                      \
    P(BusinessRef, oilRefineryBusinessData, )                                                       \
    H(BusinessRefs, _businessesAllowedAtTopOfMap, )                                                 \
    P(BlueprintRef, mainCharacterPanel, ) P(BlueprintRef, mainRepeatersPanel, )                   \
    P(AnimatorRef, automatedBusinessTravelerAnimationController, )                                  \
    P(MapMode, mapMode, MapMode::TwoPieces)                                                           \
    P(BlueprintRef, twoPiecesBackgroundBottomCapBlueprint, )                                        \
    P(BlueprintRef, fourPiecesBackgroundBottomCapBlueprint, )                                       \
    P(BlueprintRef, customBackgroundBottomCapBlueprint, )                                           \
    P(bool, shouldDisplayBeachProps, true) P(bool, inBuiltInBottomCapBlueprintAFrame, false)          \
    P(SpriteRef, bottomMapSpriteCabin, ) P(SpriteRef, bottomMapSpriteCabinUnderlay, )             \
    P(SpriteRef, bottomMapSpriteFooter, ) P(SpriteRef, bottomMapSpriteOcean, )                    \
    H(SpriteRef, _bottomMapSpriteDock, ) H(SpriteRef, _bottomMapSpriteIsland, )                   \
    H(DialogTypes, _eventDialogTypes, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_MAP_CONFIGURATION_DATA)

public:
    // The oil refinery's business data; null when its reference has no path.
    std::shared_ptr<BusinessData> oilRefineryBusiness() const;

    const std::string& twoPiecesBackgroundBottomCapBlueprintPath() const {
        return twoPiecesBackgroundBottomCapBlueprint.path();
    }
    const std::string& fourPiecesBackgroundBottomCapBlueprintPath() const {
        return fourPiecesBackgroundBottomCapBlueprint.path();
    }
    const std::string& customBackgroundBottomCapBlueprintPath() const {
        return customBackgroundBottomCapBlueprint.path();
    }
    const std::string& bottomMapSpriteCabinPath() const {
        return bottomMapSpriteCabin.path();
    }
    const std::string& bottomMapSpriteCabinUnderlayPath() const {
        return bottomMapSpriteCabinUnderlay.path();
    }
    const std::string& bottomMapSpriteFooterPath() const {
        return bottomMapSpriteFooter.path();
    }
    const std::string& bottomMapSpriteOceanPath() const {
        return bottomMapSpriteOcean.path();
    }
    const std::string& bottomMapSpriteDockPath() const {
        return _bottomMapSpriteDock.path();
    }

    // The character reference stored under the key; null for an unlisted key.
    // The look-up table is built from the list once per asset.
    const Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData*
    GetMapScreenCharacterForKey(const std::string& key) const;
    // Whether the class is exactly one of the listed event dialog classes.
    bool IsEventDialogType(const Moorfield::Core::Type* type) const;
    // Whether the business may sit at the top of the map.
    bool IsTopBusiness(const BusinessData* businessData) const;

    // Preloads the four panel lists and the footer image; the handle of the started task.
    Engine::RoutineHandle Preload();
    bool isPreloaded() const {
        return _mapPanelItemPreloaded && _mapPanelItemEndPreloaded && _mapPanelBGPreloaded &&
               _mapPanelBGEndPreloaded && _bottomMapSpritePreloaded;
    }

private:
    static Engine::Routine PreloadRoutine(MapConfigurationData* self, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadList(ListRef* list, bool* flag, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadBottomSprite(MapConfigurationData* self, Engine::LifetimeWatch alive);

    // Key to position in mapScreenCharacters (positions, so that a copied asset
    // never points into the original).
    mutable std::optional<std::unordered_map<std::string, size_t>> _mapScreenCharactersLookupCache;
    bool _mapPanelItemPreloaded = false;
    bool _mapPanelItemEndPreloaded = false;
    bool _mapPanelBGPreloaded = false;
    bool _mapPanelBGEndPreloaded = false;
    bool _bottomMapSpritePreloaded = false;
    Moorfield::Data::OwnLifetime _life;
};
