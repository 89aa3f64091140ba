/*
 * Describes a trade as two sides, what it takes and what it gives, each a quantity of either a
 * currency or a progress item. TradeData reads its character and items through asset references,
 * while RuntimeTradeData::Create fills a trade in memory from objects the caller already has. An
 * item takes precedence over a currency when a side is named. Quantities are stored as given and
 * limited when they are read.
 */
#include "economy/records/TradeData.h"

#include <algorithm>
#include <utility>

#include "data/records/ConfigurationReferences.h"
#include "data/records/DataLists.h"
#include "data/records/IProgressData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/DynamicTradeData.h"
#include "engine/Format.h"

using Moorfield::Services::AssetManagement::AssetReferenceDataAsset;

namespace {

// Gives null when the loaded asset is not progress data, which callers see just as they see a side
// without an item.
std::shared_ptr<IProgressData> ProgressDataOf(const AssetReferenceDataAsset& reference) {
    // A reference caches what it loads; reading a trade's side does not change the trade.
    return std::dynamic_pointer_cast<IProgressData>(const_cast<AssetReferenceDataAsset&>(reference).asset());
}

std::string SideName(const std::shared_ptr<IProgressData>& asset, UserDataCurrency currency) {
    // The currency counts only when there is no item, so a side with both set is named after its
    // item.
    if (asset == nullptr)
        return CurrencyEnumName(currency);
    // IProgressData is not itself an asset type, so this casts across to the object's asset base,
    // as ShardData has one. An item without that base falls through to its display name.
    if (const auto* dataAsset = dynamic_cast<const Engine::Asset*>(asset.get()))
        return std::string(DataListDetail::FileStem(dataAsset->name));
    return asset->GetDisplayName();
}

std::string Description(const std::shared_ptr<IProgressData>& asset, UserDataCurrency currency,
                        double quantity) {
    return Engine::Format("{0}({1})", SideName(asset, currency), quantity);
}

}  // namespace

TradeData::TradeData() = default;
TradeData::~TradeData() = default;

// Building this text looks up the items of both sides, so logging a trade can load their assets.
std::string TradeData::ToString() const {
    return Engine::Format("TradeData (name: {0}, {1}, {2})", assetName(), GetTakesDescription(),
                          GetGivesDescription());
}

std::shared_ptr<AbstractCharacterData> TradeData::tradeCharacter() const {
    // The cast is needed because the reference caches what it loads, which makes reading it a
    // non-const call.
    return const_cast<AssetReferenceAbstractCharacterData&>(_tradeCharacterAssetReference).asset();
}

std::shared_ptr<IProgressData> TradeData::takesAsset() const {
    return ProgressDataOf(_takesAssetReference);
}

std::shared_ptr<IProgressData> TradeData::givesAsset() const {
    return ProgressDataOf(_givesAssetReference);
}

std::string TradeData::assetName() const {
    return std::string(DataListDetail::FileStem(name));
}

double TradeData::takesQuantity() const {
    // A stored -5 reads as 0 and 2.5 stays 2.5. The argument order matters: with 0.0 first, a NaN
    // quantity also reads as 0, while the reverse order would return the NaN.
    return std::max(0.0, _takesQuantity);
}

double TradeData::givesQuantity() const {
    return std::max(0.0, _givesQuantity);
}

std::string TradeData::GetTakesDescription() const {
    // Uses the limited quantity, so the text shows 0 for a negative stored value.
    return Description(takesAsset(), _takesCurrency, takesQuantity());
}

std::string TradeData::GetGivesDescription() const {
    return Description(givesAsset(), _givesCurrency, givesQuantity());
}

// Covers the fields a trade asset stores. RuntimeTradeData registers none beyond these.
std::vector<Engine::FieldDescription> TradeData::SerialisedFields() {
    using Engine::Fields;
    return {Fields::Field("_tradeCharacterAssetReference", &TradeData::_tradeCharacterAssetReference),
            Fields::Field("_removeFromPoolWhenComplete", &TradeData::_removeFromPoolWhenComplete),
            Fields::Field("_takesQuantity", &TradeData::_takesQuantity),
            Fields::Field("_takesCurrency", &TradeData::_takesCurrency, UserDataCurrency::None),
            Fields::Field("_takesAssetReference", &TradeData::_takesAssetReference),
            Fields::Field("_givesQuantity", &TradeData::_givesQuantity),
            Fields::Field("_givesCurrency", &TradeData::_givesCurrency, UserDataCurrency::None),
            Fields::Field("_givesAssetReference", &TradeData::_givesAssetReference)};
}

// The other overloads all end here. Nothing is checked: quantities may be negative and a side may
// carry both a currency and an item. The trade shares ownership of the character and items passed
// in.
std::shared_ptr<RuntimeTradeData> RuntimeTradeData::Create(
    std::shared_ptr<AbstractCharacterData> character, bool removeFromPoolWhenComplete, double takesQuantity,
    UserDataCurrency takesCurrency, std::shared_ptr<IProgressData> takesAsset, double givesQuantity,
    UserDataCurrency givesCurrency, std::shared_ptr<IProgressData> givesAsset) {
    auto trade = std::make_shared<RuntimeTradeData>();
    trade->_tradeCharacter = std::move(character);
    trade->_removeFromPoolWhenComplete = removeFromPoolWhenComplete;
    trade->_takesQuantity = takesQuantity;
    trade->_takesCurrency = takesCurrency;
    trade->_takesAsset = std::move(takesAsset);
    trade->_givesQuantity = givesQuantity;
    trade->_givesCurrency = givesCurrency;
    trade->_givesAsset = std::move(givesAsset);
    return trade;
}

// Currency for currency. The four short overloads all take six arguments and differ only in
// whether the fourth and the sixth are a currency or an item. Their forwarding calls pass eight,
// so they reach the full version and can't call themselves.
std::shared_ptr<RuntimeTradeData> RuntimeTradeData::Create(
    std::shared_ptr<AbstractCharacterData> character, bool removeFromPoolWhenComplete, double takesQuantity,
    UserDataCurrency takesCurrency, double givesQuantity, UserDataCurrency givesCurrency) {
    return Create(std::move(character), removeFromPoolWhenComplete, takesQuantity, takesCurrency, nullptr,
                  givesQuantity, givesCurrency, nullptr);
}

// Item for currency: the taking side's currency is None, so only the item describes what is taken.
std::shared_ptr<RuntimeTradeData> RuntimeTradeData::Create(
    std::shared_ptr<AbstractCharacterData> character, bool removeFromPoolWhenComplete, double takesQuantity,
    std::shared_ptr<IProgressData> takesAsset, double givesQuantity, UserDataCurrency givesCurrency) {
    return Create(std::move(character), removeFromPoolWhenComplete, takesQuantity, UserDataCurrency::None,
                  std::move(takesAsset), givesQuantity, givesCurrency, nullptr);
}

// Currency for item, the mirror of the overload above.
std::shared_ptr<RuntimeTradeData> RuntimeTradeData::Create(
    std::shared_ptr<AbstractCharacterData> character, bool removeFromPoolWhenComplete, double takesQuantity,
    UserDataCurrency takesCurrency, double givesQuantity, std::shared_ptr<IProgressData> givesAsset) {
    return Create(std::move(character), removeFromPoolWhenComplete, takesQuantity, takesCurrency, nullptr,
                  givesQuantity, UserDataCurrency::None, std::move(givesAsset));
}

// Item for item: both currencies are None, so a null item leaves that side standing for nothing.
std::shared_ptr<RuntimeTradeData> RuntimeTradeData::Create(std::shared_ptr<AbstractCharacterData> character,
                                                           bool removeFromPoolWhenComplete,
                                                           double takesQuantity,
                                                           std::shared_ptr<IProgressData> takesAsset,
                                                           double givesQuantity,
                                                           std::shared_ptr<IProgressData> givesAsset) {
    return Create(std::move(character), removeFromPoolWhenComplete, takesQuantity, UserDataCurrency::None,
                  std::move(takesAsset), givesQuantity, UserDataCurrency::None, std::move(givesAsset));
}

void RegisterTradeDataTypes() {
    // Runs its body on the first call only; later calls return at once.
    static const bool once = [] {
        using Engine::Fields;
        // The reference types and the dynamic trade type are registered ahead of TradeData, whose
        // fields include asset references.
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterDynamicTradeDataType();
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceTradeData>(
            "AssetReferenceTradeData");
        Fields::Register<TradeData, Engine::Asset>("TradeData", TradeData::SerialisedFields());
        // The empty list means that the character and items a runtime trade holds in memory are
        // not described as stored fields.
        Fields::Register<RuntimeTradeData, TradeData>("RuntimeTradeData", {});
        return true;
    }();
    (void)once;
}
