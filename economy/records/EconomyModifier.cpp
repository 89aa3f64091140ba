/*
 * Takes a modifier from being switched on to changing its target. Activate and Deactivate store
 * the context builder and the flag, then RefreshActive brings the target's list, the formula
 * subscription and the listeners into line with that flag. Apply does the arithmetic, writing the
 * formula's result straight into the target's working value. The formatting methods stand apart
 * and only turn numbers into text.
 */
#include "economy/records/EconomyModifier.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "economy/records/EconomyModifierPriority.h"
#include "economy/records/EconomyVariable.h"
#include "engine/Format.h"

EconomyModifier::EconomyModifier() = default;

// The list is searched again after each removal, so destruction goes on only once this modifier is
// gone from it, even if it was listed twice.
EconomyModifier::~EconomyModifier() {
    // A target outliving an active modifier must not keep it listed.
    if (_active && _target)
        while (std::find(_target->activeModifiers().begin(), _target->activeModifiers().end(), this) !=
               _target->activeModifiers().end())
            _target->DeactivateModifier(*this);
}

std::shared_ptr<EconomyModifier> EconomyModifier::Create(std::string name) {
    auto modifier = std::make_shared<EconomyModifier>();
    modifier->name = std::move(name);
    return modifier;
}

std::vector<EconomyVariable*> EconomyModifier::referencedVariables() {
    if (!_transformationEquation)
        return {};
    return _transformationEquation->referencedEconomyVariables();
}

std::vector<IEconomyDependency*> EconomyModifier::dependencies() {
    // Kept in a named vector because both iterators below must come from the same one; a second
    // call would return a different vector.
    const std::vector<EconomyVariable*> variables = referencedVariables();
    return {variables.begin(), variables.end()};
}

void EconomyModifier::Activate(EconomyModifierEvaluationContextDelegate onBuildEvaluationContext) {
    _onBuildEvaluationContext = std::move(onBuildEvaluationContext);
    // Builder and flag are set before the refresh, which branches on the flag and raises an event
    // that may lead straight to an evaluation.
    _active = true;
    RefreshActive();
}

void EconomyModifier::Deactivate() {
    _onBuildEvaluationContext = nullptr;
    _active = false;
    RefreshActive();
}

void EconomyModifier::RefreshActive() {
    if (_active) {
        // Listing comes before the event, so whoever re-evaluates in response already finds this
        // modifier on the target.
        if (_target)
            _target->ActivateModifier(*this);
        if (_transformationEquation)
            _equationSubscription = _transformationEquation->onDependencyValueChanged.Subscribe(
                [this](IEconomyDependency&) { RaiseDependencyValueChanged(); });
        RaiseDependencyValueChanged();
        return;
    }
    // Still listed on the target but no longer active: what the event makes
    // others evaluate leaves this modifier out.
    RaiseDependencyValueChanged();
    // A std::exception from unlisting is logged and goes no further; one thrown by the event above
    // still reaches the caller.
    try {
        _equationSubscription.Reset();
        if (_target)
            _target->DeactivateModifier(*this);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError((_target ? std::string(EconomyAssetName(*_target)) : std::string()) +
                                         " throw an exception: " + e.what());
    }
}

void EconomyModifier::Apply() {
    // Per application, so a builder may evaluate other formulas meanwhile.
    EconomyContextValues context;
    // The builder runs even when the target or formula is absent; only the write below needs both.
    if (_onBuildEvaluationContext)
        _onBuildEvaluationContext(*this, context);
    if (_target && _transformationEquation)
        _target->_workingValue = _transformationEquation->EvaluateWorking(&context, nullptr);
}

std::string EconomyModifier::FormatString(double value, const EconomyDisplayFormats& formats) const {
    switch (_displayType) {
        case DisplayType::Raw:
            return Engine::Format(formats.raw, value);
        // Multipliers are shown as their distance from 1: 1.25 is formatted as 0.25, and 0.75 as
        // -0.25. FullPercent drops the sign, so 0.75 gives 0.25.
        case DisplayType::Percent:
            return Engine::Format(formats.percent, value - 1);
        case DisplayType::XMultiplier:
            return Engine::Format(formats.xMultiplier, value);
        case DisplayType::Duration:
            // The value is in seconds and its fraction is cut, not rounded: 90.7 becomes "1min
            // 30s".
            return ToReadableString(Engine::TimeSpan::FromSeconds(std::trunc(value)));
        case DisplayType::FullPercent:
            return Engine::Format(formats.fullPercent, std::abs(value - 1));
    }
    // Reached when the display type holds a number outside the enum.
    return Engine::Format("{0}", value);
}

std::string EconomyModifier::ToReadableString(Engine::TimeSpan duration) {
    // The absolute length decides which parts appear, while the signed duration supplies their
    // numbers: -90 seconds gives "-1min -30s". Zero gives an empty string.
    const Engine::TimeSpan length = duration.Duration();
    std::string text;
    if (length.Days() >= 1)
        text += Engine::Format("{0:0}d ", duration.Days());
    if (length.Hours() >= 1)
        text += Engine::Format("{0:0}h ", duration.Hours());
    if (length.Minutes() >= 1)
        text += Engine::Format("{0:0}min ", duration.Minutes());
    if (length.Seconds() >= 1)
        text += Engine::Format("{0:0}s", duration.Seconds());
    return text;
}
