/*
 * Carries out scene steps by sending orders to the IPlotPointDelegate, either as one-shot previews
 * or as routines that suspend until their wait is over. Group steps draw nothing themselves: they
 * hand out their sub-steps as a list, a scene set-up putting its template before its slots. A
 * spoken line shows its text, waits for input, reports the view and then hides its bubble. Two
 * shared hooks, one for that report and one for finding a costume's puppet, are read when a step
 * runs, so they have to be installed before it. The registration at the end ties field names to
 * members.
 */
#include "story/steps/SceneSteps.h"

#include <cmath>
#include <utility>

#include "data/records/ConfigurationReferences.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "story/PlotPointDialog.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions {

namespace {
// Returned by reference so that SetDialogueViewedHook can assign the very object Dialogue::Perform
// reads. An empty function means no report.
std::function<void(const DialogueViewed&)>& ViewedHook() {
    return Engine::Wired<std::function<void(const DialogueViewed&)>, struct ViewedHookTable>("story");
}
}  // namespace

void SetTemplate::PreviewPerform(IPlotPointDelegate& plotPoint) {
    plotPoint.SetTemplate(_template.asset());
}

namespace {

// Same arrangement as ViewedHook: the setter writes through this reference and ChoosePuppet reads
// through it, testing for an empty function before each call.
SetupSlot::DisplayPuppetHook& DisplayPuppet() {
    return Engine::Wired<SetupSlot::DisplayPuppetHook, struct SetupSlotDisplayPuppetHookTable>("story");
}

}  // namespace

void SetupSlot::SetDisplayPuppetHook(DisplayPuppetHook hook) {
    DisplayPuppet() = std::move(hook);
}

// An unassigned reference gives null without a load being tried, so ChoosePuppet can treat "no
// character named" and "character did not load" alike.
std::shared_ptr<AbstractCharacterData> SetupSlot::abstractCharacterDataAsset() {
    return _abstractCharacterDataAssetReference.IsAssetPathAssigned()
               ? Moorfield::Services::AssetManagement::LoadedAsset(_abstractCharacterDataAssetReference)
               : nullptr;
}

// Tries the step's own costume first and the character's worn costume second. The first branch can
// fall back to the costume blueprint itself; the second has no such fallback, and gives null when
// the hook or the puppet is missing.
std::shared_ptr<Engine::Blueprint> SetupSlot::ChoosePuppet() {
    const DisplayPuppetHook& puppetOf = DisplayPuppet();
    // A costume that is assigned but yields no asset fails this test too, so the character path
    // below still gets its turn.
    if (std::shared_ptr<Engine::Blueprint> costume =
            _costumeAssetReference.IsAssetPathAssigned() ? _costumeAssetReference.asset() : nullptr) {
        // A costume's display blueprint stands for the puppet it names.
        if (puppetOf)
            if (std::shared_ptr<Engine::Blueprint> puppet = puppetOf(*costume))
                return puppet;
        // Reached without a hook, or when the hook finds no puppet for this blueprint: the costume
        // is then taken to be a puppet already.
        return costume;
    }
    const std::shared_ptr<AbstractCharacterData> character = abstractCharacterDataAsset();
    if (character == nullptr)
        return nullptr;
    const std::shared_ptr<CostumeData> worn = character->currentCostumeData();
    // No log here: a character without costume data, or a missing hook, ends quietly. The warnings
    // further down are for costume records that exist but lead to no puppet.
    if (worn == nullptr || !puppetOf)
        return nullptr;
    const std::shared_ptr<Engine::Blueprint> display =
        worn->displayReference().IsAssetPathAssigned() ? worn->displayReference().asset() : nullptr;
    if (display == nullptr) {
        Engine::Log(Engine::LogType::Warning, "[SetupSlot] the costume " + worn->name + " of " +
                                                  character->name + " has no display: no puppet for " +
                                                  _slotName);
        return nullptr;
    }
    // The worn costume's display is not itself placed if this look-up fails, unlike a costume
    // named by the step.
    std::shared_ptr<Engine::Blueprint> puppet = puppetOf(*display);
    if (puppet == nullptr)
        Engine::Log(Engine::LogType::Warning, "[SetupSlot] the display of " + worn->name +
                                                  " names no puppet: nothing for " + _slotName);
    return puppet;
}

void SetupSlot::PreviewPerform(IPlotPointDelegate& plotPoint) {
    // Without a puppet there is nothing to place and no name is mapped.
    const std::shared_ptr<Engine::Blueprint> blueprint = ChoosePuppet();
    if (!blueprint)
        return;
    // Slot, character name and puppet go over in one call, so the character map cannot name
    // someone whose puppet was not chosen.
    plotPoint.SetUpSlot(_slotName, _characterName, blueprint, _flip);
}

void ClearSlot::PreviewPerform(IPlotPointDelegate& plotPoint) {
    plotPoint.ClearSlot(_slotName);
}

void Dialogue::SetDialogueViewedHook(std::function<void(const DialogueViewed&)> hook) {
    ViewedHook() = std::move(hook);
}

// Order matters here: sharing is allowed and the text is up before the wait, the report goes out
// after it, and the button, bubble and sharing are undone last.
Engine::Routine Dialogue::Perform(IPlotPointDelegate& plotPoint) {
    // Held in the routine's frame, so the step and its text outlive each suspension even if the
    // sequence lets go of them.
    const auto self = shared_from_this();
    plotPoint.setShareAllowed(true);
    plotPoint.SetDialogueText(_character, _text.GetLocalized(), _offscreenBubbleType, _flipSpeechBubbleTail);
    if (!plotPoint.inputIsDelayed())
        plotPoint.SetContinueButtonActive(true);
    // Taken right before the wait, in real time, so a paused or slowed game clock does not change
    // the reported duration.
    const double shownAt = Engine::Time::realtimeSinceStartup();
    co_yield plotPoint.WaitForInput();

    if (const auto& hook = ViewedHook()) {
        DialogueViewed viewed;
        // Without sequence data the record keeps its defaults: an empty name, screen -1 and a
        // total of 0. The report is still sent.
        if (const std::shared_ptr<PlotPointSequenceData> data = plotPoint.data()) {
            viewed.plotPointName = data->name;
            // Index and total come from the same scan rules, so a line found in the sequence gives
            // a number from 1 to the total.
            viewed.dialogScreenNumber = GetDialogActionIndex(*data, *this);
            viewed.totalDialogScreens = GetTotalDialogActions(*data);
        }
        const double seconds = Engine::Time::realtimeSinceStartup() - shownAt;
        // Whole seconds, rounded down: 3.9 reports 3 and 0.4 reports 0. A negative or non-finite
        // difference also becomes 0.
        viewed.durationSeconds = std::isfinite(seconds) && seconds > 0 ? float(std::floor(seconds)) : 0.0f;
        const auto call = hook;  // the hook may replace itself
        call(viewed);
    }
    plotPoint.SetContinueButtonActive(false);
    // The false hides the bubble. The other arguments repeat those given to SetDialogueText, so
    // the same kind of bubble is addressed.
    plotPoint.ShowCharacterBubble(_character, false, _offscreenBubbleType, _flipSpeechBubbleTail);
    plotPoint.setShareAllowed(false);
}

// Shows the line as Perform does but neither waits, reports, nor touches sharing or the continue
// button. CompletePreviewPerform is the matching half that hides the bubble again.
void Dialogue::PreviewPerform(IPlotPointDelegate& plotPoint) {
    plotPoint.SetDialogueText(_character, _text.GetLocalized(), _offscreenBubbleType, _flipSpeechBubbleTail);
}

void Dialogue::CompletePreviewPerform(IPlotPointDelegate& plotPoint) {
    plotPoint.ShowCharacterBubble(_character, false, _offscreenBubbleType, _flipSpeechBubbleTail);
}

// Builds a new vector of base pointers: the steps are shared with the set, but adding to or
// removing from the result leaves _lines as it was.
std::vector<std::shared_ptr<PlotPointAction>> DialogueSet::subActions() const {
    return {_lines.begin(), _lines.end()};
}

// Appends instead of replacing, so lines already in the set stay and a second call adds a second
// line.
void DialogueSet::InitializeSubActions(const std::shared_ptr<PlotPointSequenceData>& owningData) {
    _lines.emplace_back(PlotPointAction::Create<Dialogue>(owningData));
}

std::vector<std::shared_ptr<PlotPointAction>> SceneSetup::subActions() const {
    std::vector<std::shared_ptr<PlotPointAction>> steps;
    if (_setTemplate)
        steps.push_back(_setTemplate);
    else
        Engine::Log(Engine::LogType::Error, "Scene set-up " + name + " has no template step");
    // The slots follow the template because they are places on the stage it sets. They are copied
    // in their stored order and, unlike the template, are not tested for null.
    steps.insert(steps.end(), _slotSetup.begin(), _slotSetup.end());
    return steps;
}

// Creates the template step, which subActions reports as an error when absent. The slot list is
// left as it is.
void SceneSetup::InitializeSubActions(const std::shared_ptr<PlotPointSequenceData>& owningData) {
    _setTemplate = PlotPointAction::Create<SetTemplate>(owningData);
}

Engine::Routine ShowBoomMic::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    if (Engine::Node* root = plotPoint.LookupTemplateRoot()) {
        Engine::Node* right = root->FindChild("BoomMicRight");
        Engine::Node* left = root->FindChild("BoomMicLeft");
        if (!right || !left)
            Engine::Log(Engine::LogType::Error, "The stage has no boom microphone on both sides");
        // Both sides are written, so changing sides also switches the other microphone off: with
        // _useRightSide false the right goes off and the left on. Each has its own test, so one
        // missing node does not stop the other.
        if (right)
            right->SetActive(_useRightSide);
        if (left)
            left->SetActive(!_useRightSide);
    } else {
        Engine::Log(Engine::LogType::Error, "Boom microphone: no stage template is set");
    }
    // One yield on every path, the error path included, so the step does not end in the same
    // advance that switched the nodes.
    co_yield nullptr;
}

Engine::Routine TransitionShot::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    // The curve is passed by address and belongs to this step, which is why self has to live until
    // the nested shot is over.
    co_yield plotPoint.TransitionShot(_shot, _transition, _transitionTime, &_customCurve);
}

// Leaves _animationLength at 0, so an animation built this way plays without any wait until a
// length is set.
PlotPointAnimation::PlotPointAnimation(std::shared_ptr<PlotPointObjectReference> root,
                                       std::string animationState)
    : _root(std::move(root)), _animationState(std::move(animationState)) {}

namespace {
Engine::Animator* AnimatorOf(const EconomyAssetLink<PlotPointObjectReference>& root,
                             IPlotPointDelegate& plotPoint) {
    // An unset link is an error in the content and is logged. An object that does not resolve, or
    // has no animator, gives null silently; Play and Skip then do nothing.
    if (!root) {
        Engine::Log(Engine::LogType::Error, "Plot point animation without an object to play on");
        return nullptr;
    }
    Engine::Node* node = root->Resolve(plotPoint);
    return node ? node->GetComponent<Engine::Animator>() : nullptr;
}
}  // namespace

void PlotPointAnimation::Play(IPlotPointDelegate& plotPoint) {
    if (Engine::Animator* animator = AnimatorOf(_root, plotPoint))
        animator->Play(_animationState);
}

void PlotPointAnimation::Skip(IPlotPointDelegate& plotPoint) {
    // Uses the same look-up as Play but hands the animator 1.0f along with the state name. There
    // is no wait in this path.
    if (Engine::Animator* animator = AnimatorOf(_root, plotPoint))
        animator->Play(_animationState, 1.0f);
}

// The state is started before the length is examined, so it plays even when nothing is waited for.
// With a length of 1.5 and waitLoops 2 the routine waits twice, 3 seconds in all; with waitLoops 0
// it ends at once.
Engine::Routine PlotPointAnimation::WaitForAnimation(IPlotPointDelegate& plotPoint, int32_t waitLoops) {
    Play(plotPoint);
    // A length that is not a positive number waits nothing, not even a frame.
    if (!(std::isfinite(_animationLength) && _animationLength > 0))
        co_return;
    for (int32_t loops = waitLoops; loops >= 1; --loops)
        co_yield Engine::WaitForSeconds{_animationLength};
}

Engine::Routine PlayAnimationState::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    // _animation is a member held by value, so the nested routine works on memory owned by this
    // step; self keeps it alive meanwhile.
    co_yield _animation.WaitForAnimation(plotPoint, _waitLoops);
}

// An absent side is simply left out, without a log line, so the list may hold two steps, one or
// none.
std::vector<std::shared_ptr<PlotPointAction>> Slide::subActions() const {
    std::vector<std::shared_ptr<PlotPointAction>> steps;
    if (_leftAnimationAction)
        steps.push_back(_leftAnimationAction);
    if (_rightAnimationAction)
        steps.push_back(_rightAnimationAction);
    return steps;
}

// Counts across sets. With sets of 2 and 3 lines, the second line of the second set gives 4.
int32_t GetDialogActionIndex(const PlotPointSequenceData& data, const Dialogue& line) {
    int32_t count = 0;
    for (const auto& action : data.actions()) {
        const auto* set = dynamic_cast<const DialogueSet*>(action.get());
        if (!set)
            continue;
        for (const auto& candidate : set->_lines) {
            ++count;
            // Compared by address, not by text, so two lines saying the same words keep separate
            // places.
            if (candidate.get() == &line)
                return count;
        }
    }
    return -1;
}

// Looks at the same top-level sets as GetDialogActionIndex. If one of them is changed to descend
// into nested groups, the other has to follow, or a line's number could exceed the total.
int32_t GetTotalDialogActions(const PlotPointSequenceData& data) {
    int32_t count = 0;
    for (const auto& action : data.actions())
        if (const auto* set = dynamic_cast<const DialogueSet*>(action.get()))
            count += int32_t(set->_lines.size());
    return count;
}

// The static's initialiser does the work, so the first call registers and later calls fall
// straight through.
void RegisterSceneStepTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // Types that the steps below build on or refer to are registered ahead of them.
        RegisterPlotPointRecordTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        // The stage and the dialog, for their blueprints.
        PlotPointDialog::RegisterType();
        Fields::Register<SetTemplate, PlotPointAction>("SetTemplate",
                                                       {Fields::Field("_template", &SetTemplate::_template)});
        Fields::Register<SetupSlot, PlotPointAction>(
            "SetupSlot", {Fields::Field("_slotName", &SetupSlot::_slotName),
                          Fields::Field("_characterName", &SetupSlot::_characterName),
                          Fields::Field("_costumeAssetReference", &SetupSlot::_costumeAssetReference),
                          Fields::Field("_abstractCharacterDataAssetReference",
                                        &SetupSlot::_abstractCharacterDataAssetReference),
                          Fields::Field("_flip", &SetupSlot::_flip)});
        Fields::Register<ClearSlot, PlotPointAction>("ClearSlot",
                                                     {Fields::Field("_slotName", &ClearSlot::_slotName)});
        Fields::Register<Dialogue, PlotPointAction>(
            "Dialogue",
            {Fields::Field("_character", &Dialogue::_character), Fields::Field("_text", &Dialogue::_text),
             Fields::Field("_offscreenBubbleType", &Dialogue::_offscreenBubbleType),
             Fields::Field("_flipSpeechBubbleTail", &Dialogue::_flipSpeechBubbleTail)});
        // _endAction is inherited from the group base, yet each group step lists it itself. A new
        // group step has to do so too.
        Fields::Register<DialogueSet, PlotPointAction>("DialogueSet",
                                                       {Fields::Field("_endAction", &DialogueSet::_endAction),
                                                        Fields::Field("_lines", &DialogueSet::_lines)});
        Fields::Register<SceneSetup, PlotPointAction>(
            "SceneSetup", {Fields::Field("_endAction", &SceneSetup::_endAction),
                           Fields::Field("_setTemplate", &SceneSetup::_setTemplate),
                           Fields::Field("_slotSetup", &SceneSetup::_slotSetup)});
        Fields::Register<ShowBoomMic, PlotPointAction>(
            "ShowBoomMic", {Fields::Field("_useRightSide", &ShowBoomMic::_useRightSide)});
        // The 0.5f equals the initialiser of _transitionTime in the class; keep the two the same.
        Fields::Register<TransitionShot, PlotPointAction>(
            "TransitionShot", {Fields::Field("_shot", &TransitionShot::_shot),
                               Fields::Field("_transition", &TransitionShot::_transition),
                               Fields::Field("_transitionTime", &TransitionShot::_transitionTime, 0.5f),
                               Fields::Field("_customCurve", &TransitionShot::_customCurve)});
        // Registered without PlotPointAction as base: it is a plain record held inside
        // PlayAnimationState, not a step that can be run.
        Fields::Register<PlotPointAnimation>(
            "PlotPointAnimation", {Fields::Field("_root", &PlotPointAnimation::_root),
                                   Fields::Field("_animationState", &PlotPointAnimation::_animationState),
                                   Fields::Field("_animationLength", &PlotPointAnimation::_animationLength),
                                   Fields::Field("_isLooping", &PlotPointAnimation::_isLooping)});
        Fields::Register<PlayAnimationState, PlotPointAction>(
            "PlayAnimationState", {Fields::Field("_waitLoops", &PlayAnimationState::_waitLoops),
                                   Fields::Field("_animation", &PlayAnimationState::_animation)});
        Fields::Register<Slide, PlotPointAction>(
            "Slide", {Fields::Field("_endAction", &Slide::_endAction),
                      Fields::Field("_leftAnimationAction", &Slide::_leftAnimationAction),
                      Fields::Field("_rightAnimationAction", &Slide::_rightAnimationAction)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions
