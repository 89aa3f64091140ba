#pragma once
// The renovation screen (ScreenID BusinessUpgrade): where the player renovates
// businesses. Two lists of panels: the businesses active in the current
// season, and the other businesses of the content. A panel's renovate button
// opens the confirmation ("UpgradeBusinessDialog") when the renovation is
// affordable; its upgrade button comes back to HandleUpgradePurchased, which
// renovates the business (AbstractBusiness::Upgrade) and starts its
// presentation: on the map for a business of the season's map, here with the
// off-season dialog for the others.
//
// The panels are rebuilt on the first entry, on a content change and at the
// start of an ascension; between entries each follows its own business.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "map/BusinessUpgradePanelItem.h"
#include "ui/ScreenBase.h"

class AbstractBusinessData;
class BusinessData;
class HudManager;

class BusinessUpgradeList : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    // An inactive panel inside the blueprint, copied once per business.
    Engine::NodeReference _businessUpgradeBlueprint;
    Engine::NodeReference _businessUpgradeContainer;
    bool _showActiveBusinesses = true;

    void Setup(BusinessCallback onUpgradePressed);
    void Clear();
    void OnScreenEnter();
    BusinessUpgradePanelItem* GetBusinessPanelItemFromBusinessData(const AbstractBusinessData* data) const;
    std::vector<BusinessUpgradePanelItem*> panelItems() const;

    static void RegisterType();

private:
    std::vector<Engine::Ref<BusinessUpgradePanelItem>> _panelItems;
};

class BusinessUpgradeScreen : public ScreenBase {
public:
    struct Hooks {
        // The current season's active businesses, in season order; none: no
        // business counts as active.
        std::function<std::vector<std::shared_ptr<BusinessData>>()> activeBusinesses;
        // Plays a renovation on the map (the map screen shown first); none:
        // the renovation is not presented.
        std::function<void(const std::shared_ptr<Business>&)> presentOnMap;
    };
    static Hooks& hooks();
    // The season's active businesses through the hook.
    static std::vector<std::shared_ptr<BusinessData>> ActiveBusinesses();

    // --- set in the blueprint ---
    Engine::ComponentReference<BusinessUpgradeList> _activeBusinessList, _lockedBusinessList;
    Engine::ComponentReference<Engine::ScrollRect> _screenScroller;
    Engine::ComponentReference<Engine::RichText> _businessCountText;
    Engine::ComponentReference<Engine::Button> _closeButton;

    Engine::Button* closeButton() const { return _closeButton.Get(); }

    void OnScreenEnter() override;
    void SetupHud();
    void UpdateHud();
    void HandleNewSeason() { SetupHud(); }
    void HandleContentChanged();
    // Opens the confirmation for an affordable renovation.
    void HandleUpgradePressed(const std::shared_ptr<Business>& business);
    // Renovates the business and starts its presentation.
    void HandleUpgradePurchased(const std::shared_ptr<Business>& business);
    void onCloseButtonPressed();
    BusinessUpgradePanelItem* GetBusinessPanelItemFromBusinessData(const AbstractBusinessData* data) const;
    static constexpr double kScrollToFrameSeconds = 0.4;
    // Scrolls the list until the node stands in the middle of its view (as
    // far as the list goes); a running scroll stops and its `done` runs
    // first. `done` runs once the list is there.
    void ScrollToFrame(Engine::Node* target, std::function<void()> done);
    // Presents a renovation of a business that is not on the season's map.
    Engine::Routine ShowBusinessUpgrade(std::shared_ptr<Business> business);

    static void RegisterType();

protected:
    void Initialize() override;
    void Awake() override;
    void OnDestroy() override;

private:
    HudManager* Hud() const;
    Engine::Routine ScrollToTopAfterLayout(Engine::ScrollRect* scroller);
    BusinessCallback PressedCallback();

    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _closeClick;
    Engine::RoutineHandle _scrollToFrame;
    std::function<void()> _scrollDone;
};

// Registers the renovation screen's components. Idempotent.
void RegisterBusinessUpgradeScreenTypes();
