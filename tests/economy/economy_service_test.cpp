/*
 * Pins down how an economy service and the providers that feed it live values find each other.
 * Registration goes through static calls on EconomyService, which pass a provider to the main
 * service or park it on a pending list while there is none. A provider is bound to the reference
 * whose type and id match its own, and variables then read through that binding until the economy
 * is changed or reset. Main, the pending list and the binding listeners are shared static state,
 * so a test that needs another starting point calls SetMain first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "economy/EconomyServiceBehaviour.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeEconomyBindingProviderContainer.h"
#include "tests/economy/EconomyTesting.h"

namespace economy_service_test {

namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Testing::EconomyTest;
using Testing::FakeEconomyBindingProvider;
using ProviderList = EconomyService::ProviderList;

// While main is null, registering only parks the provider, yet IsRegistered already answers true
// for a parked one. Unregistering takes it off the list again, so only provider 1 is left to hand
// over.
TEST_F(EconomyTest, ProvidersWaitForAMainService) {
    EconomyService::SetMain(nullptr);
    FakeEconomyBindingProvider waiting(1), dropped(2), stranger(3);
    EconomyService::RegisterEconomyProvider(waiting);
    EconomyService::RegisterEconomyProvider(dropped);
    EXPECT_TRUE(EconomyService::IsRegistered(waiting));
    EXPECT_FALSE(EconomyService::IsRegistered(stranger));
    EconomyService::UnregisterEconomyProvider(dropped);
    EXPECT_EQ(EconomyService::pendingProviders(), ProviderList{&waiting});

    // The reference must be in the economy, and the economy active, before SetMain: the hand-over
    // matches parked providers against the references of that moment, and one without a match is
    // not kept.
    auto reference = Reference(waiting.Type(), 1);
    Activate();
    EconomyService::SetMain(&service);
    EXPECT_TRUE(EconomyService::pendingProviders().empty());
    EXPECT_EQ(reference->boundProvider(), &waiting);
    EXPECT_TRUE(EconomyService::IsRegistered(waiting));
}

// The types agree but the ids do not, 1 against 2, so the provider is turned away without an
// error.
TEST_F(EconomyTest, AProviderWithoutAMatchingReferenceIsNotKept) {
    FakeEconomyBindingProvider player(1);
    Reference(player.Type(), 2);
    Activate();
    EconomyService::RegisterEconomyProvider(player);
    EXPECT_FALSE(EconomyService::IsRegistered(player));
    EXPECT_TRUE(service.economyProviders().empty());
    // Without an economy every provider is dropped.
    EconomyService other;
    FakeEconomyBindingProvider matching(2);
    other._RegisterEconomyProvider(matching);
    EXPECT_TRUE(other.economyProviders().empty());
}

// Both providers carry id 1 and so match the one reference. The second registration throws and
// must leave the first binding as it was.
TEST_F(EconomyTest, ASecondProviderForATakenReferenceIsAnError) {
    FakeEconomyBindingProvider first(1), second(1);
    auto reference = Reference(first.Type(), 1);
    Activate();
    EconomyService::RegisterEconomyProvider(first);
    EXPECT_THROW(EconomyService::RegisterEconomyProvider(second), Engine::ArgumentException);
    EXPECT_EQ(reference->boundProvider(), &first);
    // Only the provider held lets the reference go.
    EconomyService::UnregisterEconomyProvider(second);
    EXPECT_EQ(reference->boundProvider(), &first);
    EconomyService::UnregisterEconomyProvider(first);
    EXPECT_FALSE(reference->isBound());
}

TEST_F(EconomyTest, SettingNoEconomyUnbindsEverythingAndLogsOnce) {
    auto rate = Aux("rate", 2);
    auto object = EconomyObject::Create(economy);
    object->SetIdentifier("Diner");
    economy->AddSubscribedObject(object);
    Activate();
    auto equation = EconomyEquation::Create("payout", "rate * 2");
    EXPECT_EQ(equation->Evaluate(), 4.0);
    EXPECT_EQ(service.variableIdentifiers().size(), 1u);
    EXPECT_EQ(service.objectIdentifiers().size(), 1u);
    EXPECT_EQ(rate->boundEconomyService(), &service);

    // Captured only from here, so the count of one error covers SetEconomy alone and not the
    // set-up.
    LogCapture log;
    service.SetEconomy(nullptr);
    EXPECT_EQ(log.entries(LogType::Error).size(), 1u);
    EXPECT_EQ(log.entries(LogType::Error)[0].message, "EconomyService: Failed to set an active economy.");
    EXPECT_EQ(service.economy(), nullptr);
    EXPECT_EQ(equation->boundService(), nullptr);
    EXPECT_EQ(rate->boundEconomyService(), nullptr);
    EXPECT_TRUE(service.economyEquations().empty());
    EXPECT_TRUE(service.variableIdentifiers().empty());
    EXPECT_TRUE(service.objectIdentifiers().empty());
    EXPECT_EQ(service.GetEconomyVariable("rate"), nullptr);
    EXPECT_EQ(equation->Evaluate(), 0.0);  // names no longer resolve
}

// The auxiliary variable holds 1 and the subscribed one 5 under the same name. Equations and
// GetVariable both get the subscribed one, and the name is listed once. A repeated object
// identifier, in contrast, is an error.
TEST_F(EconomyTest, TheSubscribedVariableOfANameWins) {
    Aux("rate", 1);
    auto subscribed = EconomyVariable::Create(economy, "rate", 5);
    economy->AddSubscribedPropertyVariable(subscribed);
    Activate();
    EXPECT_EQ(EconomyEquation::Create("payout", "rate")->Evaluate(), 5.0);
    EXPECT_EQ(service.variableIdentifiers().size(), 1u);
    EXPECT_EQ(economy->GetVariable("rate"), subscribed);
}

TEST_F(EconomyTest, ObjectIdentifiersMustBeUnique) {
    for (int i = 0; i < 2; ++i) {
        auto object = EconomyObject::Create(economy);
        object->SetIdentifier("Diner");
        economy->AddSubscribedObject(object);
    }
    EXPECT_THROW(Activate(), Engine::ArgumentException);
}

// A listener is used up by its first call. Provider a alone does not complete the list, b does,
// and neither b's return nor an explicit refresh calls it again.
TEST_F(EconomyTest, BindingListenersFireOnceWhenAllTheirProvidersAreRegistered) {
    FakeEconomyBindingProvider a(1), b(2);
    Reference(a.Type(), 1);
    Reference(b.Type(), 2);
    Activate();
    auto both = std::make_shared<const ProviderList>(ProviderList{&a, &b});
    int calls = 0;
    EconomyService::ListenForProviderBindings(both, [&](const ProviderList& list) {
        EXPECT_EQ(&list, both.get());
        ++calls;
    });
    EXPECT_THROW(EconomyService::ListenForProviderBindings(both, {}), Engine::ArgumentException);
    EconomyService::RegisterEconomyProvider(a);
    EXPECT_EQ(calls, 0);
    EconomyService::RegisterEconomyProvider(b);
    EXPECT_EQ(calls, 1);
    EconomyService::UnregisterEconomyProvider(b);
    EconomyService::RegisterEconomyProvider(b);
    EconomyService::RefreshBindingListeners();
    EXPECT_EQ(calls, 1);
}

TEST_F(EconomyTest, AListenerThatThrowsDoesNotCostTheOthersTheirCall) {
    FakeEconomyBindingProvider a(1);
    Reference(a.Type(), 1);
    Activate();
    const auto only = std::make_shared<const ProviderList>(ProviderList{&a});
    std::vector<std::string> called;
    // Each listener has its own list object with the same content, so one registration completes
    // all three, with the throwing one in the middle.
    EconomyService::ListenForProviderBindings(std::make_shared<const ProviderList>(*only),
                                              [&](const ProviderList&) { called.push_back("before"); });
    EconomyService::ListenForProviderBindings(only, [&](const ProviderList&) {
        called.push_back("thrower");
        throw std::runtime_error("listener failed");
    });
    EconomyService::ListenForProviderBindings(std::make_shared<const ProviderList>(*only),
                                              [&](const ProviderList&) { called.push_back("after"); });
    LogCapture log;
    // The exception has to end in the log and not with the code that registers the provider, or
    // "after" would lose its call.
    EXPECT_NO_THROW(EconomyService::RegisterEconomyProvider(a));
    EXPECT_EQ(called, (std::vector<std::string>{"before", "thrower", "after"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "listener failed"));
    EXPECT_TRUE(EconomyService::IsRegistered(a));
}

// Registered under economy A, the provider goes while B is active; when A is
// active again its variables must not reach the destroyed provider.
TEST_F(EconomyTest, AProviderUnregisteredUnderAnotherEconomyLetsGoOfTheFirst) {
    auto provider = std::make_unique<FakeEconomyBindingProvider>(7);
    auto reference = Reference(FakeEconomyBindingProvider::Type(), 7);
    auto level = EconomyVariable::Create(economy, "playerLevel", "level", reference);
    economy->AddSubscribedPropertyVariable(level);
    // The stored 3 is what the variable falls back to with no provider bound; while one is bound,
    // the provider's level of 12 wins.
    level->baseValue().SetStoredValue(3);
    Activate();
    EconomyService::RegisterEconomyProvider(*provider);
    provider->SetLevel(12);
    ASSERT_DOUBLE_EQ(level->Evaluate(), 12.0);

    service.SetEconomy(std::make_shared<Economy>());
    // The active economy is now an empty one that knows no such provider, so unregistering has to
    // reach back to the binding made under the first economy.
    EconomyService::UnregisterEconomyProvider(*provider);
    EXPECT_FALSE(reference->isBound());
    EXPECT_FALSE(EconomyService::IsRegistered(*provider));
    provider.reset();

    Activate();
    // 3 rather than 12 shows that the variable reads its stored value again. A binding left behind
    // would send this call into freed memory.
    EXPECT_DOUBLE_EQ(level->Evaluate(), 3.0);
    EXPECT_TRUE(service.economyProviders().empty());
}

TEST_F(EconomyTest, AnEmptyListenerFiresAtTheNextRefresh) {
    EconomyService::SetMain(nullptr);
    bool called = false;
    EconomyService::ListenForProviderBindings(std::make_shared<const ProviderList>(),
                                              [&](const ProviderList&) { called = true; });
    EXPECT_FALSE(called);  // no main service: nothing is refreshed
    EconomyService::SetMain(&service);
    EXPECT_TRUE(called);
}

TEST_F(EconomyTest, AResetLeavesNothingOfTheOldGameForTheNextService) {
    FakeEconomyBindingProvider old(1);
    Activate();
    EconomyService::SetMain(nullptr);
    // With main null this parks the provider, so Reset has both a pending provider and a waiting
    // listener to clear.
    EconomyService::RegisterEconomyProvider(old);
    bool called = false;
    EconomyService::ListenForProviderBindings(std::make_shared<const ProviderList>(ProviderList{&old}),
                                              [&](const ProviderList&) { called = true; });
    service.Reset();
    EXPECT_EQ(service.economy(), nullptr);
    EXPECT_TRUE(EconomyService::pendingProviders().empty());

    // The next game's service has a reference the old provider would match.
    EconomyService next;
    auto reference = Reference(old.Type(), 1);
    next.SetEconomy(economy);
    EconomyService::SetMain(&next);
    EconomyService::RefreshBindingListeners();
    EXPECT_FALSE(reference->isBound());
    EXPECT_FALSE(called);
    EXPECT_FALSE(EconomyService::IsRegistered(old));
    // main points at the local `next`, so it is cleared before `next` goes out of scope.
    EconomyService::SetMain(nullptr);
}

// Enabling makes the main service if there is none; disabling only takes its economy away. The
// same object stays main, so a pointer to it holds across a disable and enable, but the economy
// does not come back by itself.
TEST_F(EconomyTest, TheBehaviourMakesTheMainServiceAndKeepsIt) {
    EconomyService::SetMain(nullptr);
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Services");
    auto* behaviour = node->AddComponent<EconomyServiceBehaviour>();
    EconomyService* made = EconomyService::main();
    ASSERT_NE(made, nullptr);
    made->SetEconomy(economy);
    behaviour->SetEnabled(false);
    EXPECT_EQ(EconomyService::main(), made);
    EXPECT_EQ(made->economy(), nullptr);
    behaviour->SetEnabled(true);
    EXPECT_EQ(EconomyService::main(), made);
    EXPECT_EQ(made->economy(), nullptr);

    // The game reset clears main; the next enabling makes a new one.
    ResetQueue::RunResetSteps();
    EXPECT_EQ(EconomyService::main(), nullptr);
    // The behaviour is still enabled after the reset, and a service is made on enabling, so it has
    // to be switched off first.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    EXPECT_NE(EconomyService::main(), nullptr);
    Engine::Node::Destroy(node);
    driver.Step();
    EXPECT_EQ(EconomyService::main(), nullptr);
}

// The container is empty when the economy is activated, so there is no provider to watch yet.
// Binding one later has to start the watching, or the level change would go unheard.
TEST_F(EconomyTest, ContainersBoundLaterAreWatchedFromThen) {
    auto container = Testing::FakeEconomyBindingProviderContainer::Create();
    auto object = EconomyObject::Create(economy);
    object->SetIdentifier("Diner");
    object->SetBindingProviderContainer(container.get());
    economy->AddSubscribedObject(object);
    Activate();
    int changes = 0;
    auto subscription = object->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    FakeEconomyBindingProvider diner(1);
    container->BindProvider(&diner);
    diner.SetLevel(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(service.Resolve("Diner", "level"), 2.0);
    service.SetEconomy(nullptr);  // unbound: no longer watched
    diner.SetLevel(3);
    EXPECT_EQ(changes, 1);
}

}  // namespace

}  // namespace economy_service_test
