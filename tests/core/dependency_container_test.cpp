/*
 * Checks a container that maps a type to one object pointer, first on its own and then inside a
 * small sample game. The container tests bind stack objects and compare the pointers that come
 * back. The sample fights build an inactive node tree, fill in component fields, activate it and
 * step one frame, after which the fight logic has its characters and shows the first enemy. The
 * last two tests call the character data providers directly, without a context or loader.
 */
#include <gtest/gtest.h>

#include "core/DependencyContainer.h"
#include "core/Example/ContextExamples.h"
#include "core/Example/GameLogicExample.h"
#include "core/Example/LoaderExample.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/testing/FrameDriver.h"

namespace dependency_container_test {

using Moorfield::Core::ArgumentException;
using Moorfield::Core::DependencyContainer;
using Moorfield::Core::KeyNotFoundException;
namespace Example = Moorfield::Core::Example;

namespace {

// Empty interfaces are enough, since the tests compare pointers and the types serve only as lookup
// keys.
struct IClock {
    virtual ~IClock() = default;
};
struct IScore {
    virtual ~IScore() = default;
};
struct Clock : IClock {};
struct Score : IScore {};

}  // namespace

TEST(DependencyContainerTest, ResolvesEachBoundTypeToItsObject) {
    DependencyContainer container;
    Clock clock;
    Score score;
    // The bound object lives on the stack and is declared after the container, so it is destroyed
    // first. The container must therefore neither delete it nor touch it in its destructor.
    container.Bind<IClock>(&clock);
    container.Bind<IScore>(&score);
    EXPECT_EQ(container.Resolve<IClock>(), &clock);
    EXPECT_EQ(container.Resolve<IScore>(), &score);
}

TEST(DependencyContainerTest, SecondBindFailsAndKeepsTheFirst) {
    DependencyContainer container;
    Clock first, second;
    container.Bind<IClock>(&first);
    // A duplicate bind throws instead of replacing, and the failed call leaves the first binding
    // intact.
    EXPECT_THROW(container.Bind<IClock>(&second), ArgumentException);
    EXPECT_EQ(container.Resolve<IClock>(), &first);
}

TEST(DependencyContainerTest, UnboundTypeFailsAndNullResolvesToNull) {
    DependencyContainer container;
    EXPECT_THROW(container.Resolve<IScore>(), KeyNotFoundException);
    // Binding null counts as a binding: the type that threw just above now resolves, to null.
    // Callers can thus tell an unbound type from one bound to nothing.
    container.Bind<IScore>(nullptr);
    EXPECT_EQ(container.Resolve<IScore>(), nullptr);
}

namespace {

// The sample scene on one node: assets, context, loader and the fight screen.
struct SampleScene {
    // customizable picks which context component is added. playerAlwaysWins reaches only the
    // customizable one and has no effect when customizable is false.
    explicit SampleScene(bool customizable, bool playerAlwaysWins = false) {
        // Built inactive and then activated, as a scene document is: fields are set before Awake.
        root = Engine::Node::Create("Sample");
        root->SetActive(false);
        fight = Engine::Node::Create("FightCanvas", root);
        result = Engine::Node::Create("ResultCanvas", root);
        logic = root->AddComponent<Example::GameLogicExample>();
        logic->_fightCanvas = fight;
        logic->_resultCanvas = result;
        logic->_playerUI = fight->AddComponent<Example::CharacterUI>();
        logic->_enemyUI = fight->AddComponent<Example::CharacterUI>();
        provider = root->AddComponent<Example::AssetCharacterDataProvider>();
        // The provider is given addresses of this struct's own members, so the scene must not be
        // copied, moved or destroyed while the nodes still use them.
        provider->_playerData = &player;
        // The order matters to the tests: Rat with 3 comes first and Ogre with 30 second, and the
        // player's 10 lies between them.
        provider->_enemiesData = {&weak, &strong};
        if (customizable) {
            root->AddComponent<Example::CustomizableContextExample>()->_playerAlwaysWinCombat =
                playerAlwaysWins;
        } else {
            root->AddComponent<Example::ContextExample>()->_assetCharacterDataProvider = provider;
        }
        root->AddComponent<Example::LoaderExample>()->_gameLogic = logic;
        // Has to stay last, because a component or field set after it would be missing when the
        // others wake.
        root->SetActive(true);
    }

    Example::CharacterDataAsset player{Example::CharacterData("Hero", 10, Example::CharacterClass::Knight)};
    Example::CharacterDataAsset weak{Example::CharacterData("Rat", 3, Example::CharacterClass::Thief)};
    Example::CharacterDataAsset strong{Example::CharacterData("Ogre", 30, Example::CharacterClass::Assassin)};
    // These pointers have no initial value; the constructor body sets each one before reading it.
    // The struct has no destructor that would free the nodes.
    Engine::Node* root;
    Engine::Node* fight;
    Engine::Node* result;
    Example::GameLogicExample* logic;
    Example::AssetCharacterDataProvider* provider;
};

}  // namespace

TEST(DependencyContainerSampleTest, FightsTheEnemiesInTurnWithTheBoundResolver) {
    Engine::Testing::FrameDriver driver;
    SampleScene scene(false);
    // Activation alone does not show the fight screen; it appears once the first frame has run.
    EXPECT_FALSE(scene.fight->activeSelf());
    driver.Step();
    EXPECT_TRUE(scene.fight->activeSelf());
    EXPECT_FALSE(scene.result->activeSelf());
    EXPECT_EQ(scene.logic->_playerUI->_nameText, "Name: Hero");
    EXPECT_EQ(scene.logic->_playerUI->_classText, "Class: Knight");
    EXPECT_EQ(scene.logic->_enemyUI->_atqText, "Atq: 3");

    // The player's 10 beats the Rat's 3 here and loses to the Ogre's 30 further down, so the two
    // enemies cover both results.
    scene.logic->OnFightButton();
    EXPECT_TRUE(scene.result->activeSelf());
    EXPECT_EQ(scene.logic->_resultText, "Result: Player");

    scene.logic->OnNextEnemyButton();
    EXPECT_FALSE(scene.result->activeSelf());
    EXPECT_EQ(scene.logic->_enemyUI->_nameText, "Name: Ogre");
    scene.logic->OnFightButton();
    EXPECT_EQ(scene.logic->_resultText, "Result: Enemy");

    scene.logic->OnNextEnemyButton();  // after the last enemy, the first again
    EXPECT_EQ(scene.logic->_enemyUI->_nameText, "Name: Rat");
}

TEST(DependencyContainerSampleTest, CustomizableContextCanLetThePlayerAlwaysWin) {
    Engine::Testing::FrameDriver driver;
    SampleScene scene(true, true);
    driver.Step();
    // Moves on to the Ogre, whose 30 beats the player's 10 in the test above, so a win here can be
    // put down to the flag.
    scene.logic->OnNextEnemyButton();
    EXPECT_EQ(scene.logic->_enemyUI->_nameText, "Name: Ogre");
    scene.logic->OnFightButton();
    EXPECT_EQ(scene.logic->_resultText, "Result: Player");
}

TEST(DependencyContainerSampleTest, RandomProviderStaysWithinItsRanges) {
    Engine::Testing::FrameDriver driver;
    // A fixed seed makes the draws below repeatable from run to run.
    Engine::Random::InitState(7);
    auto* provider = Engine::Node::Create("Random")->AddComponent<Example::RandomCharacterDataProvider>();
    provider->_names = {"Ann", "Bo"};
    provider->_playerMinAtq = provider->_playerMaxAtq = 5;
    provider->_enemyMinAtq = 1;
    provider->_enemyMaxAtq = 3;
    Example::ICharacterDataProvider* loaded = nullptr;
    provider->Load([&](Example::ICharacterDataProvider* p) { loaded = p; });
    // Load answers through a callback, and this check follows at once, so the provider has to call
    // it before Load returns.
    EXPECT_EQ(loaded, provider);
    // Truncating a draw from [min, max + 1] gives min..max (max + 1 only at the exact bound).
    EXPECT_GE(provider->GetPlayerData().Atq(), 5u);
    EXPECT_LE(provider->GetPlayerData().Atq(), 6u);
    for (int i = 0; i < 50; ++i) {
        const Example::CharacterData enemy = provider->GetNextEnemyData();
        EXPECT_GE(enemy.Atq(), 1u);
        // Bounds 1 and 3 give a draw from [1, 4], which is why the limit is 4 and not 3.
        EXPECT_LE(enemy.Atq(), 4u);
        EXPECT_TRUE(enemy.Name() == "Ann" || enemy.Name() == "Bo");
    }
}

TEST(DependencyContainerSampleTest, AssetProviderWithoutEnemiesFailsClearly) {
    Engine::Testing::FrameDriver driver;
    auto* provider = Engine::Node::Create("Assets")->AddComponent<Example::AssetCharacterDataProvider>();
    // The two missing inputs fail with different types: an empty enemy list is an index error, an
    // unset player asset a null reference.
    EXPECT_THROW(provider->GetNextEnemyData(), Moorfield::Core::IndexOutOfRangeException);
    EXPECT_THROW(provider->GetPlayerData(), Moorfield::Core::NullReferenceException);
}

}  // namespace dependency_container_test
