#pragma once
// Two small item views of a trade, beside the trading dialog (which shows its
// sides as card views instead):
// - CurrencyTradeItem: a currency and an amount, with the player's balance of
//   it under a "you have" label and bar, or, in a reward view, without them.
// - CrateTradeItem: a crate's name and its closed chest picture.
// What they read (the design data, the wallet, the content shown) is handed
// to their Setup by the one that sets them up.
//
// Threading: main thread.

#include <memory>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"

class CrateData;
class DataManager;
class Wallet;

// What a trade item view reads; each may be missing (nothing of it shows).
struct TradeItemSources {
    const DataManager* data = nullptr;  // names and pictures
    const Wallet* wallet = nullptr;     // the player's balance
    UserDataContent content = UserDataContent::Permanent;
};

class CurrencyTradeItem : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::Image> _smallIcon;
    Engine::ComponentReference<Engine::RichText> _givesAmount;
    Engine::ComponentReference<Engine::RichText> _youHaveLabel;
    Engine::ComponentReference<Engine::RichText> _youHaveAmount;
    Engine::NodeReference _youHaveBar;

    // The currency's name and picture and the amount; a reward view hides the
    // balance and its label and bar, any other shows the player's balance.
    void Setup(UserDataCurrency currency, double amount, bool rewardView, const TradeItemSources& sources);

    static void RegisterType();
};

class CrateTradeItem : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::Image> _crateImage;

    // The crate's name and its closed chest picture; no crate shows neither.
    void Setup(const std::shared_ptr<CrateData>& crate, const TradeItemSources& sources);

    static void RegisterType();
};
