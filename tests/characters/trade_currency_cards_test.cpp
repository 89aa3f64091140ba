// The currency cards of a trade: the holdings of the asked currency, the
// quantity as a whole number (bad quantities shown safely), and the colour
// entries of the given currency.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "characters/cards/TradeCurrencyCards.h"
#include "economy/records/CurrencyData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace trade_currency_cards_test {

namespace {

// Holds the fakes and a root node for one test. Cards are created under the root, so destroying it
// takes them all along, and the fakes, being members, are still alive while that happens.
class TradeCurrencyCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreConfigurationData::RegisterTypes();
        // The liquor name is stored as "Liquor" while the title is expected as "LIQUOR", so the
        // upper case has to come from the code under test and not from this data.
        Engine::Fields::Overwrite(data.texts, {{"_currencyLiquors", {{"_text", "Liquor"}}},
                                               {"_tradeDialogYouHaveText", {{"_text", "You have"}}}});
    }
    void TearDown() override {
        // The frame step after the destroy lets pending destruction finish before the fakes go.
        Engine::Node::Destroy(root);
        driver.Step();
    }

    static Engine::RichText* Label(Engine::Node* card, const std::string& name) {
        return Engine::Node::Create(name, card)->AddComponent<Engine::RichText>();
    }
    static Engine::Image* Picture(Engine::Node* card, const std::string& name) {
        return Engine::Node::Create(name, card)->AddComponent<Engine::Image>();
    }
    // A card on a node of its own under the root.
    template <class T>
    T* NewCard() {
        return Engine::Node::Create("Card", root)->AddComponent<T>();
    }

    // Builds a card by hand instead of from a blueprint: each reference the card writes to gets a
    // child node of its own. Each call makes a new card, so no text carries over from an earlier
    // case.
    TradableCurrencyCardDisplay* Tradable() {
        auto* card = NewCard<TradableCurrencyCardDisplay>();
        Engine::Node* node = card->node();
        card->_titleText.Set(Label(node, "Title"));
        card->_currencyIconImage.Set(Picture(node, "Icon"));
        card->_smallCurrencyIcon.Set(Picture(node, "SmallIcon"));
        card->_quantityText.Set(Label(node, "Quantity"));
        card->_youHaveText.Set(Label(node, "YouHave"));
        card->_youHaveQuantityText.Set(Label(node, "YouHaveQuantity"));
        return card;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService user;
    Engine::Node* root = Engine::Node::Create("Cards");
};

TEST_F(TradeCurrencyCardsTest, TheHoldingsOfTheAskedCurrencyAreShownInShortForm) {
    struct Case {
        double held;
        std::string shown;
    };
    // The short form cuts the digits and does not round them: 12345.678 is 12.345678 thousands and
    // shows as 12.345K, where rounding would give 12.346K. A balance that is not a number shows as
    // 0.
    const Case cases[] = {{950, "950"}, {12345.678, "12.345K"}, {std::nan(""), "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        Engine::Testing::LogCapture log;
        // The balance is written before Setup, because nothing in this test asks the card to
        // refresh afterwards.
        user.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = c.held;
        TradableCurrencyCardDisplay* card = Tradable();
        card->Setup(std::make_shared<CurrencyData>(UserDataCurrency::Liquor));
        EXPECT_EQ(card->_youHaveQuantityText->text(), c.shown);
        // The small icon is compared with the large one, so the rule tested is that both show the
        // same picture, whichever it is.
        EXPECT_EQ(card->_smallCurrencyIcon->sprite(), card->_currencyIconImage->sprite());
        EXPECT_EQ(card->_titleText->text(), "LIQUOR");
        EXPECT_EQ(card->_youHaveText->text(), "You have");
    }
}

TEST_F(TradeCurrencyCardsTest, QuantitiesAreShownAsWholeNumbers) {
    struct Case {
        double quantity;
        std::string shown;
        bool logged;
    };
    // Fractions go to the nearest whole number, so 2.6 shows as x3. 1e12 is beyond 32 bits and
    // must still appear in full, without an exponent or a short form. Not a number, negative and
    // infinite all show x0 and are logged as errors.
    const Case cases[] = {
        {10, "x10", false},         {2.6, "x3", false}, {1e12, "x1000000000000", false},
        {std::nan(""), "x0", true}, {-4, "x0", true},   {std::numeric_limits<double>::infinity(), "x0", true},
    };
    // Both cards are reused for all cases, so each SetQuantity call must replace the text left by
    // the one before. The reward card has just its quantity label, the one field this test needs
    // on it.
    TradableCurrencyCardDisplay* tradable = Tradable();
    auto* reward = NewCard<TradeRewardCurrencyCardDisplay>();
    reward->_quantityText.Set(Label(reward->node(), "Quantity"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        // A new capture for each case keeps an error of one quantity from counting for the next.
        Engine::Testing::LogCapture log;
        tradable->SetQuantity(c.quantity);
        reward->SetQuantity(c.quantity);
        EXPECT_EQ(tradable->_quantityText->text(), c.shown);
        EXPECT_EQ(reward->_quantityText->text(), c.shown);
        // The count covers both cards together: a bad quantity needs at least one error from the
        // pair, and a good one must leave both silent.
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.logged);
    }
}

TEST_F(TradeCurrencyCardsTest, TheGivenCurrencyTakesItsColourEntryOnly) {
    const Engine::Color gold{1, 0.8f, 0, 1};
    struct Case {
        UserDataCurrency currency;
        bool coloured;
    };
    // The card's single colour entry is for ZoltCoins in both cases. Cash therefore finds no match
    // and must stay white instead of taking the entry that happens to be there.
    const Case cases[] = {{UserDataCurrency::ZoltCoins, true}, {UserDataCurrency::Cash, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.currency));
        auto* card = NewCard<TradeRewardCurrencyCardDisplay>();
        card->_titleText.Set(Label(card->node(), "Title"));
        card->_quantityText.Set(Label(card->node(), "Quantity"));
        CurrencyCardDisplay::CurrencyColor entry;
        entry._currency = UserDataCurrency::ZoltCoins;
        entry._color = gold;
        // The entry is in place before Setup, which is the call expected to colour the title and
        // the quantity.
        card->_currencyColors.push_back(entry);
        card->Setup(std::make_shared<CurrencyData>(c.currency));
        const Engine::Color want = c.coloured ? gold : Engine::Color::White();
        EXPECT_EQ(card->_titleText->color, want);
        EXPECT_EQ(card->_quantityText->color, want);
    }
}

}  // namespace

}  // namespace trade_currency_cards_test
