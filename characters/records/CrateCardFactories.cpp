/*
 * Makes the cards of crate items by handing the work to installed functions, one for plain cards
 * and one for stacks. Both factories take the same path: a bare item pointer is first wrapped as a
 * drawn item with a quantity, then the drawn form passes the factory and that item to its maker.
 * SetCardMaker has to run before the first request, which otherwise logs an error and gives null.
 */
#include "characters/records/CrateCardFactories.h"

#include <memory>
#include <utility>

#include "core/Debug.h"
#include "engine/Wiring.h"

namespace {
CrateBlueprintFactory::CardMaker& CrateCardMaker() {
    return Engine::Wired<CrateBlueprintFactory::CardMaker, struct CrateBlueprintFactoryCardMakerTable>(
        "characters");
}
CrateStackBlueprintFactory::CardMaker& StackCardMaker() {
    return Engine::Wired<CrateStackBlueprintFactory::CardMaker,
                         struct CrateStackBlueprintFactoryCardMakerTable>("characters");
}
}  // namespace

MOORFIELD_RECORD_DESCRIBE(CrateBlueprintFactory, MOORFIELD_CRATE_BLUEPRINT_FACTORY)
MOORFIELD_RECORD_DESCRIBE(CrateStackBlueprintFactory, MOORFIELD_CRATE_STACK_BLUEPRINT_FACTORY)

namespace {
// A preview's item as a drawn one: the item is not owned here, so the drawn
// form holds it without owning it.
DrawnCrateItem Preview(CrateItemDataBase* item) {
    // Read once per preview and carried along with the item; a null item gets 0 and still goes on
    // to the maker.
    const double quantity = item != nullptr ? item->GetRewardItemQuantity() : 0;
    // The aliasing constructor with an empty owner gives a pointer with a use count of 0. It keeps
    // nothing alive, so a maker must not hold it longer than the caller keeps the item.
    return {std::shared_ptr<CrateItemDataBase>(std::shared_ptr<CrateItemDataBase>(), item), quantity};
}
}  // namespace

Engine::Node* CrateBlueprintFactory::GenerateCard(CrateItemDataBase* item) {
    return GenerateCard(Preview(item));
}

Engine::Node* CrateBlueprintFactory::GenerateCard(const DrawnCrateItem& drawn) {
    // Calling an empty std::function would throw std::bad_function_call; this check turns that
    // into a logged null.
    if (!CrateCardMaker()) {
        Moorfield::Core::Debug::LogError("[Cards] no crate card maker is installed: no card made");
        return nullptr;
    }
    return CrateCardMaker()(*this, drawn);
}

// Replaces the maker for all factories of this class, not for one asset; an empty maker switches
// card making off again.
void CrateBlueprintFactory::SetCardMaker(CardMaker maker) {
    CrateCardMaker() = std::move(maker);
}

Engine::Node* CrateStackBlueprintFactory::GenerateCard(CrateItemDataBase* item) {
    return GenerateCard(Preview(item));
}

Engine::Node* CrateStackBlueprintFactory::GenerateCard(const DrawnCrateItem& drawn) {
    // Stacks have their own maker, so installing the crate card maker alone does not enable them.
    if (!StackCardMaker()) {
        Moorfield::Core::Debug::LogError("[Cards] no crate stack maker is installed: no card made");
        return nullptr;
    }
    return StackCardMaker()(*this, drawn);
}

void CrateStackBlueprintFactory::SetCardMaker(CardMaker maker) {
    StackCardMaker() = std::move(maker);
}

void RegisterCrateCardFactoryTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        // Both factories have asset references among their fields, so the reference types are
        // registered first.
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Fields::Register<CrateBlueprintFactory, Engine::Asset>("CrateBlueprintFactory",
                                                               CrateBlueprintFactory::SerialisedFields());
        Fields::Register<CrateStackBlueprintFactory, Engine::Asset>(
            "CrateStackBlueprintFactory", CrateStackBlueprintFactory::SerialisedFields());
        return true;
    }();
    (void)once;
}
