#include "characters/records/CrateCardFactories.h"

#include <utility>

#include "core/Debug.h"

namespace {
CrateBlueprintFactory::CardMaker& CrateCardMaker() {
    static CrateBlueprintFactory::CardMaker maker;
    return maker;
}
CrateStackBlueprintFactory::CardMaker& StackCardMaker() {
    static CrateStackBlueprintFactory::CardMaker maker;
    return maker;
}
}  // namespace

MOORFIELD_RECORD_DESCRIBE(CrateBlueprintFactory, MOORFIELD_CRATE_BLUEPRINT_FACTORY)
MOORFIELD_RECORD_DESCRIBE(CrateStackBlueprintFactory, MOORFIELD_CRATE_STACK_BLUEPRINT_FACTORY)

Engine::Node* CrateBlueprintFactory::GenerateCard(CrateItemDataBase* item) {
    if (!CrateCardMaker()) {
        Moorfield::Core::Debug::LogError("[Cards] no crate card maker is installed: no card made");
        return nullptr;
    }
    return CrateCardMaker()(*this, item);
}

void CrateBlueprintFactory::SetCardMaker(CardMaker maker) {
    CrateCardMaker() = std::move(maker);
}

Engine::Node* CrateStackBlueprintFactory::GenerateCard(CrateItemDataBase* item) {
    if (!StackCardMaker()) {
        Moorfield::Core::Debug::LogError("[Cards] no crate stack maker is installed: no card made");
        return nullptr;
    }
    return StackCardMaker()(*this, item);
}

void CrateStackBlueprintFactory::SetCardMaker(CardMaker maker) {
    StackCardMaker() = std::move(maker);
}

void RegisterCrateCardFactoryTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Fields::Register<CrateBlueprintFactory, Engine::Asset>("CrateBlueprintFactory",
                                                               CrateBlueprintFactory::SerialisedFields());
        Fields::Register<CrateStackBlueprintFactory, Engine::Asset>(
            "CrateStackBlueprintFactory", CrateStackBlueprintFactory::SerialisedFields());
        return true;
    }();
    (void)once;
}
