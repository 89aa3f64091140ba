#pragma once
// The card blueprint factories of crate items: design data that says which
// blueprint shows which crate item, and how (the counts, the forced content
// mode, the info and new badges). Making the cards is the card views' work:
// characters/cards/CrateCardMakers.h installs the makers; without them a
// factory makes no card and says so.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

#include "assets/records/AssetReferences.h"
#include "characters/records/CardFactory.h"
#include "characters/records/CardProgressDisplayMode.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/RecordFields.h"
#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"

// One card per crate item, by the item's content type.
class CrateBlueprintFactory : public CardFactory<CrateItemDataBase> {
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
#define MOORFIELD_CRATE_BLUEPRINT_FACTORY(F, H, P)                                             \
    P(BlueprintRef, _currencyCardBlueprint, )                                                  \
    P(BlueprintRef, _characterCrateBlueprint, )                                                \
    P(BlueprintRef, _repeaterCrateBlueprint, )                                                 \
    P(BlueprintRef, _costumeCrateBlueprint, )                                                  \
    P(BlueprintRef, _characterCardCrateBlueprint, )                                            \
    P(BlueprintRef, _repeaterCardCrateBlueprint, )                                             \
    P(BlueprintRef, _costumeCardCrateBlueprint, )                                              \
    P(BlueprintRef, _businessCardCrateBlueprint, )                                             \
    P(BlueprintRef, _shardCardBlueprint, )                                                     \
    P(bool, _forceContentMode, false)                                                          \
    /* a UserData::Content value; None (-1) unless forced */                                   \
    P(int32_t, _contentMode, -1)                                                               \
    P(CardProgressDisplayMode, cardProgressDisplayMode, CardProgressDisplayMode::PROGRESS_BAR) \
    P(CardProgressDisplayMode, characterProgressDisplayMode, CardProgressDisplayMode::NONE)    \
    P(bool, _infoIconState, true)                                                              \
    P(bool, _newNotificationState, true)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CRATE_BLUEPRINT_FACTORY)

public:
    using CardFactory<CrateItemDataBase>::GenerateCard;
    // The card of an item outside an opening (a preview): its quantity is a
    // new draw of the item's own.
    Engine::Node* GenerateCard(CrateItemDataBase* item) override;
    // The card of an item as an opening drew it, with the drawn quantity.
    Engine::Node* GenerateCard(const DrawnCrateItem& drawn);

    // The content mode the cards are drawn for when forced; None otherwise.
    UserDataContent forcedContentMode() const {
        return _forceContentMode ? UserDataContent(_contentMode) : UserDataContent::None;
    }

    using CardMaker = std::function<Engine::Node*(CrateBlueprintFactory&, const DrawnCrateItem&)>;
    static void SetCardMaker(CardMaker maker);
};

// A crate item's card inside a stack frame with a quantity label.
class CrateStackBlueprintFactory : public CardFactory<CrateItemDataBase> {
    using FactoryRef = Moorfield::Services::AssetManagement::AssetReferenceCrateBlueprintFactory;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
#define MOORFIELD_CRATE_STACK_BLUEPRINT_FACTORY(F, H, P) \
    P(FactoryRef, _cardFactory, )                        \
    P(BlueprintRef, _cardStackBlueprint, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CRATE_STACK_BLUEPRINT_FACTORY)

public:
    using CardFactory<CrateItemDataBase>::GenerateCard;
    // As CrateBlueprintFactory's two forms.
    Engine::Node* GenerateCard(CrateItemDataBase* item) override;
    Engine::Node* GenerateCard(const DrawnCrateItem& drawn);

    using CardMaker = std::function<Engine::Node*(CrateStackBlueprintFactory&, const DrawnCrateItem&)>;
    static void SetCardMaker(CardMaker maker);
};

// Registers the two factories with the field registry. Idempotent.
void RegisterCrateCardFactoryTypes();
