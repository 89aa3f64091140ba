// The store screen's calls on its sections, and its registration.

#include <stdexcept>

#include "core/Debug.h"
#include "engine/Fields.h"
#include "store/screens/FirstTimeBuyerPackCardDisplay.h"
#include "store/screens/OfferwallBanner.h"
#include "store/screens/StoreCardList.h"
#include "store/screens/StoreCrateTypes.h"
#include "store/screens/StoreCurrencyLists.h"
#include "store/screens/StoreScreen.h"
#include "store/screens/StoreSectionServices.h"
#include "store/screens/StoreSectionTypes.h"
#include "store/screens/StoreTrunkList.h"
#include "store/screens/TimeSkipList.h"
#include "store/subscriptions/InlineSpriteSet.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"
#include "store/subscriptions/SubscriptionBannerController.h"

using Moorfield::Core::Debug;
using Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController;

void StoreScreen::ClearAndSetUpZoltCoins() {
    if (StoreZoltCoinsList* list = _storeZoltCoinsList.Get()) {
        list->Clear();
        // The list fills itself over the next frames, as its packs' products come.
        list->Setup();
    }
}
// A missing controller is logged and the method returns instead of throwing, so the caller's
// remaining set-up goes on. The other subscription steps here test the same reference for null and
// then do nothing.
void StoreScreen::SetUpSubscriptionBanner() {
    SubscriptionBannerController* banner = _subscriptionBannerController.Get();
    if (banner == nullptr) {
        Debug::LogException(std::runtime_error(std::string(kLogTag) +
                                               "_subscriptionBannerController is null. Please assign it."));
        return;
    }
    banner->Initialize();
}
void StoreScreen::SubscriptionBannerOnScreenExit() {
    if (SubscriptionBannerController* banner = _subscriptionBannerController.Get())
        banner->OnScreenExit();
}
// Runs as a coroutine over several frames: first the wait for the store to be the current screen,
// then the banner's own delay, then the scroll. The last yield hands over the handle from
// ScrollToFrame, so this routine ends only after that scroll has ended.
Engine::Routine StoreScreen::ScrollToSubscriptionSection() {
    co_yield std::make_shared<Engine::Routine>(WaitUntilStoreShown());
    // Taken after the wait, so it names the controller as it is once the store is shown. It is
    // held as a Ref, not a raw pointer, because the routine is suspended again below.
    const Engine::Ref<SubscriptionBannerController> banner(_subscriptionBannerController.Get());
    if (banner.Get() == nullptr)
        co_return;
    // A zero or negative delay yields nothing, and the scroll starts without a further wait.
    if (const float delay = banner.Get()->delayBeforeScrollToBanner; delay > 0)
        co_yield Engine::WaitForSeconds{delay};
    // The banner may have gone during the delay, so the reference is asked again before its
    // container is used.
    if (SubscriptionBannerController* still = banner.Get())
        if (Engine::Node* container = still->SubscriptionBannerContainer())
            co_yield ScrollToFrame(container);
}
// The banner is not a blueprint field; it is looked up among the screen's child nodes. This has to
// run before the other offerwall steps, which all work from the reference stored here and do
// nothing, or report no banner, while it is null.
void StoreScreen::SetUpOfferwallBanner() {
    OfferwallBanner* banner = node()->GetComponentInChildren<OfferwallBanner>();
    _offerwallTapjoyBanner = banner;
    if (banner == nullptr) {
        Debug::LogError("_offerwallTapjoyCard is null. Assign object with OfferwallTapjoyCardDisplay");
        return;
    }
    banner->Initialize();
}
void StoreScreen::UpdateOfferWallBanner() {
    OfferwallBanner* banner = _offerwallTapjoyBanner.Get();
    if (banner == nullptr)
        return;
    // Hidden, never dead, until the game has an offer wall.
    _showOfferwallBanner =
        OfferwallBanner::ShouldShowBanner(nullptr, StoreSectionServices::Current().offerwall);
    // The parent is switched rather than the banner's own node, so everything else under that
    // parent appears and disappears with it. The flag set above is also what SectionsOnScreenEnter
    // and OfferwallBannerShown read, so they follow the last run of this method, not the current
    // state of the offer wall.
    if (Engine::Node* parent = banner->node()->parent())
        parent->SetActive(_showOfferwallBanner);
}
void StoreScreen::UpdateTimeSkips() {
    if (TimeSkipList* list = _storeTimeSkipList.Get()) {
        list->Clear();
        list->Setup();
    }
}
void StoreScreen::UpdateLiquor() {
    if (StoreLiquorList* list = _storeLiquorList.Get()) {
        list->Clear();
        list->Setup();
    }
}
void StoreScreen::UpdateTrunkList() {
    for (const auto& reference : _storeTrunkLists)
        if (StoreTrunkList* list = reference.Get()) {
            list->Clear();
            list->Setup(nullptr);
            // Comes after Setup so that the notifications are worked out for the rebuilt list, not
            // for the one just cleared.
            list->UpdateNotifications();
        }
}
void StoreScreen::UpdateCards() {
    if (StoreCardList* list = _storeCardList.Get()) {
        list->Clear();
        list->Setup();
        list->UpdateNotifications();
    }
}
// Tells the sections that the screen is being entered, without clearing and rebuilding them. The
// offerwall banner is told only when the last UpdateOfferWallBanner chose to show it, so that
// method must have run first. The liquor list has no step here.
void StoreScreen::SectionsOnScreenEnter() {
    if (StoreZoltCoinsList* list = _storeZoltCoinsList.Get())
        list->OnScreenEnter();
    if (OfferwallBanner* banner = _offerwallTapjoyBanner.Get(); banner != nullptr && _showOfferwallBanner)
        banner->OnScreenEnter();
    if (StoreCardList* list = _storeCardList.Get()) {
        list->HandleCardsChanged();
        list->UpdateNotifications();
    }
    if (SubscriptionBannerController* banner = _subscriptionBannerController.Get())
        banner->OnScreenEnter();
    if (TimeSkipList* list = _storeTimeSkipList.Get())
        list->OnScreenEnter();
    for (const auto& reference : _storeTrunkLists)
        if (StoreTrunkList* list = reference.Get())
            list->OnScreenEnter();
}
// Refreshes the time skips' notifications as well as those of the crate lists. The store card list
// is left out; its notifications are updated in UpdateCards and SectionsOnScreenEnter.
void StoreScreen::UpdateCrateNotifications() {
    for (const auto& reference : _storeTrunkLists)
        if (StoreTrunkList* list = reference.Get())
            list->UpdateNotifications();
    if (TimeSkipList* list = _storeTimeSkipList.Get())
        list->RefreshNotifications();
}
namespace {

// The card of that kind on the index-th child of the list's container; null
// outside the children or for a child without one.
template <class Card>
Engine::Node* CardAtChild(Engine::Node* container, int32_t index) {
    // With three children the indexes 0 to 2 pass, while 3 and -1 give null. The sign is tested
    // before the cast to the unsigned size_t.
    if (container == nullptr || index < 0 || size_t(index) >= container->children().size())
        return nullptr;
    Engine::Node* child = container->children()[size_t(index)];
    // The index counts every child, inactive ones and those without the card component included.
    // If child 0 is a heading and child 1 a card, index 0 gives null and index 1 the card.
    return child != nullptr && child->GetComponent<Card>() != nullptr ? child : nullptr;
}

}  // namespace

Engine::Node* StoreScreen::LiquorCardNode(int32_t index) const {
    const StoreLiquorList* list = _storeLiquorList.Get();
    return list != nullptr ? CardAtChild<StoreLiquorCardDisplay>(list->_liquorCardContainer.Get(), index)
                           : nullptr;
}
Engine::Node* StoreScreen::ZoltCoinsCardNode(int32_t index) const {
    const StoreZoltCoinsList* list = _storeZoltCoinsList.Get();
    return list != nullptr ? CardAtChild<StoreZoltCoinDisplay>(list->_zoltCoinsCardContainer.Get(), index)
                           : nullptr;
}
// Unlike the liquor and currency lookups, this index counts only the cards that are active in the
// hierarchy, so it matches what the player sees.
Engine::Node* StoreScreen::TimeSkipCardNode(int32_t index) const {
    const TimeSkipList* list = _storeTimeSkipList.Get();
    if (list == nullptr || index < 0)
        return nullptr;
    int32_t active = 0;
    for (const auto& card : list->cards())
        if (TimeSkipDisplay* display = card.Get(); display != nullptr && display->node()->activeInHierarchy())
            if (active++ == index)
                return display->node();
    return nullptr;
}
// Only the last list in the blueprint's order is asked. If its reference is unset the result is
// null, even when earlier lists are present.
Engine::Node* StoreScreen::TrunkObjectForType(CrateType crateType) const {
    if (_storeTrunkLists.empty())
        return nullptr;
    StoreTrunkList* last = _storeTrunkLists.back().Get();
    return last != nullptr ? last->GetTrunkObjectForType(crateType, true) : nullptr;
}
// Here all the lists are searched in order, and the first one that has a card for the crate
// decides the result.
Engine::Node* StoreScreen::TrunkCardFor(const CrateData* crate) const {
    for (const auto& reference : _storeTrunkLists)
        if (const StoreTrunkList* list = reference.Get())
            if (IStoreTrunkCardDisplay* card = list->GetTrunkCard(crate))
                return card->cardNode();
    return nullptr;
}
// The flag alone is not enough: UpdateOfferWallBanner returns before touching it when the banner
// is gone, so it can still hold an earlier true.
bool StoreScreen::OfferwallBannerShown() const {
    return _offerwallTapjoyBanner.Get() != nullptr && _showOfferwallBanner;
}
Engine::Node* StoreScreen::OfferwallBannerNode() const {
    OfferwallBanner* banner = _offerwallTapjoyBanner.Get();
    return banner != nullptr ? banner->node() : nullptr;
}
Engine::Node* StoreScreen::CardListNode() const {
    StoreCardList* list = _storeCardList.Get();
    return list != nullptr ? list->node() : nullptr;
}
// Presses the banner whether or not it is shown; a caller to whom that matters asks
// OfferwallBannerShown first.
void StoreScreen::PressOfferwallBanner() {
    if (OfferwallBanner* banner = _offerwallTapjoyBanner.Get())
        banner->OnCardPressed();
}

// Lists the fields that the blueprint sets. The offerwall banner is absent because
// SetUpOfferwallBanner finds it at run time.
void StoreScreen::RegisterType() {
    using F = Engine::Fields;
    using D = StoreScreen;
    F::Register<D, Engine::SerializableComponent>(
        "StoreScreen",
        {F::Field("_storeCardList", &D::_storeCardList), F::Field("_storeTrunkLists", &D::_storeTrunkLists),
         F::Field("_storeTimeSkipList", &D::_storeTimeSkipList),
         F::Field("_storeLiquorList", &D::_storeLiquorList),
         F::Field("_storeZoltCoinsList", &D::_storeZoltCoinsList),
         F::Field("_firstTimeBuyerPackParent", &D::_firstTimeBuyerPackParent),
         F::Field("_screenScroller", &D::_screenScroller), F::Field("_scrollCurve", &D::_scrollCurve),
         F::Field("_cardTimerText", &D::_cardTimerText), F::Field("_closeButton", &D::_closeButton),
         F::Field("_refreshCardsNotification", &D::_refreshCardsNotification),
         F::Field("_subscriptionBannerController", &D::_subscriptionBannerController)});
}

void RegisterStoreScreenTypes() {
    StoreScreen::RegisterType();
    FirstTimeBuyerPackCardDisplay::RegisterType();
    RegisterStoreCrateTypes();
    RegisterStoreCurrencySectionTypes();
    // The subscription banner's section, and the inline icons its texts and the dialog's draw.
    Moorfield::Subscriptions::Scripts::Utilities::InlineSpriteSet::RegisterType();
    Moorfield::Subscriptions::Scripts::Screens::StoreSubscriptionBanner::RegisterType();
    SubscriptionBannerController::RegisterType();
}
