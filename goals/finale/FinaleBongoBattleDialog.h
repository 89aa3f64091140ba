#pragma once
// FinaleBongoBattleDialog: the season finale's boss fight on screen (lookup
// key "FinaleBongoBattleDialog"). The fight's arithmetic is BossFight's; the
// dialog shows it: the countdown over a dim layer, the boss and its bar, the
// seconds left, the prize count of the bar being filled, the tap tip, and,
// once the fight ends, the closing text while the screen whitens, then the
// prize panel whose claim button closes the dialog. A tap anywhere on the
// stage (the full-screen "TapArea" button) deals the tap power.
//
// The back key cannot leave the fight. `onFightEnded` runs once, with how
// the fight ended, when the dialog has closed (after the claim).
//
// A boss whose data names a story scene has it played over the fight from
// the start (the story pauses and resumes the countdown and the fight with
// its own steps); once the fight is over the closing text waits for the
// scene's end. Without a scene, or when it cannot play, the fight runs as it
// would without one.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "assets/records/AssetReferences.h"
#include "data/records/ConfigurationReferences.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "goals/finale/BossFight.h"
#include "ui/ProgressBar.h"
#include "ui/ports/DialogBase.h"

class UILocalizationSettings;

class FinaleBongoBattleDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "FinaleBongoBattleDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<ProgressBar> _bossBar;
    Engine::ComponentReference<Engine::RichText> _timerText, _bossfightPowerText, _rewardCountText,
        _fightDoneText, _countdownText, _bossNameText, _tapTipText;
    Engine::NodeReference _dimScreen, _tapTipContainer;
    Engine::ComponentReference<Engine::Image> _whiteoutOverlay, _bossImage;
    Engine::ComponentReference<Engine::Button> _tapButton;
    double _postFightDelay = 2.0;
    float _whiteoutDuration = 3.0f;
    // The prize panel.
    Engine::NodeReference _winPanel;
    Engine::ComponentReference<Engine::RichText> _winTitleText, _winDescriptionText, _winRewardCountText,
        _claimButtonText;
    Engine::ComponentReference<Engine::Button> _claimButton;
    // The stage's drum the player taps and the prize panel's trophy.
    Engine::ComponentReference<Engine::Image> _drumImage, _trophyImage;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _drumSprite, _trophySprite;

    // What the dialog asks of the running game; the boot installs it.
    struct Game {
        // Plays the boss's story scene over the fight and calls `done` once
        // it has ended; false, and no call, when nothing plays.
        std::function<bool(const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData&,
                           std::function<void()> done)>
            playScene;
    };
    static Game& game();

    // Starts the fight (once): the record's fight state, initialised for it.
    void Setup(std::shared_ptr<FinaleBossData> boss, std::shared_ptr<FinaleBossState> state,
               GameClockTriggers& clock, double tapPower, const UILocalizationSettings* texts);
    void OnScreenTapped();
    void OnClaimButtonPressed();
    void HandleBackButtonPressed() override {}

    BossFight* fight() const { return _fight.get(); }
    bool claimed() const { return _claimed; }
    // Whether the boss's story scene is still playing over the fight.
    bool scenePlaying() const { return _scenePlaying; }
    std::function<void(const BossFight::Result&)> onFightEnded;

    // The seconds left as the timer shows them: "30s", "7.4s".
    static std::string SecondsText(float seconds);

    static void RegisterType();

    ~FinaleBongoBattleDialog() override;

protected:
    void Awake() override;
    void Update() override;
    void OnClosed() override;

private:
    void Refresh();
    void FightFinished(const BossFight::Result& result);
    void StartClosing();
    void SceneEnded();
    void ShowWinPanel();

    std::unique_ptr<BossFight> _fight;
    const UILocalizationSettings* _texts = nullptr;
    double _whiteoutTime = 0;
    double _closingTime = -1;  // seconds since the fight ended; -1 while it runs
    bool _claimed = false;
    bool _winShown = false;
    bool _tipMoved = false;
    bool _scenePlaying = false;
    bool _closingWaitsForScene = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Subscription _tapClick, _claimClick;
};
