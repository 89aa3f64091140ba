#pragma once
// BanDialog: what a banned player sees during start-up. Its contact button
// opens the outside support desk with the player's device and account details
// in the link's query, so the desk can find the account. The back key does
// not close it: there is nothing behind it to go back to.
//
// The dialog is a node of the start-up scene's preloader; its link root is set
// there.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class BanDialog : public DialogBase {
public:
    // --- set in the scene ---
    // The support desk's link root; the query is appended to it as it stands.
    std::string _zenDeskURL;
    Engine::ComponentReference<Engine::Button> _contactBtn;

    void HandleContactClicked();
    // The support link for this player and device; empty (with a logged
    // error) while the link root is not set.
    std::string GetZenDeskUrl();

    static void RegisterType();

protected:
    void Start() override;
    // No back key: the per-frame test of the base is not run.
    void Update() override {}

private:
    Engine::Subscription _contactClick;
};
