/*
 * Checks how variables, modifiers, priorities, providers and stored assets combine into the values
 * an economy yields. An evaluation pass starts from base values, applies active modifiers by
 * priority rank and leaves working values that formulas read. Changes are announced through
 * onDependencyValueChanged, which travels from a variable to the formulas and modifiers built on
 * it, so several tests count notifications as well as checking values. Modifiers take part only
 * while activated, and the economy is put in service before its variables are evaluated. The last
 * test builds such a structure from a packed bundle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/records/EconomyEvaluator.h"
#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/TimeSpan.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeEconomyBindingProviderContainer.h"
#include "tests/economy/EconomyTesting.h"

namespace economy_model_test {

namespace {

using Testing::EconomyTest;
using Testing::FakeEconomyBindingProvider;

// The subscription goes into keep so that it lasts beyond this call. The handler holds count by
// reference, so count must outlive any notification. The return value carries nothing.
int Counter(IEconomyDependency& item, std::vector<Engine::Subscription>& keep, int& count) {
    keep.push_back(item.onDependencyValueChanged.Subscribe([&count](IEconomyDependency&) { ++count; }));
    return 0;
}

TEST_F(EconomyTest, ModifiersComposeInRankOrder) {
    struct Case {
        bool doubleFirst;
        double value;
    };
    for (const Case& c : {Case{true, 25.0}, Case{false, 30.0}}) {
        SCOPED_TRACE(c.doubleFirst);
        // A new economy for each case: ranks start at 1 again and the modifiers of the previous
        // case are gone.
        economy = std::make_shared<Economy>();
        auto first = Priority();
        auto second = Priority();
        auto payout = Aux("payout", 10);
        // The activation order is the same in both cases; only the ranks differ. Doubling first
        // gives 10 * 2 + 5 = 25, adding first gives (10 + 5) * 2 = 30.
        Modifier(payout, "payout * 2", c.doubleFirst ? first : second)->Activate();
        Modifier(payout, "payout + 5", c.doubleFirst ? second : first)->Activate();
        Activate();
        EXPECT_DOUBLE_EQ(payout->Evaluate(), c.value);
        // A second pass starts again from the base value.
        EXPECT_DOUBLE_EQ(payout->Evaluate(), c.value);
    }
}

TEST_F(EconomyTest, UnrankedModifiersApplyLastAndEqualRanksKeepTheirOrder) {
    auto one = Priority();
    auto two = Priority();
    auto trace = Aux("trace", 0);
    // Each modifier appends its digit, so the value spells the order applied.
    Modifier(trace, "trace * 10 + 2", two)->Activate();
    // Has no priority. Unranked counts as rank 0 elsewhere, yet it must sort after the ranked
    // modifiers, not before them.
    Modifier(trace, "trace * 10 + 9")->Activate();
    Modifier(trace, "trace * 10 + 1", one)->Activate();
    Modifier(trace, "trace * 10 + 3", one)->Activate();
    Activate();
    // The value goes 0, 1, 13, 132, 1329. The digits 1 and 3 share a rank and keep the order they
    // were activated in, though 2 and 9 were activated earlier.
    EXPECT_DOUBLE_EQ(trace->Evaluate(), 1329.0);
}

TEST_F(EconomyTest, PriorityRankIsThePositionInTheListPlusOne) {
    auto first = Priority();
    auto second = Priority();
    // Created for the economy but not on its priority list, so it ranks 0, as null does. Listed
    // ranks start at 1, which leaves 0 to mean unranked.
    auto stray = EconomyModifierPriority::Create(economy);
    EXPECT_EQ(first->rank(), 1);
    EXPECT_EQ(second->rank(), 2);
    EXPECT_EQ(stray->rank(), 0);
    EXPECT_EQ(economy->GetPriorityRank(nullptr), 0);
}

TEST_F(EconomyTest, AnEquationSeesModifiedValuesUnlessModifiersAreIgnored) {
    auto base = Aux("base", 4);
    Modifier(base, "base * 2")->Activate();
    Activate();
    auto equation = EconomyEquation::Create("triple", "base * 3 + bonus");
    // The pass makes base 4 * 2 = 8, so the result is 8 * 3 + 1 = 25. With modifiers ignored it is
    // 4 * 3 + 1 = 13.
    EXPECT_DOUBLE_EQ(equation->Evaluate({{"bonus", 1}}), 25.0);
    EXPECT_DOUBLE_EQ(equation->Evaluate({{"bonus", 1}}, true), 13.0);
    // Without a pass the working values stay as the last pass left them.
    base->baseValue().SetStoredValue(100);
    const EconomyContextValues bonus{{"bonus", 1}};
    // EvaluateWorking runs no pass, so base still reads as the 4 left by the call that ignored
    // modifiers. The Evaluate() after it starts from the new base: 100 * 2 * 3 + 1 = 601.
    EXPECT_DOUBLE_EQ(equation->EvaluateWorking(&bonus, nullptr), 13.0);
    EXPECT_DOUBLE_EQ(equation->Evaluate(bonus), 601.0);
    EXPECT_TRUE(users.reportedErrors.empty());
}

TEST_F(EconomyTest, ModifiersReachedThroughOtherVariablesApplyToo) {
    auto first = Priority();
    auto second = Priority();
    auto rate = Aux("rate", 2);
    auto payout = Aux("payout", 10);
    Modifier(rate, "rate + 1", first)->Activate();
    Modifier(payout, "payout * rate", second)->Activate();
    Activate();
    // Evaluating payout must also apply the modifier on rate, which is reached only through
    // payout's modifier formula. rate has the earlier rank, so it is already 2 + 1 = 3 when payout
    // * rate is worked out. Ignoring modifiers leaves the base value 10.
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 30.0);
    EXPECT_DOUBLE_EQ(EconomyEvaluator::Evaluate(*payout, nullptr, true), 10.0);
}

TEST_F(EconomyTest, DeactivatingNotifiesOnceAndLeavesTheModifierOutOfThatEvaluation) {
    auto payout = Aux("payout", 10);
    auto bonus = Modifier(payout, "payout * 3");
    bonus->Activate();
    Activate();
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 30.0);
    std::vector<double> seen;
    // The handler evaluates in the middle of the notification. Seeing 10 and not 30 shows that the
    // modifier is off the list before listeners are told, and the single entry shows that they are
    // told once.
    auto subscription = payout->onDependencyValueChanged.Subscribe(
        [&](IEconomyDependency&) { seen.push_back(payout->Evaluate()); });
    bonus->Deactivate();
    EXPECT_EQ(seen, std::vector<double>{10.0});
    EXPECT_TRUE(payout->activeModifiers().empty());
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 10.0);
}

TEST_F(EconomyTest, ActivatingTwiceListsTwiceButAppliesOnce) {
    auto payout = Aux("payout", 10);
    auto bonus = Modifier(payout, "payout + 1");
    bonus->Activate();
    bonus->Activate();
    Activate();
    // The list keeps both entries, but a pass applies the modifier once: 11, not 12.
    EXPECT_EQ(payout->activeModifiers().size(), 2u);
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 11.0);
}

TEST_F(EconomyTest, AChainBackToTheSameVariableNotifiesEachOnceAndEnds) {
    auto payout = Aux("payout", 1);
    auto grow = Modifier(payout, "payout + 1");
    grow->Activate();
    Activate();
    // The chain is a loop: payout notifies the formula that reads it, the formula its modifier,
    // and the modifier payout again. A guard has to stop the second visit, so each of the three
    // counters ends at 1.
    std::vector<Engine::Subscription> keep;
    int variableCount = 0, equationCount = 0, modifierCount = 0;
    Counter(*payout, keep, variableCount);
    Counter(*grow->transformationEquation(), keep, equationCount);
    Counter(*grow, keep, modifierCount);
    grow->transformationEquation()->dependencies();  // binds the formula to the variable
    payout->baseValue().SetStoredValue(5);
    EXPECT_EQ(variableCount, 1);
    EXPECT_EQ(equationCount, 1);
    EXPECT_EQ(modifierCount, 1);
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 6.0);
}

TEST_F(EconomyTest, AFailingHandlerSurfacesAsAPropagationErrorAndClearsTheGuard) {
    auto payout = Aux("payout", 1);
    Activate();
    int calls = 0;
    auto subscription = payout->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) {
        if (++calls == 1)
            throw std::runtime_error("handler failed");
    });
    // The handler's exception arrives wrapped, with the original kept in inner(). FAIL ends the
    // test if the write throws nothing.
    try {
        payout->baseValue().SetStoredValue(2);
        FAIL() << "no error";
    } catch (const EconomyPropagationException& e) {
        EXPECT_STREQ(e.what(), "There was an error propagating an event.");
        EXPECT_THROW(std::rethrow_exception(e.inner()), std::runtime_error);
    }
    // A guard left set by the exception would swallow this notification and leave calls at 1.
    payout->baseValue().SetStoredValue(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(EconomyTest, AnUnboundVariableListsModifiersWithoutListening) {
    auto payout = Aux("payout", 1);
    auto bonus = Modifier(payout, "payout + 1");
    int count = 0;
    std::vector<Engine::Subscription> keep;
    Counter(*payout, keep, count);
    bonus->Activate();
    // Before the economy is in service the modifier is listed but raises no notification.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(payout->activeModifiers().size(), 1u);
    Activate();  // binding subscribes to the modifiers already listed
    bonus->Deactivate();
    EXPECT_EQ(count, 1);
}

TEST_F(EconomyTest, PropertyVariablesReadAndWatchTheirProvider) {
    FakeEconomyBindingProvider player(7);
    auto reference = Reference(FakeEconomyBindingProvider::Type(), 7);
    auto level = EconomyVariable::Create(economy, "playerLevel", "level", reference);
    economy->AddSubscribedPropertyVariable(level);
    level->baseValue().SetStoredValue(3);
    Activate();
    // Not registered yet: the stored value.
    EXPECT_DOUBLE_EQ(level->Evaluate(), 3.0);

    int changes = 0;
    auto subscription = level->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    player.SetLevel(12);
    // The variable does not watch the provider until it is registered, even though type and id
    // already match.
    EXPECT_EQ(changes, 0);
    EconomyService::RegisterEconomyProvider(player);
    EXPECT_DOUBLE_EQ(level->Evaluate(), 12.0);
    player.SetLevel(13);
    player.SetCash(50);
    // Only the change of level counts; cash is another property of the same provider.
    EXPECT_EQ(changes, 1);

    // A write goes to the provider in the property's own type.
    level->baseValue().UpdateValue(20.5);
    // Halves round to the even neighbour: 20.5 becomes 20, and 21.5 below becomes 22.
    EXPECT_EQ(player.level(), 20);
    level->baseValue().UpdateValue(21.5);
    EXPECT_EQ(player.level(), 22);
    // Each write through the variable comes back as one change from the provider, hence two more.
    EXPECT_EQ(changes, 3);
    // 1e12 does not fit the property's type. The write throws and, as the later count of 3 shows,
    // notifies nobody.
    EXPECT_THROW(level->baseValue().UpdateValue(1e12), Engine::OverflowException);

    EconomyService::UnregisterEconomyProvider(player);
    player.SetLevel(1);
    EXPECT_EQ(changes, 3);
    // The stored value is still 3, because the writes above went to the provider and not to the
    // store. Unregistering makes it visible again.
    EXPECT_DOUBLE_EQ(level->Evaluate(), 3.0);
}

TEST_F(EconomyTest, AProviderWithoutAChangeEventIsReadButNotWatched) {
    FakeEconomyBindingProvider player(7);
    // Set before registration, which is when a variable would start to watch its provider.
    player.notifiesChanges = false;
    auto level = EconomyVariable::Create(economy, "playerLevel", "level", Reference(player.Type(), 7));
    economy->AddSubscribedPropertyVariable(level);
    Activate();
    EconomyService::RegisterEconomyProvider(player);
    int changes = 0;
    auto subscription = level->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    player.SetLevel(4);
    EXPECT_EQ(changes, 0);
    // The value is read from the provider at evaluation, so it is current although no notification
    // came.
    EXPECT_DOUBLE_EQ(level->Evaluate(), 4.0);
    // A property the type does not have reads the stored value.
    auto missing =
        EconomyVariable::Create(economy, "missing", "nothing", level->baseValue().providerReference());
    missing->baseValue().SetStoredValue(8);
    EXPECT_DOUBLE_EQ(missing->Evaluate(), 8.0);
}

TEST_F(EconomyTest, ObjectsReadMarkedPropertiesOfTheirContainersProvider) {
    auto container = Testing::FakeEconomyBindingProviderContainer::Create();
    auto object = EconomyObject::Create(economy);
    object->SetIdentifier("Diner");
    object->SetBindingProviderContainer(container.get());
    economy->AddSubscribedObject(object);
    Activate();

    // $Diner.level names a property of the object with that identifier. A property that is
    // unmarked or does not exist counts as 0 and is not reported, unlike an unknown variable name.
    // Once a provider is bound, the sum is 5 * 2 + 0 + 0 = 10.
    auto formula = EconomyEquation::Create("diner", "$Diner.level * 2 + $Diner.hidden + $Diner.nothing");
    EXPECT_DOUBLE_EQ(formula->Evaluate(), 0.0);  // no provider yet: every property 0
    int changes = 0;
    auto subscription = formula->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });

    FakeEconomyBindingProvider diner(3);
    diner.SetLevel(5);
    // The provider reaches the object through its container and is never registered with the
    // service.
    container->BindProvider(&diner);              // the object starts listening now
    EXPECT_DOUBLE_EQ(formula->Evaluate(), 10.0);  // "hidden" is not marked
    diner.SetCash(1);                             // any property of the provider
    // One notification, although the formula refers to the object three times and does not use
    // cash.
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(object->Evaluate(), 0.0);
    EXPECT_TRUE(users.reportedErrors.empty());
}

TEST_F(EconomyTest, ModifierValuesAsTheyAreShown) {
    using Type = EconomyModifier::DisplayType;
    struct Case {
        Type type;
        double value;
        const char* text;
    };
    // Both percent forms measure the distance from 1: 1.25 shows as +25 %, and 0.8 as 20% without
    // a sign. A duration drops its zero parts and its fraction: 90061.9 seconds is 86400 + 3600 +
    // 60 + 1. Every part but the seconds carries a trailing space, so a bare hour ends in one, and
    // a negative span puts the sign on each part.
    const Case cases[] = {
        {Type::Raw, 12.6, "13"},
        {Type::Percent, 1.25, "+25 %"},
        {Type::Percent, 1.0, "+0 %"},
        {Type::FullPercent, 0.8, "20%"},
        {Type::XMultiplier, 2.5, "x 2.5"},
        {Type::XMultiplier, 3.0, "x 3"},
        {Type::Duration, 0, ""},
        {Type::Duration, 3600, "1h "},
        {Type::Duration, 90061.9, "1d 1h 1min 1s"},
        {Type::Duration, -65, "-1min -5s"},
    };
    auto modifier = EconomyModifier::Create("shown");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        modifier->SetDisplayType(c.type);
        EXPECT_EQ(modifier->FormatString(c.value), c.text);
    }
    EXPECT_EQ(EconomyModifier::ToReadableString(Engine::TimeSpan::FromSeconds(61)), "1min 1s");
}

TEST(EconomyStringHashTest, ProviderIdsFromNames) {
    EXPECT_EQ(GetEconomyStringHash(""), 371857150);
    // A single unit changes only the first half of the hash: h1 becomes (5381 * 33) ^ 97 = 177604
    // while h2 stays 5381.
    EXPECT_EQ(GetEconomyStringHash("a"), 372029373);
    EXPECT_EQ(GetEconomyStringHash("abc"), 1099313834);
    // Over UTF-16 units: worked out here from the units of the same text.
    const std::u16string units = u"Caf\u00e9 \u20ac\U0001D11E";
    uint32_t h1 = 5381, h2 = 5381;
    // Units at even positions feed h1, those at odd positions h2. The last character lies beyond
    // U+FFFF and takes two units, one for each half, so hashing by bytes or by whole characters
    // would give another result.
    for (size_t i = 0; i < units.size(); i += 2) {
        h1 = (h1 * 33) ^ units[i];
        if (i + 1 < units.size())
            h2 = (h2 * 33) ^ units[i + 1];
    }
    // The same text as UTF-8 bytes. The sum and product wrap as unsigned 32-bit numbers before the
    // cast to a signed id.
    EXPECT_EQ(GetEconomyStringHash("Caf\xC3\xA9 \xE2\x82\xAC\xF0\x9D\x84\x9E"),
              int32_t(h1 + h2 * 1566083941u));
}

// The stored form of an economy and its parts, as a bundle holds them.
TEST_F(EconomyTest, AnEconomyLoadsFromItsBundle) {
    // Builds a stored reference. The path alone tells the assets apart; the other two fields are
    // the same in every reference.
    auto ref = [](const std::string& path) {
        return R"({"_guid": "", "_path": ")" + path + R"(", "bundleToCheck": ""})";
    };
    std::vector<Engine::PackedAsset> assets = {
        {"Main.asset", "Economy",
         R"({"_modifierPriorities": [)" + ref("Main/First.asset") + R"(], "_auxVariables": [)" +
             ref("Main/Payout.asset") + R"(], "_subscribedPropertyVariables": [)" + ref("Main/Level.asset") +
             R"(], "_storedEquations": [)" + ref("Main/Double.asset") + R"(], "_storedModifiers": [)" +
             ref("Main/Bonus.asset") + R"(], "_bindingProviderReferences": [)" + ref("Main/Player.asset") +
             "]}"},
        {"Main/First.asset", "EconomyModifierPriority", R"({"_economy": )" + ref("Main.asset") + "}"},
        {"Main/Payout.asset", "EconomyVariable",
         R"({"_economy": )" + ref("Main.asset") +
             R"(, "_baseValue": {"_economyValueType": 0, "_storedValue": 10}})"},
        {"Main/Level.asset", "EconomyVariable",
         R"({"_economy": )" + ref("Main.asset") +
             R"(, "_baseValue": {"_economyValueType": 1, "_storedValue": 1, "_propertyName": "level",
                "_providerReference": )" +
             ref("Main/Player.asset") + "}}"},
        {"Main/Double.asset", "EconomyEquation",
         R"({"_equation": {"_currentEquationSource": "Payout * 2 + Level"}})"},
        {"Main/Bonus.asset", "EconomyModifier",
         R"({"priority": )" + ref("Main/First.asset") + R"(, "_target": )" + ref("Main/Payout.asset") +
             R"(, "_transformationEquation": )" + ref("Main/Double.asset") + R"(, "_displayType": 2})"},
        {"Main/Player.asset", "EconomyBindingProviderReference",
         R"({"_economy": )" + ref("Main.asset") +
             R"(, "_providerID": 7, "_providerTypeName": "Testing.FakeEconomyBindingProvider"})"},
    };
    // Level 4 differs from the stored level of 1, so the results at the end show which source was
    // read.
    FakeEconomyBindingProvider player(7);
    player.SetLevel(4);
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("economy", assets));
    ASSERT_NE(bundle, nullptr);
    economy = bundle->LoadAsset<Economy>("Main.asset");
    ASSERT_NE(economy, nullptr);
    ASSERT_EQ(economy->variables().size(), 2u);
    auto payout = economy->GetVariable("Payout");
    ASSERT_NE(payout, nullptr);
    // The part's reference back to its economy must lead to the very object that was loaded, not
    // to a second copy.
    EXPECT_EQ(payout->economy(), economy);
    ASSERT_EQ(economy->modifiers().size(), 1u);
    const auto& bonus = economy->modifiers()[0];
    EXPECT_EQ(bonus->target(), payout);
    EXPECT_EQ(bonus->priority->rank(), 1);
    // The stored number 2 reads back as this display type.
    EXPECT_EQ(bonus->displayType(), EconomyModifier::DisplayType::XMultiplier);
    EXPECT_EQ(bonus->transformationEquation()->formula(), "Payout * 2 + Level");
    // The type was stored by name; it must resolve to the same type object the provider class
    // returns, since the addresses are compared.
    EXPECT_EQ(economy->bindingProviderReferences()[0]->providerType(), &FakeEconomyBindingProvider::Type());

    // Round trip of the stored names.
    const Engine::Json stored = Engine::Fields::ToJson(*bonus);
    // Writing the fields out again must give the asset path, not the loaded object.
    EXPECT_EQ(stored["_target"]["_path"], "Main/Payout.asset");
    EXPECT_EQ(Engine::Fields::ToJson(*payout)["_baseValue"]["_storedValue"], 10.0);
    EXPECT_EQ(Engine::Fields::ToJson(*bonus->transformationEquation())["_equation"]["_currentEquationSource"],
              "Payout * 2 + Level");

    // Formulas name the parts by their bare names.
    EconomyService::RegisterEconomyProvider(player);
    service.SetEconomy(economy);
    // The modifier's formula is Payout * 2 + Level, so without this step Payout would stay at its
    // base value of 10.
    bonus->Activate();
    // Registered before the economy was set: dropped, so the stored level.
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 21.0);
    EconomyService::RegisterEconomyProvider(player);
    // With the provider registered again the live level counts: 10 * 2 + 4 = 24, against 10 * 2 +
    // 1 = 21 before.
    EXPECT_DOUBLE_EQ(payout->Evaluate(), 24.0);
    bonus->Deactivate();
}

}  // namespace

}  // namespace economy_model_test
