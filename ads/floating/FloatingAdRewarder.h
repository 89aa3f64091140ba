#pragma once
// FloatingAdRewarder: decides and delivers the reward of one caught floating
// ad. It draws the reward; when a rewarded video is ready and the offer draw
// falls below the currency's chance, it offers to multiply the reward by a
// video ("FloatingAdRewardDialog"), else it delivers the base amount at once.
// Declined, rewarded, closed early or failed, every path ends in exactly one
// delivery: a rewarded (or failed) video pays the multiplied amount, one closed
// before its reward the base amount. Without a mediation, or when the video
// cannot be asked for, the base amount is delivered at once.
//
// The mediation holds the rewarder (its video delegate) until the video's
// outcome is settled; the rewarder holds the feature's callback, which finds
// the feature through its own weak handle.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/floating/FloatingAdReward.h"
#include "ads/ports/AdVideos.h"
#include "engine/Event.h"

namespace Features::FloatingAds {

class FloatingAdRewarder : public IAdMediationDelegate,
                           public std::enable_shared_from_this<FloatingAdRewarder> {
public:
    struct Sources {
        FloatingAdReward::Sources reward;
        // The ad mediation; null while none runs.
        std::function<AdVideos*()> mediation;
        // Opens "FloatingAdRewardDialog" for the reward with its two answers.
        std::function<void(const FloatingAdReward&, std::function<void()> declined,
                           std::function<void()> accepted)>
            openOfferDialog;
        // The stock message dialog after a failed video; `done` runs on either button.
        std::function<void(std::function<void()> done)> openVideoFailedDialog;
        // The crash reporter's notice of a handled failure.
        std::function<void(const std::string& message)> notify;
        // The analytics action (action, source, sub-source, details).
        std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>
            sendAction;
        // The running event's id in the event content mode; empty in the main game.
        std::function<std::string()> eventId;
    };
    using RewardAvailable = std::function<void(const FloatingAdReward&)>;

    static constexpr const char* kPlacementTrigger = "FloatingAd";

    FloatingAdRewarder(RewardSettings settings, Sources sources);

    void DetermineReward(RewardAvailable onRewardAvailable);
    void DeliverReward();
    bool rewardDelivered() const { return _rewardDelivered; }
    const std::optional<FloatingAdReward>& reward() const { return _reward; }

    std::string Source() const override { return "floatingAd"; }
    std::string SubSource() const;
    std::string Details() const;
    void GiveVideoReward(bool hasError) override;
    void HandleVideoRewardFailed(const std::string& message) override;

    void HandleOfferDeclined();
    void HandleOfferAccepted();

private:
    Sources _sources;
    RewardSettings _settings;
    RewardAvailable _onRewardAvailable;
    std::optional<FloatingAdReward> _reward;
    bool _rewardDelivered = false;
    Engine::Subscription _videoStarted, _videoClosed;
};

}  // namespace Features::FloatingAds
