#pragma once
// OfferwallCompleteDialog ("OfferwallCompleteDialog"): the claim of the offer
// wall's rewards. The map's reward button moves the queued rewards into
// processing and opens it with their total; its close (the OK button, the
// stock close, the back key) claims them exactly once: the offer wall pays
// the ZoltCoins and records the rewards paid in one save, and tells the
// backend they were consumed only after that save. The paid total flies as
// gems from the dialog's icon to the HUD (at most five), and the map's reward
// button checks its queue again.
//
// As a credit dialog it shows the total of the premium-currency credits of
// the provider's source ("trialPay"); the total it claims stays the one it was
// set up with.
//
// What it does of the offer wall and the HUD comes through its hooks,
// installed by the boot; without a claim hook a close claims nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "rewards/credits/CreditDialog.h"

class OfferwallCompleteDialog : public BaseCreditDialog {
public:
    static constexpr const char* DIALOG_NAME = "OfferwallCompleteDialog";
    static constexpr int32_t MaxGemsAmountToSpawn = 5;

    struct Hooks {
        // Pays the rewards in process once and records them paid; returns the ZoltCoins paid.
        std::function<int32_t()> claim;
        // The paid gems fly from the screen point (UI world space) to the HUD's balance.
        std::function<void(int32_t paid, int32_t gems, Engine::Vector3 from)> flyGems;
        // The analytics action "offerWall_claim" (source "Tapjoy").
        std::function<void()> sendClaimAction;
        // After the close: the map's reward button checks the queue again.
        std::function<void()> activateRewardButton;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _amountText, _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton;
    // Where the gems fly from.
    Engine::NodeReference _icon;

    void Setup(int32_t totalRewardsAmount);
    void Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) override;
    void HandleCloseButtonPress() override;

    int32_t totalRewardsAmount() const { return _totalRewardsAmount; }
    bool claimed() const { return _claimed; }
    // The gems a total spawns: one per whole step below the smaller of the total and five.
    static int32_t GemsFor(double total);

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    void ShowTexts(int32_t amount);
    void Claim();

    int32_t _totalRewardsAmount = 0;
    bool _claimed = false;
    Engine::Subscription _okClick;
};
