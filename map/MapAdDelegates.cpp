/*
 * Passes the outcome of a video on to the feature that asked for it, if that feature is still
 * there. Reward and failure share one flag that is never cleared, so whichever comes first
 * decides, and each video needs a new delegate.
 */
#include "map/MapAdDelegates.h"

#include "core/Debug.h"
#include "map/LiquorAdController.h"
#include "map/VideoAdButton.h"

using Moorfield::Core::Debug;

VideoAdButtonDelegate::VideoAdButtonDelegate(VideoAdButton& button) : _button(&button) {}

void VideoAdButtonDelegate::GiveVideoReward(bool hasError) {
    if (_settled)
        return;
    // Set before the button is called, so a call that comes back into this delegate meanwhile is
    // ignored. It is set also when the button has gone.
    _settled = true;
    VideoAdButton* button = _button.Get();
    if (button == nullptr) {
        Debug::Log(std::string("[VideoAd] ") + SOURCE +
                   ": the video paid after the button had gone; no bonus");
        return;
    }
    button->GiveVideoReward(hasError);
    Debug::Log(std::string("[VideoAd] ") + SOURCE + (hasError ? " credited an error" : " rewarded") +
               ": the ad bonus was extended");
}

void VideoAdButtonDelegate::HandleVideoRewardFailed(const std::string& message) {
    if (_settled)
        return;
    _settled = true;
    // A failure without a button passes silently; only a lost reward is logged.
    if (VideoAdButton* button = _button.Get())
        button->HandleVideoRewardFailed(message);
}

LiquorAdDelegate::LiquorAdDelegate(LiquorAdController& controller) : _controller(&controller) {}

// Defined here because the header only declares LiquorAdController and cannot reach its SOURCE.
std::string LiquorAdDelegate::Source() const {
    return LiquorAdController::SOURCE;
}

void LiquorAdDelegate::GiveVideoReward(bool hasError) {
    if (_settled)
        return;
    _settled = true;
    if (LiquorAdController* controller = _controller.Get())
        controller->GiveVideoReward(hasError);
    else
        Debug::Log("[LiquorAd] the video paid after the map had gone; no liquor");
}

void LiquorAdDelegate::HandleVideoRewardFailed(const std::string& message) {
    if (_settled)
        return;
    _settled = true;
    if (LiquorAdController* controller = _controller.Get())
        controller->HandleVideoRewardFailed(message);
}
