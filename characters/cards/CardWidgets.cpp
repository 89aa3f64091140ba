/*
 * Draws the small parts of a card: the rarity section, the repeater's bubble and the hint on a
 * locked card. CardWidgetController finds the widgets in Awake, and its Setup then passes the
 * progress data to those its use flags allow. The widgets read their pictures and texts from the
 * loaded game data through CardPorts and show an empty picture or text when it is absent. Graying
 * runs through one helper, with 1 for locked and 0 for unlocked.
 */
#include "characters/cards/CardWidgets.h"

#include <type_traits>
#include <utility>

#include "assets/records/AssetReferences.h"
#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/GrayScaleUI.h"

using Moorfield::Core::Debug;

namespace {
// The grey-scale of the node's image, added when missing; nothing without an image.
void ApplyGray(Engine::Node* node, float value) {
    if (node == nullptr || node->GetComponent<Engine::Image>() == nullptr)
        return;
    auto* gray = node->GetComponent<GrayScaleUI>();
    if (gray == nullptr)
        gray = node->AddComponent<GrayScaleUI>();
    gray->SetGrayScale(value);
}

// A configured picture once its asset is loaded; null before.
std::shared_ptr<Engine::Sprite> Loaded(
    const Moorfield::Services::AssetManagement::AssetReferenceSprite* reference) {
    // Nothing here starts or waits for a load: a picture that arrives later is seen only when the
    // widget is set up again.
    if (reference == nullptr || !reference->IsAssetLoaded())
        return nullptr;
    return const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite*>(reference)->asset();
}

const CoreConfigurationData* Core() {
    const DataManager* data = CardPorts::data();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}
}  // namespace

void RaritySectionWidget::Setup(UserDataContent contentMode, const IProgressData& progressData,
                                bool ignoreGraying) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = Core();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    // The backing and the rarity text belong to the permanent mode. In other modes they are
    // cleared rather than skipped, so a reused widget keeps nothing from its previous card.
    if (Engine::Image* backing = rarityBackingField.Get())
        backing->SetSprite(contentMode == UserDataContent::Permanent && core != nullptr
                               ? Loaded(core->rarityBackingSprite())
                               : nullptr);
    if (Engine::RichText* text = rarityText.Get())
        text->SetText(contentMode == UserDataContent::Permanent && texts != nullptr
                          ? texts->GetRarityString(progressData.GetRarity())
                          : std::string());
    if (Engine::Image* icon = upgradeTypeIcon.Get()) {
        // Stays null on every path that finds no picture, and is assigned below regardless, which
        // removes the icon of an earlier setup.
        std::shared_ptr<Engine::Sprite> sprite;
        switch (progressData.GetAssociatedUpgradeableType()) {
            case UpgradeableType::Costume:
                sprite = core != nullptr ? Loaded(core->costumeIconLarge()) : nullptr;
                break;
            case UpgradeableType::Character:
                // The influence exists only on character data, so data of another class that
                // reports the Character type gets no icon.
                if (const auto* character = dynamic_cast<const AbstractCharacterData*>(&progressData)) {
                    switch (character->GetAssociatedBusinessInfluence()) {
                        case BusinessInfluence::All:
                            sprite = core != nullptr ? Loaded(core->allBusinessesIconLarge()) : nullptr;
                            break;
                        // A character tied to one business shows that business's own icon; the
                        // other influences use shared icons from the core configuration.
                        case BusinessInfluence::One:
                            if (const BusinessData* business = character->GetAssociatedBusinessData())
                                sprite = business->GetDisplayIcon(nullptr);
                            break;
                        case BusinessInfluence::TapPower:
                            sprite = core != nullptr ? Loaded(core->fuckOffIcon()) : nullptr;
                            break;
                        default:
                            break;
                    }
                }
                break;
            // A repeater gets no icon here and, unlike an unknown type, logs no error.
            case UpgradeableType::Repeater:
                break;
            default:
                Debug::LogError(
                    "UpgradeableType of passed abstractCharacter[Data name: " + progressData.GetDataName() +
                    "] for RaritySectionWidget is not Character/Repeater.");
                break;
        }
        icon->SetSprite(sprite);
    }
    // When graying is ignored the current gray value is left as it is, not reset to 0, so an
    // earlier GrayOutIcon stays in effect.
    if (!ignoreGraying)
        GrayOutIcon(progressData.IsUnlocked() ? 0.0f : 1.0f);
}

void RaritySectionWidget::GrayOutIcon(float grayValue) {
    _grayValue = grayValue;
    // Both the section's own node and the icon's node are grayed, since each carries its own
    // image; a node without one is passed over.
    ApplyGray(node(), grayValue);
    if (Engine::Image* icon = upgradeTypeIcon.Get())
        ApplyGray(icon->node(), grayValue);
}

void RaritySectionWidget::ToggleContainer(bool visible) {
    node()->SetActive(visible);
}

void RepeaterRewardBubbleWidget::Setup(const IProgressData& progressData, const IUpgradeable* upgradeable,
                                       bool ignoreGraying) {
    if (Engine::Image* icon = upgradeTypeIcon.Get()) {
        // The reward a repeater gives at its level is not drawn yet.
        if (upgradeable == nullptr)
            Debug::LogError(
                "Cannot set repeater reward icon due to repeater abstractCharacter or repeaterData is null");
        icon->SetSprite(nullptr);
    }
    if (!ignoreGraying)
        GrayOutIcon(progressData.IsUnlocked() ? 0.0f : 1.0f);
}

void RepeaterRewardBubbleWidget::GrayOutIcon(float grayValue) {
    _grayValue = grayValue;
    // Only the icon changes here; the bubble's own node keeps its colours, unlike the rarity
    // section.
    if (Engine::Image* icon = upgradeTypeIcon.Get())
        ApplyGray(icon->node(), grayValue);
}

void LockedCardInfoWidget::SetText() {
    const DataManager* data = CardPorts::data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    // The text is the same for every card, so it needs no progress data.
    if (Engine::RichText* text = unlocksEpisodeText.Get())
        text->SetText(texts != nullptr ? texts->Get(CharacterTexts::lockedCharacterCardInfo).GetLocalized()
                                       : std::string());
}

void LockedCardInfoWidget::ToggleContainer(bool visible) {
    node()->SetActive(visible);
}

void CardWidgetController::Awake() {
    // A widget in use that the blueprint did not link is looked for below the controller.
    auto find = [this](bool use, auto& reference, const char* type) {
        // A link made in the blueprint takes precedence, and a widget switched off by its flag is
        // neither searched for nor reported.
        if (!use || reference.Get() != nullptr)
            return;
        using Widget = std::remove_pointer_t<decltype(reference.Get())>;
        if (Widget* found = node()->GetComponentInChildren<Widget>())
            reference.Set(found);
        else
            Debug::LogError(std::string(type) + "'s reference is not assigned. Please, assign it for " +
                            node()->name() + " object");
    };
    find(useRarityWidget, raritySectionWidget, "RaritySectionWidget");
    find(useRepeaterWidget, repeaterRewardBubbleWidget, "RepeaterRewardBubbleWidget");
    find(useLockedCardInfoWidget, lockedCardInfoWidget, "LockedCardInfoWidget");
}

void CardWidgetController::Setup(UserDataContent contentMode, UpgradeableType upgradeableType,
                                 std::shared_ptr<IProgressData> progressData,
                                 std::shared_ptr<IUpgradeable> upgradeable, bool ignoreGraying,
                                 bool shardsHeld) {
    _progressData = std::move(progressData);
    _upgradeable = std::move(upgradeable);
    _ignoreGraying = ignoreGraying;
    // Null data leaves the widgets as the previous setup drew them, although the stored data and
    // flags have already been replaced.
    if (!_progressData)
        return;
    if (RaritySectionWidget* rarity = useRarityWidget ? raritySectionWidget.Get() : nullptr)
        rarity->Setup(contentMode, *_progressData, ignoreGraying);
    if (RepeaterRewardBubbleWidget* bubble = useRepeaterWidget ? repeaterRewardBubbleWidget.Get() : nullptr) {
        const bool repeater = upgradeableType == UpgradeableType::Repeater;
        // The bubble is switched both ways, so a controller reused for a character hides the
        // bubble left by a repeater. The type passed by the caller decides this, while the locked
        // hint below asks the data itself.
        bubble->node()->SetActive(repeater);
        if (repeater)
            bubble->Setup(*_progressData, _upgradeable.get(), ignoreGraying);
    }
    if (LockedCardInfoWidget* hint = useLockedCardInfoWidget ? lockedCardInfoWidget.Get() : nullptr) {
        const bool shownUnlocked = _progressData->IsUnlocked() && !_ignoreGraying;
        const bool repeater = _progressData->GetAssociatedUpgradeableType() == UpgradeableType::Repeater;
        // With graying in force, a locked character gives shownUnlocked = false and repeater =
        // false, so the hint shows. A locked repeater whose shards are held gives !(true && true)
        // = false, and the hint is hidden. An unlocked card hides it whatever its type.
        const bool shows = !shownUnlocked && !(repeater && shardsHeld);
        // The text is set before the container is switched on, so the hint does not appear with an
        // old text.
        if (shows)
            hint->SetText();
        hint->ToggleContainer(shows);
    }
}

void RaritySectionWidget::RegisterType() {
    using F = Engine::Fields;
    using D = RaritySectionWidget;
    F::Register<D, Engine::SerializableComponent>(
        "RaritySectionWidget",
        {F::Field("rarityBackingField", &D::rarityBackingField),
         F::Field("upgradeTypeIcon", &D::upgradeTypeIcon), F::Field("rarityText", &D::rarityText)});
}

void RepeaterRewardBubbleWidget::RegisterType() {
    using F = Engine::Fields;
    F::Register<RepeaterRewardBubbleWidget, Engine::SerializableComponent>(
        "RepeaterRewardBubbleWidget",
        {F::Field("upgradeTypeIcon", &RepeaterRewardBubbleWidget::upgradeTypeIcon)});
}

void LockedCardInfoWidget::RegisterType() {
    using F = Engine::Fields;
    F::Register<LockedCardInfoWidget, Engine::SerializableComponent>(
        "LockedCardInfoWidget", {F::Field("unlocksEpisodeText", &LockedCardInfoWidget::unlocksEpisodeText)});
}

void CardWidgetController::RegisterType() {
    using F = Engine::Fields;
    using D = CardWidgetController;
    F::Register<D, Engine::SerializableComponent>(
        "CardWidgetController", {F::Field("useRarityWidget", &D::useRarityWidget, true),
                                 F::Field("raritySectionWidget", &D::raritySectionWidget),
                                 F::Field("useRepeaterWidget", &D::useRepeaterWidget, true),
                                 F::Field("repeaterRewardBubbleWidget", &D::repeaterRewardBubbleWidget),
                                 F::Field("useLockedCardInfoWidget", &D::useLockedCardInfoWidget, true),
                                 F::Field("lockedCardInfoWidget", &D::lockedCardInfoWidget)});
}

void RegisterCardWidgetTypes() {
    // The widgets' RegisterType functions have no guard of their own, so this one keeps them from
    // registering twice. GrayScaleUI is included because the widgets add it to image nodes at run
    // time.
    static const bool once = [] {
        GrayScaleUI::RegisterFields();
        RaritySectionWidget::RegisterType();
        RepeaterRewardBubbleWidget::RegisterType();
        LockedCardInfoWidget::RegisterType();
        CardWidgetController::RegisterType();
        return true;
    }();
    (void)once;
}
