#pragma once
// The bottom cap of the map: the background piece at the foot of the map
// below the main character panel, chosen by the map mode of the permanent
// map configuration or, in an event, of the event theme, with the sprites of
// its footer, ocean, cabin and cabin underlay and the background behind the
// main character panel. The map screen builds it at its first entry and again
// at every content switch.
//
// PiecesBackgroundItemsBottomCap sits on a cap blueprint and names its pieces'
// images. MapBottomCap is the map screen's part that builds the cap; what it
// needs of the configurations and the event theme comes through its rules.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/MapConfigurationData.h"
#include "data/records/RecordFields.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class LayoutElement;
class Sprite;
}  // namespace Engine

// The names of a cap's pieces (PiecesBackgroundItemsBottomCap::PiecesKey).
enum class BottomCapPiecesKey : int32_t { Footer = 0, Dock = 1, Island = 2, Ocean = 3 };
MOORFIELD_ENUM_FIELD(BottomCapPiecesKey);

class PiecesBackgroundItemsBottomCap : public Engine::SerializableComponent {
public:
    using PiecesKey = BottomCapPiecesKey;
    class BottomCapMapPiece : public Engine::Record {
    public:
        PiecesKey name = PiecesKey::Footer;
        Engine::ComponentReference<Engine::Image> image;
    };

    // --- set in the blueprint ---
    MapMode mapMode = MapMode::TwoPieces;
    std::vector<BottomCapMapPiece> pieces;

    static void RegisterType();

    const std::vector<BottomCapMapPiece>& mapdPieces() const { return pieces; }
    // The piece's image; null when the cap has none under the key.
    Engine::Image* Piece(PiecesKey key) const;

protected:
    void Awake() override;

private:
    std::map<PiecesKey, Engine::ComponentReference<Engine::Image>> _mapPieces;
};

class MapBottomCap : public Engine::SerializableComponent {
public:
    using SpritePtr = std::shared_ptr<const Engine::Sprite>;
    // The bottom-cap settings of the map configuration or of an event theme.
    struct CapLook {
        MapMode mapMode = MapMode::TwoPieces;
        std::shared_ptr<const Engine::Blueprint> customBackgroundBottomCapBlueprint;
        bool inBuiltInBottomCapBlueprintAFrame = false;
        SpritePtr bottomMapSpriteFooter, bottomMapSpriteOcean, bottomMapSpriteCabin,
            bottomMapSpriteCabinUnderlay;
        // The theme's background behind the main character panel (none in the configuration).
        SpritePtr mainCharacterBG;
    };
    struct Rules {
        // The permanent map configuration's settings and its two-pieces blueprint.
        std::function<CapLook()> configuration;
        std::function<std::shared_ptr<const Engine::Blueprint>()> twoPiecesBackgroundBottomCapBlueprint;
        // The running event theme's settings; none without a theme.
        std::function<std::optional<CapLook>()> theme;
        // ArtConfigurationData::defaultMapCharacterBG.
        std::function<SpritePtr()> defaultMapCharacterBG;
    };

    static constexpr size_t NUM_OF_BOTTOM_PIECES = 1;

    // --- set in the scene ---
    Engine::NodeReference backgroundItems;
    Engine::ComponentReference<Engine::LayoutElement> bottomMapCap;
    Engine::NodeReference mainCharacterBG;
    Engine::ComponentReference<Engine::Image> bottomMapImageOcean, bottomMapImageFooter, bottomMapImageCabin,
        bottomMapImageCabinUnderlay, bottomMapImageDock, bottomMapImageIsland;

    Rules rules;

    static void RegisterType();

    Engine::Node* backgroundItemsBottomMapCap() const { return _backgroundItemsBottomMapCap.Get(); }
    Engine::Image* mainCharBg() const { return _mainCharBg.Get(); }

    // The scene's images not set in the editor, from the character background's and the cap spacer's
    // children.
    void AssignSceneImages();
    // Throws std::out_of_range for a map mode or content it has no cap for.
    void InitializeBottomCap(UserDataContent content);
    Engine::Node* InstantiateBottomMapCap(UserDataContent content);
    void UpdateBottomMapCapReferences(MapMode mapMode);
    void SetBottomMapCapSprites(UserDataContent content, MapMode mapMode);

private:
    CapLook Configuration() const { return rules.configuration ? rules.configuration() : CapLook{}; }
    std::optional<CapLook> Theme() const { return rules.theme ? rules.theme() : std::nullopt; }

    Engine::Ref<Engine::Node> _backgroundItemsBottomMapCap;
    Engine::ComponentReference<Engine::Image> _mainCharBg;
};
