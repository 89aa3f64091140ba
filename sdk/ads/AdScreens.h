#pragma once
// What the ad network shows the player: the video (a picture, a countdown and
// a close button), the consent prompt of the GDPR region and the tracking
// prompt. The network asks; the answers come back through the callbacks,
// never inside the call that asked.
//
// OverlayAdScreens (sdk/ads/OverlayAdScreens.h) draws them on the engine's UI
// over everything. With no screens the local network plays the viewer itself
// (it watches every video to the end and agrees to every prompt), which is
// what tests and the headless programs use.
//
// Threading: main thread only.

#include <functional>
#include <string>

namespace Sdk::Ads {

struct VideoRequest {
    // "REWARDED" or "INTER".
    std::string adFormat;
    // The advertiser's line on the picture.
    std::string title;
    // Seconds until the close button appears (and, for a rewarded video, the reward).
    double countdownSeconds = 5;
    // The close button shows from the start (a player who leaves early).
    bool closableAtOnce = false;
};

class AdScreens {
public:
    virtual ~AdScreens() = default;
    // onCountdownEnded runs when the countdown completes (not after a close);
    // onClosed when the player taps the close button.
    virtual void ShowVideo(const VideoRequest& request, std::function<void()> onCountdownEnded,
                           std::function<void()> onClosed) = 0;
    virtual void ShowConsentPrompt(std::function<void(bool agreed)> answered) = 0;
    virtual void ShowTrackingPrompt(std::function<void(bool allowed)> answered) = 0;
    // Removes whatever is shown; no callback follows.
    virtual void Withdraw() = 0;
};

}  // namespace Sdk::Ads
