// The offer wall's complete dialog: however it closes (its OK, the back key,
// the stock close, twice over), the claim runs exactly once and the map's
// button checks its queue once; the paid gems fly from its icon, one per
// whole step up to five, and nothing flies when the claim paid nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "characters/screens/ScreenServices.h"
#include "engine/Documents.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "rewards/offers/OfferwallCompleteDialog.h"
#include "support/FakeDataManager.h"

namespace offerwall_complete_dialog_test {

namespace {

using Engine::ParseJson;

// The "$node" entries refer to the ids below, while the tests find the children by name. The icon
// is wired as well, being the place the gems start from.
constexpr const char* kDialog = R"({
  "name": "OfferwallCompleteDialog", "components": [{"$type": "RectTransform"}, {"$type": "OfferwallCompleteDialog",
    "fields": {"_title": {"$node": "title"}, "_amountText": {"$node": "amount"}, "_okButton": {"$node": "ok"},
               "_icon": {"$node": "icon"}}}],
  "children": [
    {"name": "Title", "id": "title", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Amount", "id": "amount", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Icon", "id": "icon", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
    {"name": "Ok", "id": "ok", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]}]})";

// Replaces the three hooks of the dialog with counters, so a test can tell how often closing
// claimed, flew gems or woke the map's button. The hooks are static and hold this fixture, so they
// must be cleared before it goes.
class OfferwallCompleteDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterDocumentTypes();
        OfferwallCompleteDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        Engine::Fields::Overwrite(data.texts,
                                  ParseJson(R"({"_offerwallCompleteDialogTitle": {"_text": "DONE"}})"));
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.texts = data.uiLocalizationSettings();
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        auto& hooks = OfferwallCompleteDialog::hooks();
        // Returns what the claim really paid, which may differ from the total the dialog was
        // opened with. It is read when the claim runs, so a test can change it any time before
        // closing.
        hooks.claim = [this] {
            ++claims;
            return paid;
        };
        // Keeps the amount and the number of gems; the start position is left out, so no test here
        // depends on the layout.
        hooks.flyGems = [this](int32_t amount, int32_t gems, Engine::Vector3) {
            flown.push_back({amount, gems});
        };
        hooks.activateRewardButton = [this] { ++activations; };
    }
    void TearDown() override {
        // Cleared before the canvas is destroyed, so a dialog still open at the end cannot count a
        // claim during the teardown.
        OfferwallCompleteDialog::hooks() = {};
        Engine::Node::Destroy(canvas);
        driver.Step();
        ScreenServices::Install(nullptr);
    }
    // Runs a frame between building the dialog and Setup, then shows the total. Returns null when
    // the document cannot be built, so callers assert before using it.
    OfferwallCompleteDialog* Open(int32_t total) {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(ParseJson(kDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        auto* dialog = root != nullptr ? root->GetComponent<OfferwallCompleteDialog>() : nullptr;
        if (dialog)
            dialog->Setup(total);
        return dialog;
    }
    static std::string Text(OfferwallCompleteDialog& dialog, const char* child) {
        return dialog.node()->FindChild(child)->GetComponent<Engine::RichText>()->text();
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Engine::Node* canvas = nullptr;
    // The default matches the total of 55 used in the closing test, where the claim pays in full.
    int32_t paid = 55;
    int claims = 0, activations = 0;
    // Pairs of the amount paid and the number of gems, in the order flown; an empty list means
    // that flyGems was not called.
    std::vector<std::pair<int32_t, int32_t>> flown;
};

TEST_F(OfferwallCompleteDialogTest, HoweverItClosesTheClaimRunsOnce) {
    // Each row closes the dialog in two steps, as a player can by pressing twice, and the same
    // checks follow whichever way came first.
    struct Case {
        const char* name;
        std::function<void(OfferwallCompleteDialog&)> close;
    };
    // A close may take the dialog away: the second action reaches it only while it is there.
    const auto ok = [](OfferwallCompleteDialog& d) {
        // The reference can be asked whether its dialog still exists, which the plain reference d
        // cannot tell.
        const Engine::Ref<OfferwallCompleteDialog> held(&d);
        // The returned function keeps its own copy of the reference, so it stays valid after this
        // helper and its local variable are gone.
        return [held] {
            if (OfferwallCompleteDialog* still = held.Get())
                still->node()->FindChild("Ok")->GetComponent<Engine::Button>()->onClick.Invoke();
        };
    };
    const auto close = [](OfferwallCompleteDialog& d) {
        const Engine::Ref<OfferwallCompleteDialog> held(&d);
        return [held] {
            if (OfferwallCompleteDialog* still = held.Get())
                still->Close();
        };
    };
    const Case cases[] = {
        {"its OK, then the stock close",
         [ok, close](OfferwallCompleteDialog& d) {
             // Both actions are prepared before either runs. Once the first has closed the dialog,
             // d may refer to nothing, so building the second one from it afterwards would be too
             // late.
             const auto press = ok(d);
             const auto again = close(d);
             press();
             again();
         }},
        {"the back key, then the stock close",
         [close](OfferwallCompleteDialog& d) {
             const auto again = close(d);
             // The first action may use d directly, because the dialog is certainly there; only
             // the one that follows has to go through the held reference.
             d.HandleBackButtonPressed();
             again();
         }},
        {"the stock close twice",
         [close](OfferwallCompleteDialog& d) {
             const auto again = close(d);
             // If the first close already took the dialog away, the second does nothing; if not,
             // Close itself has to see that it has run before.
             again();
             again();
         }},
    };
    for (const Case& c : cases) {
        // SetUp ran once for all rows, so the counts of the row before have to be cleared by hand.
        claims = activations = 0;
        flown.clear();
        OfferwallCompleteDialog* dialog = Open(55);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(*dialog, "Title"), "DONE");
        EXPECT_EQ(Text(*dialog, "Amount"), "55");
        EXPECT_EQ(claims, 0) << c.name << ": opening claims nothing";
        c.close(*dialog);
        // Runs a frame before counting, so that a claim repeated while the dialog is being removed
        // would be counted too.
        driver.Step();
        EXPECT_EQ(claims, 1) << c.name;
        EXPECT_EQ(activations, 1) << c.name;
        // Stops before reading the first entry if nothing flew, and also catches gems flown twice.
        ASSERT_EQ(flown.size(), 1u) << c.name;
        // The amount is the 55 that the claim paid, while the gems are held at five.
        EXPECT_EQ(flown[0], std::make_pair(55, 5)) << c.name;
    }
}

// The total of 40 alone would be worth five gems. What the claim paid decides, and it paid 0, so
// none fly; the claim and the button's check still run once each.
TEST_F(OfferwallCompleteDialogTest, NothingFliesWhenTheClaimPaidNothing) {
    paid = 0;
    OfferwallCompleteDialog* dialog = Open(40);
    ASSERT_NE(dialog, nullptr);
    // Closes through the close button's handler, a way out that the table above does not cover.
    dialog->HandleCloseButtonPress();
    driver.Step();
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(flown.empty());
    EXPECT_EQ(activations, 1);
}

// The negative total is raised to 0 where it is stored, not just where it is printed, so the
// getter and the text agree.
TEST_F(OfferwallCompleteDialogTest, ANegativeTotalShowsZero) {
    OfferwallCompleteDialog* dialog = Open(-7);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->totalRewardsAmount(), 0);
    EXPECT_EQ(Text(*dialog, "Amount"), "0");
}

TEST(OfferwallCompleteDialogGems, OnePerWholeStepBelowTheSmallerOfTheTotalAndFive) {
    // Counts the steps 0, 1, 2 and so on that lie below the smaller of the total and five. For 2.5
    // these are 0, 1 and 2, so three gems, and 40 stops at five. Infinity gives 0 and not five, so
    // it is refused before the limit is applied.
    const std::pair<double, int32_t> cases[] = {
        {0, 0},  {1, 1},  {2.5, 3},          {5, 5},
        {40, 5}, {-3, 0}, {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& [total, gems] : cases)
        EXPECT_EQ(OfferwallCompleteDialog::GemsFor(total), gems) << total;
}

}  // namespace

}  // namespace offerwall_complete_dialog_test
