/*
 * Builds the cap at the bottom of the map from a blueprint chosen by content and map mode, then
 * puts the right sprites on it. InitializeBottomCap runs the steps in a fixed order: replace the
 * cap node, fit the spacer to it, find the piece images inside the new cap, set the sprites. Each
 * step works on what the earlier ones left in the members. The look comes from Configuration() for
 * permanent content and from Theme() for a timed event. The component on the cap itself only
 * translates piece keys into images.
 */
#include "map/MapBottomCap.h"

#include <stdexcept>

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ui/Layout.h"

using Moorfield::Core::Debug;

namespace {

// Returns the exception instead of throwing it, so that the throw stands at the call and visibly
// ends that path.
std::out_of_range OutOfRange(const char* parameter) {
    return std::out_of_range(
        std::string("Specified argument was out of the range of valid values. (Parameter '") + parameter +
        "')");
}

// Only a missing image is skipped. A null sprite is passed on, so a look without a sprite replaces
// the picture that was there.
void Show(Engine::Image* image, const MapBottomCap::SpritePtr& sprite) {
    if (image != nullptr)
        image->SetSprite(sprite);
}

}  // namespace

void PiecesBackgroundItemsBottomCap::RegisterType() {
    using Piece = BottomCapMapPiece;
    Engine::Fields::Register<Piece>("BottomCapMapPiece", {Engine::Fields::Field("name", &Piece::name),
                                                          Engine::Fields::Field("image", &Piece::image)});
    // The member pieces is registered under the name mapPieces; _mapPieces is not registered and
    // is built from it in Awake.
    Engine::Fields::Register<PiecesBackgroundItemsBottomCap, Engine::SerializableComponent>(
        "PiecesBackgroundItemsBottomCap",
        {Engine::Fields::Field("mapMode", &PiecesBackgroundItemsBottomCap::mapMode, MapMode::TwoPieces),
         Engine::Fields::Field("mapPieces", &PiecesBackgroundItemsBottomCap::pieces)});
}

// Fills the lookup that Piece reads, so Piece finds nothing before this has run. If two entries
// share a name, the later one wins.
void PiecesBackgroundItemsBottomCap::Awake() {
    _mapPieces.clear();
    for (const BottomCapMapPiece& piece : pieces)
        _mapPieces[piece.name] = piece.image;
}

// Null both for a key without an entry and for an entry whose image is not there, so callers need
// only one check.
Engine::Image* PiecesBackgroundItemsBottomCap::Piece(PiecesKey key) const {
    const auto found = _mapPieces.find(key);
    return found == _mapPieces.end() ? nullptr : found->second.Get();
}

void MapBottomCap::RegisterType() {
    namespace E = Engine;
    E::Fields::Register<MapBottomCap, E::SerializableComponent>(
        "MapBottomCap",
        {E::Fields::Field("backgroundItems", &MapBottomCap::backgroundItems),
         E::Fields::Field("bottomMapCap", &MapBottomCap::bottomMapCap),
         E::Fields::Field("mainCharacterBG", &MapBottomCap::mainCharacterBG),
         E::Fields::Field("bottomMapImageOcean", &MapBottomCap::bottomMapImageOcean),
         E::Fields::Field("bottomMapImageFooter", &MapBottomCap::bottomMapImageFooter),
         E::Fields::Field("bottomMapImageCabin", &MapBottomCap::bottomMapImageCabin),
         E::Fields::Field("bottomMapImageCabinUnderlay", &MapBottomCap::bottomMapImageCabinUnderlay),
         E::Fields::Field("bottomMapImageDock", &MapBottomCap::bottomMapImageDock),
         E::Fields::Field("bottomMapImageIsland", &MapBottomCap::bottomMapImageIsland)});
}

// Fills in only references that are still empty, so images assigned beforehand are kept. The
// children are told apart by position alone, underlay first and cabin second; reordering them
// under the background would swap the two.
void MapBottomCap::AssignSceneImages() {
    if (Engine::Node* background = mainCharacterBG.Get()) {
        if (!bottomMapImageCabinUnderlay && background->childCount() > 0)
            bottomMapImageCabinUnderlay.Set(background->GetChild(0)->GetComponent<Engine::Image>());
        if (!bottomMapImageCabin && background->childCount() > 1)
            bottomMapImageCabin.Set(background->GetChild(1)->GetComponent<Engine::Image>());
    }
    if (Engine::LayoutElement* spacer = bottomMapCap.Get()) {
        Engine::Node* node = spacer->node();
        // The first child is taken as the footer only if the number of children is exactly the
        // expected one and neither footer nor ocean is set.
        if (node->childCount() == NUM_OF_BOTTOM_PIECES && !bottomMapImageOcean && !bottomMapImageFooter)
            bottomMapImageFooter.Set(node->GetChild(0)->GetComponent<Engine::Image>());
    }
}

void MapBottomCap::InitializeBottomCap(UserDataContent content) {
    if (Engine::Node* old = _backgroundItemsBottomMapCap.Get())
        Engine::Node::Destroy(old);
    _backgroundItemsBottomMapCap = InstantiateBottomMapCap(content);
    if (Engine::Node* cap = _backgroundItemsBottomMapCap.Get()) {
        // Moves the cap behind its siblings: among five children it gets index 4.
        if (Engine::Node* parent = cap->parent())
            cap->SetSiblingIndex(static_cast<int>(parent->childCount()) - 1);
        const Engine::LayoutElement* capLayout = cap->GetComponent<Engine::LayoutElement>();
        // The spacer takes over the cap's preferred size, so the layout keeps as much room as the
        // cap asks for. If the cap has no layout element, the spacer keeps its earlier size.
        if (Engine::LayoutElement* spacer = bottomMapCap.Get(); spacer != nullptr && capLayout != nullptr) {
            spacer->SetPreferredWidth(capLayout->preferredWidth());
            spacer->SetPreferredHeight(capLayout->preferredHeight());
        }
    }
    // Has to come before the branch below, as both paths set a sprite on _mainCharBg.
    if (Engine::Node* background = mainCharacterBG.Get())
        _mainCharBg.Set(background->GetComponent<Engine::Image>());
    Engine::Image* cabin = bottomMapImageCabin.Get();
    if (content == UserDataContent::TimeLimitedEvent) {
        const std::optional<CapLook> theme = Theme();
        // An event without a theme gets through InstantiateBottomMapCap, which falls back to two
        // pieces, and is only turned down here.
        if (!theme)
            throw std::logic_error("the event has no theme for the bottom cap");
        // The separate cabin node is shown only when the look does not mark the cabin as built
        // into the blueprint.
        if (cabin != nullptr)
            cabin->node()->SetActive(!theme->inBuiltInBottomCapBlueprintAFrame);
        // A theme without a background leaves the present one in place, whereas the path for
        // permanent content sets the default even when that is null.
        if (theme->mainCharacterBG)
            Show(_mainCharBg.Get(), theme->mainCharacterBG);
        UpdateBottomMapCapReferences(theme->mapMode);
        SetBottomMapCapSprites(UserDataContent::TimeLimitedEvent, theme->mapMode);
        return;
    }
    const CapLook configuration = Configuration();
    if (cabin != nullptr)
        cabin->node()->SetActive(!configuration.inBuiltInBottomCapBlueprintAFrame);
    // The rules are optional callbacks: an unset one counts as having no sprite.
    Show(_mainCharBg.Get(), rules.defaultMapCharacterBG ? rules.defaultMapCharacterBG() : nullptr);
    UpdateBottomMapCapReferences(configuration.mapMode);
    SetBottomMapCapSprites(content, configuration.mapMode);
}

Engine::Node* MapBottomCap::InstantiateBottomMapCap(UserDataContent content) {
    std::shared_ptr<const Engine::Blueprint> blueprint;
    const auto twoPieces = [this] {
        return rules.twoPiecesBackgroundBottomCapBlueprint ? rules.twoPiecesBackgroundBottomCapBlueprint()
                                                           : nullptr;
    };
    if (content == UserDataContent::Permanent || content == UserDataContent::TimeLimitedEvent) {
        // look is empty only for an event without a theme. The mode is then TwoPieces, so the
        // Custom branch, which reads through look, is not reached without one.
        const std::optional<CapLook> look =
            content == UserDataContent::Permanent ? std::optional<CapLook>(Configuration()) : Theme();
        const MapMode mode = look ? look->mapMode : MapMode::TwoPieces;
        if (mode == MapMode::Custom)
            blueprint = look->customBackgroundBottomCapBlueprint;
        else if (mode == MapMode::TwoPieces)
            blueprint = twoPieces();
        else
            throw OutOfRange("mapMode");
    } else {
        throw OutOfRange("content");
    }
    // A missing blueprint is not reported here; UpdateBottomMapCapReferences logs the missing cap
    // afterwards.
    if (!blueprint)
        return nullptr;
    std::string error;
    Engine::Node* cap = Engine::Documents::InstantiateClone(*blueprint, backgroundItems.Get(), &error);
    if (cap == nullptr)
        Debug::LogError("MapBottomCap: the bottom cap could not be built: " + error);
    return cap;
}

void MapBottomCap::UpdateBottomMapCapReferences(MapMode mapMode) {
    Engine::Node* cap = _backgroundItemsBottomMapCap.Get();
    if (cap == nullptr) {
        Debug::LogException(std::runtime_error("_backgroundItemsBottomMapCap is null"));
        return;
    }
    // Cleared before the mode is looked at, because they may still point into the cap that was
    // just replaced. In Custom mode all four stay empty; with two pieces only footer and ocean are
    // found again.
    bottomMapImageOcean.Set(nullptr);
    bottomMapImageFooter.Set(nullptr);
    bottomMapImageDock.Set(nullptr);
    bottomMapImageIsland.Set(nullptr);
    const auto* pieces = cap->GetComponent<PiecesBackgroundItemsBottomCap>();
    if (mapMode == MapMode::Custom)
        return;
    if (mapMode != MapMode::TwoPieces)
        throw OutOfRange("mapMode");
    // Needs exactly two children and the pieces component. Otherwise footer and ocean stay empty,
    // and Show later skips them without an error.
    if (pieces != nullptr && cap->childCount() == 2) {
        using Key = PiecesBackgroundItemsBottomCap::PiecesKey;
        bottomMapImageFooter.Set(pieces->Piece(Key::Footer));
        bottomMapImageOcean.Set(pieces->Piece(Key::Ocean));
    }
}

void MapBottomCap::SetBottomMapCapSprites(UserDataContent content, MapMode mapMode) {
    if (content != UserDataContent::Permanent && content != UserDataContent::TimeLimitedEvent)
        throw OutOfRange("content");
    if (mapMode != MapMode::Custom && mapMode != MapMode::TwoPieces)
        throw OutOfRange("mapMode");
    // Read for an event too, because the underlay below falls back to it when the theme has none.
    const CapLook configuration = Configuration();
    const std::optional<CapLook> theme = content == UserDataContent::Permanent ? std::nullopt : Theme();
    if (content == UserDataContent::TimeLimitedEvent && !theme)
        throw std::logic_error("the event has no theme for the bottom cap");
    // Binds to one of the two locals above without a copy. The throw before it makes sure that an
    // event has a theme to read.
    const CapLook& look = content == UserDataContent::Permanent ? configuration : *theme;
    if (mapMode == MapMode::Custom) {
        // A custom cap brings its own pictures, so at most the separate cabin is set, and not even
        // that when the blueprint has it built in.
        if (!look.inBuiltInBottomCapBlueprintAFrame)
            Show(bottomMapImageCabin.Get(), look.bottomMapSpriteCabin);
    } else {
        Show(bottomMapImageFooter.Get(), look.bottomMapSpriteFooter);
        Show(bottomMapImageOcean.Get(), look.bottomMapSpriteOcean);
        Show(bottomMapImageCabin.Get(), look.bottomMapSpriteCabin);
    }
    if (Engine::Image* underlay = bottomMapImageCabinUnderlay.Get()) {
        // The theme's underlay comes first, then the configuration's. For permanent content theme
        // is empty, so the configuration decides.
        const SpritePtr sprite = theme && theme->bottomMapSpriteCabinUnderlay
                                     ? theme->bottomMapSpriteCabinUnderlay
                                     : configuration.bottomMapSpriteCabinUnderlay;
        underlay->SetSprite(sprite);
        // Without a sprite the image is made fully transparent instead of being switched off; the
        // white tint makes it visible again on a later call that has a sprite.
        underlay->color = sprite ? Engine::Color{1, 1, 1, 1} : Engine::Color{0, 0, 0, 0};
    }
}
