/*
 * Runs the store screen: it fills the sections, redraws them on player, season and content events,
 * credits purchases and scrolls to a section on request. Initialize subscribes before it fills the
 * sections, and later events redraw just the parts they affect. A purchase goes from
 * GetPurchaseArgs to OnPurchaseComplete, which credits the wallet and holds the card in
 * _purchaseData, and ends in OnAllPurchasedItemsCollected, which clears the currency offset and
 * tells the store service. Event and dialog callbacks hold an Engine::Ref, so they do nothing once
 * the screen is gone. The section scrolls wait until the store is the current screen and then
 * share one movement routine.
 */
#include "store/screens/StoreScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/StoreCurrencyCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/SeasonProgress.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/StoreState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "store/StoreCurrencyCards.h"
#include "store/ports/StorePurchasing.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"

namespace {

using Moorfield::Core::Debug;

ScreenServices StoreServices() {
    return ScreenServices::Current();
}

// The player's progress record of a content; null without a loaded player.
std::shared_ptr<UserProgressData> ProgressOf(UserDataContent mode) {
    // Any content other than the time-limited event is read as the permanent game, so there are
    // just two records to choose from.
    return PlayerRecordSources::Progress(mode == UserDataContent::TimeLimitedEvent
                                             ? UserDataContent::TimeLimitedEvent
                                             : UserDataContent::Permanent);
}

// Falls back to the scroller's own rectangle when no viewport is set. The result can still be
// null, which CentringTarget checks.
const Engine::RectTransform* ViewOfScroller(const Engine::ScrollRect& scroller) {
    if (const Engine::RectTransform* viewport = scroller.viewport.Get())
        return viewport;
    return scroller.node()->GetComponent<Engine::RectTransform>();
}

// The vertical position (1 the top) that brings the node's centre to the view's
// centre, as far as the content can scroll; none when it cannot scroll.
std::optional<float> CentringTarget(const Engine::ScrollRect& scroller, const Engine::Node& target) {
    const Engine::RectTransform* content = scroller.content.Get();
    const Engine::RectTransform* view = ViewOfScroller(scroller);
    const auto* rect = target.GetComponent<Engine::RectTransform>();
    if (content == nullptr || view == nullptr || rect == nullptr)
        return std::nullopt;
    // All three rectangles are taken in world space, so their heights and positions can be
    // subtracted whatever the nesting of the nodes.
    const Engine::Rect area = content->WorldBounds(), shown = view->WorldBounds(), at = rect->WorldBounds();
    // The distance the content can travel. It is zero or negative when the content fits into the
    // view, and the negated test below also turns away NaN.
    const float range = area.height - shown.height;
    if (!(range > 0))
        return std::nullopt;
    // How far the node's centre lies below the top edge of the content.
    const float depth = area.yMax() - at.center().y;
    // With content 2000 high, a view of 500 and a node centre 650 below the top, the range is 1500
    // and the position is 1 - (650 - 250) / 1500, about 0.73.
    const float position = 1.0f - (depth - shown.height / 2) / range;
    // Tested before the clamp, because std::clamp would hand a NaN on to the scroller.
    if (!std::isfinite(position))
        return std::nullopt;
    // Nodes near an end cannot be centred: in the example above a centre only 100 below the top
    // gives 1.1, which becomes 1, the very top.
    return std::clamp(position, 0.0f, 1.0f);
}

}  // namespace

StoreScreen::Hooks& StoreScreen::hooks() {
    return Engine::Wired<Hooks>("store");
}

void StoreScreen::Awake() {
    // Both registrations must be undone in OnDestroy, since they are made with a plain pointer to
    // this screen.
    StoreScreenHost::Install(this);
    StoreSections::SetInstance(this);
    if (Engine::Button* close = _closeButton.Get()) {
        const Engine::Ref<StoreScreen> self(this);
        _closeClick = close->onClick.Subscribe([self] {
            if (StoreScreen* screen = self.Get())
                screen->onCloseButtonPressed();
        });
    }
}

void StoreScreen::OnDestroy() {
    // The host is cleared only while it still names this screen, so one that was installed in the
    // meantime keeps its place.
    if (StoreScreenHost::Installed() == this)
        StoreScreenHost::Install(nullptr);
    // The sections' scrolls are this screen's while it lives.
    StoreSections::SetInstance(nullptr);
    // Assigning an empty subscription ends the old one, so none of these events calls into the
    // screen from here on.
    _cardsUpdated = {};
    _ascension = {};
    _zoltCoinsChanged = {};
    _contentChanged = {};
    _closeClick = {};
}

// Null when the hook is not set, so callers test the result before they use it.
StorePurchasing* StoreScreen::Store() const {
    return hooks().store ? hooks().store() : nullptr;
}

// The permanent game and the event keep their store state on separate progress records, so the
// result depends on the current content. It is null without a loaded player.
std::shared_ptr<StoreState> StoreScreen::CurrentStoreState() const {
    const ScreenServices services = StoreServices();
    const auto record = ProgressOf(services.Content());
    return record != nullptr ? record->storeState() : nullptr;
}

void StoreScreen::FollowStoreState(const std::shared_ptr<StoreState>& state) {
    // The old subscription is dropped before the null check, so a null state leaves the screen
    // following nothing instead of the previous content's cards.
    _cardsUpdated = {};
    _followedState = state;
    if (state == nullptr)
        return;
    const Engine::Ref<StoreScreen> self(this);
    _cardsUpdated = state->onCardsUpdated.Subscribe([self] {
        if (StoreScreen* screen = self.Get())
            screen->HandleCardsUpdated();
    });
}

// Sets the pack and its show flag together for the current promo configuration.
// CanShowFirstTimeBuyerPack reads both, so this has to run before the pack's card is updated.
void StoreScreen::TakeFirstTimeBuyerPack() {
    const ScreenServices services = StoreServices();
    const auto promos = services.data != nullptr ? services.data->promoConfigurationData() : nullptr;
    _firstTimeBuyerPackCardData = promos != nullptr ? promos->firstTimeBuyerPackData() : nullptr;
    _showFirstTimeBuyerPack = false;
    if (_firstTimeBuyerPackCardData == nullptr)
        return;
    // The pack's own values stand unless a replacement was chosen for it.
    const FirstTimeBuyerPackCardData::Settings& settings =
        _firstTimeBuyerPackCardData->GetFirstTimeBuyerPackABResource(
            hooks().chooseFirstTimeBuyerPackReplacement);
    // Without a replacement the pack may be shown; with one, its ShowPack value decides. The
    // season, goal and purchase conditions are checked separately in CanShowFirstTimeBuyerPack.
    _showFirstTimeBuyerPack = !settings.has_value() || settings->ShowPack;
}

void StoreScreen::Initialize() {
    const ScreenServices services = StoreServices();
    const Engine::Ref<StoreScreen> self(this);
    FollowStoreState(CurrentStoreState());
    // The season, player and content sources are each optional: a missing one leaves its
    // subscription empty and the sections are still filled.
    if (services.seasons != nullptr)
        _ascension = services.seasons->onAscensionStarted().Subscribe([self] {
            if (StoreScreen* screen = self.Get())
                screen->HandleNewSeason();
        });
    // This follows the user object that is current now; the subscription is not moved if another
    // one becomes current later.
    if (const std::shared_ptr<UserData> user = UserData::current())
        _zoltCoinsChanged = user->onZoltCoinsChanged.Subscribe([self](UserData&, double, double) {
            if (StoreScreen* screen = self.Get())
                screen->HandleZoltCoinsChanged();
        });
    if (services.content != nullptr)
        _contentChanged = services.content->onContentChanged().Subscribe(
            [self](UserDataContent now, UserDataContent before) {
                if (StoreScreen* screen = self.Get())
                    screen->HandleContentChanged(now, before);
            });
    // Comes before UpdateFirstTimeBuyerPack at the end, which would otherwise decide with no pack
    // and a stale flag.
    TakeFirstTimeBuyerPack();
    ClearAndSetUpZoltCoins();
    UpdateTimeSkips();
    SetUpSubscriptionBanner();
    SetUpOfferwallBanner();
    UpdateOfferWallBanner();
    UpdateLiquor();
    UpdateTrunkList();
    UpdateCards();
    UpdateFirstTimeBuyerPack();
}

void StoreScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    const ScreenServices services = StoreServices();
    // The HUD is shown unless the game screen manager asks for it to be hidden on the map; without
    // a manager it is shown.
    if (hooks().showHud)
        hooks().showHud(services.gameScreens == nullptr || !services.gameScreens->hideHudOnMap);
    // Stops a countdown that is still running, so that entering twice without an exit does not
    // leave two of them updating the same text.
    if (_cardTimerRoutine)
        StopRoutine(_cardTimerRoutine);
    _cardTimerRoutine = StartRoutine(CardTimerSequence());
    // The layout is rebuilt first because the normalized position is relative to the content's
    // height, which has to be up to date.
    if (Engine::ScrollRect* scroller = _screenScroller.Get()) {
        if (Engine::RectTransform* content = scroller->content.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        // The view ends at the top. Passing through the bottom makes the second call a real move
        // even when the view was at the top already.
        scroller->SetVerticalNormalizedPosition(0);
        scroller->SetVerticalNormalizedPosition(1);
    }
    SectionsOnScreenEnter();
    UpdateFirstTimeBuyerPack();
    if (hooks().updateStoreCardNotification)
        hooks().updateStoreCardNotification();
    if (Engine::ScrollRect* scroller = _screenScroller.Get())
        StartRoutine(FixScrollViewLegacy(scroller));
    // Raised last, so listeners find the sections entered and the scroll position reset.
    OnStoreScreenOpened.Invoke();
}

void StoreScreen::OnScreenExit() {
    if (_cardTimerRoutine)
        StopRoutine(_cardTimerRoutine);
    // The handle is emptied so that the next OnScreenEnter does not try to stop a routine that has
    // already been stopped.
    _cardTimerRoutine = {};
    // The refresh marker stays up for the rest of the visit in which the cards changed and is
    // taken down on leaving.
    if (Engine::Node* marker = _refreshCardsNotification.Get(); marker != nullptr && marker->activeSelf())
        marker->SetActive(false);
    if (hooks().resetCardsUpdatedFlag)
        hooks().resetCardsUpdatedFlag();
    SubscriptionBannerOnScreenExit();
    ScreenBase::OnScreenExit();
    OnStoreScreenClosed.Invoke();
}

void StoreScreen::OnUnobscured() {
    ScreenBase::OnUnobscured();
}

// ---- reactions --------------------------------------------------------------------------------

void StoreScreen::HandleCardsUpdated() {
    // The cards are rebuilt before the marker appears, so the player is pointed at the new cards
    // and not at the old ones.
    UpdateCards();
    ShowCardRefreshNotification();
}

void StoreScreen::HandleNewSeason() {
    UpdateTrunkList();
}

void StoreScreen::HandleZoltCoinsChanged() {
    UpdateCrateNotifications();
}

void StoreScreen::HandleContentChanged(UserDataContent newContent, UserDataContent oldContent) {
    (void)newContent;
    (void)oldContent;
    // An exception is logged here and does not reach the event that called. The steps after the
    // one that threw are not run.
    try {
        // The arguments are not needed because each step reads the current content itself. The
        // pack is taken first, as the steps below depend on it.
        TakeFirstTimeBuyerPack();
        UpdateCards();
        UpdateLiquor();
        // The old card has to go before the update, because UpdateFirstTimeBuyerPack keeps a card
        // that already exists and would leave the previous content's pack on screen.
        RemoveFirstTimeBuyerPackDisplay();
        UpdateFirstTimeBuyerPack();
        UpdateTrunkList();
        // Re-rolls of the new content's cards reach the screen, the old one's no longer do.
        FollowStoreState(CurrentStoreState());
    } catch (const std::exception& error) {
        Debug::LogError(std::string("StoreScreen.HandleContentChanged:\n") + error.what());
    }
}

void StoreScreen::ShowCardRefreshNotification() {
    if (Engine::Node* marker = _refreshCardsNotification.Get())
        marker->SetActive(true);
}

// ---- the first-time-buyer pack ----------------------------------------------------------------

bool StoreScreen::CanShowFirstTimeBuyerPack() const {
    // The pack is sold for real money, so it is not offered until the store service has been
    // initialized.
    const StorePurchasing* store = Store();
    if (store == nullptr || !store->initialized() || _firstTimeBuyerPackCardData == nullptr)
        return false;
    const ScreenServices services = StoreServices();
    const auto record = ProgressOf(services.Content());
    const auto promos = services.data != nullptr ? services.data->promoConfigurationData() : nullptr;
    // The purchase is noted on the progress record of the current content, so buying the pack in
    // one content does not by itself hide it in the other.
    if (record == nullptr || promos == nullptr || record->didPurchaseFirstTimeBuyerPack())
        return false;
    // Both limits are inclusive minimums: with a configured season of 2, a record at season index
    // 1 is turned away and one at index 2 passes.
    if (record->seasonIndex() < promos->firstTimeBuyerPackSeason())
        return false;
    if (record->goal() < promos->firstTimeBuyerPackCompletedGoals())
        return false;
    return _showFirstTimeBuyerPack;
}

void StoreScreen::UpdateFirstTimeBuyerPack() {
    if (CanShowFirstTimeBuyerPack()) {
        // An existing card is kept, so repeated updates do not stack several cards under the same
        // parent.
        if (_firstTimeBuyerDisplay.Get() != nullptr || !hooks().makeFirstTimeBuyerPackCard)
            return;
        const Engine::Ref<StoreScreen> self(this);
        // The callback lets the card ask for its own removal, and goes through the reference in
        // case the screen is gone by then.
        _firstTimeBuyerDisplay = hooks().makeFirstTimeBuyerPackCard(
            _firstTimeBuyerPackParent.Get(), _firstTimeBuyerPackCardData, [self] {
                if (StoreScreen* screen = self.Get())
                    screen->RemoveFirstTimeBuyerPackDisplay();
            });
        return;
    }
    // When the pack cannot be shown, an existing card is removed only if the pack was bought.
    // Other failed conditions, such as a store service that is not ready, leave it in place.
    const ScreenServices services = StoreServices();
    const auto record = ProgressOf(services.Content());
    if (record != nullptr && record->didPurchaseFirstTimeBuyerPack())
        RemoveFirstTimeBuyerPackDisplay();
}

void StoreScreen::RemoveFirstTimeBuyerPackDisplay() {
    if (Engine::Node* card = _firstTimeBuyerDisplay.Get())
        Engine::Node::Destroy(card);
    // Cleared so that UpdateFirstTimeBuyerPack finds no card and can make a new one.
    _firstTimeBuyerDisplay = nullptr;
}

// ---- purchases --------------------------------------------------------------------------------

PurchaseArgs StoreScreen::GetPurchaseArgs(int32_t quantity) {
    // The user level is the player's main-game season, counted from 1.
    const auto permanent = ProgressOf(UserDataContent::Permanent);
    // Season index 0 is sent as level 1, and so is a missing player. The sum is made in 64 bits so
    // the largest index cannot overflow.
    const int64_t season = permanent != nullptr ? int64_t(permanent->seasonIndex()) + 1 : 1;
    const Engine::Ref<StoreScreen> self(this);
    return PurchaseArgs(
        quantity, std::to_string(season),
        [self](const std::string& referenceId, std::shared_ptr<PlatformProduct> product, bool usedHandler) {
            if (StoreScreen* screen = self.Get())
                screen->OnPurchaseComplete(referenceId, product, usedHandler);
        },
        nullptr, "");
}

void StoreScreen::OnPurchaseComplete(const std::string& referenceId,
                                     const std::shared_ptr<PlatformProduct>& product,
                                     bool usedFulfillmentHandler) {
    (void)referenceId;
    // A purchase that went through a fulfillment handler is not granted here, which keeps it from
    // being credited twice.
    if (usedFulfillmentHandler || product == nullptr)
        return;
    const ScreenServices services = StoreServices();
    StorePurchasing* store = Store();
    const auto configuration = services.data != nullptr ? services.data->storeConfigurationData : nullptr;
    if (store == nullptr || configuration == nullptr || services.wallet == nullptr)
        return;
    const std::string productId = product->storeSpecificId();
    const std::string name = store->GetProductDataReferenceName(productId);
    const FirstTimeBuyerPackCardData* pack = _firstTimeBuyerPackCardData.get();
    // Gives the configuration a way to compare product ids that only the store can resolve. Cards
    // that are not StoreZoltCoinsCardData yield an empty id.
    const StoreConfigurationData::ProductIdOf productIdOf = [store](const ZoltCoinsCardData& card) {
        const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(&card);
        return pack != nullptr ? StoreCurrencyCards::GetProductID(*pack, *store) : std::string();
    };
    // Points into the configuration or the pack without owning it. The search goes by reference
    // name first and by product id only when that finds nothing.
    const IStoreCurrencyCardData* found = nullptr;
    if (!name.empty())
        found = configuration->GetStoreCurrencyData(name, pack);
    if (found == nullptr)
        found = configuration->GetStoreCurrencyDataByID(productId, pack, productIdOf);
    if (found == nullptr) {
        Debug::LogError(std::string(kLogTag) + "no currency card for the purchase of " + productId +
                        ": nothing granted");
        return;
    }
    // The card is the configuration's (or the pack's): hold its owner while it is shown.
    _purchaseData = found == pack
                        ? std::shared_ptr<const IStoreCurrencyCardData>(_firstTimeBuyerPackCardData, found)
                        : std::shared_ptr<const IStoreCurrencyCardData>(configuration, found);
    // An amount that cannot be granted leaves the optional empty; the purchase then stops before
    // the wallet is touched and the held card is released.
    const std::optional<double> amount =
        PurchaseAmounts::Grantable(_purchaseData->rewardQuantity(), "the pack " + _purchaseData->dataName());
    if (!amount) {
        _purchaseData = nullptr;
        return;
    }
    const UserDataCurrency currency = _purchaseData->rewardCurrency();
    CurrencyChangeOptions options;
    options.sendTelvarEvent = true;
    options.source = "In-App Purchase";
    options.subSource = product->transactionID();
    options.itemType = CurrencyEnumName(currency) + " Bundle";
    options.itemName = _purchaseData->dataName();
    // The wallet is credited before the dialog opens, so the player has the currency even if the
    // dialog never appears or is never closed.
    services.wallet->AddCurrency(currency, *amount, options);
    auto* offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
    // The offset mirrors the credit until the dialog is done: a grant of 500 comes with an offset
    // of -500. A wallet without offsets gives group -1, meaning there is nothing to clear later.
    const int32_t group = offsets != nullptr ? offsets->AddCurrencyOffset(currency, -*amount, -1) : -1;
    ScreenManager* screens = services.screens;
    const Engine::Ref<StoreScreen> self(this);
    // With no dialog to wait for, the purchase is finished at once, so the offset does not stay
    // behind.
    if (screens == nullptr) {
        OnAllPurchasedItemsCollected(group);
        return;
    }
    screens->ShowDialogAsync(
        PurchaseSuccessfulDialog::DIALOG_NAME, true, false, [self, group](Engine::Component* component) {
            StoreScreen* screen = self.Get();
            auto* dialog = dynamic_cast<PurchaseSuccessfulDialog*>(component);
            // If the dialog cannot be used, the purchase is still finished while the screen lives,
            // for otherwise the offset would remain and the store service would not be told.
            if (screen == nullptr || dialog == nullptr || screen->_purchaseData == nullptr) {
                if (screen != nullptr)
                    screen->OnAllPurchasedItemsCollected(group);
                return;
            }
            // The dialog shares ownership of the card, and its callback carries the offset group
            // so that the right offset is cleared.
            dialog->Setup(
                screen->_purchaseData,
                [self, group] {
                    if (StoreScreen* alive = self.Get())
                        alive->OnAllPurchasedItemsCollected(group);
                },
                true);
        });
}

// The common end of a granted purchase, reached from the dialog or directly when none can be
// shown. The group id must be the one OnPurchaseComplete got, or -1 for none.
void StoreScreen::OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) {
    const ScreenServices services = StoreServices();
    if (auto* offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
        offsets != nullptr && currencyOffsetGroupId != -1)
        offsets->ClearCurrencyOffset(currencyOffsetGroupId);
    _purchaseData = nullptr;
    if (StorePurchasing* store = Store())
        store->OnPurchaseRewarded();
}

void StoreScreen::onCloseButtonPressed() {
    if (GameScreenManager* screens = StoreServices().gameScreens)
        screens->GoToPreviousScreen();
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
}

// ---- the re-roll countdown --------------------------------------------------------------------

void StoreScreen::UpdateCardTimer() {
    const std::shared_ptr<StoreState> state = CurrentStoreState();
    if (state == nullptr || state->resetTimer() == nullptr)
        return;
    // A remaining time longer than the default is not displayed: the last reset time is set anew
    // and the state refreshed before the text is written.
    if (state->IsRemainingTimeBiggerThanDefault()) {
        state->ResetLastStoreResetTime();
        state->Refresh();
        const ScreenServices services = StoreServices();
        // The event is reported under the time-limited content's name; the permanent game, or an
        // event without a progress record, is reported as "main".
        std::string source = "main";
        if (services.Content() == UserDataContent::TimeLimitedEvent)
            if (const auto progress = ProgressOf(UserDataContent::TimeLimitedEvent))
                source = progress->contentName();
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("StoreTimerReset", source));
    }
    // Fetched after the reset above, so the text does not come from a timer that the reset
    // replaced, and checked for null again for the same reason.
    const GameClockTriggers::TriggerPtr& timer = state->resetTimer();
    if (timer == nullptr)
        return;
    if (Engine::RichText* text = _cardTimerText.Get())
        text->SetText(FormattingUtilities::GetFormattedFriendlyTime(timer->remainingTime()));
}

// Updates before the first wait, so the countdown is right as soon as the screen is entered. The
// loop has no end of its own and relies on OnScreenExit to stop it.
Engine::Routine StoreScreen::CardTimerSequence() {
    while (true) {
        UpdateCardTimer();
        co_yield Engine::WaitForSeconds{kCardTimerStepSeconds};
    }
}

// ---- scrolling --------------------------------------------------------------------------------

bool StoreScreen::isScrolling() const {
    // True only during the movement itself; a section scroll that is still waiting for the store
    // or for its delay does not count.
    return _scrollingRoutine && !_scrollingRoutine.IsDone();
}

Engine::RoutineHandle StoreScreen::ScrollToFrame(Engine::Node* target) {
    // A new request replaces the running movement, since two routines would set different
    // positions on the same scroller.
    if (_scrollingRoutine)
        StopRoutine(_scrollingRoutine);
    _scrollingRoutine = StartRoutine(ScrollToCenter(target));
    return _scrollingRoutine;
}

Engine::Routine StoreScreen::ScrollToCenter(Engine::Node* target) {
    // The node and the scroller are held by reference because either can be destroyed while the
    // routine is suspended.
    const Engine::Ref<Engine::Node> node(target);
    const Engine::Ref<Engine::ScrollRect> scroller(_screenScroller.Get());
    Engine::ScrollRect* view = scroller.Get();
    if (view == nullptr || node.Get() == nullptr)
        co_return;
    // The goal is worked out once at the start, so layout changes during the movement do not shift
    // it. Without a goal the view stays where it is.
    const std::optional<float> target_ = CentringTarget(*view, *node.Get());
    const float start = view->verticalNormalizedPosition();
    const float goal = target_.value_or(start);
    // Also the duration in seconds: moving from 1 to 0.4 is a distance of 0.6, so a frame of 0.03
    // s adds 0.05 to t and the move takes about 0.6 s.
    const double distance = std::abs(double(goal) - double(start));
    double t = 0;
    while (true) {
        // One normalized unit takes a second; no distance ends at the first resume.
        t = distance > 0 ? std::min(1.0, t + Engine::Time::deltaTime() / distance) : 1.0;
        Engine::ScrollRect* still = scroller.Get();
        if (still == nullptr)
            co_return;
        // Without curve keys the movement is linear. A curve gets t from 0 to 1 and should end at
        // 1 for the view to reach the goal.
        const float weight = _scrollCurve.keys.empty() ? float(t) : _scrollCurve.Evaluate(float(t));
        still->SetVerticalNormalizedPosition(start + (goal - start) * weight);
        // Tested after the position is set, so the last step at t = 1 is still applied.
        if (t >= 1)
            co_return;
        co_yield nullptr;
    }
}

Engine::Routine StoreScreen::WaitUntilStoreShown() {
    co_yield Engine::WaitForCondition{[] {
        // The hook, when set, decides alone. Otherwise the game screen manager is asked, and
        // without one the condition stays false and the wait goes on.
        if (hooks().storeIsCurrent)
            return hooks().storeIsCurrent();
        const GameScreenManager* screens = StoreServices().gameScreens;
        return screens != nullptr && screens->currentScreenID() == ScreenID::Store;
    }};
}

// The target is a function and not a node so that it is looked up after the wait, when the cards
// may have been rebuilt. A null result ends the routine without a scroll.
Engine::Routine StoreScreen::ScrollToSectionNode(std::function<Engine::Node*()> target) {
    co_yield std::make_shared<Engine::Routine>(WaitUntilStoreShown());
    if (Engine::Node* node = target ? target() : nullptr)
        co_yield ScrollToFrame(node);
}

Engine::Routine StoreScreen::ScrollToLiquorSection() {
    // The first card stands for the whole section. The lambda uses the screen directly, so the
    // routine must not be resumed after the screen is gone.
    return ScrollToSectionNode([this] { return LiquorCardNode(0); });
}

Engine::Routine StoreScreen::ScrollToZoltCoinsSection() {
    return ScrollToSectionNode([this] { return ZoltCoinsCardNode(0); });
}

void StoreScreen::StartScrollToZoltCoinsRoutine() {
    StartRoutine(ScrollToZoltCoinsSection());
}

void StoreScreen::StartScrollToSubscriptionSection() {
    StartRoutine(ScrollToSubscriptionSection());
}

Engine::Routine StoreScreen::ScrollToCharacterCardListRoutine(float delaySeconds) {
    co_yield std::make_shared<Engine::Routine>(WaitUntilStoreShown());
    // The delay counts from the moment the store is shown, not from the request; zero or less
    // skips it.
    if (delaySeconds > 0)
        co_yield Engine::WaitForSeconds{delaySeconds};
    if (Engine::Node* list = CardListNode())
        co_yield ScrollToFrame(list);
}

void StoreScreen::ScrollToCharacterCardList(float delaySeconds) {
    StartRoutine(ScrollToCharacterCardListRoutine(delaySeconds));
}

Engine::Routine StoreScreen::ScrollToTrunkListRoutine(float delaySeconds, CrateType crateType) {
    co_yield std::make_shared<Engine::Routine>(WaitUntilStoreShown());
    if (delaySeconds > 0)
        co_yield Engine::WaitForSeconds{delaySeconds};
    // Looked up after both waits, so the trunk found is the one on display then. A type without a
    // node causes no scroll.
    if (Engine::Node* node = TrunkObjectForType(crateType))
        co_yield ScrollToFrame(node);
}

void StoreScreen::ScrollToTrunkList(CrateType crateType, float delaySeconds) {
    StartRoutine(ScrollToTrunkListRoutine(delaySeconds, crateType));
}

Engine::Routine StoreScreen::ScrollToOfferwallBannerRoutine(float delaySeconds,
                                                            Engine::Ref<Engine::Node> banner,
                                                            std::function<void()> completion) {
    co_yield std::make_shared<Engine::Routine>(WaitUntilStoreShown());
    if (delaySeconds > 0)
        co_yield Engine::WaitForSeconds{delaySeconds};
    if (Engine::Node* node = banner.Get())
        co_yield ScrollToFrame(node);
    // Runs once the scroll has finished, and also when the banner was missing or destroyed and
    // nothing was scrolled.
    if (completion)
        completion();
}

void StoreScreen::ScrollToOfferwallBanner(float delaySeconds, Engine::Node* banner) {
    StartRoutine(ScrollToOfferwallBannerRoutine(delaySeconds, Engine::Ref<Engine::Node>(banner), nullptr));
}

void StoreScreen::ScrollToOfferwallBannerAndClick(float delaySeconds) {
    const Engine::Ref<StoreScreen> self(this);
    // The banner is chosen at the time of the call, unlike the card scrolls. If it is not shown
    // now there is no scroll, but the press is still carried out after the waits.
    Engine::Node* banner = OfferwallBannerShown() ? OfferwallBannerNode() : nullptr;
    StartRoutine(ScrollToOfferwallBannerRoutine(delaySeconds, Engine::Ref<Engine::Node>(banner), [self] {
        if (StoreScreen* screen = self.Get())
            screen->PressOfferwallBanner();
    }));
}

// ---- card look-ups ----------------------------------------------------------------------------

Engine::Node* StoreScreen::GetTrunkCard(const CrateData* crate) const {
    return TrunkCardFor(crate);
}

// The index counts from 0, as in ScrollToLiquorSection, where card 0 is the scroll target. Callers
// must be ready for a null node.
Engine::Node* StoreScreen::GetLiquorCard(int32_t index) const {
    return LiquorCardNode(index);
}

// Uses the same look-up as ScrollToZoltCoinsSection. Cards can be rebuilt, so a caller that waits
// should ask again instead of keeping the pointer.
Engine::Node* StoreScreen::GetZoltCoinsCard(int32_t index) const {
    return ZoltCoinsCardNode(index);
}

Engine::Node* StoreScreen::GetTimeSkipCard(int32_t index) const {
    return TimeSkipCardNode(index);
}
