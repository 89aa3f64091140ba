#pragma once
// The store (ScreenID Store): one vertically scrolling screen with every
// section the game sells from, in the order of their nodes in its blueprint:
// premium-currency packs, the subscription banner (hidden until the game
// sells a subscription), time skips, the offerwall banner (hidden while its
// free-bundle flag is off), liquor packs, the crate lists, the three store
// card slots and the first-time-buyer pack.
//
// The sections are built at the first entry and rebuilt on a content switch,
// an ascension and a re-roll of the store cards; the countdown to the next
// re-roll runs while the screen is shown. The scroll entry points bring one
// section into view; all but ScrollToFrame wait until the store is the
// current screen, so a caller may ask right after showing it. A real-money
// currency purchase started from the store's cards that no fulfilment handler
// took is completed here (OnPurchaseComplete): the pack is credited, held
// back from the HUD until its loot has landed, and the store service is told
// the rewards were shown.
//
// While it exists the screen is the store's StoreScreenHost (what its cards
// need of it) and StoreSections (the scrolls other screens ask for).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "store/ports/StoreScreenHost.h"
#include "store/ports/StoreSections.h"
#include "ui/ScreenBase.h"

using FirstTimeBuyerPackReplacement = FirstTimeBuyerPackCardData::Replacement;
class CrateData;
class IStoreCurrencyCardData;
class OfferwallBanner;
class PlatformProduct;
class StoreCardList;
class StoreLiquorList;
class StorePurchasing;
class StoreState;
class StoreTrunkList;
class StoreZoltCoinsList;
class TimeSkipList;
class UserData;
namespace Moorfield::Subscriptions::Scripts::Screens::StoreScreen {
class SubscriptionBannerController;
}

class StoreScreen : public ScreenBase, public StoreScreenHost, public StoreSections {
public:
    // What the boot hands the screen beyond the screen services.
    struct Hooks {
        // The running store service; null while none runs.
        std::function<StorePurchasing*()> store;
        // Whether the store is the current screen; empty: the game's screen manager says.
        std::function<bool()> storeIsCurrent;
        // Shows the top and bottom HUD (taking input when asked).
        std::function<void(bool allowInteraction)> showHud;
        // The badge service's store-card notification and its re-roll flag.
        std::function<void()> updateStoreCardNotification;
        std::function<void()> resetCardsUpdatedFlag;
        // Chooses a first-time-buyer pack's replacement values the first time
        // they are needed (the store chooses at its start-up; the first choice stands).
        std::function<std::optional<FirstTimeBuyerPackReplacement>(FirstTimeBuyerPackCardData&)>
            chooseFirstTimeBuyerPackReplacement;
        // The first-time-buyer pack card's blueprint made under the parent;
        // its display is set up with the pack. Null when none is made.
        std::function<Engine::Node*(Engine::Node* parent,
                                    const std::shared_ptr<FirstTimeBuyerPackCardData>& pack,
                                    std::function<void()> onFulfilled)>
            makeFirstTimeBuyerPackCard;
    };
    static Hooks& hooks();

    static constexpr const char* kLogTag = "#StoreScreen# ";
    static constexpr double kCardTimerStepSeconds = 0.25;

    // --- set in the blueprint ---
    Engine::ComponentReference<StoreCardList> _storeCardList;
    std::vector<Engine::ComponentReference<StoreTrunkList>> _storeTrunkLists;
    Engine::ComponentReference<TimeSkipList> _storeTimeSkipList;
    Engine::ComponentReference<StoreLiquorList> _storeLiquorList;
    Engine::ComponentReference<StoreZoltCoinsList> _storeZoltCoinsList;
    Engine::NodeReference _firstTimeBuyerPackParent;
    Engine::ComponentReference<Engine::ScrollRect> _screenScroller;
    // Progress 0..1 to interpolation weight; without keys the weight is the progress.
    Engine::AnimationCurve _scrollCurve;
    Engine::ComponentReference<Engine::RichText> _cardTimerText;
    Engine::ComponentReference<Engine::Button> _closeButton;
    Engine::NodeReference _refreshCardsNotification;
    Engine::ComponentReference<
        Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController>
        _subscriptionBannerController;

    Engine::OwnedEvent<StoreScreen> OnStoreScreenOpened;
    Engine::OwnedEvent<StoreScreen> OnStoreScreenClosed;

    const std::vector<Engine::ComponentReference<StoreTrunkList>>& StoreTrunkLists() const {
        return _storeTrunkLists;
    }
    OfferwallBanner* offerwallTapjoyBanner() const { return _offerwallTapjoyBanner.Get(); }
    Engine::Button* closeButton() const { return _closeButton.Get(); }
    Engine::Node* firstTimeBuyerDisplay() const { return _firstTimeBuyerDisplay.Get(); }

    void OnScreenEnter() override;
    void OnScreenExit() override;
    void OnUnobscured() override;

    // --- scrolls ---
    Engine::Routine ScrollToLiquorSection();
    Engine::Routine ScrollToZoltCoinsSection();
    void StartScrollToZoltCoinsRoutine();
    // Waits the banner controller's delayBeforeScrollToBanner, then brings its
    // container into view; nothing without a controller.
    Engine::Routine ScrollToSubscriptionSection();
    void StartScrollToSubscriptionSection();
    void ScrollToCharacterCardList(float delaySeconds) override;
    void ScrollToTrunkList(CrateType crateType, float delaySeconds) override;
    void ScrollToTrunkList(float delaySeconds, CrateType crateType) {
        ScrollToTrunkList(crateType, delaySeconds);
    }
    void ScrollToOfferwallBanner(float delaySeconds, Engine::Node* banner);
    void ScrollToOfferwallBannerAndClick(float delaySeconds);
    // Scrolls the content towards the node; the returned handle ends with the scroll.
    Engine::RoutineHandle ScrollToFrame(Engine::Node* target);
    bool isScrolling() const;

    // --- cards the tutorial looks up ---
    // The first active crate card over the crate lists that stands for the crate.
    Engine::Node* GetTrunkCard(const CrateData* crate) const;
    Engine::Node* GetLiquorCard(int32_t index) const;
    Engine::Node* GetZoltCoinsCard(int32_t index) const;
    Engine::Node* GetTimeSkipCard(int32_t index) const;

    void ShowCardRefreshNotification();
    bool CanShowFirstTimeBuyerPack() const;
    void UpdateFirstTimeBuyerPack();

    // --- StoreScreenHost ---
    PurchaseArgs GetPurchaseArgs(int32_t quantity) override;
    void OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) override;
    void RemoveFirstTimeBuyerPackDisplay() override;

    // The store service's completion of a purchase started with GetPurchaseArgs.
    void OnPurchaseComplete(const std::string& referenceId, const std::shared_ptr<PlatformProduct>& product,
                            bool usedFulfillmentHandler);
    const std::shared_ptr<const IStoreCurrencyCardData>& purchaseData() const { return _purchaseData; }

    void onCloseButtonPressed();

    static void RegisterType();

protected:
    void Initialize() override;
    void Awake() override;
    void OnDestroy() override;

private:
    // The sections' own steps (StoreScreenSections.cpp).
    void ClearAndSetUpZoltCoins();
    void SetUpOfferwallBanner();
    void SetUpSubscriptionBanner();
    void SubscriptionBannerOnScreenExit();
    void UpdateOfferWallBanner();
    void UpdateTimeSkips();
    void UpdateLiquor();
    void UpdateTrunkList();
    void UpdateCards();
    void SectionsOnScreenEnter();
    void UpdateCrateNotifications();
    Engine::Node* LiquorCardNode(int32_t index) const;
    Engine::Node* ZoltCoinsCardNode(int32_t index) const;
    Engine::Node* TimeSkipCardNode(int32_t index) const;
    Engine::Node* TrunkObjectForType(CrateType crateType) const;
    Engine::Node* TrunkCardFor(const CrateData* crate) const;
    bool OfferwallBannerShown() const;
    Engine::Node* OfferwallBannerNode() const;
    Engine::Node* CardListNode() const;
    void PressOfferwallBanner();

    void TakeFirstTimeBuyerPack();
    void HandleCardsUpdated();
    void HandleNewSeason();
    void HandleZoltCoinsChanged();
    void HandleContentChanged(UserDataContent newContent, UserDataContent oldContent);
    void FollowStoreState(const std::shared_ptr<StoreState>& state);
    std::shared_ptr<StoreState> CurrentStoreState() const;
    StorePurchasing* Store() const;

    Engine::Routine CardTimerSequence();
    void UpdateCardTimer();
    Engine::Routine ScrollToCenter(Engine::Node* target);
    Engine::Routine WaitUntilStoreShown();
    Engine::Routine ScrollToCharacterCardListRoutine(float delaySeconds);
    Engine::Routine ScrollToTrunkListRoutine(float delaySeconds, CrateType crateType);
    Engine::Routine ScrollToOfferwallBannerRoutine(float delaySeconds, Engine::Ref<Engine::Node> banner,
                                                   std::function<void()> completion);
    Engine::Routine ScrollToSectionNode(std::function<Engine::Node*()> target);

    Engine::Ref<OfferwallBanner> _offerwallTapjoyBanner;
    Engine::Ref<Engine::Node> _firstTimeBuyerDisplay;
    std::shared_ptr<FirstTimeBuyerPackCardData> _firstTimeBuyerPackCardData;
    bool _showFirstTimeBuyerPack = false;
    bool _showOfferwallBanner = false;
    std::shared_ptr<const IStoreCurrencyCardData> _purchaseData;
    Engine::RoutineHandle _cardTimerRoutine;
    Engine::RoutineHandle _scrollingRoutine;

    Engine::Subscription _cardsUpdated, _ascension, _zoltCoinsChanged, _contentChanged, _closeClick;
    std::weak_ptr<StoreState> _followedState;
};

void RegisterStoreScreenTypes();
