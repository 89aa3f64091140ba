#pragma once
// OverlayAdScreens: the ad network's screens drawn on the engine's UI over
// everything else, as a canvas of its own at the top of the sorting:
//
// - the video: a dark full-screen backdrop, the advertiser's picture, a line
//   of text, a countdown and, once the countdown has ended (at once for a
//   player scripted to leave early), a CLOSE button; a tap on it closes the ad;
// - the consent prompt and the tracking prompt: a small box with a title, a
//   line of explanation and two buttons.
//
// One screen shows at a time; a new request replaces the one shown (its
// callbacks never run). The nodes survive scene loads and go with Withdraw or
// the screens' destruction.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "sdk/ads/AdScreens.h"

namespace Engine {
class Node;
class Sprite;
}  // namespace Engine

namespace Sdk::Ads {

class OverlayAdScreens final : public AdScreens {
public:
    // Sorting order of the overlay's canvas: above every screen and dialog.
    static constexpr int32_t kSortingOrder = 30000;

    // `picture` gives the video's picture; null or an empty answer draws a
    // plain coloured panel.
    explicit OverlayAdScreens(std::function<std::shared_ptr<const Engine::Sprite>()> picture = {});
    ~OverlayAdScreens() override;

    void ShowVideo(const VideoRequest& request, std::function<void()> onCountdownEnded,
                   std::function<void()> onClosed) override;
    void ShowConsentPrompt(std::function<void(bool agreed)> answered) override;
    void ShowTrackingPrompt(std::function<void(bool allowed)> answered) override;
    void Withdraw() override;

    // The overlay's root while a screen shows; null otherwise.
    Engine::Node* shown() const;
    // The names of the buttons a tap may press: "Close", "Accept", "Decline".
    static constexpr const char* kCloseButton = "Close";
    static constexpr const char* kAcceptButton = "Accept";
    static constexpr const char* kDeclineButton = "Decline";

private:
    Engine::Node* NewRoot(const std::string& name);
    void Show(Engine::Node* root);
    void ShowPrompt(const std::string& name, const std::string& title, const std::string& message,
                    const std::string& accept, const std::string& decline,
                    std::function<void(bool)> answered);

    std::function<std::shared_ptr<const Engine::Sprite>()> picture_;
    Engine::Ref<Engine::Node> root_;
};

}  // namespace Sdk::Ads
