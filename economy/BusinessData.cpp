#include "economy/BusinessData.h"

void RegisterBusinessRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<BusinessData, Engine::Asset>("BusinessData", {});
        Fields::Register<EconomyModifier>(
            "EconomyModifier",
            {Fields::Field("name", &EconomyModifier::name), Fields::Field("value", &EconomyModifier::value)});
        Fields::Register<DynamicTradeData, Engine::Asset>("DynamicTradeData", {});
        return true;
    }();
    (void)once;
}
