#pragma once
// GachaOddsDialog: the published odds of one crate, opened by the info button
// of the crate purchase confirmation under the key "GachaOddsDialog". A
// section of currency lines (Cash, Liquor, ZoltCoins) and one of card-rarity
// lines (Common to Legendary, then costumes), each a copy of the section
// template; the numbers are the odds of the opening this player would make
// (CrateGachaUtilities::GetPlayerDropRates).
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "rewards/crates/GachaOddsDialogContainer.h"
#include "rewards/records/CrateData.h"
#include "ui/ports/DialogBase.h"

class GachaOddsDialog : public DialogBase {
public:
    static constexpr const char* kDialogKey = "GachaOddsDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _confirmButtonText;
    Engine::NodeReference _containerGroup;
    // The section template; it carries a GachaOddsDialogContainer.
    Engine::NodeReference _gachaOddsDialogContainer;
    // Closes the dialog.
    Engine::ComponentReference<Engine::Button> _confirmButton;

    void Setup(const CrateData& crate);
    // A copy of the section template under the container group, active; null
    // without a template or a group.
    GachaOddsDialogContainer* CreateContainer();
    void HandleConfirmButtonPressed() { Close(); }

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Subscription _confirmClick;
};
