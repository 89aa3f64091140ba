/*
 * Checks how a crate's contents become the sections and rows of the odds dialog. The fixture
 * builds the dialog from a small document under a canvas, and a test fills the crate with weighted
 * fake cards or a cash maximum before it calls Setup. Shown then reads the resulting nodes back as
 * plain values, so headers, names, amounts, odds and stripes are compared as the player would see
 * them. The crate must be complete before Setup, since the rows are built from it there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/crates/GachaOddsDialog.h"
#include "support/FakeDataManager.h"

namespace gacha_odds_dialog_test {

namespace {

// A dialog with a section template holding a row template, as the dialog's
// blueprint lays them out.
constexpr const char* kDialog = R"({
    "name": "GachaOddsDialog", "id": "dialog",
    "components": [{"$type": "GachaOddsDialog", "fields": {
        "_titleText": {"$node": "title"}, "_confirmButtonText": {"$node": "ok"},
        "_containerGroup": {"$node": "group"}, "_gachaOddsDialogContainer": {"$node": "section"}}}],
    "children": [
        {"name": "Title", "id": "title", "components": [{"$type": "RichText"}]},
        {"name": "Ok", "id": "ok", "components": [{"$type": "RichText"}]},
        {"name": "Group", "id": "group"},
        {"name": "Section", "id": "section",
         "components": [{"$type": "GachaOddsDialogContainer", "fields": {
             "_headerText": {"$node": "header"}, "_dropRateRow": {"$node": "row"}}}],
         "children": [
            {"name": "Header", "id": "header", "components": [{"$type": "RichText"}]},
            {"name": "Row", "id": "row", "active": false,
             "components": [{"$type": "DropRateRow", "fields": {
                 "_nameText": {"$node": "name"}, "_amountText": {"$node": "amount"},
                 "_oddsText": {"$node": "odds"}, "dropRateRowBackground": {"$node": "stripe"}}}],
             "children": [
                {"name": "Name", "id": "name", "components": [{"$type": "RichText"}]},
                {"name": "Amount", "id": "amount", "components": [{"$type": "RichText"}]},
                {"name": "Odds", "id": "odds", "components": [{"$type": "RichText"}]},
                {"name": "Stripe", "id": "stripe", "components": [{"$type": "Image"}]}]}]}]})";

// Crate content with a fixed rarity and maximum. It reports itself as a card, so its lines appear
// in the "Cards" section.
class OddsCard final : public CrateItemDataBase {
public:
    // In the initializer list the outer name is the member and the inner one the parameter, so the
    // equal names do not clash.
    OddsCard(ItemRarity rarity, double maximum) : rarity(rarity), maximum(maximum) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Card; }
    ItemRarity GetRarity() const override { return rarity; }
    double GetMaxRewardQuantity() override { return maximum; }
    bool IsValidCrateContent(bool) const override { return true; }
    ItemRarity rarity;
    double maximum;
};

// A visible row as the player reads it.
struct ShownRow {
    // Plain copies of the texts, so the expected rows can be written as literals and compared
    // without any nodes.
    std::string name, amount, odds;
    bool stripe;
    // Compares all four members, which lets a whole vector of rows be checked at once, order
    // included.
    bool operator==(const ShownRow&) const = default;
};

// Lets GoogleTest print a row in a failure message. It has to stay in the namespace of ShownRow to
// be found there.
std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
    return out << "{" << row.name << ", " << row.amount << ", " << row.odds << ", " << row.stripe << "}";
}

class GachaOddsDialogTest : public ::testing::Test {
protected:
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // a failed build is only recorded here. `dialog` is then null, which is why the tests begin by
    // asserting that it is not.
    GachaOddsDialogTest() {
        Engine::RegisterDocumentTypes();
        GachaOddsDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The rarities are written "Common" here but expected as "COMMON", since the dialog turns
        // names into capitals. "Up to " ends in a space because the amount is appended directly.
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_rewardOdds": {"_text": "Reward odds"}, "_okButton": {"_text": "OK"},
            "_currenciesText": {"_text": "Currencies"}, "_cardsText": {"_text": "Cards"},
            "_upToText": {"_text": "Up to "}, "_rarityCommon": {"_text": "Common"},
            "_rarityRare": {"_text": "Rare"}, "_rarityEpic": {"_text": "Epic"},
            "_rarityLegendary": {"_text": "Legendary"}, "_costumeRarity": {"_text": "Costume"},
            "_currencyCash": {"_text": "Cash"}})"));
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        dialog = root ? root->GetComponent<GachaOddsDialog>() : nullptr;
        driver.Step();
    }
    ~GachaOddsDialogTest() override {
        // Removes the dialog together with its canvas, and the step gives the engine a frame after
        // that.
        Engine::Node::Destroy(canvas);
        driver.Step();
    }

    // A row of one card of that rarity and weight; the dialog shows the odds
    // of the opening, drawn by these weights.
    void AddRow(ItemRarity rarity, double maximum, const std::string& weight) {
        // The weight is passed as text because it becomes an equation. A line's odds are its
        // weight divided by the sum of all weights: 40 among 10, 40, 30 and 20 gives 40%.
        crate._contents.emplace_back(EconomyEquation::Create("weight", weight),
                                     std::make_shared<OddsCard>(rarity, maximum));
    }

    // The sections' headers, and the rows of each that are shown.
    std::vector<std::pair<std::string, std::vector<ShownRow>>> Shown() const {
        std::vector<std::pair<std::string, std::vector<ShownRow>>> sections;
        // Setup places one copied section per kind of content in this group, so its children are
        // the sections in display order.
        Engine::Node* group = dialog->_containerGroup.Get();
        for (size_t i = 0; i < group->childCount(); ++i) {
            const Engine::Node* section = group->GetChild(i);
            const auto* container = section->GetComponent<GachaOddsDialogContainer>();
            std::vector<ShownRow> rows;
            for (size_t j = 0; j < section->childCount(); ++j) {
                const Engine::Node* copy = section->GetChild(j);
                const auto* row = copy->GetComponent<DropRateRow>();
                // Three sorts of children are passed over: those without a DropRateRow such as the
                // header, the row template itself, and copies that were switched off because their
                // line is hidden.
                if (row == nullptr || copy == container->_dropRateRow.Get() || !copy->activeSelf())
                    continue;
                // The stripe is read from whether the background image is enabled, not from the
                // row's position.
                rows.push_back({row->_nameText->text(), row->_amountText->text(), row->_oddsText->text(),
                                row->dropRateRowBackground->enabled()});
            }
            // A section without any visible row is still added, with an empty list, so a test
            // would notice a header standing alone.
            sections.emplace_back(container->_headerText->text(), rows);
        }
        return sections;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Engine::Node* canvas = nullptr;
    GachaOddsDialog* dialog = nullptr;
    CrateData crate;
};

TEST_F(GachaOddsDialogTest, ShowsEachSectionWithTheStripeFollowingTheFullList) {
    ASSERT_NE(dialog, nullptr);
    crate._numberOfRewards = 1;
    // The weights add up to 10000, so 4000 gives 40% and 3 gives 0.03%. The hidden line still
    // counts in that sum; without its 5997 the Epic card would come close to 100%.
    AddRow(ItemRarity::Common, 0, "5997");  // a line of amount 0: hidden
    AddRow(ItemRarity::Epic, 3, "4000");
    AddRow(ItemRarity::Legendary, 1, "3");
    dialog->Setup(crate);

    EXPECT_EQ(dialog->_titleText->text(), "Reward odds");
    EXPECT_EQ(dialog->_confirmButtonText->text(), "OK");
    const auto shown = Shown();
    // The crate has no cash, so no "Currencies" section may appear next to the cards. Within the
    // section the stripes alternate from index 0: the hidden Common line has one, Epic has none,
    // Legendary has one.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Cards");
    // The hidden Common line still takes the first stripe.
    EXPECT_EQ(shown[0].second, (std::vector<ShownRow>{{"EPIC", "Up to 3", "40%", false},
                                                      {"LEGENDARY", "Up to 1", "0.03%", true}}));
}

TEST_F(GachaOddsDialogTest, CashFromTheRangeShowsOneCurrencySection) {
    ASSERT_NE(dialog, nullptr);
    // No cards are added, so the cash is the only line and takes the full 100%.
    crate._maximumCashReward = EconomyEquation::Create("cash", "5000");
    dialog->Setup(crate);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Currencies");
    ASSERT_EQ(shown[0].second.size(), 1u);
    EXPECT_EQ(shown[0].second[0].name, "CASH");
    EXPECT_EQ(shown[0].second[0].odds, "100%");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It leaves open how the number after it is formatted.
    EXPECT_EQ(shown[0].second[0].amount.rfind("Up to ", 0), 0u);
    // The only line has index 0, and even positions carry the stripe.
    EXPECT_TRUE(shown[0].second[0].stripe);
}

// A costume row has a line of its own after the card rarities; a line the
// texts cannot name (no rarity) is left out, logged, and the rest are shown.
TEST_F(GachaOddsDialogTest, ACostumeHasItsLineAndALineWithoutANameIsLeftOut) {
    ASSERT_NE(dialog, nullptr);
    crate._numberOfRewards = 1;
    // The texts have no name for this rarity, so its line is dropped, but its weight of 10 stays
    // in the sum of 100. It also keeps index 0, which is why Common, at index 1, has no stripe.
    AddRow(ItemRarity::None, 1, "10");
    AddRow(ItemRarity::Common, 2, "40");
    // Added before the Legendary card but expected after it: the order in the crate does not
    // decide the order of the lines.
    AddRow(ItemRarity::Costume, 1, "30");
    AddRow(ItemRarity::Legendary, 1, "20");
    Engine::Testing::LogCapture log;
    dialog->Setup(crate);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    // Lines come by rarity number: the unnamed one, Common, Legendary, then the costume line.
    EXPECT_EQ(shown[0].second, (std::vector<ShownRow>{{"COMMON", "Up to 2", "40%", false},
                                                      {"LEGENDARY", "Up to 1", "20%", true},
                                                      {"COSTUME", "Up to 1", "30%", false}}));
    // The omission has to be logged, as the dialog itself shows no trace of the missing line.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ItemRarity type not supported None"));
}

TEST_F(GachaOddsDialogTest, TheSectionTemplateIsHiddenAndConfirmCloses) {
    ASSERT_NE(dialog, nullptr);
    // Setup has not been called here, so the template must already be hidden once the dialog has
    // been through its first frame. Otherwise an unfilled section would be visible.
    EXPECT_FALSE(dialog->_gachaOddsDialogContainer->activeSelf());
    // Calls the handler directly, because this document has no button, only the text of one.
    dialog->HandleConfirmButtonPressed();
    EXPECT_TRUE(dialog->isClosed());
}

}  // namespace

}  // namespace gacha_odds_dialog_test
