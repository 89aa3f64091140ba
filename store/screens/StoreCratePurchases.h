#pragma once
// Two purchase components for one crate of the season's store, beside the
// trunk confirmation the store's cards open:
// - TrunkCardDialog (lookup key "TrunkCardDialog"): the crate's chest on its
//   card back, a buy and a cancel button;
// - StoreDialogCrate: a buy strip (icon, price, currency icon) a dialog can
//   carry.
// Both pay exactly what they charge: a crate is bought only when the stored
// balance of its currency (cash, ZoltCoins or the current content's liquor)
// is at least the exact price, which is then removed before the crate is
// given. A real-money price is refused with a logged error (those crates are
// bought through the store's purchase flow), as is a price that is no number
// of 0 or more. Short of the price, the dialog opens the ZoltCoins upsell and
// the strip does nothing.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "goals/records/SeasonData.h"
#include "ui/ports/DialogBase.h"

class CrateData;

namespace StoreCratePurchases {

// What a crate purchase reaches of the game; empty members use the program's own.
struct Services {
    std::function<double(UserDataCurrency)> owned;
    std::function<void(UserDataCurrency, double, const std::string& source, const std::string& subSource,
                       const std::string& itemType, const std::string& itemName)>
        pay;
    // ScreenManager::RewardAndShowCrateDialog with the crate, "Store" and the crate's name.
    std::function<void(const std::shared_ptr<CrateData>&)> openCrate;
    std::function<void()> openUpsell;
};
Services& services();

// Why the entry cannot be bought now with this balance; empty when it can.
std::string RefusalOf(const SeasonData::SeasonalStoreCrateData& entry);
// The stored balance of the currency.
double Owned(UserDataCurrency currency);

}  // namespace StoreCratePurchases

class TrunkCardDialog : public DialogBase {
public:
    static constexpr const char* kDialogKey = "TrunkCardDialog";
    using CrateCallback = std::function<void(const CrateData&)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _trunkImage;
    Engine::ComponentReference<Engine::Image> _cardBackImage;
    Engine::ComponentReference<Engine::RichText> _buyButtonText;
    Engine::ComponentReference<Engine::RichText> _cancelButtonText;
    Engine::ComponentReference<Engine::Button> _buyButton;
    Engine::ComponentReference<Engine::Button> _cancelButton;

    void Setup(const SeasonData::SeasonalStoreCrateData& data, CrateCallback callback);
    void Refresh();
    void OnBuyButtonPressed();
    void HandleCloseButtonPress() override;
    void HandleBackButtonPressed() override;

    // The tutorial's lift: the dialog may be copied once its opening has played.
    bool IsReadyToDuplicate() const;
    Engine::Node* CreateVisualDuplicate() const;
    const SeasonData::SeasonalStoreCrateData& data() const { return _seasonalStoreCrateData; }
    const SeasonData::SeasonalStoreCrateData& seasonalStoreCrateData() const {
        return _seasonalStoreCrateData;
    }
    bool CompareData(const SeasonData::SeasonalStoreCrateData* other) const {
        return other == &_seasonalStoreCrateData;
    }
    Engine::Button* buyButton() const { return _buyButton.Get(); }
    Engine::Node* buyButtonObject() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    SeasonData::SeasonalStoreCrateData _seasonalStoreCrateData;
    bool _hasEntry = false;
    CrateCallback _callback;
    Engine::Subscription _buyClick, _cancelClick;
};

class StoreDialogCrate : public Engine::SerializableComponent {
public:
    using CrateCallback = std::function<void(const CrateData&)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::Button> _buyButton;
    Engine::ComponentReference<Engine::Image> _buyButtonIcon;
    Engine::ComponentReference<Engine::RichText> _buyButtonText;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _cashIconSprite;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _zoltCoinsIconSprite;

    void Setup(const SeasonData::SeasonalStoreCrateData& data, CrateCallback onCratePurchased);
    void Cleanup();
    void HandleBuyButtonPressed();

    bool hasEntry() const { return _hasEntry; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SeasonData::SeasonalStoreCrateData _seasonalCrateData;
    bool _hasEntry = false;
    CrateCallback _onCratePurchased;
    Engine::Subscription _buyClick;
};
