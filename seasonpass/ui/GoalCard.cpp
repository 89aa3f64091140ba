/*
 * Draws one goal's card from a lane and a goal, and redraws the bar and the text when the goal
 * reports progress. Initialize stores the goal, its id and its progress first, because the drawing
 * helpers read them from the members, and subscribes to updates last. Awake has to run before
 * Initialize for the daily countdown to work, since it adds the timer widget that timer() later
 * looks up. The lane chooses the tab's colour and what stands below the rewards. Once an update
 * finds the goal completed, the card switches its node off and empties itself through Cleanup.
 */
#include "seasonpass/ui/GoalCard.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/ui/TimerWidget.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "rewards/records/CrateItemGenerator.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassScreenTexts.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge {

namespace {

using ChallengeGoals::ChallengeGoalState;
using Challenges::SeasonPass::Features::SeasonPassRewardSources;
using Challenges::SeasonPass::Features::SeasonPassScreenSources;
using Core::Debug;

// The state is a set of bits, so it is masked rather than compared: a state that carries other
// bits beside Completed still counts as completed.
bool HasCompletedBit(ChallengeGoalState state) {
    return (int32_t(state) & int32_t(ChallengeGoalState::Completed)) != 0;
}

bool IsCompleted(const ChallengeGoals::IChallengeGoal& goal) {
    const ChallengeGoals::IChallengeGoalProgress* progress = goal.GoalProgress();
    return progress != nullptr && HasCompletedBit(progress->State());
}

// A goal without a progress record, or with a NaN or infinite value, reads as 0. _currentProgress
// is filled from here, so it stays finite and can be rounded and printed without another check.
double ProgressOf(const ChallengeGoals::IChallengeGoal& goal) {
    const ChallengeGoals::IChallengeGoalProgress* progress = goal.GoalProgress();
    const double value = progress != nullptr ? progress->Progress() : 0;
    return std::isfinite(value) ? value : 0;
}

// A generator factory set in the reward sources takes precedence over the standard one. Either may
// throw, which AddRewardDisplays catches.
std::unique_ptr<CrateItemGenerator> MakeGenerator() {
    const auto& make = SeasonPassRewardSources::Get().makeGenerator;
    return make ? make() : CrateItemGenerator::Create();
}

// The game's compact form; a number it cannot write shows as it is.
std::string Compact(double value) {
    try {
        return FormattingUtilities::FormatDoubles(value, false);
    } catch (const std::exception&) {
        return Engine::Format("{0}", value);
    }
}

}  // namespace

// --- GoalRewardUI ---

void GoalRewardUI::Initialize(std::shared_ptr<const Engine::Sprite> picture, double quantity) {
    if (Engine::Image* image = _image.Get())
        image->SetSprite(std::move(picture));
    // A NaN or infinite quantity is written as 0. A missing image or text is skipped, so the other
    // part still gets its value.
    if (Engine::RichText* text = _quantityText.Get())
        text->SetText(Engine::Format("{0}", std::isfinite(quantity) ? quantity : 0.0));
}

void GoalRewardUI::RegisterType() {
    using F = Engine::Fields;
    F::Register<GoalRewardUI, Engine::SerializableComponent>(
        "GoalRewardUI",
        {F::Field("_image", &GoalRewardUI::_image), F::Field("_quantityText", &GoalRewardUI::_quantityText)});
}

// --- GoalCard ---

void GoalCard::Awake() {
    // The two arrays are matched by index, so a part added to one needs its entry at the same
    // place in the other. The loop only logs what is missing: the card carries on, and the methods
    // that use a part test it again. For the blueprint, this tells whether a path is assigned, not
    // whether the asset is loaded.
    const char* names[] = {"_goalTypeText",    "_titleText",         "_progressSlider",     "_progressText",
                           "_rewardBlueprint", "_rewardContainer",   "_questInfoContainer", "_questInfoText",
                           "_timerWidget",     "_completedContainer"};
    const bool present[] = {_goalTypeText.Get() != nullptr,         _titleText.Get() != nullptr,
                            _progressSlider.Get() != nullptr,       _progressText.Get() != nullptr,
                            _rewardBlueprint.IsAssetPathAssigned(), _rewardContainer.Get() != nullptr,
                            _questInfoContainer.Get() != nullptr,   _questInfoText.Get() != nullptr,
                            _timerWidget.Get() != nullptr,          _completedContainer.Get() != nullptr};
    for (size_t i = 0; i < std::size(names); ++i)
        if (!present[i])
            Debug::LogError(
                Engine::Format("{0} is null. Please assign {1} to {2}.", names[i], names[i], node()->name()));
    // The widget goes on the countdown text's own node, which is where timer() searches for it.
    // Without that text there is no widget, and a daily card shows no countdown.
    if (Engine::RichText* text = _timerWidget.Get()) {
        auto* timer = text->node()->AddComponent<::Features::Widgets::TimerWidget>();
        timer->_timerText = text;
    }
}

::Features::Widgets::TimerWidget* GoalCard::timer() const {
    const Engine::RichText* text = _timerWidget.Get();
    return text != nullptr ? text->node()->GetComponent<::Features::Widgets::TimerWidget>() : nullptr;
}

void GoalCard::Initialize(ChallengeGoalType lane, ChallengeGoalPtr goal) {
    // The old subscription ends before the goal is replaced, so the previous goal can't write its
    // progress onto a card that now shows another one. It also means that a card given no goal
    // follows nothing.
    _progressSubscription = Engine::Subscription();
    _challengeGoal = std::move(goal);
    _challengeGoalType = lane;
    if (!_challengeGoal || !_challengeGoal->GoalData()) {
        Debug::LogWarning("#SeasonPass# A goal card was given no goal");
        return;
    }
    // Held across the calls below: a handler may destroy this card.
    const ChallengeGoalPtr held = _challengeGoal;
    // A goal without an id gets an empty one. SetSubText uses this id to look up the quest's place
    // in its chain, so it must be set before that call.
    _goalID = held->GoalData()->Id().value_or("");
    _currentProgress = ProgressOf(*held);
    if (Engine::RichText* type = _goalTypeText.Get())
        type->SetText(std::string(ChallengeGoalTypeName(lane)));
    if (Engine::RichText* title = _titleText.Get())
        title->SetText(held->GetDescription());
    SetTabColour();
    double target = 0;
    if (ChallengeGoals::IChallengeGoalWatcher* watcher = held->GoalWatcher())
        target = watcher->GetTargetQuantity();
    else
        target = held->GetTargetQuantity();
    SetProgressBar(target);
    SetProgressText(_currentProgress, target);
    SetSubText();
    AddRewardDisplays();
    // The callback keeps a reference that can turn null instead of a bare this, so an update that
    // arrives after the card is gone does nothing.
    const Engine::Ref<GoalCard> self(this);
    _progressSubscription =
        held->SubscribeToGoalProgressUpdated([self](ChallengeGoals::IChallengeGoal& updated) {
            if (GoalCard* card = self.Get())
                card->HandleGoalProgressUpdated(updated);
        });
}

void GoalCard::AddRewardDisplays() {
    goalRewards.clear();
    goalRewardsUI.clear();
    const std::vector<::Features::Crates::Reward>& rewards = _challengeGoal->GoalData()->Rewards();
    Engine::Node* container = _rewardContainer.Get();
    if (container == nullptr || rewards.empty())
        return;
    if (container->children().size() >= rewards.size())
        return;
    const std::shared_ptr<Engine::Blueprint> blueprint =
        _rewardBlueprint.IsAssetPathAssigned() ? _rewardBlueprint.asset() : nullptr;
    // Reached both when no blueprint path is assigned and when the assigned asset yields nothing
    // yet.
    if (!blueprint) {
        Debug::LogError("#SeasonPass# The goal card's reward blueprint is not loaded");
        return;
    }
    std::unique_ptr<CrateItemGenerator> generator;
    try {
        generator = MakeGenerator();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#SeasonPass# No crate items for the goal's rewards: ") + e.what());
        return;
    }
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    // Each reward fails on its own. If its item can't be generated, the display is still made and
    // shows the amount without an icon; if the blueprint yields no display, that reward is skipped
    // and the loop goes on.
    for (const ::Features::Crates::Reward& reward : rewards) {
        std::shared_ptr<CrateItemDataBase> item;
        try {
            item = generator->GenerateItem(reward);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("#SeasonPass# A goal reward has no item: ") + e.what());
        }
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container, &error);
        GoalRewardUI* display = made != nullptr ? made->GetComponent<GoalRewardUI>() : nullptr;
        if (display == nullptr) {
            Debug::LogError("#SeasonPass# The goal reward blueprint made no reward display " + error);
            // A node without a GoalRewardUI is removed again, since the child count tested at the
            // top of this method would otherwise take it for a reward display.
            if (made != nullptr)
                Engine::Node::Destroy(made);
            continue;
        }
        display->Initialize(item && sources.rewardIcon ? sources.rewardIcon(*item) : nullptr, reward.count());
        // Both lists grow together, and a skipped reward enters neither, so an index in
        // goalRewards matches the same index in goalRewardsUI.
        goalRewards.push_back(reward);
        goalRewardsUI.push_back(display);
    }
}

void GoalCard::SetProgressBar(double target) {
    Engine::Slider* slider = _progressSlider.Get();
    if (slider == nullptr)
        return;
    // A NaN, infinite or negative target gives a bar with a maximum of 0. The infinite case is
    // therefore gone before the size test below, which only sees finite targets.
    if (!std::isfinite(target) || target < 0)
        target = 0;
    // Targets above this bound skip the rounding and go to float directly.
    if (target > 9223372036854775808.0) {
        slider->maxValue = float(target);
        slider->SetValue(float(_currentProgress));
    } else {
        // To the nearest whole number, halves to the even one.
        slider->maxValue = float(std::nearbyint(target));
        // The progress is rounded the same way as the maximum: 2.5 becomes 2 and 3.5 becomes 4.
        // SetProgressText doesn't round, so at 2.5 of 5 the bar stands at 2 while the text keeps
        // the half.
        slider->SetValue(float(std::nearbyint(_currentProgress)));
    }
}

void GoalCard::SetProgressText(double progress, double target) {
    Engine::RichText* text = _progressText.Get();
    if (text == nullptr || !_challengeGoal || !_challengeGoal->GoalData())
        return;
    // Currency goals get both numbers in the compact form, each with its own fallback, so one that
    // can't be shortened doesn't affect the other. Other goals show the plain numbers.
    if (Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUtility::IsCurrencyGoal(
            *_challengeGoal->GoalData()))
        text->SetText(Compact(progress) + "/" + Compact(target));
    else
        text->SetText(Engine::Format("{0}/{1}", progress, std::isfinite(target) ? target : 0.0));
}

void GoalCard::SetTabColour() {
    Engine::Image* tab = _goalTypeBackground.Get();
    if (tab == nullptr)
        return;
    const auto settings = SeasonPassSources::Get().Settings();
    // White is both the starting colour and the fallback handed to GetColor. It is also written
    // when there are no settings or the lane's text is empty, so a reused card doesn't keep the
    // tint of its previous lane.
    Engine::Color colour = Engine::Color::White();
    if (settings) {
        const OptionalText& text = _challengeGoalType == ChallengeGoalType::Quest   ? settings->QuestColor
                                   : _challengeGoalType == ChallengeGoalType::Daily ? settings->DailyColor
                                                                                    : settings->DefaultColor;
        // The text is read with a "#" put before it, so one that has its own reads as no colour.
        if (text && !text->empty() && (*text)[0] != '#')
            colour =
                Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUtility::GetColor(
                    *text, colour);
    }
    tab->color = colour;
}

void GoalCard::SetSubText() {
    if (!_challengeGoal)
        return;
    const auto record = SeasonPassSources::Get().StatusRepo();
    // The default lane is judged by the status record's counter of completions, not by the goal's
    // own state; without a record it counts as not completed. The other lanes ask the goal itself.
    const bool completed = _challengeGoalType == ChallengeGoalType::Default
                               ? record && record->completedDefaultGoalsCounter() > 0
                               : IsCompleted(*_challengeGoal);
    const auto show = [](const Engine::NodeReference& part, bool shown) {
        if (Engine::Node* target = part.Get())
            target->SetActive(shown);
    };
    Engine::Node* timerNode = _timerWidget.Get() != nullptr ? _timerWidget.Get()->node() : nullptr;
    // Completion is settled before the lane is looked at, so a completed daily goal never starts a
    // countdown.
    if (completed) {
        show(_completedContainer, true);
        show(_questInfoContainer, false);
        if (timerNode)
            timerNode->SetActive(false);
        return;
    }
    show(_completedContainer, false);
    switch (_challengeGoalType) {
        case ChallengeGoalType::Quest: {
            show(_questInfoContainer, true);
            if (timerNode)
                timerNode->SetActive(false);
            using Challenges::SeasonPass::Features::SeasonPassController;
            const SeasonPassController* controller = SeasonPassScreenSources::Get().Controller();
            // The pair 0, 0 stands for no known place in a chain, and is also what a missing
            // controller gives. The text is then left as it was.
            const auto [index, length] =
                controller ? controller->GetQuestLaneInfo(_goalID) : std::pair<int32_t, int32_t>{0, 0};
            if ((index != 0 || length != 0) && _questInfoText.Get() != nullptr) {
                const UILocalizationSettings* texts =
                    SeasonPassScreenSources::Get().texts ? SeasonPassScreenSources::Get().texts() : nullptr;
                // The index counts from zero and is shown from one: index 1 in a chain of 5 gives
                // "2/5" when there are no localized texts.
                const std::string formatted =
                    texts != nullptr ? texts->Get(SeasonPassScreenTexts::seasonPassQuestInfoCounter)
                                           .FormatLocalized(index + 1, length)
                                     : Engine::Format("{0}/{1}", index + 1, length);
                _questInfoText.Get()->SetText(formatted);
            }
            break;
        }
        case ChallengeGoalType::Daily: {
            show(_questInfoContainer, false);
            // The node is switched on before Setup, so if the callback were to run during Setup,
            // hiding would still come last. Without a status record the time left is zero.
            if (timerNode)
                timerNode->SetActive(true);
            if (::Features::Widgets::TimerWidget* widget = timer()) {
                const Engine::TimeSpan left =
                    record ? record->resetDailyGoalsTime() - SeasonPassSources::Get().Now()
                           : Engine::TimeSpan();
                const Engine::Ref<Engine::Node> hidden(timerNode);
                widget->Setup(
                    left,
                    [hidden] {
                        if (Engine::Node* node = hidden.Get())
                            node->SetActive(false);
                    },
                    true);
            }
            break;
        }
        case ChallengeGoalType::Default:
            show(_questInfoContainer, false);
            if (timerNode)
                timerNode->SetActive(false);
            break;
        default:
            // Only the three lanes read from the settings; anything else shows no sub-text.
            show(_questInfoContainer, false);
            if (timerNode)
                timerNode->SetActive(false);
            Debug::LogError("#SeasonPass# A goal card of a lane outside Default, Daily and Quest");
            break;
    }
}

void GoalCard::HandleGoalProgressUpdated(ChallengeGoals::IChallengeGoal& goal) {
    if (!_challengeGoal)
        return;
    // Cleanup below resets _challengeGoal, so this copy keeps the goal alive until the handler
    // returns.
    const ChallengeGoalPtr held = _challengeGoal;
    _currentProgress = ProgressOf(goal);
    SetProgressBar(goal.GetTargetQuantity());
    SetProgressText(_currentProgress, goal.GetTargetQuantity());
    if (IsCompleted(*held)) {
        node()->SetActive(false);
        Cleanup();
    }
}

// Returns the card to its empty state, and a second call finds nothing left to destroy. Initialize
// can fill the card again but doesn't touch the node's active state, so a card hidden on
// completion must be switched on by whoever reuses it.
void GoalCard::Cleanup() {
    for (GoalRewardUI* display : goalRewardsUI)
        if (display != nullptr)
            Engine::Node::Destroy(display->node());
    goalRewardsUI.clear();
    _progressSubscription = Engine::Subscription();
    _challengeGoal.reset();
    goalRewards.clear();
    _goalID.clear();
    _currentProgress = 0;
    _challengeGoalType = ChallengeGoalType::Default;
}

void GoalCard::SetProgressComplete() {
    // Updates stop first, otherwise the next one would overwrite the full look with the real
    // progress. _currentProgress keeps its real value.
    _progressSubscription = Engine::Subscription();
    if (!_challengeGoal)
        return;
    const double target = _challengeGoal->GetTargetQuantity();
    SetProgressText(target, target);
    // The bar is filled to its own maximum, which SetProgressBar may have rounded, rather than to
    // the target. This relies on Initialize having set that maximum.
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(slider->maxValue);
}

void GoalCard::OnDestroy() {
    _progressSubscription = Engine::Subscription();
}

void GoalCard::RegisterType() {
    using F = Engine::Fields;
    using C = GoalCard;
    // Lists the members the header marks as set in the blueprint, including _goalTypeBackground,
    // which Awake doesn't report when it is missing.
    F::Register<C, Engine::SerializableComponent>(
        "GoalCard",
        {F::Field("_goalTypeText", &C::_goalTypeText),
         F::Field("_goalTypeBackground", &C::_goalTypeBackground), F::Field("_titleText", &C::_titleText),
         F::Field("_progressSlider", &C::_progressSlider), F::Field("_progressText", &C::_progressText),
         F::Field("_rewardBlueprint", &C::_rewardBlueprint),
         F::Field("_rewardContainer", &C::_rewardContainer),
         F::Field("_questInfoContainer", &C::_questInfoContainer),
         F::Field("_questInfoText", &C::_questInfoText), F::Field("_timerWidget", &C::_timerWidget),
         F::Field("_completedContainer", &C::_completedContainer)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge
