#pragma once
// TradeData: one fixed trade offered by a character on the map: the player
// gives cards of an asset or an amount of a currency and receives cards of an
// asset or a currency. A side whose currency is None is an asset side; a side
// whose asset reference does not resolve has neither. RuntimeTradeData is a
// trade made in code (by the dynamic trade rules), never saved.
//
// The trade's asset name identifies it in the save.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/DataReferences.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

class AbstractCharacterData;
class IProgressData;

class TradeData : public Engine::Asset {
public:
    TradeData();
    ~TradeData() override;

    // The character who offers the trade.
    AssetReferenceAbstractCharacterData _tradeCharacterAssetReference;
    // Once completed, the trade is never offered again.
    bool _removeFromPoolWhenComplete = false;
    double _takesQuantity = 0;
    UserDataCurrency _takesCurrency = UserDataCurrency::None;
    Moorfield::Services::AssetManagement::AssetReferenceDataAsset _takesAssetReference;
    double _givesQuantity = 0;
    UserDataCurrency _givesCurrency = UserDataCurrency::None;
    Moorfield::Services::AssetManagement::AssetReferenceDataAsset _givesAssetReference;

    virtual std::string ToString() const;
    virtual std::shared_ptr<AbstractCharacterData> tradeCharacter() const;
    // The referenced asset as collectible data; null when it is none.
    virtual std::shared_ptr<IProgressData> takesAsset() const;
    virtual std::shared_ptr<IProgressData> givesAsset() const;
    // The name that identifies the trade: the data asset's own name.
    virtual std::string assetName() const;

    bool removeFromPoolWhenComplete() const { return _removeFromPoolWhenComplete; }
    UserDataCurrency takesCurrency() const { return _takesCurrency; }
    UserDataCurrency givesCurrency() const { return _givesCurrency; }
    // Never below 0.
    double takesQuantity() const;
    double givesQuantity() const;
    bool TakesAsset() const { return takesAsset() != nullptr; }
    bool GivesAsset() const { return givesAsset() != nullptr; }
    bool TakesCurrency() const { return _takesCurrency != UserDataCurrency::None; }
    bool GivesCurrency() const { return _givesCurrency != UserDataCurrency::None; }

    // "{name}({quantity})": the asset's name for an asset side, else the
    // currency's enumeration name (Cash, ZoltCoins, Liquor, USD, None).
    std::string GetTakesDescription() const;
    std::string GetGivesDescription() const;

    static std::vector<Engine::FieldDescription> SerialisedFields();
};

class RuntimeTradeData : public TradeData {
public:
    std::shared_ptr<AbstractCharacterData> _tradeCharacter;
    std::shared_ptr<IProgressData> _takesAsset;
    std::shared_ptr<IProgressData> _givesAsset;

    std::shared_ptr<AbstractCharacterData> tradeCharacter() const override { return _tradeCharacter; }
    std::shared_ptr<IProgressData> takesAsset() const override { return _takesAsset; }
    std::shared_ptr<IProgressData> givesAsset() const override { return _givesAsset; }
    // A trade made in code carries its name as given.
    std::string assetName() const override { return name; }

    static std::shared_ptr<RuntimeTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                    bool removeFromPoolWhenComplete, double takesQuantity,
                                                    UserDataCurrency takesCurrency,
                                                    std::shared_ptr<IProgressData> takesAsset,
                                                    double givesQuantity, UserDataCurrency givesCurrency,
                                                    std::shared_ptr<IProgressData> givesAsset);
    // Currency for currency, asset for currency, currency for asset, asset for asset.
    static std::shared_ptr<RuntimeTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                    bool removeFromPoolWhenComplete, double takesQuantity,
                                                    UserDataCurrency takesCurrency, double givesQuantity,
                                                    UserDataCurrency givesCurrency);
    static std::shared_ptr<RuntimeTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                    bool removeFromPoolWhenComplete, double takesQuantity,
                                                    std::shared_ptr<IProgressData> takesAsset,
                                                    double givesQuantity, UserDataCurrency givesCurrency);
    static std::shared_ptr<RuntimeTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                    bool removeFromPoolWhenComplete, double takesQuantity,
                                                    UserDataCurrency takesCurrency, double givesQuantity,
                                                    std::shared_ptr<IProgressData> givesAsset);
    static std::shared_ptr<RuntimeTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                    bool removeFromPoolWhenComplete, double takesQuantity,
                                                    std::shared_ptr<IProgressData> takesAsset,
                                                    double givesQuantity,
                                                    std::shared_ptr<IProgressData> givesAsset);
};

// Registers the trade records and their references with the field registry. Idempotent.
void RegisterTradeDataTypes();
