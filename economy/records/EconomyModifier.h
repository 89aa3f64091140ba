#pragma once
// A transformation of one economy variable while it is active: its formula
// computes the variable's new working value from the working values (the
// variable's own included), so the formula decides whether it adds,
// multiplies, clamps or replaces. Active modifiers are applied by the
// evaluation pass in the order of their priority's rank (EconomyEvaluator).
// Activation is not saved; the features that grant a boost switch their
// modifiers on and off themselves.
//
// Threading: main thread only. The context map a builder fills is per
// application, so a builder may evaluate other formulas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/EconomyAssetLink.h"
#include "economy/records/EconomyDisplayFormats.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/IEconomyDependency.h"
#include "economy/records/IEconomyEvaluable.h"
#include "engine/Bundles.h"
#include "engine/TimeSpan.h"

class EconomyVariable;
class EconomyModifierPriority;
class EconomyModifier;

// Fills the context variables of one application of the modifier's formula.
using EconomyModifierEvaluationContextDelegate = std::function<void(EconomyModifier&, EconomyContextValues&)>;

class EconomyModifier : public Engine::Asset, public IEconomyDependency {
public:
    enum class DisplayType : int32_t { Raw = 0, Percent = 1, XMultiplier = 2, Duration = 3, FullPercent = 4 };

    EconomyModifier();
    ~EconomyModifier() override;

    // A new in-memory modifier.
    static std::shared_ptr<EconomyModifier> Create(std::string name);

    // May be empty: such a modifier is applied after all ranked ones.
    EconomyAssetLink<EconomyModifierPriority> priority;

    const std::shared_ptr<EconomyVariable>& target() const { return _target; }
    void SetTarget(std::shared_ptr<EconomyVariable> target) { _target = std::move(target); }
    const std::shared_ptr<EconomyEquation>& transformationEquation() const { return _transformationEquation; }
    void SetTransformationEquation(std::shared_ptr<EconomyEquation> equation) {
        _transformationEquation = std::move(equation);
    }
    DisplayType displayType() const { return _displayType; }
    void SetDisplayType(DisplayType type) { _displayType = type; }
    bool isActive() const { return _active; }

    // The variables its formula references.
    std::vector<IEconomyDependency*> dependencies() override;
    std::vector<EconomyVariable*> referencedVariables();

    void Activate(EconomyModifierEvaluationContextDelegate onBuildEvaluationContext = {});
    void Deactivate();
    // Lists or unlists the modifier on its target to match isActive.
    void RefreshActive();
    // Sets the target's working value to the formula's value (evaluation pass only).
    void Apply();

    // The value as its display type shows it, with the caller's formats (the
    // economy service's displayFormats()).
    std::string FormatString(double value, const EconomyDisplayFormats& formats = {}) const;
    // "1d 2h 3min 4s", leaving out each part below 1.
    static std::string ToReadableString(Engine::TimeSpan duration);

private:
    friend void RegisterEconomyAssetTypes();

    EconomyAssetLink<EconomyVariable> _target;
    EconomyAssetLink<EconomyEquation> _transformationEquation;
    DisplayType _displayType = DisplayType::Raw;
    EconomyModifierEvaluationContextDelegate _onBuildEvaluationContext;
    bool _active = false;
    Engine::Subscription _equationSubscription;
};
