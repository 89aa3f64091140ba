/*
 * Redraws the season panel from the goal and season services whenever UpdateHud is called; nothing
 * here polls them. The number of goals needed decides how many boxes exist, the number completed
 * decides which are ticked, and comparing the two picks the boss-fight group to show. Boxes are
 * rebuilt only when the needed count differs from the cached one. A press on the boss-fight button
 * opens a dialog through GoalDisplay's rules, and a flag stays set until that dialog calls back.
 */
#include "map/SeasonProgressDisplay.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/TrackedGoals.h"
#include "map/GoalDisplay.h"
#include "player/ports/SeasonProgress.h"

namespace {

void SetActive(Engine::NodeReference& node, bool active) {
    if (Engine::Node* n = node.Get())
        n->SetActive(active);
}

}  // namespace

void SeasonProgressDisplay::Awake() {
    if (Engine::Button* button = _bossFightButton.Get())
        _bossFightClick = button->onClick.Subscribe([this] { HandleEndSeasonPressed(); });
}

void SeasonProgressDisplay::BuildCheckBoxes(int32_t count) {
    Engine::Node* container = _checkBoxContainer.Get();
    // The old references go first, so the list holds no entry for a removed box even when the
    // container or the blueprint is absent.
    _checkboxes.clear();
    if (container == nullptr)
        return;
    for (Engine::Node* child : container->children()) {
        child->SetParent(nullptr);
        Engine::Node::Destroy(child);
    }
    if (_checkBoxBlueprint == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string error;
        Engine::Node* box = Engine::Documents::Instantiate(*_checkBoxBlueprint, container, &error);
        if (box == nullptr) {
            // A failed build ends the loop; the boxes made so far stay in the container and in the
            // list.
            Moorfield::Core::Debug::LogError("SeasonProgressDisplay: the check box did not build: " + error);
            return;
        }
        _checkboxes.emplace_back(box->GetComponent<Engine::Toggle>());
    }
}

void SeasonProgressDisplay::UpdateHud() {
    const TrackedGoals* goals = TrackedGoals::instance();
    const GoalProgress* progress = GoalProgress::instance();
    int32_t needed = goals ? goals->goalsUntilComplete() : 0;
    if (needed < 0 || needed > kMaxCheckBoxes) {
        Moorfield::Core::Debug::LogErrorFormat(
            "SeasonProgressDisplay: {0} goals to finish the season is out of range.", needed);
        // The clamped value is used from here on, for the boxes and for the boss-fight test alike:
        // 250 becomes 200, and -3 becomes 0.
        needed = std::clamp(needed, 0, kMaxCheckBoxes);
    }
    const int32_t done = progress ? progress->completedGoals() : 0;

    if (needed != _cachedTotalSeasonGoals) {
        BuildCheckBoxes(needed);
        _cachedTotalSeasonGoals = needed;
    }
    // Boxes fill from the front: with 5 needed and 3 done, indexes 0 to 2 are ticked. Goals done
    // beyond the last box change nothing here.
    for (size_t i = 0; i < _checkboxes.size(); ++i)
        if (Engine::Toggle* box = _checkboxes[i].Get())
            box->SetIsOnWithoutNotify(static_cast<int32_t>(i) < done);

    // Reaching the count exactly is enough, and a needed count of 0 passes at once.
    const bool canFight = done >= needed;
    SetActive(_cannotFightBossGroup, !canFight);
    SetActive(_canBossFightGroup, canFight);
    if (canFight)
        if (Engine::Button* button = _bossFightButton.Get())
            button->SetInteractable(true);

    if (Engine::RichText* text = _seasonText.Get()) {
        const std::string format =
            GoalDisplay::rules().seasonTitle ? GoalDisplay::rules().seasonTitle() : "{0}";
        const SeasonProgress* season = SeasonProgress::instance();
        std::string title;
        try {
            // The index counts from zero, so index 0 is shown as season 1. A format string that
            // makes Format throw is logged and shown unformatted, and the rest of the panel still
            // updates.
            title = Engine::Format(format, (season ? season->currentSeasonIndex() : 0) + 1);
        } catch (const std::exception& exception) {
            Moorfield::Core::Debug::LogException(exception);
            title = format;
        }
        text->SetText(canFight ? title + " Complete!" : title);
    }
    SetActive(_moreSeasonsComingRoot, goals == nullptr || !goals->seasonHasGoals());
}

void SeasonProgressDisplay::HandleEndSeasonPressed() {
    Engine::Button* button = _bossFightButton.Get();
    if (button)
        button->SetInteractable(false);
    // UpdateHud can make the button interactable again while the dialog is open, so the flag, not
    // the button's state, is what stops a second dialog.
    if (_confirmingBossFight || !GoalDisplay::rules().openEndSeasonDialog)
        return;
    // Set before the dialog opens: if the callback ran during the call, setting it afterwards
    // would leave the flag on and block later presses.
    _confirmingBossFight = true;
    const Engine::Ref<SeasonProgressDisplay> self(this);
    GoalDisplay::rules().openEndSeasonDialog([self] {
        SeasonProgressDisplay* display = self.Get();
        if (display == nullptr)
            return;
        if (Engine::Button* fight = display->_bossFightButton.Get())
            fight->SetInteractable(true);
        display->_confirmingBossFight = false;
    });
}

void SeasonProgressDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using S = SeasonProgressDisplay;
        F::Register<S, Engine::SerializableComponent>(
            "SeasonProgressDisplay", {F::Field("_seasonText", &S::_seasonText),
                                      F::Field("_permanentProgressRoot", &S::_permanentProgressRoot),
                                      F::Field("_moreSeasonsComingRoot", &S::_moreSeasonsComingRoot),
                                      F::Field("_checkBoxContainer", &S::_checkBoxContainer),
                                      F::Field("_cannotFightBossGroup", &S::_cannotFightBossGroup),
                                      F::Field("_canBossFightGroup", &S::_canBossFightGroup),
                                      F::Field("_bossFightButton", &S::_bossFightButton)});
        return true;
    }();
    (void)once;
}
