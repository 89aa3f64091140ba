#include "events/records/SkinData.h"

void RegisterSkinDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<CharacterSkinData, Engine::Asset>("CharacterSkinData", {});
        Engine::Fields::Register<CostumeSkinData, Engine::Asset>("CostumeSkinData", {});
        Engine::Fields::Register<BusinessSkinData, Engine::Asset>("BusinessSkinData", {});
        Engine::Fields::Register<EventBusinessSkinData, Engine::Asset>("EventBusinessSkinData", {});
        Engine::Fields::Register<SeasonSkinData, Engine::Asset>("SeasonSkinData", {});
        Engine::Fields::Register<PromoSkinData, Engine::Asset>("PromoSkinData", {});
        return true;
    }();
    (void)once;
}
