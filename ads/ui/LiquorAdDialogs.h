#pragma once
// Pemble's two dialogs on the map, each opened under its class name:
//   - LiquorAdConfirmDialog: liquor for a video; watch, decline (cancel) or close.
//   - LiquorAdSuccessfulDialog: the liquor the video paid.
// The game data, the liquor a video pays and the liquor's name come through
// sources(), which the boot fills (the amount from the ad mediation's
// liquor-ad settings); an amount
// that is not a finite number of 0 or more shows 0 (logged).
//
// Threading: main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class DataManager;

namespace LiquorAdDialogs {

struct Sources {
    // The game data (texts, the liquor's name); null: none.
    std::function<const DataManager*()> data;
    // The liquor one video pays (the mediation's liquor-ad settings).
    std::function<double()> reward;
    // The liquor currency's name of the current world.
    std::function<std::string()> liquorName;
};
Sources& sources();
const DataManager* GameData();

// The amount as the dialogs write it: "x20".
std::string AmountText(double reward);

void RegisterTypes();

}  // namespace LiquorAdDialogs

class LiquorAdConfirmDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "LiquorAdConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _offerText, _watchVideoText, _watchButtonText,
        _cancelButtonText, _amountText;
    Engine::ComponentReference<Engine::Button> _watchButton, _cancelButton;

    void Initialize(std::function<void()> onWatch, std::function<void()> onDecline,
                    std::function<void()> onClose, bool forced);
    void HandleWatchButtonPressed();
    void HandleCancelButtonPressed();
    void HandleCloseButtonPress() override;

protected:
    void Awake() override;

private:
    std::function<void()> _onWatch, _onDecline, _onClose;
    std::vector<Engine::Subscription> _clicks;
};

class LiquorAdSuccessfulDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "LiquorAdSuccessfulDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _awardedText, _heresLiquorText, _okButtonText,
        _amountText;
    Engine::ComponentReference<Engine::Button> _okButton;

    void Initialize();

protected:
    void Awake() override;

private:
    Engine::Subscription _okClick;
};
