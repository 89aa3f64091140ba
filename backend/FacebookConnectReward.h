#pragma once
// FacebookConnectReward: the one-time reward for connecting the game to the
// social network, given at most once per saved game. It marks the reward as
// received in the player's saved state before the premium currency is granted
// (through the RewardGrants port), then shows what was given; the caller's
// completion runs when that dialog closes. It is the social connect service's
// reward hook (Install).
//
// An amount from the design data that is not a positive finite number pays
// nothing and leaves the reward to give (logged): the design data's fault must
// neither create nor take currency.
//
// Threading: main thread. A completion after the reward is gone does nothing.

#include <functional>
#include <memory>
#include <string>

#include "backend/FacebookConnectService.h"
#include "engine/Lifetime.h"

class FacebookConnectState;
class RewardGrants;

class FacebookConnectReward {
public:
    struct Hooks {
        // The player's saved connect state; by default the current player's.
        std::function<std::shared_ptr<FacebookConnectState>()> state;
        // The amount paid; by default the design data's connect credit amount.
        std::function<double()> amount;
        // The one way rewards are granted; none: nothing is paid (logged).
        std::function<RewardGrants*()> grants;
        // Shows what was given; onClosed runs when the dialog closes. By
        // default the stock message box on the screens.
        std::function<void(const std::string& title, const std::string& message,
                           std::function<void()> onClosed)>
            showDialog;
    };

    explicit FacebookConnectReward(Hooks hooks = {});
    ~FacebookConnectReward();
    FacebookConnectReward(const FacebookConnectReward&) = delete;
    FacebookConnectReward& operator=(const FacebookConnectReward&) = delete;

    // Whether the player has had the reward (true without a player: nothing to give to).
    bool creditReceived() const;
    void RewardPlayerConnectedToFacebook(std::function<void()> onComplete);

    // Makes this reward the service's credit check and reward.
    void Install(FacebookConnectService::Hooks& hooks);

private:
    std::shared_ptr<FacebookConnectState> State() const;

    Hooks _hooks;
    Engine::Lifetime _lifetime;
};
