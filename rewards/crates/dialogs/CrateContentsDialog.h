#pragma once
// CrateContentsDialog (lookup key "CrateContentsDialog"): what a crate can
// give, as its per-content breakdown: one chance group per group of the
// breakdown, their backgrounds alternating. Its info button opens the
// crate's published odds ("GachaOddsDialog"); its close button closes it.
//
// It is opened through the screen manager like the other dialogs (so it
// lives on a dialog layer and closes with the others).
//
// Threading: main thread.

#include <memory>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class CrateData;
class CrateDropRate;

namespace Features::Crates::Dialog {

class CrateContentsDialog : public DialogBase {
public:
    static constexpr const char* kDialogKey = "CrateContentsDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::ScrollRect> _scrollRect;
    // The group template (a CrateChanceGroup) and the row template its groups make.
    Engine::NodeReference _chanceGroupBlueprint;
    Engine::NodeReference _chanceRowBlueprint;
    Engine::NodeReference _scrollContent;
    Engine::ComponentReference<Engine::RichText> _title, _message, _closeButtonText, _infoButtonText;
    Engine::ComponentReference<Engine::Button> _closeButton, _infoButton;

    // Fills the dialog from the crate's rows that can be given now.
    void Initialize(std::shared_ptr<const CrateData> crate);
    void DisplayDropRates(const CrateDropRate& table);
    // Opens the crate's odds.
    void HandleInfoButtonPressed();
    void OnClose() { Close(); }

    const std::shared_ptr<const CrateData>& crate() const { return _crate; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<const CrateData> _crate;
    Engine::Subscription _closeClick, _infoClick;
};

}  // namespace Features::Crates::Dialog
