/*
 * Draws one reward and carries it through to a single call of the feature's callback.
 * DetermineReward resets the state, then either pays at once or opens the offer, whose answers
 * enter HandleOfferDeclined or HandleOfferAccepted; an accepted offer goes on through the
 * mediation's events and the delegate calls. These paths meet in DeliverReward, where
 * _rewardDelivered lets the first one through and turns later ones into no-ops. A shared_ptr must
 * own the object before DetermineReward runs, because the answers reach it through weak handles
 * and the video request is given a shared one.
 */
#include "ads/floating/FloatingAdRewarder.h"

#include "core/Debug.h"

namespace Features::FloatingAds {

FloatingAdRewarder::FloatingAdRewarder(RewardSettings settings, Sources sources)
    : _sources(std::move(sources)), _settings(std::move(settings)) {}

std::string FloatingAdRewarder::SubSource() const {
    const std::string eventId = _sources.eventId ? _sources.eventId() : std::string();
    return eventId.empty() ? "mainGame" : eventId;
}

std::string FloatingAdRewarder::Details() const {
    if (!_reward)
        return "no_curr";
    switch (_reward->currency()) {
        case UserDataCurrency::None:
            return "no_curr";
        case UserDataCurrency::Cash:
            return "idleCurrency";
        case UserDataCurrency::ZoltCoins:
            return "hardCurrency";
        case UserDataCurrency::Liquor:
            return "softCurrency";
        default:
            return "ERROR_curr";
    }
}

void FloatingAdRewarder::DetermineReward(RewardAvailable onRewardAvailable) {
    _rewardDelivered = false;
    _onRewardAvailable = std::move(onRewardAvailable);
    _reward.emplace(_settings, _sources.reward);
    AdVideos* mediation = _sources.mediation ? _sources.mediation() : nullptr;
    const bool videoReady = mediation && mediation->isAdAvailable();
    // The draw is the last operand, so a random number is used up only when a video and a dialog
    // are at hand. The comparison is strict: with a chance of 30, a draw of 29.9 makes the offer
    // and a draw of 30 pays the base amount.
    const bool offered = videoReady && _sources.openOfferDialog &&
                         FloatingAdReward::DrawBelow(_sources.reward.unit, 100.0f) < _reward->adChance();
    if (!offered) {
        DeliverReward();
        return;
    }
    std::weak_ptr<FloatingAdRewarder> self = weak_from_this();
    // The dialog may outlive the rewarder, so each answer locks a weak handle and does nothing
    // once the object is gone.
    const auto call = [self](void (FloatingAdRewarder::*step)()) {
        return [self, step] {
            if (auto rewarder = self.lock())
                (rewarder.get()->*step)();
        };
    };
    _sources.openOfferDialog(*_reward, call(&FloatingAdRewarder::HandleOfferDeclined),
                             call(&FloatingAdRewarder::HandleOfferAccepted));
}

void FloatingAdRewarder::DeliverReward() {
    if (_rewardDelivered || !_reward)
        return;
    // Set before the callback runs, so a delivery started from inside it returns at the check
    // above.
    _rewardDelivered = true;
    _videoStarted = {};
    _videoClosed = {};
    // The callback may let go of this rewarder: keep what it needs.
    const RewardAvailable callback = _onRewardAvailable;
    const FloatingAdReward reward = *_reward;
    DEBUG_LOG_FORMAT("#FloatingAd# reward delivered: {0} of currency {1}{2}", reward.amount(),
                     static_cast<int32_t>(reward.currency()), reward.adWatched() ? " (video watched)" : "");
    if (callback)
        callback(reward);
}

void FloatingAdRewarder::HandleOfferDeclined() {
    if (_sources.sendAction)
        _sources.sendAction("Video Ad Declined", Source(), SubSource(), Details());
    DeliverReward();
}

void FloatingAdRewarder::HandleOfferAccepted() {
    if (_sources.sendAction)
        _sources.sendAction("Video Ad Accepted", Source(), SubSource(), Details());
    AdVideos* mediation = _sources.mediation ? _sources.mediation() : nullptr;
    if (!mediation || !mediation->isInitialized()) {
        // No video can be asked for: the player still gets the base amount.
        Moorfield::Core::Debug::LogError(
            "#FloatingAd#no ad mediation for the accepted video; the base reward is paid");
        DeliverReward();
        return;
    }
    std::weak_ptr<FloatingAdRewarder> self = weak_from_this();
    // Subscribed before the video is asked for, so that a start raised during ShowRewardedVideoAd
    // is caught too.
    _videoStarted = mediation->onVideoStarted().Subscribe([self, mediation] {
        auto rewarder = self.lock();
        if (!rewarder)
            return;
        rewarder->_videoStarted = {};
        rewarder->_videoClosed = mediation->onVideoClosed().Subscribe([self] {
            if (auto closed = self.lock()) {
                closed->_videoClosed = {};
                closed->DeliverReward();
            }
        });
    });
    const std::string placement = mediation->GetAdPlacementName(kPlacementTrigger);
    mediation->ShowRewardedVideoAd("", placement, shared_from_this(), Details());
}

void FloatingAdRewarder::GiveVideoReward(bool) {
    // A reward reported after the closing changes nothing, since the base amount has gone out by
    // then; the check also keeps reward() equal to what the callback received.
    if (_reward && !_rewardDelivered)
        _reward->EnableAdMultiplier();
    DeliverReward();
}

void FloatingAdRewarder::HandleVideoRewardFailed(const std::string& message) {
    if (_sources.notify)
        _sources.notify("FloatingAdReward HandleVideoRewardFailed: " + message);
    // The multiplier is set before the dialog opens, so a closing event that delivers while the
    // dialog is up pays the multiplied amount, and the dialog's answer then finds nothing to do.
    if (_reward && !_rewardDelivered)
        _reward->EnableAdMultiplier();
    if (!_sources.openVideoFailedDialog) {
        DeliverReward();
        return;
    }
    std::weak_ptr<FloatingAdRewarder> self = weak_from_this();
    _sources.openVideoFailedDialog([self] {
        if (auto rewarder = self.lock())
            rewarder->DeliverReward();
    });
}

}  // namespace Features::FloatingAds
