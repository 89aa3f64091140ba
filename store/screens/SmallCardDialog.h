#pragma once
// SmallCardDialog ("SmallCardDialog", and "TimeSkipConfirmDialog" for a time
// skip): the small confirmation of the store's currency-style cards. It shows
// what the purchase gives and, on BUY, performs it, then closes in every case:
//   - a liquor pack or a time skip is paid on the spot from the balance of
//     its purchase currency. The balance must hold the exact price that is
//     removed (UserData::CanAfford); short of it the ZoltCoins upsell opens and
//     nothing changes. A price in real money (USD), in no currency, or one that
//     is NaN, infinite or negative buys nothing (logged): these cards have no
//     app-store product. A liquor pack that is paid raises the player's
//     soft-currency purchase (the season pass's goals count it).
//   - a premium-currency pack starts its app-store purchase through the
//     store service, with the store screen's purchase arguments.
// Exactly one of the three card data is set; it decides the mode.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class StoreLiquorCardData;
class TimeSkipCardData;
class ZoltCoinsCardData;
struct StoreSectionServices;

class SmallCardDialog : public DialogBase {
public:
    static constexpr const char* kDialogKey = "SmallCardDialog";
    static constexpr const char* kTimeSkipDialogKey = "TimeSkipConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _confirmAmountTitle;
    Engine::ComponentReference<Engine::Image> _rewardImage;
    Engine::ComponentReference<Engine::RichText> _rewardQuantity, _buyText, _cancelText;
    Engine::ComponentReference<Engine::Button> _buyButton;
    // The blueprint's cancel button: closes.
    Engine::ComponentReference<Engine::Button> _cancelButton;

    void Setup(std::shared_ptr<StoreLiquorCardData> liquorCard);
    void Setup(std::shared_ptr<ZoltCoinsCardData> zoltCoinsCard);
    void Setup(std::shared_ptr<TimeSkipCardData> timeSkipCard);
    void Refresh();

    void OnBuyButtonPressed();
    void HandleCloseButtonPress() override;
    // Acts as cancel once the opening animation has played through.
    void HandleBackButtonPressed() override;
    // The opening animation has played through (a dialog without one is ready).
    bool IsReadyToDuplicate() const;

    // The card shown: liquor pack, premium-currency card, time skip, tested in
    // that order; null when none is set.
    const void* data() const;
    bool CompareData(const StoreLiquorCardData* card) const { return card && card == _liquorCardData.get(); }
    bool CompareData(const ZoltCoinsCardData* card) const;
    bool CompareData(const TimeSkipCardData* card) const { return card && card == _timeSkipData.get(); }

    Engine::Button* buyButton() const { return _buyButton.Get(); }
    Engine::Node* buyButtonObject() const;
    const std::shared_ptr<StoreLiquorCardData>& liquorCardData() const { return _liquorCardData; }
    const std::shared_ptr<ZoltCoinsCardData>& zoltCoinsCardData() const { return _zoltCoinsCardData; }
    const std::shared_ptr<TimeSkipCardData>& timeSkipData() const { return _timeSkipData; }
    // The cash the time skip pays, worked out at set-up.
    double skipAheadReward() const { return _skipAheadReward; }

    // Why a purchase priced so cannot be paid from a balance; empty when it can.
    static std::string PriceRefusal(UserDataCurrency currency, double price);

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    void OnBuyLiquor(const StoreSectionServices& services);
    void OnBuyTimeSkip(const StoreSectionServices& services);
    void OnBuyZoltCoins(const StoreSectionServices& services);
    // Whether the balance pays the price; opens the upsell when it falls short.
    bool PassesAffordability(const StoreSectionServices& services, UserDataCurrency currency, double price,
                             const std::string& what);
    void SetButtonTexts(bool timeSkip);

    std::shared_ptr<StoreLiquorCardData> _liquorCardData;
    std::shared_ptr<ZoltCoinsCardData> _zoltCoinsCardData;
    std::shared_ptr<TimeSkipCardData> _timeSkipData;
    double _skipAheadReward = 0;
    Engine::Subscription _buyClick, _cancelClick;
};
