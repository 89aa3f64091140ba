// A crate's draw belongs to its opening: two openings of one crate, and a
// repeater timer reading the same design item in between, each see their own
// quantity, and each crate dialog shows what its opening granted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/UpgradePerkType.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "map/RepeaterTimer.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/dialogs/CrateCardReveal.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "tests/economy/RepeaterFixture.h"

namespace crate_draws_test {

namespace {

using Features::Crates::Dialog::CrateCardReveal;
using Features::Crates::Dialog::CrateDialog;
using Features::Crates::Dialog::CrateItems;
using Features::Crates::Dialog::CrateOpening;
using Features::Crates::Dialog::RewardCrate;

// The dialog with its tap area and the reveal's place; the reveal shows a
// plain face and the quantity.
constexpr const char* kDialog = R"({
    "name": "CrateDialog", "id": "dialog",
    "components": [{"$type": "RectTransform"}, {"$type": "CrateDialog", "fields": {
        "_container": {"$node": "container"}, "_tapArea": {"$node": "tap"}}}],
    "children": [
        {"name": "Container", "id": "container"},
        {"name": "Tap", "id": "tap", "components": [{"$type": "RectTransform"}, {"$type": "Image"},
                                                     {"$type": "Button"}]}]})";

constexpr const char* kReveal = R"({
    "name": "CrateCardReveal",
    "components": [{"$type": "RectTransform"}, {"$type": "CrateCardReveal", "fields": {
        "_quantityDisplay": {"$node": "quantity"}, "_cardQuantityText": {"$node": "quantityText"},
        "_plainCard": {"$node": "plain"}, "_plainCardName": {"$node": "name"}, "_revealSeconds": 0.5}}],
    "children": [
        {"name": "Plain", "id": "plain", "children": [
            {"name": "Name", "id": "name", "components": [{"$type": "RichText"}]}]},
        {"name": "Quantity", "id": "quantity", "children": [
            {"name": "Text", "id": "quantityText", "components": [{"$type": "RichText"}]}]}]})";

// Design data read by a crate row and a repeater's reward alike: shards whose
// quantity is drawn between two bounds, recording what each grant gave.
class SharedShards final : public Engine::Asset, public QuantityCrateItem<CrateItemDataBase> {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Shard; }
    bool IsValidCrateContent(bool) const override { return true; }
    std::string GetRewardName() const override { return "Velmora shards"; }
    double GetRewardItemQuantity() override {
        draws.push_back(QuantityCrateItem<CrateItemDataBase>::GetRewardItemQuantity());
        return draws.back();
    }
    void RewardPlayer(double quantity, const std::string&, const std::string&, const std::string&,
                      const std::string&, int32_t, UserDataContent) override {
        granted.push_back(quantity);
    }
    std::vector<double> granted;
    std::vector<double> draws;
};

class CrateDrawsTest : public Testing::RepeaterFixture {
protected:
    void SetUp() override {
        RepeaterFixture::SetUp();
        Engine::RegisterDocumentTypes();
        CrateDialog::RegisterType();
        revealBlueprint = std::make_shared<Engine::Blueprint>();
        revealBlueprint->root = Engine::ParseJson(kReveal);
        CrateDialog::services() = {};
        CrateDialog::services().saveRemote = [] {};
        CrateDialog::services().reportOpened = [this](const CrateDialog::CrateDialogTelvarData& data) {
            for (const DrawnCrateItem& drawn : data.rewards)
                reported.push_back(drawn.quantity);
        };
        CrateDialog::services().revealBlueprint = [this] { return revealBlueprint; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();

        shards = std::make_shared<SharedShards>();
        shards->SetRewardQuantityEquations(1, 100000);
        crate._numberOfRewards = 1;
        crate._contents.emplace_back(EconomyEquation::Create("weight", "1"), shards);
    }
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
        CrateDialog::services() = {};
        RepeaterFixture::TearDown();
    }

    // Shows the opening's items in a crate dialog and taps the crate open:
    // the quantity on the card turned over.
    std::string ShownQuantity(const CrateItems& given) {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        auto* dialog = root != nullptr ? root->GetComponent<CrateDialog>() : nullptr;
        if (dialog == nullptr)
            return "<no dialog>";
        driver.Step();
        dialog->Show(given, CrateDialogChestArt::Bronze, CrateType::Breakpoint,
                     CrateDialog::CrateDialogTelvarData("Bakery", "crate", "Breakpoint", "crate", 0, given),
                     false);
        driver.Step();
        dialog->HandleButtonTapped();
        driver.Step();
        const CrateCardReveal* reveal = dialog->crateCardReveal();
        const std::string shown = reveal != nullptr ? reveal->_cardQuantityText->text() : "<no reveal>";
        // Through the reveal and the close.
        driver.Advance(0.6);
        dialog->HandleButtonTapped();
        driver.Step();
        return shown;
    }
    // The card's text of a quantity: whole, as the reveal writes it.
    static std::string Whole(double quantity) { return CrateCardReveal::QuantityText(int32_t(quantity)); }

    std::shared_ptr<Engine::Blueprint> revealBlueprint;
    Engine::Node* canvas = nullptr;
    std::shared_ptr<SharedShards> shards;
    CrateData crate;
    std::vector<double> reported;
};

TEST_F(CrateDrawsTest, TwoOpeningsAndARepeaterTimerOfOneDesignItemEachShowTheirOwnDraw) {
    Engine::Random::InitState(11);
    // A repeater whose rewards at levels 1 and 2 are the crate's design item.
    const auto repeater = MakeData(60, {1.0f, 1.0f});
    for (RepeaterUpgradePerk& perk : repeater->_upgradeBonuses)
        *perk._reward =
            Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceDataAsset,
                                     Engine::Asset>(shards);
    const auto owned = Own(repeater, 2);
    RepeaterTimer* timer = Engine::Node::Create("Timer")->AddComponent<RepeaterTimer>();
    timer->permanentMultiplierText.Set(
        Engine::Node::Create("New", timer->node())->AddComponent<Engine::RichText>());
    timer->oldPermanentMultiplierText.Set(
        Engine::Node::Create("Old", timer->node())->AddComponent<Engine::RichText>());
    timer->Setup(repeater);

    const CrateItems first = RewardCrate(crate, CrateOpening{});
    const CrateItems second = RewardCrate(crate, CrateOpening{});
    // The timer reads the same design item between the openings and their
    // dialogs: its reward bonus shows the quantities of both levels.
    timer->PlayPermanentBonus(*owned, UpgradePerkType::Reward);
    ASSERT_EQ(shards->draws.size(), 4u);
    EXPECT_NE(timer->permanentMultiplierText->text(), "");

    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(shards->granted.size(), 2u);
    EXPECT_EQ(first[0].quantity, shards->granted[0]);
    EXPECT_EQ(second[0].quantity, shards->granted[1]);
    // The seed keeps the four draws apart: a dialog that read the item's
    // latest draw would show the timer's.
    for (size_t i = 0; i < shards->draws.size(); ++i)
        for (size_t j = i + 1; j < shards->draws.size(); ++j)
            ASSERT_NE(Whole(shards->draws[i]), Whole(shards->draws[j])) << i << " " << j;

    // Each dialog shows, and reports, what its own opening granted.
    EXPECT_EQ(ShownQuantity(second), Whole(shards->granted[1]));
    EXPECT_EQ(ShownQuantity(first), Whole(shards->granted[0]));
    EXPECT_EQ(reported, (std::vector<double>{shards->granted[1], shards->granted[0]}));
    EXPECT_EQ(shards->granted.size(), 2u) << "showing gives nothing more";
    EXPECT_EQ(shards->draws.size(), 4u) << "showing draws nothing anew";
    Engine::Node::Destroy(timer->node());
}

}  // namespace

}  // namespace crate_draws_test
