#pragma once
// GoalClaimedDialog ("GoalClaimedDialog"): opened by the map's goal panel
// when the player claims a met goal. It names the reward (a new character, or
// its cards when the player owns it already; a crate; cards of an item; a
// currency; else the goal's reward description) and, when it closes in any
// way, hands the goal to the completion its opener gave, with the claim
// button's position and the card amount it showed.
//
// What the reward is shown as is worked out by PresentGoalClaim over what
// the dialog reads of the game (GoalClaimFacts), so it can be looked at on
// its own.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "data/records/UserDataCurrency.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class GoalTargetData;

// What the claim dialog reads of the game.
struct GoalClaimFacts {
    // The UI text of the key ("goalClaimedTitle", ...); empty without.
    std::function<std::string(const std::string& key)> text;
    // Whether the player owns the character, and the cards an owned
    // character's reward turns into.
    std::function<bool(const AbstractCharacterData&)> owned;
    std::function<int32_t(const AbstractCharacterData&)> cardsForOwned;
    std::function<std::string(const AbstractCharacterData&)> characterName;
    // The currency's name in the current content.
    std::function<std::string(UserDataCurrency)> currencyName;
};

struct GoalClaimPresentation {
    static constexpr double kNoAmount = std::numeric_limits<double>::lowest();
    enum class Kind { Description, NewCharacter, Cards, Crate, Currency };

    Kind kind = Kind::Description;
    std::string title;
    std::string footer;
    bool showLock = false;
    bool showCardIcon = false;
    bool showRewardImage = true;
    // The amount shown, handed to the completion, which grants it (an item's
    // cards and a currency).
    double precalculatedRewardAmount = kNoAmount;
    UserDataCurrency currency = UserDataCurrency::None;
};

// The goal's reward as the dialog shows it. Sets the goal's
// characterRewardIsCards (true when its reward character is owned already).
GoalClaimPresentation PresentGoalClaim(GoalTargetData& goal, const GoalClaimFacts& facts);

class GoalClaimedDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "GoalClaimedDialog";
    // Completes the goal: (goal, simulated, the claim button's x and y, the card amount shown).
    using Complete = std::function<void(std::shared_ptr<GoalTargetData>, bool, float, float, double)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _footerText;
    Engine::ComponentReference<Engine::Image> _rewardIcon;
    Engine::NodeReference _cardIcon, _lockIcon, _claimButton;
    Engine::ComponentReference<Engine::Button> _claimButtonButton;
    Engine::ComponentReference<Engine::Animator> _sparkleAnimator;
    float _playSparkleDelay = 1.0f;

    // What the dialog reads of the running game; the boot installs it.
    struct Game {
        // The facts of the loaded game data and player.
        std::function<GoalClaimFacts()> facts;
        // The reward's picture for a crate or currency presentation; null without.
        std::function<std::shared_ptr<const Engine::Sprite>(const GoalClaimPresentation&,
                                                            const GoalTargetData&)>
            rewardSprite;
    };
    static Game& game();

    // Fills the dialog for the goal; `complete` runs once, when it closes.
    // The facts are the game's (game()).
    void Setup(std::shared_ptr<GoalTargetData> goal, Complete complete);
    void Setup(std::shared_ptr<GoalTargetData> goal, Complete complete, const GoalClaimFacts& facts);
    void AddRewardIcon(std::shared_ptr<const Engine::Sprite> sprite);

    const std::shared_ptr<GoalTargetData>& goal() const { return _goalTargetData; }
    const GoalClaimPresentation& presentation() const { return _presentation; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    Engine::Routine Sparkle();

    std::shared_ptr<GoalTargetData> _goalTargetData;
    double _precalculatedRewardAmount = GoalClaimPresentation::kNoAmount;
    GoalClaimPresentation _presentation;
    Complete _complete;
    Engine::Subscription _claimClick;
    Engine::RoutineHandle _sparkle;
};
