/*
 * Pays a one-time currency reward and reports it in a dialog, reaching the player state, the
 * amount, the payer and the dialog through hooks. A payment has a fixed order: check state, payer
 * and amount, mark the reward as received, grant it, then show the message, whose closing runs the
 * caller's completion. Paths that pay nothing still run that completion, because the log-in flow
 * waits for it. Install binds this object into the connect service's hooks, with a lifetime watch
 * for calls that come after it is gone.
 */
#include "backend/FacebookConnectReward.h"

#include <cmath>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Format.h"
#include "player/ports/RewardGrants.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/UserData.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

const FacebookFriendsConfigurationData* Settings() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->facebookFriendsConfigurationData.get() : nullptr;
}

std::string ZoltCoinsName() {
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(DataTexts::currencyZoltCoins).GetLocalized()
                            : std::string("ZoltCoins");
}

// Calls onClosed at once when there is no screen manager or the component is not a BasicDialog, so
// a caller waiting for the close is not left hanging.
void ShowOnScreens(const std::string& title, const std::string& message, std::function<void()> onClosed) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Moorfield::Core::Debug::LogError("[FacebookConnectReward] No screen manager for the reward dialog.");
        if (onClosed)
            onClosed();
        return;
    }
    screens->ShowDialogAsync("BasicDialog", true, false, [title, message, onClosed](Engine::Component* c) {
        auto* dialog = dynamic_cast<BasicDialog*>(c);
        if (dialog == nullptr) {
            if (onClosed)
                onClosed();
            return;
        }
        dialog->Initialize(title, message, "OK", {}, {}, true, false, true);
        // Release detaches the handler from the temporary subscription, which would otherwise end
        // with this statement.
        if (onClosed)
            (void)dialog->onClosed.Subscribe([onClosed](DialogBase*) { onClosed(); }).Release();
    });
}

}  // namespace

FacebookConnectReward::FacebookConnectReward(Hooks hooks) : _hooks(std::move(hooks)) {
    // Only hooks left empty get a default. The defaults look up the player and the settings on
    // each call, so a change of player is picked up. The grants hook has no default.
    if (!_hooks.state)
        _hooks.state = [] {
            const std::shared_ptr<UserData> player = UserData::current();
            return player ? player->facebookConnectState() : nullptr;
        };
    if (!_hooks.amount)
        _hooks.amount = [] {
            const FacebookFriendsConfigurationData* settings = Settings();
            return settings != nullptr ? double(settings->connectCreditAmount()) : 0.0;
        };
    if (!_hooks.showDialog)
        _hooks.showDialog = ShowOnScreens;
}

FacebookConnectReward::~FacebookConnectReward() {
    _lifetime.End();
}

std::shared_ptr<FacebookConnectState> FacebookConnectReward::State() const {
    return _hooks.state ? _hooks.state() : nullptr;
}

bool FacebookConnectReward::creditReceived() const {
    const std::shared_ptr<FacebookConnectState> state = State();
    return state == nullptr || state->creditReceived();
}

void FacebookConnectReward::RewardPlayerConnectedToFacebook(std::function<void()> onComplete) {
    const std::shared_ptr<FacebookConnectState> state = State();
    RewardGrants* grants = _hooks.grants ? _hooks.grants() : nullptr;
    const double amount = _hooks.amount();
    // NaN compares false with <= 0 and infinity is above 0, so both need the isfinite test. An
    // amount of 0, the default hook's answer without settings, is rejected with the state
    // unmarked, so a later log-in tries again.
    if (state == nullptr || state->creditReceived() || grants == nullptr || !std::isfinite(amount) ||
        amount <= 0) {
        // Logs only when a reward was still due; no player state or a reward already received is a
        // quiet end.
        if (state != nullptr && !state->creditReceived())
            Moorfield::Core::Debug::LogError(
                grants == nullptr
                    ? "[FacebookConnectReward] No reward grants to pay the connect reward through."
                    : "[FacebookConnectReward] The connect reward's amount is not a positive "
                      "number; nothing is paid.");
        if (onComplete)
            onComplete();
        return;
    }
    const std::string name = ZoltCoinsName();
    const FacebookFriendsConfigurationData* settings = Settings();
    const std::string message =
        settings != nullptr ? settings->creditReceivedDialogMessageFormat().FormatLocalized(amount, name)
                            : Engine::Format("{0} {1}", amount, name);
    // Received first: whatever happens next, the reward is never given twice.
    state->SetCreditReceived(true);
    grants->GrantCurrency(
        UserDataCurrency::ZoltCoins, amount,
        {.source = "Incent", .subSource = "facebook connect", .itemType = "Incent", .itemName = name});
    auto alive = _lifetime.Watch();
    _hooks.showDialog(name, message, [alive, onComplete] {
        if (alive && onComplete)
            onComplete();
    });
}

// Must run before the hooks are handed to FacebookConnectService, which takes them by value and
// would not see later changes. Once this object is gone, the check answers true so that no payment
// is tried, and the reward hook just completes the log-in flow.
void FacebookConnectReward::Install(FacebookConnectService::Hooks& hooks) {
    auto alive = _lifetime.Watch();
    hooks.creditReceived = [this, alive] { return !alive || creditReceived(); };
    hooks.rewardPlayer = [this, alive](FacebookConnectService::Done onComplete) {
        if (alive)
            RewardPlayerConnectedToFacebook(std::move(onComplete));
        else if (onComplete)
            onComplete();
    };
}
