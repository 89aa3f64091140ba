/*
 * Exercises equations and provider references against the economy service. A formula is compiled
 * from text, binds to the service when it is used, and takes its names from the service's current
 * economy or from context values the caller passes. A failed evaluation gives 0.0 and leaves an
 * entry in users.reportedErrors, so the tests check value and reports together. Tests that need
 * named variables fill the fixture's economy and then call Activate(). Provider references bind
 * and unbind as matching providers register and unregister.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "tests/economy/EconomyTesting.h"

namespace economy_equation_test {

namespace {

using Testing::EconomyTest;
using Testing::FakeEconomyBindingProvider;
using Testing::OtherFakeEconomyBindingProvider;
using Report = std::pair<std::string, std::string>;

// In floating point 1/0 is infinite and 0/0 is not a number; the caller gets 0.0 for either, plus
// one report. 2/4 is the control case: 0.5 and no report.
TEST_F(EconomyTest, ValuesThatAreNotFiniteNumbersCountAsErrors) {
    struct Case {
        const char* formula;
        double value;
        size_t reports;
    };
    for (const Case& c :
         {Case{"1/0", 0.0, 1}, Case{"0/0", 0.0, 1}, Case{"-1/0", 0.0, 1}, Case{"2/4", 0.5, 0}}) {
        SCOPED_TRACE(c.formula);
        // The list outlives each turn of the loop. Without this the second case would count two
        // reports instead of one.
        users.reportedErrors.clear();
        auto equation = EconomyEquation::Create("ratio", c.formula);
        EXPECT_EQ(equation->Evaluate(), c.value);
        // An ASSERT, because the checks below index element 0 and must not run on an empty list.
        ASSERT_EQ(users.reportedErrors.size(), c.reports);
        if (c.reports > 0) {
            EXPECT_EQ(users.reportedErrors[0].first, "EconomyEquation.EvaluateWorking");
            // rfind starting at 0 can match at index 0 alone, so this is a prefix test; the rest
            // of the message is left open.
            EXPECT_EQ(users.reportedErrors[0].second.rfind("ratio --> ", 0), 0u);
        }
    }
}

TEST_F(EconomyTest, AnUnknownNameYieldsZeroAndIsReported) {
    Aux("known", 2);
    Activate();
    auto equation = EconomyEquation::Create("payout", "known + unknown");
    // The known half does not survive: the result is 0.0, not 2.
    EXPECT_EQ(equation->Evaluate(), 0.0);
    ASSERT_EQ(users.reportedErrors.size(), 1u);
    // The message gives the equation's name, the exception with the name it failed on, and the
    // formula with that name set between bars.
    EXPECT_EQ(users.reportedErrors[0], (Report{"EconomyEquation.EvaluateWorking",
                                               "payout --> [UndefinedVariableException: unknown (known + "
                                               "|unknown|)]"}));
    // Names the economy lacks are no dependencies.
    EXPECT_EQ(equation->referencedEconomyVariables().size(), 1u);
    // A context variable answers the name.
    EXPECT_EQ(equation->Evaluate({{"unknown", 3}}), 5.0);
}

TEST_F(EconomyTest, WithoutAReporterAnErrorStillYieldsZero) {
    // From here errors have nowhere to go. "1 +" fails to parse and "nothing" fails to resolve;
    // both must still return 0.0.
    controller.Clear();
    EXPECT_EQ(EconomyEquation::Create("broken", "1 +")->Evaluate(), 0.0);
    EXPECT_EQ(EconomyEquation::Create("missing", "nothing")->Evaluate(), 0.0);
    EXPECT_TRUE(users.reportedErrors.empty());
}

TEST_F(EconomyTest, EquationsWorkWithoutAnyEconomyService) {
    // With no main service the equation stays unbound and runs on context values alone: floor(5 /
    // 2) * 3 = 6. Compiling needs no service either, so isCompiled() still tells this formula from
    // "(".
    EconomyService::SetMain(nullptr);
    auto equation = EconomyEquation::Create("cost", "floor(level / 2) * b");
    EXPECT_EQ(equation->Evaluate({{"level", 5}, {"b", 3}}), 6.0);
    EXPECT_EQ(equation->boundService(), nullptr);
    EXPECT_TRUE(equation->isCompiled());
    EXPECT_FALSE(EconomyEquation::Create("bad", "(")->isCompiled());
}

TEST_F(EconomyTest, RebindingKeepsOneSubscriptionPerDependency) {
    auto level = Aux("level", 1);
    Activate();
    // The name occurs three times but must make a single dependency.
    auto equation = EconomyEquation::Create("cost", "level * level + level");
    int changes = 0;
    auto subscription = equation->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    // Each round unbinds the equation and binds it again. The one write below must then raise
    // changes to exactly 1, so no round may leave an additional subscription behind.
    for (int i = 0; i < 2; ++i) {
        service.DisableEquation(*equation);
        service.EnableEquation(*equation);
    }
    EXPECT_EQ(service.economyEquations().size(), 1u);
    EXPECT_EQ(equation->dependencies().size(), 1u);
    level->baseValue().SetStoredValue(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(equation->Evaluate(), 6.0);
}

TEST_F(EconomyTest, AnEquationFollowsTheEconomySwitch) {
    Aux("rate", 2);
    Activate();
    auto equation = EconomyEquation::Create("payout", "rate * 10");
    EXPECT_EQ(equation->Evaluate(), 20.0);

    auto event = std::make_shared<Economy>();
    event->AddAuxVariable(EconomyVariable::Create(event, "rate", 7));
    // The new economy has the same name with another value. The next Evaluate() binds again and
    // gives 7 * 10 = 70; a stale link to the first economy would give 20.
    service.SetEconomy(event);
    EXPECT_EQ(equation->boundService(), nullptr);  // the switch unbound it
    EXPECT_EQ(equation->Evaluate(), 70.0);
    EXPECT_EQ(equation->referencedEconomyVariables()[0]->economy(), event);
    service.SetEconomy(nullptr);  // leaves nothing bound to the local economy
}

TEST_F(EconomyTest, AnEquationUsedBeforeTheFirstEconomyBindsToIt) {
    auto equation = EconomyEquation::Create("payout", "rate * 10");
    // Nothing defines rate yet, so the value is 0.0, but the equation binds to the service all the
    // same. That binding has to pick up the economy set later, when 3 * 10 gives 30.
    EXPECT_EQ(equation->Evaluate(), 0.0);
    EXPECT_EQ(equation->boundService(), &service);
    Aux("rate", 3);
    Activate();
    EXPECT_EQ(equation->Evaluate(), 30.0);
    EXPECT_EQ(equation->referencedEconomyVariables().size(), 1u);
}

TEST_F(EconomyTest, ADestroyedEquationLeavesItsService) {
    Aux("rate", 1);
    Activate();
    {
        // Lives only to the end of this block, while the service lives on. The equation joins the
        // service's list through its use and has to leave it when destroyed.
        auto equation = EconomyEquation::Create("payout", "rate");
        EXPECT_EQ(equation->Evaluate(), 1.0);
        EXPECT_EQ(service.economyEquations().size(), 1u);
    }
    EXPECT_TRUE(service.economyEquations().empty());
}

TEST_F(EconomyTest, UnboundHandlersStillSeeTheProvider) {
    FakeEconomyBindingProvider player(5);
    auto reference = Reference(player.Type(), 5);
    Activate();
    std::vector<IEconomyBindingProvider*> seen;
    auto bound = reference->onBound.Subscribe(
        [&](EconomyBindingProviderReference& r) { seen.push_back(r.boundProvider()); });
    // The reference still holds its provider while these handlers run, so they can detach from it;
    // the pointer is cleared afterwards. That is why seen ends up with &player twice.
    auto unbound = reference->onUnbound.Subscribe([&](EconomyBindingProviderReference& r) {
        seen.push_back(r.boundProvider());
        EXPECT_TRUE(r.isBound());
    });
    EconomyService::RegisterEconomyProvider(player);
    EXPECT_EQ(reference->service(), &service);
    EconomyService::UnregisterEconomyProvider(player);
    EXPECT_EQ(seen, (std::vector<IEconomyBindingProvider*>{&player, &player}));
    EXPECT_FALSE(reference->isBound());
    EXPECT_EQ(reference->boundProvider(), nullptr);
}

TEST_F(EconomyTest, ProvidersOfOtherTypesWithEqualIdsMatchOtherReferences) {
    // Both ids are the hash of one name, so an id alone cannot tell the two providers apart.
    // References and lookups must compare the type as well.
    FakeEconomyBindingProvider business(GetEconomyStringHash("Diner"));
    OtherFakeEconomyBindingProvider character(GetEconomyStringHash("Diner"));
    auto businessReference = Reference(business.Type(), business.id);
    auto characterReference = Reference(character.Type(), character.id);
    Activate();
    EconomyService::RegisterEconomyProvider(business);
    EconomyService::RegisterEconomyProvider(character);
    EXPECT_EQ(businessReference->boundProvider(), &business);
    EXPECT_EQ(characterReference->boundProvider(), &character);
    EXPECT_EQ(service.GetEconomyProviderByTypeAndId(&character.Type(), character.id), &character);
    EXPECT_EQ(service.GetEconomyProviderByTypeAndId(&business.Type(), business.id), &business);
}

TEST_F(EconomyTest, AReferenceToAnUnknownTypeMatchesNoProvider) {
    FakeEconomyBindingProvider player(5);
    auto reference = Reference(player.Type(), 5);
    auto unknown = std::make_shared<EconomyBindingProviderReference>();
    // Writes the stored fields directly, with a type name that resolves to no type.
    Engine::Fields::Overwrite(*unknown,
                              Engine::Json{{"_providerID", 5}, {"_providerTypeName", "Nowhere.Type"}});
    EXPECT_EQ(unknown->providerType(), nullptr);
    // A null type finds nothing, although id 5 belongs to a reference of this economy.
    EXPECT_EQ(economy->GetReferenceForProviderTypeAndID(nullptr, 5), nullptr);
    EXPECT_EQ(economy->GetReferenceForProviderTypeAndID(&player.Type(), 5), reference);
}

TEST_F(EconomyTest, ModifierContextBuildersFeedTheirFormula) {
    auto payout = Aux("payout", 10);
    auto boost = Modifier(payout, "payout * (1 + hours / 10)");
    int built = 0;
    // The builder fills the values its modifier's formula then reads: 10 * (1 + 5 / 10) = 15.
    // hours is no economy variable, so the formula depends on the builder for it.
    boost->Activate([&](EconomyModifier& modifier, EconomyContextValues& values) {
        EXPECT_EQ(&modifier, boost.get());
        values["hours"] = 5;
        ++built;
    });
    Activate();
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 15.0);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(users.reportedErrors.empty());
}

// A series runs the evaluation pass once and reads the formula on the caller's
// values as they are at each read: the same values, bit for bit, and the same
// reports, as one evaluation per read.
TEST_F(EconomyTest, ASeriesReadsAsEachEvaluationWould) {
    auto growth = Aux("growth", 2);
    auto faster = Modifier(growth, "growth * (1 + hours / 10)");
    int passes = 0;
    faster->Activate([&](EconomyModifier&, EconomyContextValues& values) {
        values["hours"] = 5;
        ++passes;
    });
    Activate();
    // The modifier makes growth 2 * 1.5 = 3, so level 1 gives 1.07 * 3 / -2. Level 3 divides by
    // zero, which yields 0.0 and the single report.
    auto equation = EconomyEquation::Create("cost", "cost * growth ^ level / (level - 3)");
    std::vector<double> expected;
    for (int level = 1; level <= 12; ++level)
        expected.push_back(equation->Evaluate({{"cost", 1.07 * level}, {"level", level}}));
    const size_t plainReports = users.reportedErrors.size();
    ASSERT_EQ(plainReports, 1u) << "level 3 divides by zero";
    EXPECT_EQ(passes, 12);

    passes = 0;
    users.reportedErrors.clear();
    // Declared outside the block so that it outlives the series, which keeps reading this map
    // while the loop changes it.
    EconomyContextValues values{{"cost", 0}, {"level", 0}};
    {
        EconomyEquation::Series series(*equation, values);
        for (int level = 1; level <= 12; ++level) {
            values["cost"] = 1.07 * level;
            values["level"] = level;
            const double value = series.Evaluate();
            // Stricter than ==, which treats 0.0 and -0.0 as equal.
            EXPECT_EQ(std::memcmp(&value, &expected[size_t(level) - 1], sizeof value), 0) << level;
        }
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(users.reportedErrors.size(), plainReports);
        // A formula replaced during the series is read as it now stands.
        equation->SetEquation(Moorfield::Frameworks::Corvane::CorvaneEquation::Create("level + growth"));
        // values still holds level 12 from the last turn, and growth keeps the 3 from the series'
        // one pass.
        EXPECT_DOUBLE_EQ(series.Evaluate(), 12 + 3);
    }
    EXPECT_DOUBLE_EQ(equation->Evaluate({{"level", 1}}), 1 + 3);
}

}  // namespace

}  // namespace economy_equation_test
