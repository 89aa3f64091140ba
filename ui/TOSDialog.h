#pragma once
// TOSDialog: the terms-of-service gate at start. It stays invisible (its
// canvas off) until the opener's wait condition holds, then hides the
// preloader and shows itself; accept runs the opener's onAccept. The two
// characters the opener passes are not shown. The back key does not close it.
// Its buttons (accept, the terms page, the privacy page) come from the
// blueprint; a text the loaded UI texts do not give (the gate opens before
// the game data is loaded) keeps the blueprint's.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "ui/LegalLinks.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;

class TOSDialog : public DialogBase {
public:
    // The game's legal web site; the paths are the pages' (ui/LegalLinks.h).
    static constexpr const char* kLegalSiteRoot = LegalLinks::kSiteRoot;
    static constexpr const char* kTermsPath = LegalLinks::kTermsPath;
    static constexpr const char* kPrivacyPath = LegalLinks::kPrivacyPath;

    std::function<void()> onAccept;
    Engine::NodeReference _headContainerL;
    Engine::NodeReference _headContainerR;
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::RichText> _descriptionText;
    Engine::ComponentReference<Engine::RichText> _termsButtonText;
    Engine::ComponentReference<Engine::RichText> _privacyButtonText;
    Engine::ComponentReference<Engine::RichText> _acceptButtonText;
    Engine::ComponentReference<Engine::Button> _acceptButton, _termsButton, _privacyButton;

    void Setup(const std::shared_ptr<AbstractCharacterData>& left,
               const std::shared_ptr<AbstractCharacterData>& right, std::function<bool()> waitCondition);
    void HandleAcceptPressed();
    void HandleTOSLinkPressed();
    void HandlePPLinkPressed();
    // The back key does nothing here: the player answers the gate.
    void HandleBackButtonPressed() override {}

    // How the dialog hides the start-up's preloader once it shows; the boot installs it.
    static void SetPreloaderHide(std::function<void()> hide);

    static void RegisterFields();

protected:
    void Awake() override;

private:
    Engine::Routine WaitThenShow(std::function<bool()> waitCondition);

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Subscription _acceptClick, _termsClick, _privacyClick;
};
