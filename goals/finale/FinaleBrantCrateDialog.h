#pragma once
// FinaleBrantCrateDialog (lookup key "FinaleBrantCrateDialog"): the boss
// fight's crate. The screen comes out of white onto the closed chest, which
// opens by itself; the items are turned over tap by tap as in the stock crate
// dialog; then a season-complete panel fades in and waits for its continue
// tap, after which the dialog closes under the black overlay and the finale
// moves on to the ascension. Without a crate the panel comes at once.
//
// The crate's items were given before it opened (the finale's own rule): the
// dialog shows them and gives nothing. The characters and costumes the crate
// unlocked are revealed once it has closed, as the stock dialog does.
//
// Every fade lasts kTransitionTime seconds of game time.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "data/records/ConfigurationReferences.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "rewards/crates/dialogs/CrateDialog.h"

class UILocalizationSettings;

class FinaleBrantCrateDialog final : public Features::Crates::Dialog::CrateDialog {
public:
    static constexpr const char* kDialogKey = "FinaleBrantCrateDialog";
    static constexpr float kTransitionTime = 1.0f;
    // The pause once the panel's title is in, before the continue button shows.
    static constexpr float kSeasonCompleteHold = 2.0f;

    enum class FinaleSequence { None = 0, Reward = 1, SeasonComplete = 2, Finished = 3 };

    // --- set in the blueprint ---
    Engine::NodeReference _seasonComplete;
    Engine::ComponentReference<Engine::Image> _seasonCompleteText;
    Engine::ComponentReference<Engine::RichText> _seasonCompleteTitle;
    Engine::NodeReference _chestClosed;
    Engine::NodeReference _chestOpen;
    Engine::ComponentReference<Engine::Button> _continueButton;
    Engine::ComponentReference<Engine::RichText> _continueButtonText;
    Engine::ComponentReference<Engine::Image> _whiteout;
    // The season-complete title art.
    Moorfield::Services::AssetManagement::AssetReferenceSprite _seasonCompleteSprite;

    // The panel's texts; before Show.
    void SetTexts(const UILocalizationSettings* texts);
    // Puts the black overlay up and keeps it (the opener's); none: nothing.
    std::function<void()> showBlackOverlay;

    // Shows the crate (null: the season-complete panel at once) and starts.
    void Show(const CrateData& crate, Items items, CrateDialogTelvarData telvar, bool sourceIsIAP) override;
    void ShowWithoutCrate();
    void HandleButtonTapped() override;

    FinaleSequence finaleSequence() const { return _finaleSequence; }
    bool continueButtonLive() const { return _completeSeasonButtonActive; }

    static void RegisterType();

protected:
    void Update() override;
    void OnShow() override;
    void OnClosed() override;
    void CloseSequence() override;

private:
    void AdvanceSequence();
    Engine::Routine RewardSequence();
    Engine::Routine SeasonCompleteSequence();
    Engine::Routine Fade(Engine::ComponentReference<Engine::Image> image, float from, float to);
    void OpenCrate();
    void SetContinueLive(bool live);
    void BlackOverlay();

    bool _completeSeasonButtonActive = false;
    bool _hasCrate = false;
    FinaleSequence _finaleSequence = FinaleSequence::None;
    Engine::Subscription _continueClick;
};
