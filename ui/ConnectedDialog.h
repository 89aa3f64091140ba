#pragma once
// ConnectedDialog: the game-services account box: sign out, achievements and
// close. Sign-out and achievements run their callback, when given, and then
// close; close closes without a callback. Filling it again replaces the
// callbacks and the listeners.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ConnectedDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _signOutButtonText,
        _achievementsButtonText;
    Engine::ComponentReference<Engine::Button> _signOutButton, _achievementsButton, _closeButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& signOutText,
                    const std::string& achievementsText, std::function<void()> onSignOut,
                    std::function<void()> onAchievements);
    void HandleSignOutButtonPress();
    void HandleAchievementsButtonPress();
    void HandleCloseButtonPress() override { Close(); }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::function<void()> _signOutButtonCallback, _achievementsButtonCallback;
    Engine::Subscription _signOutClick, _achievementsClick, _closeClick;
};
