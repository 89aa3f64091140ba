#pragma once
// A fixture for economy tests: an in-memory economy built part by part, a main
// economy service (set as main while the test runs), a loaded player (so that
// formula errors are reported) and the player service that receives the reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/model/EconomyService.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyModifierPriority.h"
#include "economy/records/EconomyObject.h"
#include "economy/records/EconomyVariable.h"
#include "player/records/User.h"
#include "support/FakeEconomyBindingProvider.h"
#include "support/FakeGameController.h"
#include "support/FakeUserService.h"

namespace Testing {

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEconomyAssetTypes();
        controller.user = std::make_shared<User>();
        controller.Install();
        EconomyService::SetMain(&service);
    }
    void TearDown() override {
        // Leaves nothing class-wide behind for the next test.
        service.Reset();
        EconomyService::SetMain(nullptr);
        controller.Clear();
    }

    std::shared_ptr<EconomyVariable> Aux(const std::string& name, int32_t value) {
        auto variable = EconomyVariable::Create(economy, name, value);
        economy->AddAuxVariable(variable);
        return variable;
    }
    std::shared_ptr<EconomyModifierPriority> Priority() {
        auto priority = EconomyModifierPriority::Create(economy);
        economy->AddModifierPriority(priority);
        return priority;
    }
    // An inactive modifier of `target` whose formula is `formula`.
    std::shared_ptr<EconomyModifier> Modifier(const std::shared_ptr<EconomyVariable>& target,
                                              const std::string& formula,
                                              std::shared_ptr<EconomyModifierPriority> priority = nullptr) {
        auto modifier = EconomyModifier::Create(target->name + " by " + formula);
        modifier->SetTarget(target);
        modifier->SetTransformationEquation(EconomyEquation::Create(modifier->name, formula));
        modifier->priority = std::move(priority);
        economy->AddModifier(modifier);
        economy->AddEquation(modifier->transformationEquation());
        return modifier;
    }
    std::shared_ptr<EconomyBindingProviderReference> Reference(const EconomyProviderType& type, int32_t id) {
        auto reference =
            EconomyBindingProviderReference::Create(type.name() + " reference", id, &type, economy);
        economy->AddBindingProviderReference(reference);
        return reference;
    }
    void Activate() { service.SetEconomy(economy); }

    // The economy outlives the service, which lets it go first.
    std::shared_ptr<Economy> economy = std::make_shared<Economy>();
    Testing::FakeGameController controller;
    FakeUserService users;
    EconomyService service;
};

}  // namespace Testing
