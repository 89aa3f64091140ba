/*
 * Registers the backend's dialogs and buttons in one pass and installs the function through which
 * the friends dialog asks its yes/no questions.
 */
#include "backend/BackendScreenTypes.h"

#include "backend/FacebookFriendsDialog.h"
#include "backend/FacebookLiquorBonus.h"
#include "backend/FacebookSocialButtons.h"
#include "backend/LinkDialogs.h"
#include "ui/ScreenTypes.h"
#include "ui/YesNoDialog.h"
#include "ui/ports/ScreenManager.h"

void RegisterBackendScreenTypes() {
    // The initializer of a function-local static runs once, so later calls skip the whole block.
    static const bool once = [] {
        // The dialogs derive from the stock ones.
        RegisterScreenTypes();
        RegisterLinkDialogTypes();
        RegisterFacebookButtonTypes();
        RegisterFacebookLiquorBonusTypes();
        RegisterFacebookFriendsDialogTypes();
        // The social network's yes/no questions are the stock yes/no dialog.
        FacebookFriendsDialogUtilities::yesNo() =
            [](const std::string& title, const std::string& content, const std::string& yes,
               const std::string& no, std::function<void()> onYes, std::function<void(DialogBase*)> ready) {
                // The manager is looked up for each question, not at registration. Without one the
                // question is dropped, and neither onYes nor ready is called.
                ScreenManager* screens = ScreenManager::instance();
                if (screens == nullptr)
                    return;
                screens->ShowDialogAsync("YesNoDialog", true, false, [=](Engine::Component* component) {
                    auto* question = dynamic_cast<YesNoDialog*>(component);
                    if (question == nullptr)
                        return;
                    // The caller receives the dialog before Initialize gives it its texts and the
                    // yes callback.
                    if (ready)
                        ready(question);
                    question->Initialize(title, content, yes, no, onYes, nullptr);
                });
            };
        return true;
    }();
    (void)once;
}
