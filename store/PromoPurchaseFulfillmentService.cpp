/*
 * Gives the contents of bought promo packs, holding each pack until its content mode is current.
 * TryFulfillPurchase reads the verified reply; a fresh purchase goes straight to GrantPath, while
 * a restored one first passes through the RecoveryWait coroutine. GrantPath queues the pack, and
 * TryFulfillPending, which also runs on content switches once Initialize has subscribed, takes out
 * the packs that are due and passes them to Grant. Grant gives the items inside the callback of
 * the dialog request. A shared alive flag and a cancellation token tell loops and waits that the
 * service has gone.
 */
#include "store/PromoPurchaseFulfillmentService.h"

#include <cctype>
#include <exception>
#include <optional>
#include <utility>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Object.h"
#include "player/ports/ContentMode.h"
#include "rewards/RewardParserUtility.h"
#include "store/FulfillmentHelpers.h"
#include "store/ports/FulfillmentScreens.h"
#include "ui/ports/ScreenManager.h"

namespace Services {

using Features::Crates::Dialog::CrateDialog;
using Moorfield::Core::Debug;
using StoreFulfillment::From;

namespace {

// Comparing lengths first keeps the index valid for both strings. The casts matter because
// std::tolower is undefined for negative char values. "Promo" equals "promo", while "promos" fails
// on length.
bool PromoTextEqualsIgnoringCase(const std::string& text, const char* expected) {
    const std::string other(expected);
    if (text.size() != other.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

}  // namespace

PromoPurchaseFulfillmentService::PromoPurchaseFulfillmentService(StorePurchasing& store)
    : PromoPurchaseFulfillmentService(store, Sources()) {}

PromoPurchaseFulfillmentService::PromoPurchaseFulfillmentService(StorePurchasing& store, Sources sources)
    : _store(store),
      _sources(std::move(sources)),
      _onDisposeCancellationToken(Engine::CancellationTokenSource::CreateLinkedTokenSource(
          std::vector<Engine::CancellationToken>{Engine::ApplicationExitToken()})) {}

// The flag drops before the cancel, so a wait condition asked during Cancel already sees that the
// service is going. Code holding its own share of the flag can read it after the members are
// destroyed.
PromoPurchaseFulfillmentService::~PromoPurchaseFulfillmentService() {
    *_alive = false;
    _onDisposeCancellationToken->Cancel();
}

void PromoPurchaseFulfillmentService::Initialize() {
    if (_isInitialized)
        return;
    // The callback ignores the old and new modes it is given, because TryFulfillPending asks for
    // the current mode itself.
    if (ContentMode* content = From(_sources.contentMode))
        _contentChanged = content->onContentChanged().Subscribe(
            [this](UserDataContent, UserDataContent) { TryFulfillPending(); });
    else
        Debug::LogErrorFormat("#{0}# no content mode to watch: held promos wait for the next start", kLogTag);
    _isInitialized = true;
}

// Held purchases stay in the list. A later GrantPath still hands out those whose mode has become
// current.
void PromoPurchaseFulfillmentService::Reset() {
    _contentChanged = Engine::Subscription();
}

bool PromoPurchaseFulfillmentService::DoesFulfillProductType(const IVerifiableProduct* product) {
    return StoreFulfillment::IsProductOfTypes(
        product, {StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::EventPromo),
                  StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::Promo)});
}

UserDataContent PromoPurchaseFulfillmentService::CurrentContent() const {
    const ContentMode* content = From(_sources.contentMode);
    // With no content mode the answer is None, which matches no pack of a real mode, so such packs
    // stay held.
    return content != nullptr ? content->contentMode() : UserDataContent::None;
}

bool PromoPurchaseFulfillmentService::CanShowPrompt(UserDataContent contentMode) const {
    if (contentMode != CurrentContent())
        return false;
    // Without installed screens a restored purchase keeps waiting, although Grant itself can
    // manage without them.
    const FulfillmentScreens* screens = FulfillmentScreens::Installed();
    if (screens == nullptr)
        return false;
    // Any mode other than Permanent is asked about as an event mode.
    return contentMode == UserDataContent::Permanent ? screens->CanShowPermanentDialogOnMapScreen()
                                                     : screens->CanShowEventDialogOnMapScreen();
}

Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus
PromoPurchaseFulfillmentService::TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                                    VerifyReceiptResponseData receipt,
                                                    bool isPurchaseRecovery,
                                                    PurchaseFulfilledDelegate onPurchaseFulfilled) {
    if (!DoesFulfillProductType(product.get()))
        return FulfillmentStatus::IncompatibleType;
    const std::string promoId = product->referenceId();

    // Both the contents and the product type must be right; a reply failing either test does not
    // reach the normal grant.
    if (receipt.contentsList && PromoTextEqualsIgnoringCase(receipt.productType, "promo")) {
        const UserDataContent contentMode = RewardParserUtility::ParseContentMode(receipt.gameType);
        // Anything but "season" in any letter case, an empty text included, counts as Global.
        const PromoType promoType =
            PromoTextEqualsIgnoringCase(receipt.promoType, "season") ? PromoType::Season : PromoType::Global;
        // An absent main item count keeps every item.
        const int32_t mainItemCount = receipt.promoMainItemCount > 0 ? receipt.promoMainItemCount : 0;
        // The coroutine is detached, so Success is returned while the restored pack is still
        // waiting. A fresh pack of the other mode may likewise be just queued by then. Success
        // therefore means accepted; the delegate is what reports that the items were given.
        if (isPurchaseRecovery) {
            RecoveryWait(this, promoId, *receipt.contentsList, product, mainItemCount, contentMode, promoType,
                         onPurchaseFulfilled, _onDisposeCancellationToken->Token())
                .Forget();
        } else {
            GrantPath(promoId, *receipt.contentsList, product, mainItemCount, contentMode, promoType,
                      onPurchaseFulfilled);
        }
        // The pack has already been queued or set waiting at this point, so an empty id is logged
        // without stopping the grant.
        if (promoId.empty())
            Debug::LogErrorFormat("#{0}# : originalProductID is empty, please check if promo is set",
                                  kLogTag);
        return FulfillmentStatus::Success;
    }

    if (_sources.developmentBuild && PlatformUtility::isEditor()) {
        // The client's own promo data stands in for the reply's contents.
        if (PromoPurchaseMarks* marks = PromoPurchaseMarks::Installed()) {
            // Season is asked first and the first type with contents ends the loop, so an id known
            // to both types is not given twice.
            for (const PromoType type : {PromoType::Season, PromoType::Global}) {
                if (const std::optional<std::vector<ItemResponseData>> contents =
                        marks->GetPromoContents(type, promoId)) {
                    GrantPath(promoId, *contents, product, 0, CurrentContent(), type, onPurchaseFulfilled);
                    marks->TrySetAsPurchased(type, promoId);
                    break;
                }
            }
        }
    }
    Debug::LogErrorFormat("#{0}# the reply of {1} carries no promo contents: not granted", kLogTag,
                          product->productId());
    return FulfillmentStatus::Fail;
}

void PromoPurchaseFulfillmentService::GrantPath(const std::string& promoId,
                                                const std::vector<ItemResponseData>& items,
                                                const std::shared_ptr<IVerifiableProduct>& product,
                                                int32_t mainItemCount, UserDataContent contentMode,
                                                PromoType promoType,
                                                const PurchaseFulfilledDelegate& onFulfilled) {
    // The reply's items are parsed now, so a held entry carries everything its later grant needs.
    std::shared_ptr<Features::Crates::ICrateContent> crateContent =
        RewardParserUtility::ParseCrateData(items, contentMode, nullptr, mainItemCount);
    TelvarData telvar("In-App Purchase", product->transactionID(), product->gameProductType(),
                      product->productId(), 0);
    // A pack whose mode is already current is queued too and leaves the list again in the call
    // below. This gives one path for both cases, and packs held earlier that are due go first.
    _pendingFulfillments.push_back(PendingFulfillment{
        promoId, product, std::move(crateContent), std::move(telvar), contentMode, promoType, onFulfilled});
    TryFulfillPending();
}

void PromoPurchaseFulfillmentService::TryFulfillPending() {
    const UserDataContent current = CurrentContent();
    // Due entries are moved out before the first grant, because callbacks run by Grant may come
    // back here or add to the list, which would upset the iteration or give a pack twice. With
    // modes A, B, A held and A current, two entries move in order and B remains.
    std::vector<PendingFulfillment> due;
    for (auto it = _pendingFulfillments.begin(); it != _pendingFulfillments.end();) {
        if (it->contentMode == current) {
            due.push_back(std::move(*it));
            // erase returns the next position, so the iterator is advanced by hand just in the
            // other branch.
            it = _pendingFulfillments.erase(it);
        } else {
            ++it;
        }
    }
    // This local share keeps the flag readable if a callback destroys the service during a grant;
    // the member could no longer be read then.
    const std::shared_ptr<bool> alive = _alive;
    for (PendingFulfillment& entry : due) {
        // Entries left in the local list are dropped here without their delegates being called, so
        // they are not reported as fulfilled.
        if (!*alive)
            return;
        Grant(std::move(entry));
    }
}

void PromoPurchaseFulfillmentService::Grant(PendingFulfillment entry) {
    // The callback owns the entry and does not capture the service, so it can run after the
    // service has gone.
    auto onReady = [entry = std::move(entry)](Engine::Component* component) {
        CrateDialog::Items given;
        // A pack with no crate content gives no items but is still marked and reported below.
        if (entry.crateContent != nullptr) {
            for (const std::shared_ptr<CrateItemDataBase>& item : entry.crateContent->contents()) {
                if (item == nullptr)
                    continue;
                // The item is drawn once and that result serves both the reward and the dialog, so
                // the amount revealed is the amount given.
                DrawnCrateItem drawn = DrawCrateItem(item);
                item->RewardPlayer(drawn.quantity, entry.telvarData.sourceForTelvar,
                                   entry.telvarData.subSourceForTelvar, entry.telvarData.itemTypeForTelvar,
                                   entry.telvarData.itemNameForTelvar, 0, UserDataContent::None);
                given.push_back(std::move(drawn));
            }
        }
        // The order is items, mark, delegate, dialog. Nothing up to the delegate depends on the
        // dialog, so one that fails to open does not cost the player the items.
        if (PromoPurchaseMarks* marks = PromoPurchaseMarks::Installed())
            marks->TrySetAsPurchasedAsync(entry.promoType, entry.promoId, entry.contentMode);
        else
            Debug::LogErrorFormat("#{0}# no promotions to mark {1} bought on", kLogTag, entry.promoId);

        // The fulfilled callback may close what is open: the dialog is held by a watching handle.
        const Engine::Ref<CrateDialog> dialog(dynamic_cast<CrateDialog*>(component));
        if (entry.onPurchaseFulfilled)
            entry.onPurchaseFulfilled(entry.product);
        // Null here can mean that no crate dialog arrived or that the delegate just called
        // destroyed it, which is why the test comes after that call.
        if (dialog == nullptr) {
            Debug::LogErrorFormat("#{0}# the crate dialog did not open: {1} was given without it", kLogTag,
                                  entry.promoId);
            return;
        }
        TelvarData telvar = entry.telvarData;
        // The rewards must be copied before the list is moved into Show. The telvar data is a copy
        // as well, since the captured entry is const inside this lambda.
        telvar.rewards = given;
        dialog->Show(std::move(given), CrateDialog::ChestArt::Promo, CrateType::Promo, std::move(telvar),
                     true);
    };
    // Installed screens are preferred, then the screen manager. The callback is moved in just the
    // branch that is taken, so it is still whole for the direct call at the end.
    if (FulfillmentScreens* screens = FulfillmentScreens::Installed()) {
        screens->ShowDialogSync(CrateDialog::kDialogKey, false, false, std::move(onReady), -1);
    } else if (ScreenManager* manager = From(_sources.screens)) {
        manager->ShowDialogAsync(CrateDialog::kDialogKey, false, false, std::move(onReady), -1);
    } else {
        Debug::LogErrorFormat("#{0}# no screens to open the crate dialog on: the promo is given without it",
                              kLogTag);
        // Called with null, the callback still gives the items, marks the promo and reports it,
        // then stops before the reveal.
        onReady(nullptr);
    }
}

// The parameters are taken by value so that they live in the coroutine frame; references to the
// caller's variables would dangle once it suspends and the caller returns.
Engine::Async<void> PromoPurchaseFulfillmentService::RecoveryWait(
    PromoPurchaseFulfillmentService* self, std::string promoId, std::vector<ItemResponseData> items,
    std::shared_ptr<IVerifiableProduct> product, int32_t mainItemCount, UserDataContent contentMode,
    PromoType promoType, PurchaseFulfilledDelegate onFulfilled, Engine::CancellationToken token) {
    try {
        // This comes before the first use of self, which may be gone if the token is already
        // cancelled.
        if (token.IsCancellationRequested())
            co_return;
        // The token is cancelled when the service goes, so self is alive past each wait; the
        // condition watches the service itself, since it may be asked once more after it went.
        // The waits are named, not temporaries of the co_await: a temporary that the compiler
        // destroys twice across the suspension is how a wait would free its condition twice.
        std::function<bool()> mayShow = [self, contentMode, alive = std::weak_ptr<bool>(self->_alive)] {
            const std::shared_ptr<bool> living = alive.lock();
            // The order of the tests matters: self may be used only after the flag has shown the
            // service to be alive.
            return living != nullptr && *living && self->CanShowPrompt(contentMode);
        };
        Engine::FrameWait mapFree = Engine::WaitUntil(std::move(mayShow), token);
        co_await mapFree;
        Engine::MainThreadSwitch mainThread = Engine::SwitchToMainThread();
        co_await mainThread;
        // The token may have been cancelled during the switch, so it is checked once more before
        // self is used. The throw ends in the quiet catch below.
        token.ThrowIfCancellationRequested();
        // The mode may have changed since the condition held. GrantPath compares it again and then
        // merely holds the pack.
        self->GrantPath(promoId, items, product, mainItemCount, contentMode, promoType, onFulfilled);
    } catch (const Engine::OperationCanceledException&) {
        // Quitting or going: the purchase stays unconfirmed for the next start.
    } catch (const std::exception& exception) {
        // Nobody awaits this coroutine, so a failure has to be logged here to be noticed.
        Debug::LogErrorFormat("#{0}# the restored promo {1} was not granted: {2}", kLogTag, promoId,
                              exception.what());
    }
}

}  // namespace Services
