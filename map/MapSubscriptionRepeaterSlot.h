#pragma once
// MapSubscriptionRepeaterSlot: the store subscription repeater's place on the
// home map. Before the subscription it shows the character idle with an info
// sign, and a tap opens the subscription's purchase dialog; with the
// subscription it shows the running repeater with its timer and collect
// bubble, and a tap opens its info dialog. Both taps only raise
// SubscriptionEvents::onMapSubscriptionClicked; the subscription's controller
// answers with the dialog or the connection-error dialog.
//
// The slot is hidden while the remote feature flag is off, before the
// repeater's unlock season, and once the backend killed the feature.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Routine.h"
#include "map/MapRepeaterCharacterSlot.h"

class ContentMode;
class PlayerCollection;
class SeasonProgress;

class MapSubscriptionRepeaterSlot : public MapRepeaterCharacterSlot {
public:
    enum class SubscriptionRepeaterStates : int32_t {
        RequirementsNotMetToDisplay = 0,
        Deactivated = 1,
        Activated = 2,
    };

    // What the slot reads of the subscription feature; the boot installs it.
    struct Hooks {
        // The remote flag "SubscriptionEnabled"; none: on.
        std::function<bool()> featureEnabled;
        // The transaction id of this run's subscription purchase (analytics); none: empty.
        std::function<std::string()> initialSubscriptionOrderID;
        // The player's content mode, season and collection; none: the main game, season 1, nothing owned.
        std::function<ContentMode*()> content;
        std::function<SeasonProgress*()> season;
        std::function<PlayerCollection*()> collection;
    };
    static Hooks& hooks();

    static constexpr const char* ACTIVATED_STATE = "Activated";
    static constexpr bool DEACTIVATED = false;
    static constexpr bool ACTIVATED = true;
    static constexpr float kTapDebounceSeconds = 0.5f;

    // --- set in the editor ---
    Engine::NodeReference _repeaterCollectBubble;
    Engine::ComponentReference<Engine::Image> infoSign;

    void Setup(std::shared_ptr<AbstractCharacterData> characterData,
               bool isAutomatedBusinessTraveler) override;
    void Cleanup() override;
    void UpdateCharacterDisplay() override;
    void UpdateRepeaterDisplay() override {}
    void HandleRepeaterInfoButton() override;
    void HandleMapScreenRevealComplete() override;
    void HideInteractableAreasIfNoRepeater() override;
    void SetRepeater() override;

    std::string GetSourceForTelvarEvent() override { return "Subscription"; }
    std::string GetSubSourceForTelvarEvent() override;
    std::string GetItemTypeForTelvarEvent() override;
    std::string GetItemNameForTelvarCurrencyEvent() override;

    // Cleans up, then hides the slot (the feature was killed).
    void HideMapSlot();
    void ToggleInfoSign(bool state);
    void TryToSpawnRepeaterInSlot();
    void SetInfoBtnListener(std::function<void()> action);
    void DisplaySubscriptionStoreBanner();
    void DisplayInfoDialog();
    void HandleRepeaterStarted(const RepeaterData& repeater);
    void HandleRepeaterHasBeenLocked();

    SubscriptionRepeaterStates subscriptionRepeaterState() const { return _subscriptionRepeaterState; }
    bool hidden() const { return _hidden; }

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void UpdateSubscriptionRepeaterState();
    void SetAnimatorBool(const char* parameter, bool value);
    Engine::Routine ClearDebounceLater();
    void Raise(int32_t structure);

    bool _subscriptionMapButtonDisabledTemp = false;
    SubscriptionRepeaterStates _subscriptionRepeaterState =
        SubscriptionRepeaterStates::RequirementsNotMetToDisplay;
    bool _hidden = false;
    std::vector<Engine::Subscription> _ownSubscriptions;
    std::vector<Engine::Subscription> _tapListeners;
    std::vector<Engine::Subscription> _repeaterListeners;
};
