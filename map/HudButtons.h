#pragma once
// The small HUD buttons beside the screen buttons: help, leaderboard and the
// store button's badge holder.
//
// HelpButton opens the help dialog (from the HUD, so it does not lead back to
// the settings). LeaderboardButton opens the event leaderboard in an event and
// the friends leaderboard in the permanent game; offline it explains that the
// leaderboard needs a connection. Its badge stays on in an event until the
// player opened that leaderboard online.
//
// What the leaderboard needs of the connection tester, the event summary, the
// analytics, the event leaderboards and the platform comes through its rules,
// installed by the boot.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class Image;
class Sprite;
}  // namespace Engine

// Carries only the store button's badge.
class StoreButton : public Engine::SerializableComponent {
public:
    Engine::NodeReference notificationImage;

    static void RegisterType();
    void CheckNotifications() {}
};

class HelpButton : public Engine::SerializableComponent {
public:
    struct Rules {
        std::function<void()> playOpenMenu;
    };

    Engine::ComponentReference<Engine::Button> button;

    static Rules& rules();
    static void RegisterType();

    void HandleButtonPressed();

protected:
    void Awake() override;

private:
    Engine::Subscription _click;
};

class LeaderboardButton : public Engine::SerializableComponent {
public:
    struct Texts {
        std::string title, body, ok;
    };
    struct Rules {
        // ConnectionTester::isConnected and its status report; none: offline, not followed.
        std::function<bool()> isConnected;
        std::function<Engine::Subscribable<bool>*()> connectionStatusUpdate;
        // EventSummaryState::hasViewedLeaderboard and its write.
        std::function<bool()> hasViewedLeaderboard;
        std::function<void(bool)> setHasViewedLeaderboard;
        // GameContentModeEvent's action event.
        std::function<void(const std::string&)> sendContentModeAction;
        // LTE_Events::HudButtonClicked and LTE_Events::FacebookFriendsDialog.
        std::function<void()> raiseEventLeaderboard;
        std::function<void()> raiseFriendsLeaderboard;
        // The tracking authorisation is granted, or the platform is Android.
        std::function<bool()> friendsLeaderboardAllowed;
        // ScreenManager::ShowATTWarningDialog.
        std::function<void()> showTrackingWarning;
        // The no-connection texts: the leaderboard configuration's in an event
        // (true), else the friends configuration's; the OK text in both.
        std::function<Texts(bool)> noConnectionTexts;
    };

    static constexpr const char* kActionName = "leaderboardButton";

    // --- set in the scene ---
    Engine::NodeReference notification;
    std::shared_ptr<const Engine::Sprite> onlineStateSprite, offlineStateSprite;
    Engine::ComponentReference<Engine::Image> image;
    // What shows of the button (its face, whose button is pressed); shown in
    // the event's content only. Without one the button always shows.
    Engine::NodeReference content;

    static Rules& rules();
    static void RegisterType();

    void UpdateView();
    void HandlePress();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Subscription> _subscriptions;
};
