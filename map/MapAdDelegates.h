#pragma once
// The ad mediation's handlers of the map's two videos: the HUD's video button
// (the ad bonus) and Pemble's liquor ad. The mediation holds a handler until
// the video's outcome is settled, which may be after the map has gone (a
// reset, a scene change), so each holds only a weak handle to its feature:
// a handler whose feature has gone does nothing. Each settles once: a second
// reward or failure of the same video is ignored.
//
// Threading: main thread.

#include <string>

#include "ads/ports/AdVideos.h"
#include "engine/Object.h"

class LiquorAdController;
class VideoAdButton;

class VideoAdButtonDelegate final : public IAdMediationDelegate {
public:
    static constexpr const char* SOURCE = "profitMultiplierAd";

    explicit VideoAdButtonDelegate(VideoAdButton& button);

    std::string Source() const override { return SOURCE; }
    void GiveVideoReward(bool hasError) override;
    void HandleVideoRewardFailed(const std::string& message) override;

private:
    Engine::Ref<VideoAdButton> _button;
    bool _settled = false;
};

class LiquorAdDelegate final : public IAdMediationDelegate {
public:
    explicit LiquorAdDelegate(LiquorAdController& controller);

    std::string Source() const override;
    void GiveVideoReward(bool hasError) override;
    void HandleVideoRewardFailed(const std::string& message) override;

private:
    Engine::Ref<LiquorAdController> _controller;
    bool _settled = false;
};
