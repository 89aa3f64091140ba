/*
 * Describes the loot settings records to the field registry, tying each field's text name to its
 * C++ member. The work sits in one function that callers may repeat, and it goes from the shared
 * asset types up to the settings asset that contains the others.
 */
#include "rewards/records/LootConfigurationSettings.h"

#include "data/records/UserDataCurrency.h"

void RegisterLootConfigurationTypes() {
    // The initialiser of a function-local static runs on the first call alone; later calls find it
    // set and register nothing.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        // Registered before LootTypeSettings, which holds a vector of these records.
        Fields::Register<LootTypeSpriteRankSettings>(
            "LootTypeSpriteRankSettings", {Fields::Field("_sprite", &LootTypeSpriteRankSettings::_sprite),
                                           Fields::Field("_amount", &LootTypeSpriteRankSettings::_amount)});
        // The third arguments repeat the member initialisers in the header, here Kind::Currency
        // and UserDataCurrency::None, so change both places together.
        Fields::Register<LootTypeSettings>(
            "LootTypeSettings",
            {Fields::Field("_name", &LootTypeSettings::_name),
             Fields::Field("_kind", &LootTypeSettings::_kind, LootTypeSettings::Kind::Currency),
             Fields::Field("_currency", &LootTypeSettings::_currency, UserDataCurrency::None),
             Fields::Field("_displayName", &LootTypeSettings::_displayName),
             Fields::Field("_desiredSpriteCount", &LootTypeSettings::_desiredSpriteCount),
             Fields::Field("_displaySprite", &LootTypeSettings::_displaySprite),
             Fields::Field("_lootSpriteRanks", &LootTypeSettings::_lootSpriteRanks)});
        // Engine::Asset is named as the base, matching the class declaration. The strings are
        // separate from the member pointers: renaming a C++ member leaves the registered name as
        // it was.
        Fields::Register<LootConfigurationSettings, Engine::Asset>(
            "LootConfigurationSettings",
            {Fields::Field("_maxExplosionSprites", &LootConfigurationSettings::_maxExplosionSprites),
             Fields::Field("_maxSingleExplosionSprites",
                           &LootConfigurationSettings::_maxSingleExplosionSprites),
             Fields::Field("_explosionDuration", &LootConfigurationSettings::_explosionDuration, 0.2f),
             Fields::Field("_explosionStrength", &LootConfigurationSettings::_explosionStrength, 1.0f),
             Fields::Field("_maxSecondsToDrain", &LootConfigurationSettings::_maxSecondsToDrain, 3.0f),
             Fields::Field("_drainMaxStrength", &LootConfigurationSettings::_drainMaxStrength, 30.0f),
             Fields::Field("_minForceToStayAlive", &LootConfigurationSettings::_minForceToStayAlive, 0.02f),
             Fields::Field("_lootTypes", &LootConfigurationSettings::_lootTypes),
             Fields::Field("_cashType", &LootConfigurationSettings::_cashType),
             Fields::Field("_liquorType", &LootConfigurationSettings::_liquorType),
             Fields::Field("_zoltcoinsType", &LootConfigurationSettings::_zoltcoinsType),
             Fields::Field("_cardType", &LootConfigurationSettings::_cardType)});
        return true;
    }();
    (void)once;
}
