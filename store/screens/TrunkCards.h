#pragma once
// The store's paid crate cards, one per crate the season sells:
// - TrunkCard, the standard card: the chest, the crate's name on its type's
//   frame and backing, the most cash, liquor and cards it gives, up to a few
//   hint characters or businesses, the price and the affordability mark;
// - EpicTrunkCard, a plainer card with the same texts and hints.
// A tap opens the crate's purchase confirmation ("TrunkConfirmDialog"), which
// shows the most it gives, opens its odds and takes the price; nothing is
// bought from the card itself.
//
// What the cards read of the game (the design data, the balances, the screen
// manager) comes from ScreenServices; the owned characters from the player's
// collection.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "store/screens/IStoreTrunkCardDisplay.h"

class TrunkCard : public Engine::SerializableComponent, public IStoreTrunkCardDisplay {
public:
    // One hint slot: the hint's head, its card backing and the optional "new" mark.
    struct UnlockableContent : Engine::Record {
        Engine::ComponentReference<Engine::Image> _headSprite;
        Engine::ComponentReference<Engine::Image> _cardSprite;
        Engine::ComponentReference<Engine::Image> _newSprite;
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _background;
    Engine::ComponentReference<Engine::RichText> _cardQuantityText;
    Engine::ComponentReference<Engine::RichText> _cashQuantityText;
    Engine::ComponentReference<Engine::Image> _cashIcon;
    Engine::ComponentReference<Engine::RichText> _liquorQuantityText;
    Engine::ComponentReference<Engine::Image> _liquorIcon;
    std::vector<UnlockableContent> _unlockables;
    Engine::NodeReference _unlockFrame;
    Engine::ComponentReference<Engine::RichText> _chanceText;
    Engine::ComponentReference<Engine::RichText> _cardName;
    Engine::ComponentReference<Engine::Image> _frameBackground;
    Engine::ComponentReference<Engine::Image> _trunkImage;
    Engine::ComponentReference<Engine::RichText> _currencyText;
    Engine::ComponentReference<Engine::Image> _currencyImage;
    Engine::ComponentReference<Engine::Image> _notificationImage;
    Engine::ComponentReference<Engine::Button> _trunkButton;
    // Optional: opens what the crate may give and its odds ("CrateContentsDialog").
    Engine::ComponentReference<Engine::Button> _oddsButton;
    Engine::ComponentReference<Engine::RichText> _oddsButtonText;

    // IStoreTrunkCardDisplay
    void Setup(const SeasonalStoreCrateData& data, CrateCallback callback) override;
    void Refresh() override;
    void OnScreenEnter() override { Refresh(); }
    void UpdateNotifications() override;
    bool CompareCrateData(const CrateData* crate) const override;
    std::shared_ptr<CrateData> GetCrateData() const override;
    void OnCardPressed(std::function<void()> onComplete = nullptr) override;
    Engine::Node* cardNode() override { return node(); }
    Engine::RectTransform* cardTransform() override;
    void OnOddsButtonPressed();

    const std::vector<std::string>& charactersOrBusinessIncluded() const {
        return _charactersOrBusinessIncluded;
    }
    bool hasEntry() const { return _hasEntry; }
    const SeasonalStoreCrateData& seasonalStoreCrateData() const { return _seasonalStoreCrateData; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    SeasonalStoreCrateData _seasonalStoreCrateData;
    bool _hasEntry = false;
    CrateCallback _callback;
    std::vector<std::string> _charactersOrBusinessIncluded;
    Engine::Subscription _buttonClick, _oddsClick;
};

class EpicTrunkCard : public Engine::SerializableComponent, public IStoreTrunkCardDisplay {
public:
    using UnlockableContent = TrunkCard::UnlockableContent;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _trunkNameText;
    Engine::ComponentReference<Engine::RichText> _cardQuantityText;
    Engine::ComponentReference<Engine::RichText> _cashQuantityText;
    Engine::ComponentReference<Engine::RichText> _liquorQuantityText;
    Engine::ComponentReference<Engine::RichText> _chanceText;
    Engine::ComponentReference<Engine::RichText> _trunkCostText;
    Engine::ComponentReference<Engine::Image> _cashImage;
    Engine::ComponentReference<Engine::Image> _liquorImage;
    std::vector<UnlockableContent> _unlockables;
    Engine::NodeReference _unlockFrame;
    Engine::NodeReference _notificationIcon;
    Engine::ComponentReference<Engine::Button> _trunkButton;

    void Setup(const SeasonalStoreCrateData& data, CrateCallback callback) override;
    void Refresh() override;
    void OnScreenEnter() override { Refresh(); }
    void UpdateNotifications() override;
    bool CompareCrateData(const CrateData* crate) const override;
    std::shared_ptr<CrateData> GetCrateData() const override;
    void OnCardPressed(std::function<void()> onComplete = nullptr) override;
    Engine::Node* cardNode() override { return node(); }
    Engine::RectTransform* cardTransform() override;

    const std::vector<std::string>& charactersOrBusinessIncluded() const {
        return _charactersOrBusinessIncluded;
    }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    SeasonalStoreCrateData _seasonalStoreCrateData;
    bool _hasEntry = false;
    CrateCallback _callback;
    std::vector<std::string> _charactersOrBusinessIncluded;
    Engine::Subscription _buttonClick;
};

namespace StoreTrunkCards {

// Opens the crate's purchase confirmation for the entry (the open-menu
// sound, then "TrunkConfirmDialog" set up with the crate, its price and its
// first hint). Logs and opens nothing without a screen manager or crate.
void OpenTrunkConfirmDialog(const SeasonData::SeasonalStoreCrateData& entry,
                            IStoreTrunkCardDisplay::CrateCallback callback);

// Opens what the crate may give, with its odds ("CrateContentsDialog").
void OpenCrateContents(const std::shared_ptr<CrateData>& crate);

// Whether the store marks the entry as affordable for the current player.
bool CanAffordNow(const SeasonData::SeasonalStoreCrateData& entry);

// "Up to {0}!" of an amount of at least 1, else "0".
std::string UpToRewards(int32_t amount);

}  // namespace StoreTrunkCards
