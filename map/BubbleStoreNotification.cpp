/*
 * Decides whether the store bubble shows, and with which picture. TryActivate takes the decision
 * and ends in Hide or in Show, which records the target that OnStoreOpened later reads to pick
 * where the store scrolls. The facts come through tables of callbacks, where an unset yes/no rule
 * counts as false. A sale that starts while the bubble exists runs the same decision again.
 */
#include "map/BubbleStoreNotification.h"

#include <string>

#include "core/Debug.h"
#include "engine/Node.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;

namespace {

bool Ask(const std::function<bool()>& rule) {
    return rule && rule();
}

const char* TargetName(BubbleStoreNotification::Targets target) {
    return target == BubbleStoreNotification::Targets::TimerTrunk ? "TimerTrunk" : "OfferwallBanner";
}

}  // namespace

BubbleStoreNotification::SaleRules& BubbleStoreNotification::saleRules() {
    return Engine::Wired<SaleRules>("map");
}

void BubbleStoreNotification::RegisterType() {
    auto fields = SharedFields<BubbleStoreNotification>();
    fields.push_back(Engine::Fields::Field("trunk", &BubbleStoreNotification::trunk));
    fields.push_back(Engine::Fields::Field("gem", &BubbleStoreNotification::gem));
    Engine::Fields::Register<BubbleStoreNotification, Engine::SerializableComponent>(
        "BubbleStoreNotification", std::move(fields));
}

void BubbleStoreNotification::LogDecision(const std::string& text) {
    Debug::Log(std::string(kLogPrefix) + text);
}

void BubbleStoreNotification::OnStarted() {
    _currentTarget = Targets::TimerTrunk;
    if (!saleRules().offerwallSaleActivated)
        return;
    if (Engine::Subscribable<>* activated = saleRules().offerwallSaleActivated()) {
        Engine::Ref<BubbleStoreNotification> self(this);
        // The handler holds the bubble weakly, so a sale that starts after the bubble is gone does
        // nothing.
        subscriptions().push_back(activated->Subscribe([self] {
            if (BubbleStoreNotification* alive = self.Get())
                alive->OnOfferwallSaleActivated();
        }));
    }
}

// An unset season rule gives index 0, which blocks the sale. The index counts from 0 and
// kSaleSeason from 1: index 1 gives 2 < 3 and blocks, index 2 gives 3 and passes. The sum is
// 64-bit so that the largest index cannot overflow.
bool BubbleStoreNotification::SaleBlocked() const {
    const SaleRules& sale = saleRules();
    const int32_t seasonIndex = sale.seasonIndex ? sale.seasonIndex() : 0;
    return Ask(sale.offerwallSaleHasBeenSeen) || !Ask(sale.isSalesOn) || !Ask(sale.isConnected) ||
           static_cast<int64_t>(seasonIndex) + 1 < kSaleSeason;
}

void BubbleStoreNotification::TryActivate(ScreenID screen) {
    if (screen != ScreenID::Map) {
        LogDecision("TryActivate: deactivate bubble due to screen ID is not MAP");
        Hide();
        return;
    }
    const bool saleBlocked = SaleBlocked();
    // Before the first crate is collected in permanent content, the timer is not looked at: the
    // bubble can only advertise the sale.
    if (ContentIsPermanent() && Ask(rules().freeCrateNeverCollected)) {
        if (saleBlocked) {
            LogDecision("TryActivate: deactivate bubble due to not collected and sale is not activated");
            Hide();
        } else {
            LogDecision("TryActivate: activate Offerwall Banner");
            Show(Targets::OfferwallBanner);
        }
        return;
    }
    const double remaining = RemainingSeconds();
    // A ready crate wins over a running sale.
    if (remaining <= 0) {
        LogDecision("TryActivate: activate Timer Trunk");
        Show(Targets::TimerTrunk);
        return;
    }
    LogDecision("TryActivate: deactivate bubble due to total second is greater 0");
    // At most one trigger is kept, so repeated calls while the timer runs do not stack them.
    if (!crateReadyTrigger())
        CreateCrateReadyTrigger(remaining);
    if (saleBlocked) {
        LogDecision("TryActivate: deactivate bubble due to collected and sale is not activated");
        Hide();
    } else {
        LogDecision("TryActivate: activate Offerwall Banner");
        Show(Targets::OfferwallBanner);
    }
}

void BubbleStoreNotification::Show(Targets target) {
    if (Engine::Node* box = container.Get())
        box->SetActive(true);
    _currentTarget = target;
    LogDecision(std::string("Activate: current target is ") + TargetName(target));
    if (Engine::Node* crate = trunk.Get())
        crate->SetActive(target == Targets::TimerTrunk);
    if (Engine::Node* premium = gem.Get())
        premium->SetActive(target == Targets::OfferwallBanner);
}

void BubbleStoreNotification::OnStoreOpened() {
    // Returns before the write below, so only a visit to the banner marks the sale seen; from then
    // on SaleBlocked holds.
    if (_currentTarget == Targets::TimerTrunk) {
        if (rules().scrollToTrunkList)
            rules().scrollToTrunkList(storeScrollDelay);
        return;
    }
    if (saleRules().scrollToOfferwallBanner)
        saleRules().scrollToOfferwallBanner(storeScrollDelay);
    LogDecision("OnOfferwallSaleShowed: changing bool offerwallSaleHasBeenSeen to true");
    if (saleRules().setOfferwallSaleHasBeenSeen)
        saleRules().setOfferwallSaleHasBeenSeen(true);
}
