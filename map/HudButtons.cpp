/*
 * Opens the help dialog and the leaderboards from the HUD, and keeps the leaderboard button's
 * badge, picture and face in step with the game. LeaderboardButton subscribes in Start to presses,
 * content changes and the connection status; the last two end in UpdateView, which reads the
 * current state afresh and ignores the values the events carry. HandlePress chooses between the
 * event board, the friends board, the tracking warning and the no-connection dialog. The rules are
 * shared per button type through the "map" wiring, and a rule that is not installed is skipped or
 * counts as no.
 */
#include "map/HudButtons.h"

#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "player/ports/ContentMode.h"
#include "ui/GameScreenManager.h"
#include "ui/HelpDialog.h"
#include "ui/ports/BasicDialog.h"

namespace {

// A rule that is not installed answers false, so without its rules the leaderboard button counts
// as offline, not viewed and not allowed to show friends.
bool Ask(const std::function<bool()>& rule) {
    return rule && rule();
}

// Without a ContentMode the game counts as permanent, which keeps the badge and the event face
// off.
UserDataContent CurrentContent() {
    const ContentMode* content = ContentMode::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

}  // namespace

void StoreButton::RegisterType() {
    Engine::Fields::Register<StoreButton, Engine::SerializableComponent>(
        "StoreButton", {Engine::Fields::Field("notificationImage", &StoreButton::notificationImage)});
}

HelpButton::Rules& HelpButton::rules() {
    return Engine::Wired<Rules>("map");
}

void HelpButton::RegisterType() {
    Engine::Fields::Register<HelpButton, Engine::SerializableComponent>(
        "HelpButton", {Engine::Fields::Field("button", &HelpButton::button)});
}

void HelpButton::Awake() {
    if (Engine::Button* own = button.Get())
        _click = own->onClick.Subscribe([this] { HandleButtonPressed(); });
}

void HelpButton::HandleButtonPressed() {
    if (rules().playOpenMenu)
        rules().playOpenMenu();
    if (GameScreenManager* screens = GameScreenManager::instance()) {
        screens->ShowDialogAsync<HelpDialog>("HelpDialog", true, false, [](HelpDialog* dialog) {
            if (dialog != nullptr)
                dialog->SetGoBackToSettings(false);
        });
    }
}

LeaderboardButton::Rules& LeaderboardButton::rules() {
    return Engine::Wired<Rules>("map");
}

void LeaderboardButton::RegisterType() {
    namespace F = Engine;
    F::Fields::Register<LeaderboardButton, Engine::SerializableComponent>(
        "LeaderboardButton", {F::Fields::Field("notification", &LeaderboardButton::notification),
                              F::Fields::Field("image", &LeaderboardButton::image),
                              F::Fields::Field("content", &LeaderboardButton::content)});
}

void LeaderboardButton::Start() {
    // The callbacks hold this reference rather than a bare pointer and check it on each call, so
    // one that arrives after the button is gone does nothing.
    Engine::Ref<LeaderboardButton> self(this);
    Engine::Node* face = content.Get() != nullptr ? content.Get() : node();
    // The face's button may be one of its pictures, below it.
    if (Engine::Button* button = face->GetComponentInChildren<Engine::Button>())
        _subscriptions.push_back(button->onClick.Subscribe([self] {
            if (LeaderboardButton* alive = self.Get())
                alive->HandlePress();
        }));
    // Inside this block content names the ContentMode and hides the node reference of the same
    // name.
    if (ContentMode* content = ContentMode::instance()) {
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([self](UserDataContent, UserDataContent) {
                if (LeaderboardButton* alive = self.Get())
                    alive->UpdateView();
            }));
    }
    if (rules().connectionStatusUpdate) {
        if (Engine::Subscribable<bool>* status = rules().connectionStatusUpdate()) {
            _subscriptions.push_back(status->Subscribe([self](bool) {
                if (LeaderboardButton* alive = self.Get())
                    alive->UpdateView();
            }));
        }
    }
    UpdateView();
}

void LeaderboardButton::OnDestroy() {
    _subscriptions.clear();
}

void LeaderboardButton::UpdateView() {
    const bool connected = Ask(rules().isConnected);
    // In an event the badge goes out only when the board was viewed and the connection is up:
    // viewed but offline gives !(true && false), so the badge is on.
    if (Engine::Node* badge = notification.Get())
        badge->SetActive(CurrentContent() == UserDataContent::TimeLimitedEvent &&
                         !(Ask(rules().hasViewedLeaderboard) && connected));
    // Without a state's picture the button keeps the one its blueprint gives.
    if (Engine::Image* picture = image.Get())
        if (const auto& sprite = connected ? onlineStateSprite : offlineStateSprite)
            picture->SetSprite(sprite);
    if (Engine::Node* face = content.Get())
        face->SetActive(CurrentContent() == UserDataContent::TimeLimitedEvent);
}

void LeaderboardButton::HandlePress() {
    if (rules().sendContentModeAction)
        rules().sendContentModeAction(kActionName);
    const UserDataContent content = CurrentContent();
    if (Ask(rules().isConnected)) {
        if (content == UserDataContent::TimeLimitedEvent) {
            // The viewed mark is written before UpdateView, which reads it back, so the badge can
            // go out before the event leaderboard is raised.
            if (rules().setHasViewedLeaderboard)
                rules().setHasViewedLeaderboard(true);
            UpdateView();
            if (rules().raiseEventLeaderboard)
                rules().raiseEventLeaderboard();
        } else if (content == UserDataContent::Permanent) {
            if (Ask(rules().friendsLeaderboardAllowed)) {
                if (rules().raiseFriendsLeaderboard)
                    rules().raiseFriendsLeaderboard();
            } else if (rules().showTrackingWarning) {
                rules().showTrackingWarning();
            }
        }
        return;
    }
    GameScreenManager* screens = GameScreenManager::instance();
    if (screens == nullptr)
        return;
    // The texts are chosen now and copied into the callback, because the dialog may arrive later,
    // when the content has already changed.
    const Texts texts = rules().noConnectionTexts
                            ? rules().noConnectionTexts(content == UserDataContent::TimeLimitedEvent)
                            : Texts{};
    screens->ShowDialogAsync<BasicDialog>("BasicDialog", true, false, [texts](BasicDialog* dialog) {
        if (dialog != nullptr)
            dialog->Initialize(texts.title, texts.body, texts.ok, {}, {}, true, false, true);
    });
}
