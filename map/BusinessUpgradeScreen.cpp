/*
 * Fills a screen with one renovation panel per business, split into a list of active businesses
 * and a list of the remaining ones, and carries a renovation from tap to presentation. A panel's
 * tap opens the confirmation dialog, whose answer upgrades the business; the result is then shown
 * on the map for an active business, or in a dialog over its panel for another. Lists are cleared
 * and refilled whole when the content changes, so panels are held by weak references and looked up
 * again after any wait. Services are fetched at each use and may be absent.
 */
#include "map/BusinessUpgradeScreen.h"
#include "map/GameOffSeasonUpgradeDialog.h"

#include <utility>

#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "map/HudManager.h"
#include "map/ListScroll.h"
#include "player/ports/ContentMode.h"
#include "player/ports/SeasonProgress.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/ScreenManager.h"

using Features::Screens::CharacterScreen::UpgradeBusinessDialog;
using Moorfield::Core::Debug;

namespace {

constexpr const char* kLogBusinessUpgradeScreen = "[BusinessUpgradeScreen] ";

// Fetched anew on each call and returned by value, so callers see the services as they are at that
// moment. The members used as pointers are tested for null by the callers before use.
ScreenServices RenovationBusinessUpgradeScreen() {
    return ScreenServices::Current();
}

UserDataContent CurrentContentBusinessUpgradeScreen() {
    return RenovationBusinessUpgradeScreen().Content();
}

// Gives null in three cases that callers treat alike: no businesses service, no business for this
// data, or a business that is not of type Business.
std::shared_ptr<Business> PlayerBusinessOf(const BusinessData& data) {
    const PlayerBusinesses* businesses = RenovationBusinessUpgradeScreen().businesses;
    return businesses != nullptr ? std::dynamic_pointer_cast<Business>(businesses->GetBusinessFromData(data))
                                 : nullptr;
}

// Compares addresses, not names or contents: two separate records describing the same business do
// not match.
bool Contains(const std::vector<std::shared_ptr<BusinessData>>& list, const BusinessData* data) {
    for (const std::shared_ptr<BusinessData>& each : list)
        if (each.get() == data)
            return true;
    return false;
}

}  // namespace

// --- BusinessUpgradeList ---

void BusinessUpgradeList::Setup(BusinessCallback onUpgradePressed) {
    // Appends panels without removing earlier ones, so Clear must run before a second Setup or
    // every business would show twice. The two kinds of list split the data between them: with
    // five records of which two are active, the active list gets two panels and the other gets
    // three. When no active businesses are reported, the active list stays empty and the other
    // takes all the records.
    std::vector<std::shared_ptr<BusinessData>> businesses;
    const std::vector<std::shared_ptr<BusinessData>> active = BusinessUpgradeScreen::ActiveBusinesses();
    if (_showActiveBusinesses) {
        businesses = active;
    } else if (const DataManager* data = RenovationBusinessUpgradeScreen().data) {
        for (const std::shared_ptr<BusinessData>& each : data->allBusinessDatas())
            if (each && !Contains(active, each.get()))
                businesses.push_back(each);
    }
    const Engine::Node* blueprint = _businessUpgradeBlueprint.Get();
    Engine::Node* container = _businessUpgradeContainer.Get();
    // An unwired list is reported only when there was something to show; an empty one returns
    // silently.
    if (blueprint == nullptr || container == nullptr) {
        if (!businesses.empty())
            Debug::LogError(std::string(kLogBusinessUpgradeScreen) +
                            "the list has no panel blueprint or container");
        return;
    }
    for (const std::shared_ptr<BusinessData>& data : businesses) {
        const std::shared_ptr<Business> business = data ? PlayerBusinessOf(*data) : nullptr;
        // A missing record or business costs only its own panel; the loop goes on with the rest.
        if (!business) {
            Debug::LogWarning(std::string(kLogBusinessUpgradeScreen) + "the player has no business for " +
                              (data ? data->GetDataName() : std::string("(none)")) + ": no panel");
            continue;
        }
        Engine::Node* made = Engine::Documents::Clone(*blueprint, container);
        if (made == nullptr)
            continue;
        made->SetName(data->GetDataName());
        // The clone is switched on explicitly, so the blueprint itself can be kept inactive as a
        // template.
        made->SetActive(true);
        auto* panel = made->GetComponent<BusinessUpgradePanelItem>();
        if (panel == nullptr) {
            Debug::LogError(std::string(kLogBusinessUpgradeScreen) +
                            "the panel blueprint has no BusinessUpgradePanelItem");
            // The clone already sits in the container, so it has to be removed here or an empty,
            // unfilled panel would stay in the list.
            Engine::Node::Destroy(made);
            continue;
        }
        panel->Setup(business, onUpgradePressed);
        _panelItems.emplace_back(panel);
    }
}

void BusinessUpgradeList::Clear() {
    for (const Engine::Ref<BusinessUpgradePanelItem>& panel : _panelItems)
        if (BusinessUpgradePanelItem* alive = panel.Get()) {
            // Detaching comes before destroying, so the container no longer holds the old panel
            // when Setup adds new ones right after, whenever the destruction itself takes effect.
            // Panels that are already gone are skipped.
            Engine::Node* node = alive->node();
            node->SetParent(nullptr);
            Engine::Node::Destroy(node);
        }
    _panelItems.clear();
}

void BusinessUpgradeList::OnScreenEnter() {
    for (BusinessUpgradePanelItem* panel : panelItems())
        panel->OnScreenEnter();
}

// Returns plain pointers to the panels still alive at this moment. Use them at once and do not
// keep them: a content change destroys the panels behind them.
std::vector<BusinessUpgradePanelItem*> BusinessUpgradeList::panelItems() const {
    std::vector<BusinessUpgradePanelItem*> alive;
    for (const Engine::Ref<BusinessUpgradePanelItem>& panel : _panelItems)
        if (BusinessUpgradePanelItem* each = panel.Get())
            alive.push_back(each);
    return alive;
}

BusinessUpgradePanelItem* BusinessUpgradeList::GetBusinessPanelItemFromBusinessData(
    const AbstractBusinessData* data) const {
    // Matches by the address of the data record, so the caller has to pass the same record the
    // business holds. A panel without a business is passed over.
    for (BusinessUpgradePanelItem* panel : panelItems())
        if (panel->business() && panel->business()->abstractBusinessData().get() == data)
            return panel;
    return nullptr;
}

void BusinessUpgradeList::RegisterType() {
    using F = Engine::Fields;
    using D = BusinessUpgradeList;
    F::Register<D, Engine::SerializableComponent>(
        "BusinessUpgradeList", {F::Field("_businessUpgradeBlueprint", &D::_businessUpgradeBlueprint),
                                F::Field("_businessUpgradeContainer", &D::_businessUpgradeContainer),
                                F::Field("_showActiveBusinesses", &D::_showActiveBusinesses, true)});
}

// --- BusinessUpgradeScreen ---

BusinessUpgradeScreen::Hooks& BusinessUpgradeScreen::hooks() {
    return Engine::Wired<Hooks>("map");
}

// Without an installed hook the result is empty, which sends every business down the path for
// those that are not active, here and in HandleUpgradePurchased.
std::vector<std::shared_ptr<BusinessData>> BusinessUpgradeScreen::ActiveBusinesses() {
    if (hooks().activeBusinesses)
        return hooks().activeBusinesses();
    return {};
}

void BusinessUpgradeScreen::Awake() {
    _closeClick = DialogParts::OnClick(_closeButton, [this] { onCloseButtonPressed(); });
}

BusinessCallback BusinessUpgradeScreen::PressedCallback() {
    // Panels keep this callback, so it holds a weak reference to the screen; a tap after the
    // screen is gone does nothing.
    const Engine::Ref<BusinessUpgradeScreen> self(this);
    return [self](const std::shared_ptr<Business>& business) {
        if (BusinessUpgradeScreen* alive = self.Get())
            alive->HandleUpgradePressed(business);
    };
}

// Subscribes first and then builds the lists. Each call adds further subscriptions, so a second
// call on the same screen would make each event run its handler twice.
void BusinessUpgradeScreen::Initialize() {
    const Engine::Ref<BusinessUpgradeScreen> self(this);
    const ScreenServices services = RenovationBusinessUpgradeScreen();
    if (SeasonProgress* progress = services.seasons)
        _subscriptions.push_back(progress->onAscensionStarted().Subscribe([self] {
            if (BusinessUpgradeScreen* alive = self.Get())
                alive->HandleNewSeason();
        }));
    if (ContentMode* mode = services.content)
        _subscriptions.push_back(mode->onContentChanged().Subscribe([self](UserDataContent, UserDataContent) {
            if (BusinessUpgradeScreen* alive = self.Get())
                alive->HandleContentChanged();
        }));
    SetupHud();
}

void BusinessUpgradeScreen::SetupHud() {
    // Both lists are emptied before either is filled, because Setup only appends. Either list may
    // be unwired; the other still works.
    UpdateHud();
    BusinessUpgradeList* active = _activeBusinessList.Get();
    BusinessUpgradeList* locked = _lockedBusinessList.Get();
    if (active != nullptr)
        active->Clear();
    if (locked != nullptr)
        locked->Clear();
    if (active != nullptr)
        active->Setup(PressedCallback());
    if (locked != nullptr)
        locked->Setup(PressedCallback());
}

void BusinessUpgradeScreen::HandleContentChanged() {
    try {
        // An exception stops here instead of passing into the code that raised the content change.
        // The lists may then be left empty or partly filled, since clearing comes before filling.
        SetupHud();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("BusinessUpgradeScreen.HandleContentChanged:\n") + error.what());
    }
}

HudManager* BusinessUpgradeScreen::Hud() const {
    const GameScreenManager* screens = RenovationBusinessUpgradeScreen().gameScreens;
    return screens != nullptr && screens->node() != nullptr
               ? screens->node()->GetComponentInChildren<HudManager>()
               : nullptr;
}

void BusinessUpgradeScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    if (HudManager* hud = Hud()) {
        const GameScreenManager* screens = RenovationBusinessUpgradeScreen().gameScreens;
        // With hideHudOnMap set, both bars are told false; otherwise both are told true.
        const bool interact = screens == nullptr || !screens->hideHudOnMap;
        hud->ShowTopHud(interact);
        hud->ShowBottomHud(interact);
    }
    UpdateHud();
    if (BusinessUpgradeList* active = _activeBusinessList.Get())
        active->OnScreenEnter();
    if (BusinessUpgradeList* locked = _lockedBusinessList.Get())
        locked->OnScreenEnter();
    if (Engine::ScrollRect* scroller = _screenScroller.Get()) {
        // The panels were just made: their list's size is needed to find the top.
        if (Engine::RectTransform* content = scroller->content.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        // The position is moved to the bottom and back to the top, so the second call is a real
        // change even if the scroller already stood at 1. ScrollToTopAfterLayout repeats the move
        // to the top one step later.
        scroller->SetVerticalNormalizedPosition(0);
        scroller->SetVerticalNormalizedPosition(1);
        StartRoutine(FixScrollViewLegacy(scroller));
        StartRoutine(ScrollToTopAfterLayout(scroller));
    }
}

Engine::Routine BusinessUpgradeScreen::ScrollToTopAfterLayout(Engine::ScrollRect* scroller) {
    // The panels' sizes are laid out at the end of the entry's frame: the top
    // is only known then.
    const Engine::Ref<Engine::ScrollRect> watched(scroller);
    // The scroller can be destroyed during this wait, so only the weak reference is read
    // afterwards, not the parameter.
    co_yield nullptr;
    if (Engine::ScrollRect* view = watched.Get())
        view->SetVerticalNormalizedPosition(1);
}

void BusinessUpgradeScreen::UpdateHud() {
    int32_t purchased = 0, all = 0;
    if (const PlayerBusinesses* businesses = RenovationBusinessUpgradeScreen().businesses)
        for (const std::shared_ptr<Business>& business :
             businesses->GetBusinesses(CurrentContentBusinessUpgradeScreen())) {
            // A null entry still counts towards the total but not as purchased. Seven entries with
            // three purchased give "3/7"; without a businesses service the label reads "0/0".
            ++all;
            if (business && business->purchased())
                ++purchased;
        }
    DialogParts::SetLabel(_businessCountText, std::to_string(purchased) + "/" + std::to_string(all));
}

void BusinessUpgradeScreen::HandleUpgradePressed(const std::shared_ptr<Business>& business) {
    // The sound plays for every tap that arrives, even when no dialog can be opened.
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    ScreenManager* screens = RenovationBusinessUpgradeScreen().screens;
    if (screens == nullptr || !business)
        return;
    const Engine::Ref<BusinessUpgradeScreen> self(this);
    // The dialog arrives later through the callback, which keeps the business alive by its shared
    // pointer but the screen only weakly. Nothing is upgraded here: that waits until the dialog
    // calls back into HandleUpgradePurchased.
    screens->ShowDialogAsync(
        UpgradeBusinessDialog::kLookupKey, true, false,
        [self, business](Engine::Component* component) {
            auto* dialog = dynamic_cast<UpgradeBusinessDialog*>(component);
            if (dialog == nullptr)
                return;
            dialog->Setup(business, [self](const std::shared_ptr<Business>& renovated) {
                if (BusinessUpgradeScreen* alive = self.Get())
                    alive->HandleUpgradePurchased(renovated);
            });
        },
        0);
}

void BusinessUpgradeScreen::HandleUpgradePurchased(const std::shared_ptr<Business>& business) {
    if (!business)
        return;
    // Held: the renovation's events may rebuild the panels that pointed at it.
    const std::shared_ptr<Business> held = business;
    // Success is judged by comparing the level before and after. If it was 2 and is still 2 after
    // Upgrade, the renovation did not happen and nothing is presented.
    const int32_t before = held->cardUpgradeLevel();
    held->Upgrade(false);
    if (held->cardUpgradeLevel() == before) {
        Debug::LogWarning(std::string(kLogBusinessUpgradeScreen) + "the renovation of " + held->dataName() +
                          " did not happen");
        return;
    }
    BusinessData* data = held->businessData();
    // Asked after the upgrade, so the choice follows the list of active businesses as it stands
    // once the renovation's events have run.
    if (data != nullptr && Contains(ActiveBusinesses(), data)) {
        if (hooks().presentOnMap)
            hooks().presentOnMap(held);
        else
            Debug::LogWarning(std::string(kLogBusinessUpgradeScreen) + "no map to present the renovation on");
        return;
    }
    StartRoutine(ShowBusinessUpgrade(held));
}

Engine::Routine BusinessUpgradeScreen::ShowBusinessUpgrade(std::shared_ptr<Business> business) {
    // The panel is looked up only after this wait, so if the renovation caused the lists to be
    // rebuilt, the new panel is found rather than a destroyed one. The business is a by-value
    // parameter and so stays alive across the wait.
    co_yield nullptr;
    BusinessUpgradeList* locked = _lockedBusinessList.Get();
    BusinessUpgradePanelItem* panel =
        locked != nullptr && business ? locked->GetBusinessPanelItemFromBusinessData(business->businessData())
                                      : nullptr;
    if (panel == nullptr)
        co_return;
    ScreenManager* screens = RenovationBusinessUpgradeScreen().screens;
    if (screens == nullptr) {
        // No dialogs: the panel shows the new level through its own refresh.
        panel->Refresh();
        co_return;
    }
    // The dialog plays the renovation and refreshes the panel; either may be
    // gone by the time it is ready.
    const Engine::Ref<BusinessUpgradePanelItem> heldPanel(panel);
    // The dialog gets a null panel if the panel was destroyed in the meantime; the business is
    // still passed, as the callback owns a share of it.
    screens->ShowDialogAsync(
        GameOffSeasonUpgradeDialog::DIALOG_NAME, true, false,
        [business, heldPanel](Engine::Component* dialog) {
            if (auto* offSeason = dynamic_cast<GameOffSeasonUpgradeDialog*>(dialog))
                offSeason->Setup(business, heldPanel.Get(), false, nullptr);
        },
        -1);
    co_yield Engine::WaitForSeconds{1.0};
}

void BusinessUpgradeScreen::onCloseButtonPressed() {
    if (GameScreenManager* screens = RenovationBusinessUpgradeScreen().gameScreens)
        screens->ShowScreen(ScreenID::Map);
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
}

BusinessUpgradePanelItem* BusinessUpgradeScreen::GetBusinessPanelItemFromBusinessData(
    const AbstractBusinessData* data) const {
    // Searches the active list only: a business whose panel is in the other list gives null.
    // ShowBusinessUpgrade therefore asks that list directly.
    const BusinessUpgradeList* active = _activeBusinessList.Get();
    return active != nullptr ? active->GetBusinessPanelItemFromBusinessData(data) : nullptr;
}

void BusinessUpgradeScreen::OnDestroy() {
    // Ends the season and content handlers, so later events no longer reach this screen.
    _subscriptions.clear();
}

void BusinessUpgradeScreen::ScrollToFrame(Engine::Node* target, std::function<void()> done) {
    // A new scroll replaces the running one. The old routine is stopped first, then its waiting
    // callback is run at once, so whoever asked for the earlier scroll is not left waiting. The
    // exchange empties the slot before the call, so the same callback cannot run twice.
    StopRoutine(_scrollToFrame);
    if (auto pending = std::exchange(_scrollDone, nullptr))
        pending();
    _scrollDone = std::move(done);
    const Engine::Ref<BusinessUpgradeScreen> self(this);
    _scrollToFrame =
        StartRoutine(ListScroll::ScrollToCentre(_screenScroller.Get(), target, kScrollToFrameSeconds, [self] {
            // Takes the callback from the screen when the scroll ends; if the screen is gone by
            // then, the callback is not run.
            if (BusinessUpgradeScreen* screen = self.Get())
                if (auto finished = std::exchange(screen->_scrollDone, nullptr))
                    finished();
        }));
}

void BusinessUpgradeScreen::RegisterType() {
    using F = Engine::Fields;
    using D = BusinessUpgradeScreen;
    F::Register<D, Engine::SerializableComponent>(
        "BusinessUpgradeScreen",
        {F::Field("_activeBusinessList", &D::_activeBusinessList),
         F::Field("_lockedBusinessList", &D::_lockedBusinessList),
         F::Field("_screenScroller", &D::_screenScroller),
         F::Field("_businessCountText", &D::_businessCountText), F::Field("_closeButton", &D::_closeButton)});
}

void RegisterBusinessUpgradeScreenTypes() {
    // The static's initialiser runs on the first call only, so later calls register nothing again.
    static const bool once = [] {
        Features::Screens::CharacterScreen::UpgradeBusinessDialog::RegisterType();
        Features::Screens::CharacterScreen::BuyUpgradeBusinessDialog::RegisterType();
        RenovateButton::RegisterType();
        AssociatedCharacterItem::RegisterType();
        BusinessUpgradePanelItem::RegisterType();
        BusinessUpgradeList::RegisterType();
        BusinessUpgradeScreen::RegisterType();
        return true;
    }();
    (void)once;
}
