// The web shop's pending records: what the factory makes in each content
// mode, the argument failures, the keys a loaded record reads back from, the
// repository's lookup by SKU and by payment token, and a saved list that
// holds a record that does not read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeGSObjectStore.h"
#include "webshop/ExternalPendingPurchaseFactory.h"
#include "webshop/records/ExternalPendingPurchaseRepository.h"

namespace pending_purchases_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;

// The three things the factory asks the game about. The two event texts are optional because an
// empty text and no text lead to different places in the record.
struct Game {
    UserDataContent mode = UserDataContent::Permanent;
    std::optional<std::string> summary;
    std::optional<std::string> scheduled;
};

// The functions hold a reference to game and read it at each Create, so a test may change the game
// after making the factory. The game has to outlive the factory.
ExternalPendingPurchaseFactory FactoryOf(Game& game) {
    return ExternalPendingPurchaseFactory({[&game] { return game.mode; }, [&game] { return game.summary; },
                                           [&game] { return game.scheduled; }});
}

// Rewards that differ only in their count, so that a comparison shows which one was stored.
Reward Liquor(double count) {
    return Reward(::RewardType(7), ::CardType::None, UserDataContent::Permanent, std::string("liquor"),
                  std::string("Liquor"), count);
}

class PendingPurchasesTest : public ::testing::Test {
protected:
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Testing::FakeGSObjectStore store;
    Game game;
};

TEST_F(PendingPurchasesTest, ARecordKeepsTheModeAndPlaceItWasMadeIn) {
    struct Case {
        UserDataContent mode;
        std::optional<std::string> summary, scheduled;
        const char* gameMode;
        const char* location;
    };
    // The permanent game ignores both events and gives "mainGame". In an event the first text wins
    // as soon as it is present, even when empty, which gives the place "". Only when it is absent
    // is the second one used, and "event" is the last resort.
    const Case cases[] = {
        {UserDataContent::Permanent, "event_3", "event_4", "Permanent", "mainGame"},
        {UserDataContent::TimeLimitedEvent, "event_3", "event_4", "TimeLimitedEvent", "event_3"},
        {UserDataContent::TimeLimitedEvent, std::string(), "event_4", "TimeLimitedEvent", ""},
        {UserDataContent::TimeLimitedEvent, std::nullopt, "event_4", "TimeLimitedEvent", "event_4"},
        {UserDataContent::TimeLimitedEvent, std::nullopt, std::nullopt, "TimeLimitedEvent", "event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        game = {c.mode, c.summary, c.scheduled};
        auto record =
            FactoryOf(game).Create("hc_pack_1", "zoltcoins_pack_1", "", "promo", "hc",
                                   ExternalPaymentAvailableFeature::StoreHardCurrency, Liquor(5), {});
        ASSERT_NE(record, nullptr);
        // The mode and the feature are checked twice, as the text stored under the key and through
        // the getter that turns it back into a value, because a saved record depends on the stored
        // spelling.
        EXPECT_EQ(record->GetProperty<std::string>(BasePendingPurchase::GAME_MODE_KEY), c.gameMode);
        EXPECT_EQ(record->GameLocation(), c.location);
        EXPECT_EQ(record->GameMode(), c.mode);
        EXPECT_EQ(record->Feature(), ExternalPaymentAvailableFeature::StoreHardCurrency);
        EXPECT_EQ(record->GetProperty<std::string>(BasePendingPurchase::FEATURE_KEY), "StoreHardCurrency");
    }
}

TEST_F(PendingPurchasesTest, TheFactoryRefusesWhatCannotBeARecord) {
    const auto factory = FactoryOf(game);
    // Turns the exception into its message, so that each refusal below is a single comparison. A
    // Create that succeeds gives "no failure", which matches none of the expected texts.
    const auto failure = [&](const std::string& sku, const std::string& product,
                             ExternalPaymentAvailableFeature f) {
        try {
            factory.Create(sku, product, "", "", "", f, Liquor(1), {});
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // An empty id counts as missing, and either of the two is enough for the refusal.
    EXPECT_EQ(failure("", "zoltcoins_pack_1", ExternalPaymentAvailableFeature::Promo),
              "Both product IDs can't be null.");
    EXPECT_EQ(failure("hc_pack_1", "", ExternalPaymentAvailableFeature::Promo),
              "Both product IDs can't be null.");
    EXPECT_EQ(failure("hc_pack_1", "p", ExternalPaymentAvailableFeature::None), "Feature can't be None.");
    // The factory made at the top of the test sees this change, as it asks the game at each call.
    // Every other argument below is valid, so the mode alone causes the failure.
    game.mode = UserDataContent::None;
    try {
        factory.Create("hc_pack_1", "p", "", "", "", ExternalPaymentAvailableFeature::SeasonPass, Liquor(1),
                       {});
        ADD_FAILURE() << "a record without a game mode";
    } catch (const ExternalPendingPurchaseArgumentException& e) {
        // The message names StoreHcExternalPendingPurchase although a SeasonPass record was asked
        // for, so it does not tell which feature failed. The argument's name is carried
        // separately, in paramName.
        EXPECT_STREQ(e.what(), "StoreHcExternalPendingPurchase: game mode can't be none.");
        EXPECT_EQ(e.paramName, "gameMode");
    }
}

TEST_F(PendingPurchasesTest, TheRewardsAndTheBonusKeepTheirTwoForms) {
    auto record = FactoryOf(game).Create("hc_pack_1", "p", "", "", "", ExternalPaymentAvailableFeature::Promo,
                                         Liquor(50), {Liquor(300), Liquor(2)});
    // The list of rewards is written with plain key names and the bonus with a leading underscore,
    // as in "_count". Each text is read back by its own function, so the two spellings must not be
    // mixed.
    const std::string rewards = record->GetProperty<std::string>(BasePendingPurchase::REWARDS_KEY);
    EXPECT_NE(rewards.find("\"rewardType\":7"), std::string::npos) << rewards;
    EXPECT_EQ(rewards.find("\"_rewardType\""), std::string::npos) << rewards;
    const std::string bonus = record->GetProperty<std::string>(BasePendingPurchase::BONUS_REWARD_KEY);
    EXPECT_NE(bonus.find("\"_count\":50"), std::string::npos) << bonus;
    EXPECT_EQ(record->Rewards(), (std::vector<Reward>{Liquor(300), Liquor(2)}));
    // A reward with neither of its texts set must come back equal from both forms, so an absent
    // text has to survive the writing and the reading.
    const Reward unnamed(::RewardType(7), ::CardType::None, UserDataContent::Permanent, std::nullopt,
                         std::nullopt, 3);
    EXPECT_EQ(RewardsFromText(RewardsToText({unnamed})), std::vector<Reward>{unnamed});
    EXPECT_EQ(BonusRewardFromText(BonusRewardToText(unnamed)), unnamed);
    EXPECT_EQ(record->BonusCurrency(), Liquor(50));
}

TEST_F(PendingPurchasesTest, ALoadedRecordReadsItsMissingKeysAsTheirDefaults) {
    // A record made without the factory, with nothing set. Its feature comes from its class and
    // not from a stored key, its game mode is None, and its list of rewards is already the text
    // "[]".
    StoreHcExternalPendingPurchase loaded;
    EXPECT_EQ(loaded.Feature(), ExternalPaymentAvailableFeature::StoreHardCurrency);
    EXPECT_EQ(loaded.BonusCurrency(), ZeroReward());
    // A missing bonus gives the zero reward, whose type is Character. That differs from a bonus
    // text that cannot be read, which gives the type None in the test of saved texts below.
    EXPECT_EQ(loaded.BonusCurrency().rewardType(), ::RewardType::Character);
    EXPECT_TRUE(loaded.Rewards().empty());
    EXPECT_EQ(loaded.GetProperty<std::string>(BasePendingPurchase::REWARDS_KEY), "[]");
    EXPECT_EQ(loaded.GameMode(), UserDataContent::None);
    EXPECT_EQ(loaded.ProductID(), "");
    EXPECT_EQ(loaded.PurchaseDateTime(), Engine::DateTime::MinValue());
}

TEST_F(PendingPurchasesTest, SavedRewardTextsAreReadBounded) {
    struct Case {
        const char* name;
        std::string text;
        size_t rewards;
    };
    // A single reward with a negative count is left out and its neighbour stays, so that row gives
    // 1. A count of the wrong kind, the text "5", makes the whole list unreadable and gives 0, as
    // does a text one byte over the limit.
    const Case cases[] = {
        {"not JSON", "[{", 0},
        {"no list", R"({"rewardType":7})", 0},
        {"too long", std::string(kMaxRewardsTextBytes + 1, ' '), 0},
        {"a negative count is left out", R"([{"rewardType":7,"count":-5},{"rewardType":7,"count":5}])", 1},
        {"a count of the wrong kind drops the list", R"([{"rewardType":7,"count":"5"}])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewardsFromText(c.text).size(), c.rewards);
    }
    // 1e400 is beyond what a double can hold, whose largest value is about 1.8e308, so the count
    // has no usable reading.
    EXPECT_EQ(BonusRewardFromText(R"({"_rewardType":7,"_count":1e400})").rewardType(), ::RewardType::None)
        << "a bonus that cannot be granted grants nothing";
}

TEST_F(PendingPurchasesTest, ExtraArgumentsOfAnotherFeatureChangeNothing) {
    auto ftb = FactoryOf(game).Create("ftb_pack", "first_time_buyer_pack", "", "", "",
                                      ExternalPaymentAvailableFeature::FirstTimeBuyer, Liquor(1), {});
    const PromoExternalPendingPurchaseExtraArgs promoArgs(12, 3);
    // These arguments are of another feature's type, and the record must recognise that and keep
    // its card name empty.
    ftb->SetExtraArgs(&promoArgs);
    // static_cast does no check at run time. It relies on the factory having made the class that
    // belongs to the feature given to Create.
    EXPECT_EQ(static_cast<FtbExternalPendingPurchase&>(*ftb).CardName(), "");
    const FtbExternalPendingPurchaseExtraArgs ftbArgs("ftb_card");
    ftb->SetExtraArgs(&ftbArgs);
    EXPECT_EQ(static_cast<FtbExternalPendingPurchase&>(*ftb).CardName(), "ftb_card");

    auto promo = FactoryOf(game).Create("promo_1", "promo_product", "", "", "",
                                        ExternalPaymentAvailableFeature::Promo, Liquor(1), {});
    promo->SetExtraArgs(&ftbArgs);
    // Null is accepted and, like the arguments of another feature, leaves the id at 0.
    promo->SetExtraArgs(nullptr);
    EXPECT_EQ(static_cast<PromoExternalPendingPurchase&>(*promo).PromoUniqueID(), 0);
    promo->SetExtraArgs(&promoArgs);
    EXPECT_EQ(static_cast<PromoExternalPendingPurchase&>(*promo).PromoUniqueID(), 12);
    EXPECT_EQ(static_cast<PromoExternalPendingPurchase&>(*promo).MainItemCount(), 3);
}

TEST_F(PendingPurchasesTest, TheLastRecordOfASkuIsFoundAndTheOneBeforeItStays) {
    ExternalPendingPurchaseRepository repository;
    auto first = FactoryOf(game).Create("hc_pack_1", "p", "", "", "",
                                        ExternalPaymentAvailableFeature::StoreHardCurrency, Liquor(1), {});
    auto second = FactoryOf(game).Create("hc_pack_1", "p", "", "", "",
                                         ExternalPaymentAvailableFeature::StoreHardCurrency, Liquor(1), {});
    // Made in this run, before any load: found at once.
    ASSERT_TRUE(repository.TryAddPurchase(first));
    // Two records with the same SKU are both kept, and the lookup answers with the one added last.
    ASSERT_TRUE(repository.TryAddPurchase(second));
    EXPECT_FALSE(repository.TryAddPurchase(nullptr));
    ExternalPendingPurchaseRepository::RecordPtr found;
    ASSERT_TRUE(repository.TryGetLastPendingPurchaseFromSku("hc_pack_1", found));
    EXPECT_EQ(found, second);
    // Removing the newer record must bring the older one back into the lookup. If the SKU were
    // simply forgotten, the first purchase could no longer be found.
    EXPECT_TRUE(repository.TryRemovePendingPurchase(second));
    ASSERT_TRUE(repository.TryGetLastPendingPurchaseFromSku("hc_pack_1", found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(repository.PendingPurchases(),
              std::vector<ExternalPendingPurchaseRepository::RecordPtr>{first});
    // A failed lookup clears the result: found still held the first record before this call.
    EXPECT_FALSE(repository.TryGetLastPendingPurchaseFromSku("", found));
    EXPECT_EQ(found, nullptr);

    // The token is set after the record was added, and the lookup has to see it all the same.
    first->SetPaymentToken("abc");
    EXPECT_TRUE(repository.TryGetPendingPurchaseFromPaymentToken("hc_pack_1", "abc", found));
    // The SKU alone is not enough: "abd" differs in one letter and finds nothing, and an empty
    // token is refused as well.
    EXPECT_FALSE(repository.TryGetPendingPurchaseFromPaymentToken("hc_pack_1", "abd", found));
    EXPECT_FALSE(repository.TryGetPendingPurchaseFromPaymentToken("hc_pack_1", "", found));
}

TEST_F(PendingPurchasesTest, ARecordThatDoesNotReadIsSkippedAndTheOthersStay) {
    ExternalPendingPurchaseRepository repository;
    auto a = FactoryOf(game).Create("sku_a", "p", "", "", "", ExternalPaymentAvailableFeature::Promo,
                                    Liquor(1), {});
    auto bad = FactoryOf(game).Create("sku_b", "p", "", "", "", ExternalPaymentAvailableFeature::Promo,
                                      Liquor(1), {});
    auto c = FactoryOf(game).Create("sku_c", "p", "", "", "", ExternalPaymentAvailableFeature::Promo,
                                    Liquor(1), {});
    // The bad record goes in between the two good ones, so the test also shows that reading goes
    // on after a failure.
    for (const auto& record : {a, bad, c})
        repository.TryAddPurchase(record);
    // A saved SKU of another kind (a record): it does not read as text.
    bad->data().Set(
        BasePendingPurchase::PRODUCT_ID_KEY,
        Moorfield::GenericStore::ToPropertyValue(std::make_shared<ExternalPendingPurchaseRepository>()));
    // The records were added while all their SKUs were good. This call goes over the stored list
    // again, as after a load, and now meets the one that was changed.
    repository.AfterLoad();
    ExternalPendingPurchaseRepository::RecordPtr found;
    EXPECT_TRUE(repository.TryGetLastPendingPurchaseFromSku("sku_a", found));
    EXPECT_TRUE(repository.TryGetLastPendingPurchaseFromSku("sku_c", found));
    // The failure affects the lookup only. The stored list keeps the unreadable record, so a paid
    // purchase is not lost from the save.
    EXPECT_EQ(repository.PendingPurchases().size(), 3u) << "nothing stored is dropped";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Failed to convert Pending Purchase collection"));
}

}  // namespace

}  // namespace pending_purchases_test
