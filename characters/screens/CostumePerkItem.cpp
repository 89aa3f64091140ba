/*
 * Fills a perk row's texts, icons and arrow, and runs the glow that marks a grown value. The row
 * keeps no perk data: each setter writes straight to the referenced nodes, so where two setters
 * touch the same part the later call wins. When SetMultipliers shows a growth, it finds the
 * CostumeBonusEffect on each number and starts it. The effect is a chain of routines, Show into
 * Stay into Fade, that share the current glow values and write them to the text's material.
 */
#include "characters/screens/CostumePerkItem.h"

#include <algorithm>
#include <utility>

#include "characters/cards/CardPorts.h"
#include "characters/cards/CardText.h"
#include "characters/screens/RenovationDialogs.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace Features::Screens::CharacterScreen {

// --- the glow ---

void CostumeBonusEffect::Awake() {
    // The text must sit on the same node as this component. Without one the material stays null
    // and StartEffect does nothing.
    if (auto* text = node()->GetComponent<Engine::RichText>())
        _textMaterial = text->fontMaterial;
}

void CostumeBonusEffect::StartEffect() {
    // A chain still running is stopped first, or two chains would pull the same values in
    // different directions. The current values are not reset, so a restarted glow goes on from the
    // brightness it had.
    StopAllRoutines();
    glowing_ = false;
    if (!_textMaterial)
        return;
    glowing_ = true;
    StartRoutine(Show());
}

// Moves by a share of the distance still left, not of the whole range. From offset 0 toward 0.1, a
// share of 0.25 gives 0.025, and a following 0.5 covers half of the remaining 0.075, giving
// 0.0625. The clamp keeps a long frame from overshooting the target.
void CostumeBonusEffect::Step(float share, float offset, float inner, float outer) {
    const float t = std::clamp(share, 0.0f, 1.0f);
    _curOffset += (offset - _curOffset) * t;
    _curInner += (inner - _curInner) * t;
    _curOuter += (outer - _curOuter) * t;
    if (_textMaterial) {
        _textMaterial->SetFloat(kGlowOffset, _curOffset);
        _textMaterial->SetFloat(kGlowInner, _curInner);
        _textMaterial->SetFloat(kGlowOuter, _curOuter);
    }
}

namespace {
// A share of a phase per frame; a phase of no length is over at once.
float Share(float seconds) {
    // The test also avoids a division by zero when a phase is configured with no length.
    return seconds > 0 ? float(Engine::Time::deltaTime()) / seconds : 1.0f;
}
}  // namespace

// The share grows each frame, so the approach speeds up. With 0.2 seconds and frames of 0.05 the
// shares are 0.25, 0.5, 0.75 and 1, and the last one lands on the maximum.
Engine::Routine CostumeBonusEffect::Show() {
    float t = 0;
    while (true) {
        t += Share(_timeForShowing);
        Step(t, _offsetMax, _innerMax, _outterMax);
        // Tested after the step, so even a phase of no length writes its target once. The last
        // step covers at least 95% of what was left.
        if (t >= 0.95f)
            break;
        co_yield nullptr;
    }
    // Each phase yields the next as a nested routine, so glowing_ stays true through showing,
    // pause and fading.
    co_yield Stay();
}

Engine::Routine CostumeBonusEffect::Stay() {
    // Nothing is written during the pause; the material simply keeps the values of the last step.
    co_yield Engine::WaitForSeconds{double(_timeForPausing)};
    co_yield Fade();
}

// The same stepping as Show with 0 as all three targets, starting from wherever the values stand.
Engine::Routine CostumeBonusEffect::Fade() {
    float t = 0;
    while (true) {
        t += Share(_timeForFading);
        Step(t, 0, 0, 0);
        if (t >= 0.95f)
            break;
        co_yield nullptr;
    }
    glowing_ = false;
}

void CostumeBonusEffect::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using E = CostumeBonusEffect;
        F::Register<E, Engine::SerializableComponent>(
            "CostumeBonusEffect",
            {F::Field("_offsetMax", &E::_offsetMax, 0.1f), F::Field("_innerMax", &E::_innerMax, 1.0f),
             F::Field("_outterMax", &E::_outterMax, 1.0f),
             F::Field("_timeForShowing", &E::_timeForShowing, 0.2f),
             F::Field("_timeForPausing", &E::_timeForPausing, 0.6f),
             F::Field("_timeForFading", &E::_timeForFading, 0.4f)});
        return true;
    }();
    (void)once;
}

// --- the row ---

namespace {
std::string Times(double value) {
    return "x" + FormattingUtilities::GetFormattedMultiplier(value);
}

// The effect is optional: a text without a CostumeBonusEffect on its own node just does not glow.
void Glow(Engine::RichText* text) {
    if (text == nullptr)
        return;
    if (auto* effect = text->node()->GetComponent<CostumeBonusEffect>())
        effect->StartEffect();
}
}  // namespace

// Forwards to the renovation texts, so that durations read the same in both places.
std::string CostumePerkItem::GetFormattedTimeFromSeconds(double seconds) {
    return RenovationTexts::FormattedTimeFromSeconds(seconds);
}

void CostumePerkItem::SetupAsBlank() {
    // All children go off first and the panel comes back on after; in the other order a panel that
    // is a direct child would be hidden as well.
    for (Engine::Node* child : node()->children())
        child->SetActive(false);
    if (Engine::Image* panel = _panel.Get()) {
        panel->node()->SetActive(true);
        panel->color.a = _panelAlphaWhenBlank;
    }
}

void CostumePerkItem::SetInfluenceIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* icon = _influenceIcon.Get())
        icon->SetSprite(std::move(sprite));
}

void CostumePerkItem::SetInfluenceTypeIcon(UpgradePerkType type) {
    Engine::Image* icon = _multiplierTypeIcon.Get();
    if (icon == nullptr)
        return;
    // The icon is shown even when no core configuration is available; it then keeps the sprite it
    // already had.
    icon->node()->SetActive(true);
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return;
    // data needs no test of its own here, since a non-null core was obtained through it.
    const EventSkin* skin = data->eventSkin.get();
    icon->SetSprite(core->GetIconBasedOnUpgradePerkType(type, UserDataCurrency::Cash,
                                                        UserDataContent::Permanent,
                                                        skin != nullptr ? skin->themeSettings() : nullptr));
}

void CostumePerkItem::SetMultipliers(double currentLevelMult, double nextLevelMult,
                                     bool isUpgradedWhenShowUp) {
    Engine::RichText* current = _currentValue.Get();
    Engine::RichText* next = _nextValue.Get();
    // Strictly smaller, so an equal or lower next value counts as no growth. 2 and 3 show "x2",
    // the arrow and "x3"; 3 and 3 show just "x3".
    const bool grows = currentLevelMult < nextLevelMult;
    if (current != nullptr)
        current->SetText(Times(currentLevelMult));
    if (Engine::Node* arrow = _arrow.Get())
        arrow->SetActive(grows);
    if (next != nullptr) {
        next->node()->SetActive(grows);
        if (grows)
            next->SetText(Times(nextLevelMult));
    }
    // The animation needs real growth, the caller's flag and both texts. The trigger goes to the
    // first animator found at or below the row's node.
    if (grows && isUpgradedWhenShowUp && current != nullptr && next != nullptr) {
        if (auto* animator = node()->GetComponentInChildren<Engine::Animator>())
            animator->SetTrigger(kScaleTrigger);
        Glow(current);
        Glow(next);
    }
}

// Writes texts only. Unlike SetMultipliers it leaves the arrow and the next value shown or hidden
// as they were.
void CostumePerkItem::SetDuration(double currentSeconds, double nextSeconds) {
    if (Engine::RichText* text = _currentValue.Get())
        text->SetText(GetFormattedTimeFromSeconds(currentSeconds));
    if (Engine::RichText* text = _nextValue.Get())
        text->SetText(GetFormattedTimeFromSeconds(nextSeconds));
}

void CostumePerkItem::SetSourceName(const std::string& displayName) {
    if (Engine::RichText* text = _sourceNameText.Get())
        text->SetText(CardText::Upper(displayName));
}

void CostumePerkItem::ToggleCostumeSubIcon(bool show) {
    if (Engine::Node* icon = _costumeIcon.Get())
        icon->SetActive(show);
}

// Nothing in this class turns the multipliers back on, so a row reused for an unlocked source must
// have that done by its caller.
void CostumePerkItem::SetLockedCharacter(const std::string& displayName) {
    SetSourceName(displayName);
    if (Engine::Node* info = _multiplierInfo.Get())
        info->SetActive(false);
    if (Engine::Node* mark = _questionMark.Get())
        mark->SetActive(true);
}

// Call it after SetMultipliers, which hides the next value when there is no growth. That is why
// the node is switched on again here; a later SetMultipliers could hide it or replace "MAX".
void CostumePerkItem::SetupCharacterMaxed() {
    if (Engine::RichText* text = _currentValue.Get())
        text->color = _maxColor;
    if (Engine::Node* arrow = _arrow.Get())
        arrow->SetActive(false);
    if (Engine::RichText* text = _nextValue.Get()) {
        text->color = _maxColor;
        text->node()->SetActive(true);
        text->SetText("MAX");
    }
}

// Colours the next value only, and replaces the max colour if called after SetupCharacterMaxed.
void CostumePerkItem::SetMultiplierTextColor(bool characterUpgradeAvailable) {
    if (Engine::RichText* text = _nextValue.Get())
        text->color = characterUpgradeAvailable ? _upgradeAvailableColor : _upgradeNotAvailableColor;
}

void CostumePerkItem::RegisterType() {
    static const bool once = [] {
        // The effect is registered along with the row, so registering the row is enough for both
        // types.
        CostumeBonusEffect::RegisterType();
        using F = Engine::Fields;
        using P = CostumePerkItem;
        const Engine::Color white = Engine::Color::White();
        F::Register<P, Engine::SerializableComponent>(
            "CostumePerkItem",
            {F::Field("_panel", &P::_panel), F::Field("_panelAlphaWhenBlank", &P::_panelAlphaWhenBlank, 0.5f),
             F::Field("_costumeIcon", &P::_costumeIcon), F::Field("_sourceNameText", &P::_sourceNameText),
             F::Field("_influenceIcon", &P::_influenceIcon),
             F::Field("_multiplierTypeIcon", &P::_multiplierTypeIcon),
             F::Field("_currentValue", &P::_currentValue), F::Field("_arrow", &P::_arrow),
             F::Field("_nextValue", &P::_nextValue), F::Field("_multiplierInfo", &P::_multiplierInfo),
             F::Field("_questionMark", &P::_questionMark), F::Field("_maxColor", &P::_maxColor, white),
             F::Field("_upgradeAvailableColor", &P::_upgradeAvailableColor, white),
             F::Field("_upgradeNotAvailableColor", &P::_upgradeNotAvailableColor, white)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
