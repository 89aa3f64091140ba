/*
 * Fills a card header from an item's progress data in one pass of Setup: the name first, then the
 * visibility of the optional parts, then the rarity text. The costume type is the one case that
 * turns those parts off. Awake just logs references the layout lacks, and RegisterType ties the
 * blueprint's field names to the members.
 */
#include "characters/screens/HeaderComponent.h"

#include <cctype>

#include "characters/cards/CardText.h"
#include "core/Debug.h"
#include "data/records/IProgressData.h"
#include "engine/Fields.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

using CardText::Upper;

// A reference that resolves to no node is skipped, so a layout without the part still works.
void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

}  // namespace

std::string HeaderComponent::RarityName(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::None:
            return "NONE";
        case ItemRarity::Common:
            return "COMMON";
        case ItemRarity::Rare:
            return "RARE";
        case ItemRarity::Epic:
            return "EPIC";
        case ItemRarity::Legendary:
            return "LEGENDARY";
        case ItemRarity::Costume:
            return "COSTUME";
    }
    // A value outside the named ones falls through to here and shows as its number, so 42 would
    // read "42".
    return std::to_string(int(rarity));
}

void HeaderComponent::Awake() {
    const auto missing = [](bool present, const char* field) {
        if (!present)
            Debug::LogError(std::string("[HeaderComponent] the layout has no ") + field);
    };
    missing(bool(nameText), "nameText");
    missing(bool(rarityContainer), "rarityContainer");
    missing(bool(rarityText), "rarityText");
    missing(bool(repeaterIcon), "repeaterIcon");
}

void HeaderComponent::Setup(const IProgressData& data, bool isRepeater) {
    DialogParts::SetLabel(nameText, Upper(data.GetDisplayName()));
    const bool costume = data.GetAssociatedUpgradeableType() == UpgradeableType::Costume;
    // Both parts are set on each call, shown or hidden, so a header reused for a character after a
    // costume gets its rarity back.
    SetShown(rarityContainer, !costume);
    SetShown(repeaterIcon, !costume && isRepeater);
    if (costume)
        return;
    DialogParts::SetLabel(rarityText, RarityName(data.GetRarity()));
}

void HeaderComponent::RegisterType() {
    // The static's initializer runs on the first call alone, so calling this again does not
    // register the type twice.
    static const bool once = [] {
        using F = Engine::Fields;
        using C = HeaderComponent;
        F::Register<C, Engine::SerializableComponent>(
            "HeaderComponent",
            {F::Field("nameText", &C::nameText), F::Field("rarityText", &C::rarityText),
             F::Field("rarityContainer", &C::rarityContainer), F::Field("repeaterIcon", &C::repeaterIcon)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
