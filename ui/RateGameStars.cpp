/*
 * Lights the rating stars and keeps the chosen rating. A press travels from the star's button to
 * RateGameStarObject, on to the RateGameStars container with the star's node, and from there to
 * the dialog. The place of that node in _starImages is the rating, so the list must be in display
 * order. Setup has to run first, as it sets the dialog to notify and clears the last rating.
 */
#include "ui/RateGameStars.h"

#include <memory>
#include <utility>

#include "assets/records/AssetReferences.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "ui/RateGameDialog.h"

namespace {

// Returns a reference to the one shared slot, so SetStarSprites can assign through it and
// StarSprite can read it.
RateGameStars::SpriteSource& InstalledSource() {
    return Engine::Wired<RateGameStars::SpriteSource, struct RateGameStarsSpriteSourceTable>("ui");
}

// An installed source wins even when it returns null. Otherwise the picture comes from the core
// configuration, and the result is null while that data or its reference is absent.
std::shared_ptr<const Engine::Sprite> StarSprite(bool active) {
    if (const RateGameStars::SpriteSource& source = InstalledSource())
        return source(active);
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return nullptr;
    const auto* reference = active ? core->starImageActive() : core->starImageInactive();
    return reference != nullptr ? Moorfield::Services::AssetManagement::LoadedAsset(*reference) : nullptr;
}

// A lit star's mark; an unlit one's.
const Engine::Color kLitMark{1.0f, 0.78f, 0.15f, 1};
const Engine::Color kUnlitMark{0.55f, 0.55f, 0.55f, 1};

// Both the picture and the text mark are set, so a star shows its state even when the sprite is
// null.
void ShowStar(Engine::Node* star, const std::shared_ptr<const Engine::Sprite>& sprite, bool lit) {
    if (star == nullptr)
        return;
    if (Engine::Image* image = star->GetComponent<Engine::Image>())
        image->SetSprite(sprite);
    // The star's mark, for content whose art has no star pictures.
    if (Engine::RichText* mark = star->GetComponentInChildren<Engine::RichText>())
        mark->color = lit ? kLitMark : kUnlitMark;
}

}  // namespace

// Installing an empty function brings back the pictures of the configuration.
void RateGameStars::SetStarSprites(SpriteSource source) {
    InstalledSource() = std::move(source);
}

// -1 is the "no rating" value that the dialog tests for.
void RateGameStars::Setup(RateGameDialog* parentDialog) {
    _parentDialog = parentDialog;
    _currentRating = -1;
    DisableAllStars();
}

void RateGameStars::DisableAllStars() {
    const auto inactive = StarSprite(false);
    for (const Engine::NodeReference& star : _starImages)
        ShowStar(star.Get(), inactive, false);
}

// Stars are lit up to and including the pressed one. Pressing the third of five lights indexes 0
// to 2, stores 2 + 1 = 3 and leaves indexes 3 and 4 unlit, so a lower second choice also turns off
// the stars above it.
void RateGameStars::OnRateStarPressed(Engine::Node* pressed) {
    const auto active = StarSprite(true);
    const auto inactive = StarSprite(false);
    bool lit = true;
    for (size_t i = 0; i < _starImages.size(); ++i) {
        Engine::Node* star = _starImages[i].Get();
        ShowStar(star, lit ? active : inactive, lit);
        // The null test keeps an empty entry in the list from matching a null press.
        if (star != nullptr && star == pressed) {
            _currentRating = int32_t(i + 1);
            lit = false;
        }
    }
    // The dialog is told last, when currentRating already holds the new value.
    if (RateGameDialog* dialog = _parentDialog.Get())
        dialog->OnRateStarPressed();
}

void RateGameStarObject::Awake() {
    if (Engine::Button* button = node()->GetComponent<Engine::Button>())
        _click = button->onClick.Subscribe([this] { OnRateStarPressed(); });
}

void RateGameStarObject::OnRateStarPressed() {
    if (RateGameStars* container = _starContainer.Get())
        container->OnRateStarPressed(node());
}

// Registers the star row and the single star together.
void RateGameStars::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<RateGameStars, Engine::SerializableComponent>(
            "RateGameStars", {F::Field("_starImages", &RateGameStars::_starImages)});
        F::Register<RateGameStarObject, Engine::SerializableComponent>(
            "RateGameStarObject", {F::Field("_starContainer", &RateGameStarObject::_starContainer)});
        return true;
    }();
    (void)once;
}
