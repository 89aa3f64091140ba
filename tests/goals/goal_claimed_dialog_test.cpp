// What the goal-claimed dialog says of a goal's reward, and that its close
// hands the goal on once.

#include "goals/season/GoalClaimedDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/records/CharacterData.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "goals/season/NewSeasonDialog.h"
#include "rewards/records/CrateData.h"
#include "support/LoadedReference.h"

namespace goal_claimed_dialog_test {

namespace {

using Testing::LoadedReference;
using Kind = GoalClaimPresentation::Kind;
using CharacterRef = Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;

// Each text shows its key and arguments, so a wrong key is seen.
GoalClaimFacts Facts(bool owned) {
    GoalClaimFacts facts;
    // The returned text keeps both placeholders, so a test sees which ones were filled. A footer
    // with only a name comes out as "goalClaimedNewCharacter(Baker|{1})", and a title with no
    // arguments keeps {0} and {1} as they are.
    facts.text = [](const std::string& key) { return key + "({0}|{1})"; };
    facts.owned = [owned](const AbstractCharacterData&) { return owned; };
    // Four cards make the multiple-card text the default. The single-card test replaces this one
    // function to reach the other text.
    facts.cardsForOwned = [](const AbstractCharacterData&) { return 4; };
    facts.characterName = [](const AbstractCharacterData&) { return std::string("Baker"); };
    // Anything other than ZoltCoins and Cash is named Liquor here, USD included. The USD case
    // still expects an empty footer, so a footer built from this fallback name would fail.
    facts.currencyName = [](UserDataCurrency currency) {
        return currency == UserDataCurrency::ZoltCoins ? std::string("Zoltcoins")
               : currency == UserDataCurrency::Cash    ? std::string("Cash")
                                                       : std::string("Liquor");
    };
    return facts;
}

// Builds the goal the presentation tests start from. A null amount leaves _rewardAmount as the
// record constructs it, which is how the case of a currency without an amount is made.
std::shared_ptr<GoalTargetData> CurrencyGoal(UserDataCurrency currency, const char* amount) {
    auto goal = std::make_shared<GoalTargetData>();
    goal->name = "goal";
    goal->_rewardCurrency = currency;
    if (amount != nullptr)
        goal->_rewardAmount = EconomyEquationField("_rewardAmount", amount);
    // The description is set on every goal, also where a currency, character or crate should win.
    // If the presentation fell back to it wrongly, "A fine reward" would turn up in the footer.
    goal->_rewardDescription = Moorfield::Services::Localization::LocalizableString("A fine reward");
    return goal;
}

TEST(GoalClaimedDialog, ACurrencyRewardTakesTheSingleOrMultipleTextByCurrencyAndAmount) {
    struct Case {
        UserDataCurrency currency;
        const char* amount;
        Kind kind;
        std::string footer;
        bool image;
    };
    // The pair of ZoltCoins rows moves only the amount, from 1 to 2, and the text goes from single
    // to multiple. Cash and Liquor stay on the single text at 2, so the amount alone does not
    // decide. A row of Kind::Currency must have a non-null amount, because the loop passes it to
    // std::stod.
    const Case cases[] = {
        {UserDataCurrency::ZoltCoins, "1", Kind::Currency, "goalClaimedCurrencySingle(1|Zoltcoins)", true},
        {UserDataCurrency::ZoltCoins, "2", Kind::Currency, "goalClaimedCurrencyMultiple(2|Zoltcoins)", true},
        {UserDataCurrency::Cash, "2", Kind::Currency, "goalClaimedCurrencySingle(2|Cash)", true},
        {UserDataCurrency::Liquor, "2", Kind::Currency, "goalClaimedCurrencySingle(2|Liquor)", true},
        // A currency without an amount, and no currency: the reward's description, no picture.
        {UserDataCurrency::ZoltCoins, nullptr, Kind::Description, "A fine reward", false},
        {UserDataCurrency::None, "5", Kind::Description, "A fine reward", false},
        // A currency no text names: nothing is said, the picture shows.
        {UserDataCurrency::USD, "5", Kind::Currency, "", true},
    };
    for (const Case& c : cases) {
        auto goal = CurrencyGoal(c.currency, c.amount);
        const GoalClaimPresentation shown = PresentGoalClaim(*goal, Facts(false));
        // The expected footer labels the failures of its row, since all the rows share the same
        // expectations.
        SCOPED_TRACE(c.footer);
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.footer, c.footer);
        EXPECT_EQ(shown.showRewardImage, c.image);
        EXPECT_EQ(shown.title, "goalClaimedTitle({0}|{1})");
        EXPECT_FALSE(shown.showLock);
        // A currency's shown amount is the one granted; a description grants nothing of its own.
        if (c.kind == Kind::Currency)
            EXPECT_EQ(shown.precalculatedRewardAmount, std::stod(c.amount));
        else
            EXPECT_EQ(shown.precalculatedRewardAmount, GoalClaimPresentation::kNoAmount);
    }
}

TEST(GoalClaimedDialog, AnOwnedRewardCharacterBecomesItsUnlockCardsAndANewOneShowsTheLock) {
    auto baker = std::make_shared<CharacterData>();
    baker->name = "Baker";
    // Both values run against the same character, so ownership is what separates the cards from
    // the new character.
    for (const bool owned : {true, false}) {
        // The goal also carries 100 Cash. The kinds expected below show that the character reward
        // is taken ahead of that currency.
        auto goal = CurrencyGoal(UserDataCurrency::Cash, "100");
        goal->_rewardCharacterAssetReference = LoadedReference<CharacterRef>(baker, "Characters/Baker");
        // The flag starts at the opposite of the expected value. PresentGoalClaim has to write it
        // on the goal for the check below to hold, so presenting a claim changes the goal passed
        // in.
        goal->characterRewardIsCards = !owned;
        const GoalClaimPresentation shown = PresentGoalClaim(*goal, Facts(owned));
        SCOPED_TRACE(owned);
        EXPECT_EQ(goal->characterRewardIsCards, owned);
        if (owned) {
            EXPECT_EQ(shown.kind, Kind::Cards);
            EXPECT_EQ(shown.footer, "goalClaimedCardsMultiple(4|Baker)");
            EXPECT_TRUE(shown.showCardIcon);
            EXPECT_FALSE(shown.showRewardImage);
        } else {
            EXPECT_EQ(shown.kind, Kind::NewCharacter);
            EXPECT_EQ(shown.footer, "goalClaimedNewCharacter(Baker|{1})");
            EXPECT_TRUE(shown.showLock);
            EXPECT_FALSE(shown.showCardIcon);
        }
    }
}

TEST(GoalClaimedDialog, OneCardTakesTheSingleTextAndACrateIsNamedBeforeTheCurrency) {
    auto baker = std::make_shared<CharacterData>();
    GoalClaimFacts facts = Facts(true);
    // Only the card count differs from the usual facts: 1 in place of 4, which turns the footer
    // from goalClaimedCardsMultiple(4|Baker) into goalClaimedCardsSingle(1|Baker).
    facts.cardsForOwned = [](const AbstractCharacterData&) { return 1; };
    auto goal = CurrencyGoal(UserDataCurrency::Cash, "100");
    goal->_rewardCharacterAssetReference = LoadedReference<CharacterRef>(baker, "Characters/Baker");
    EXPECT_EQ(PresentGoalClaim(*goal, facts).footer, "goalClaimedCardsSingle(1|Baker)");

    auto crate = std::make_shared<CrateData>();
    // The crate's footer is expected to show this field, so the name has to be set here and not
    // through a localized text.
    crate->_obsoleteDisplayName = "Gold Trunk";
    // The 100 Cash stays on the goal on purpose: the crate must be named although a complete
    // currency reward is present too.
    auto crateGoal = CurrencyGoal(UserDataCurrency::Cash, "100");
    crateGoal->_rewardCrateAssetReference = LoadedReference<CrateRef>(crate, "Crates/GoalGold");
    const GoalClaimPresentation shown = PresentGoalClaim(*crateGoal, Facts(false));
    EXPECT_EQ(shown.kind, Kind::Crate);
    EXPECT_EQ(shown.footer, "goalClaimedCrate(Gold Trunk|{1})");
}

TEST(GoalClaimedDialog, ClosingClaimsTheGoalOnceEvenWhenTheClaimReleasesTheDialog) {
    Engine::Testing::FrameDriver driver;
    auto goal = CurrencyGoal(UserDataCurrency::Liquor, "5");
    std::vector<std::shared_ptr<GoalTargetData>> claimed;
    std::vector<double> amounts;
    Engine::Node* node = Engine::Node::Create("GoalClaimedDialog");
    auto* dialog = node->AddComponent<GoalClaimedDialog>();
    // The callback captures the test's locals by reference, so they have to outlive the dialog. It
    // also destroys the node while Close is still running, which means Close may not count on
    // being the dialog's last user after it calls out.
    dialog->Setup(goal, [&](std::shared_ptr<GoalTargetData> g, bool simulated, float, float, double amount) {
        EXPECT_FALSE(simulated);
        claimed.push_back(std::move(g));
        amounts.push_back(amount);
        // The claim takes the dialog down (its node goes at the end of the frame).
        Engine::Node::Destroy(node);
    });
    EXPECT_EQ(dialog->goal(), goal);
    // Both calls come before the frame step, while the node marked for destruction still exists.
    // The second Close must find the claim already made and not call the callback again.
    dialog->Close();
    dialog->Close();
    driver.Step();
    // A fatal check, because the lines after it index the first element of both vectors.
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0], goal);
    EXPECT_EQ(amounts[0], 5) << "the liquor shown is handed on, to be granted";
}

TEST(NewSeasonDialog, TheBackKeyClosesOnlyOnceTheGoButtonShowsAndTheOverlayGoesWithoutAnIntro) {
    Engine::Testing::FrameDriver driver;
    int black = 0, released = 0;
    // These hooks live in state shared by all NewSeasonDialog instances. They are set before Show,
    // which already calls showBlackOverlay once.
    NewSeasonDialog::game().showBlackOverlay = [&] { ++black; };
    NewSeasonDialog::game().releaseOverlay = [&] { ++released; };
    NewSeasonDialog::game().introFollows = [] { return false; };
    Engine::Node* node = Engine::Node::Create("NewSeasonDialog");
    Engine::Node* go = Engine::Node::Create("GoButton", node);
    auto* dialog = node->AddComponent<NewSeasonDialog>();
    // The button reference is filled in before Show, so the dialog has a node to reveal when its
    // time comes.
    dialog->_goButton = Engine::NodeReference(go);
    auto season = std::make_shared<SeasonData>();
    season->_displayName = Moorfield::Services::Localization::LocalizableString("Harvest Fair");
    dialog->Show(season);
    EXPECT_FALSE(dialog->goButtonShown());
    EXPECT_EQ(black, 1);
    dialog->HandleBackButtonPressed();
    EXPECT_FALSE(dialog->isClosed()) << "the back key waits for the go button";
    // The button appears only after some frames. The loop stops as soon as it shows and gives up
    // after 120 steps, so a button that never appears fails the next check and does not hang the
    // test.
    for (int i = 0; i < 120 && !dialog->goButtonShown(); ++i)
        driver.Step();
    ASSERT_TRUE(dialog->goButtonShown());
    dialog->HandleBackButtonPressed();
    EXPECT_TRUE(dialog->isClosed());
    // The count is 2 in total: one from Show and one from the closing back key.
    EXPECT_EQ(black, 2) << "the overlay is shown black again as the dialog closes";
    EXPECT_EQ(released, 1) << "no intro follows: the overlay goes";
    // The hooks hold references to this test's local counters, so they are cleared before those go
    // out of scope.
    NewSeasonDialog::game() = {};
}

}  // namespace

}  // namespace goal_claimed_dialog_test
