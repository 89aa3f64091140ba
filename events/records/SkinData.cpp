#include "events/records/SkinData.h"

#include "data/records/CoreFieldCodecs.h"

void RegisterSkinDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<CharacterSkinData, Engine::Asset>(
            "CharacterSkinData",
            {Engine::Fields::Field("_displayName", &CharacterSkinData::_displayName),
             Engine::Fields::Field("_shortDisplayName", &CharacterSkinData::_shortDisplayName),
             Engine::Fields::Field("_description", &CharacterSkinData::_description)});
        Engine::Fields::Register<CostumeSkinData, Engine::Asset>("CostumeSkinData", {});
        Engine::Fields::Register<BusinessSkinData, Engine::Asset>("BusinessSkinData", {});
        Engine::Fields::Register<EventBusinessSkinData, Engine::Asset>("EventBusinessSkinData", {});
        Engine::Fields::Register<SeasonSkinData, Engine::Asset>("SeasonSkinData", {});
        Engine::Fields::Register<PromoSkinData, Engine::Asset>("PromoSkinData", {});
        return true;
    }();
    (void)once;
}
