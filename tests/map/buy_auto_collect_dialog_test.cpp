// The offer to automate a business, built from the shipped blueprint over the
// business fixture's small world ("Diner", owned at level 1): which panel the
// season's requirement and the player's cash choose, what the one button then
// does, and what the dialog leaves behind when it closes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "characters/ports/CharacterUpgradeSetup.h"
#include "economy/records/CharacterData.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "goals/records/ActiveBusinessData.h"
#include "map/BuyAutoCollectDialog.h"
#include "map/MapScreenTypes.h"
#include "support/FakeCharacter.h"
#include "support/FakeMapServices.h"
#include "support/FakeScreens.h"
#include "support/FakeStoreSections.h"
#include "tests/economy/BusinessFixture.h"
#include "ui/ScreenTypes.h"

namespace buy_auto_collect_dialog_test {

namespace {

using State = BuyAutoCollectDialog::State;

// A stand-in for the character's upgrade dialog: it records what it was filled with.
class RecordingUpgradeDialog final : public Engine::Component, public CharacterUpgradeSetup {
public:
    // Ownership is taken by move, so a test can compare the pointer in shown with the character it
    // put into the player's collection.
    void SetupDialog(std::shared_ptr<ICharacter> character) override { shown = std::move(character); }
    std::shared_ptr<ICharacter> shown;
};

// SetUp() leaves a world where the requirement is already met: the business stands at level 1,
// level 1 is asked, no character is named and the price is 500. A test then changes the one thing
// it is about, through entry, the cash or the characters, before it calls Open().
class BuyAutoCollectDialogTest : public Testing::BusinessFixture {
protected:
    BuyAutoCollectDialogTest() : BusinessFixture(0.1) {}

    void SetUp() override {
        // The base set-up goes first because the lines below read its diner, business and seasons.
        BusinessFixture::SetUp();
        RegisterScreenTypes();
        RegisterMapScreenTypes();
        // The screen facts are shared by the whole process, so they are set for each test and
        // match the canvas size given below.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // The player's businesses are keyed by the address of the design data, so the same diner
        // object has to be used for lookups.
        user.businesses[diner.get()] = business;
        Own(*business);
        // This points into the season's own record, so a later change through entry is what the
        // next opened dialog reads; no copy has to be written back.
        entry = &seasons.season->EntryFor(*diner);
        entry->canAutoCollect = true;
        entry->autoCollectCost = EconomyEquationField("autoCollectCost", "500");
        entry->requiredBusinessLevel = 1;

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
    }

    // The canvas goes before the base world, and one more frame runs in between, so that nodes
    // waiting for the end of a frame are gone while the business and the user still exist.
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
        BusinessFixture::TearDown();
    }

    // The shipped dialog, shown for the fixture's business.
    BuyAutoCollectDialog* Open() {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/BuyAutoCollectDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer. Open() therefore records the failure with EXPECT and returns null, which the
        // tests check with ASSERT_NE.
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        if (root == nullptr)
            return nullptr;
        auto* dialog = root->GetComponent<BuyAutoCollectDialog>();
        // The material has to be in place before Show(), which picks the state and may grey the
        // icon. A new one for each dialog keeps the grey amount of one case out of the next.
        dialog->_grayscaleMaterial = std::make_shared<Engine::Material>();
        dialog->Show(business);
        driver.Step();
        return dialog;
    }

    // Sets the balance and then raises the event by hand with the new and the old amount, so the
    // old one must be read first. Tests use this while a dialog is open; a plain SetCash() is used
    // before opening.
    void ChangeCash(double amount) {
        const double old = Cash();
        user.SetCash(amount);
        user.onCashChanged().Invoke(amount, old);
    }
    double Cash() const { return user.Balance(UserDataCurrency::Cash, UserDataContent::Permanent); }

    // The panels shown, as one word: the state the player sees.
    static std::string Shown(const BuyAutoCollectDialog& d) {
        std::string shown;
        // Names are joined with a plus sign in a fixed order, so two panels shown at once give a
        // word such as "buy+locked" and fail a comparison with a single name. A reference without
        // a node counts as not shown.
        const auto add = [&](const Engine::NodeReference& node, const char* name) {
            if (node.Get() != nullptr && node.Get()->activeSelf())
                shown += shown.empty() ? name : std::string("+") + name;
        };
        add(d._buyAutoCollectObject, "buy");
        add(d._buyCardsObject, "cards");
        add(d._upgradeObject, "upgrade");
        add(d._unlockObject, "unlock");
        add(d._lockedObject, "locked");
        return shown;
    }

    bool Tap(BuyAutoCollectDialog& d) { return input.Tap(d._buyButton->node()); }
    // A dialog that closed has its node gone by the end of the tap's frame.
    static bool Gone(const Engine::Ref<BuyAutoCollectDialog>& d) { return d.Get() == nullptr; }
    // Line("<#900000FF>", "Baker", 3) gives "<#900000FF>Req: Baker lvl 3".
    std::string Line(const std::string& colour, const std::string& name, int level) const {
        return colour + "Req: " + name + " lvl " + std::to_string(level);
    }

    // Makes a new Baker on each call and asks for it in the season entry. The player does not hold
    // it until OwnCharacter() is called with the returned data.
    std::shared_ptr<CharacterData> RequireCharacter(int32_t level) {
        auto baker = std::make_shared<CharacterData>();
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "Baker";
        entry->requiredCharacter = baker;
        entry->requiredCharacterLevel = level;
        return baker;
    }
    std::shared_ptr<Testing::FakeCharacter> OwnCharacter(const std::shared_ptr<CharacterData>& data,
                                                         int32_t level) {
        auto owned = std::make_shared<Testing::FakeCharacter>();
        // The fake is given a bare pointer, so the data has to outlive the owned character.
        owned->data = data.get();
        owned->level = level;
        user.ownedCharacters.push_back(owned);
        // Holding the character and having it unlocked are recorded separately, and a character
        // the player owns needs both. Leaving out this whole helper gives the "never unlocked"
        // case.
        user.Unlock(*data);
        return owned;
    }

    ActiveBusinessData* entry = nullptr;
    Engine::Node* canvas = nullptr;
    // The driver belongs to the base fixture, so it exists before this member is built and
    // outlives it.
    Engine::Testing::UiInput input{driver};
    // GoogleTest builds a new fixture object for each test, so these fakes start empty and checks
    // such as one recorded request need no reset.
    Testing::FakeGoalProgress goals;
    Testing::FakeScreenManager screens;
    Testing::FakeStoreSections store;
};

TEST_F(BuyAutoCollectDialogTest, TheRequirementAndTheCashChooseThePanelAndTheLine) {
    // The checked flag follows the requirement and not the cash: with 499 against a price of 500
    // the box stays ticked and the line black, and only the panel changes to "locked". In the line
    // column "Diner2" is a marker for the business at level 2, not a name that is displayed.
    struct Case {
        const char* what;
        double cash;
        int32_t minimumGoal;           // completed goals asked for (the player has 2)
        int32_t characterLevel;        // asked of the Baker; 0: no character asked
        std::optional<int32_t> owned;  // the Baker's level the player holds
        State state;
        std::string panels;
        bool checked;
        std::string line;  // the colour tag and who is asked for
    } cases[] = {
        {"cash exactly the price", 500, 0, 0, {}, State::Affordable, "buy", true, "<#000000FF>Diner"},
        {"one short", 499, 0, 0, {}, State::NotEnoughCash, "locked", true, "<#000000FF>Diner"},
        {"goals short", 900, 3, 0, {}, State::Unlock, "unlock", false, "<#900000FF>Diner"},
        {"goals reached", 900, 2, 0, {}, State::Affordable, "buy", true, "<#000000FF>Diner"},
        {"business below its level", 900, 0, 0, {}, State::Unlock, "unlock", false, "<#900000FF>Diner2"},
        {"not offered by the season", 900, 0, 0, {}, State::Unlock, "unlock", false, "<#900000FF>Diner"},
        {"character never unlocked", 900, 0, 3, {}, State::Unlock, "unlock", false, "<#900000FF>Baker"},
        {"character below the level", 900, 0, 3, 2, State::Upgrade, "upgrade", false, "<#900000FF>Baker"},
        {"character at the level", 900, 0, 3, 3, State::Affordable, "buy", true, "<#000000FF>Baker"},
    };
    // Two completed goals put the cases on both sides of the limit: a minimum of 3 is missed, a
    // minimum of 2 is just reached.
    goals.completed = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a player without characters. The owned ones are cleared before the
        // entry drops its Baker, because they point at that data.
        user.ownedCharacters.clear();
        user.unlocked.clear();
        entry->requiredCharacter = nullptr;
        entry->autoCollectMinimumGoal = c.minimumGoal;
        // Two cases are recognised by their description, so changing either text in the table
        // without changing it here would quietly run the case with the default entry.
        const std::string what = c.what;
        entry->requiredBusinessLevel = what == "business below its level" ? 2 : 1;
        entry->canAutoCollect = what != "not offered by the season";
        if (c.characterLevel > 0) {
            const auto baker = RequireCharacter(c.characterLevel);
            if (c.owned)
                OwnCharacter(baker, *c.owned);
        }
        user.SetCash(c.cash);
        BuyAutoCollectDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->state(), c.state);
        EXPECT_EQ(Shown(*dialog), c.panels);
        EXPECT_EQ(dialog->_checkBox.Get()->activeSelf(), c.checked);
        EXPECT_EQ(dialog->_lockIcon.Get()->activeSelf(), !c.checked);
        // The colour tag is 11 characters long, as in "<#900000FF>": the brackets, the hash and
        // eight digits. The rest of the line says who is asked for.
        const std::string colour = c.line.substr(0, 11), who = c.line.substr(11);
        EXPECT_EQ(dialog->_requirementText->text(),
                  who == "Baker" ? Line(colour, "Baker", 3)
                                 : Line(colour, business->GetDisplayName(), who == "Diner2" ? 2 : 1));
        // Both price labels are filled in each state, whichever panel is showing.
        EXPECT_EQ(dialog->_buyButtonText->text(), "500");
        EXPECT_EQ(dialog->_lockedText->text(), "500");
        // Greyed exactly while the requirement is not met.
        const auto& material = dialog->_businessIcon->material;
        // An icon without a material counts as not grey, and so does one whose grey amount is not
        // 1.
        EXPECT_EQ(material != nullptr && material->GetFloat("_GrayscaleAmount") == 1, !c.checked);
        // The frame after closing removes the node, so the next case opens on an empty canvas.
        dialog->Close();
        driver.Step();
    }
}

TEST_F(BuyAutoCollectDialogTest, BuyingAtTheExactPriceAutomatesTheBusinessAndCloses) {
    user.SetCash(500);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    int closed = 0;
    // The count proves that the purchase closes the dialog once. After the tap the dialog pointer
    // may no longer be valid, so the checks read the counter, the business and the user instead.
    auto watch = dialog->onClosed.Subscribe([&](DialogBase*) { ++closed; });
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(business->hasAutoCollect());
    EXPECT_DOUBLE_EQ(Cash(), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(user.onCashChanged().empty()) << "the closed dialog still follows the cash";
}

TEST_F(BuyAutoCollectDialogTest, CashFallingShortWhileOpenShowsThePriceAndBuysNothing) {
    user.SetCash(600);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Shown(*dialog), "buy");
    ChangeCash(100);
    EXPECT_EQ(Shown(*dialog), "locked");
    // Cash is not part of the requirement, so falling from 600 to 100 leaves the tick and the
    // black line as they were.
    EXPECT_TRUE(dialog->_checkBox.Get()->activeSelf());
    EXPECT_EQ(dialog->_requirementText->text(), Line("<#000000FF>", business->GetDisplayName(), 1));
    // The button kept its purchase, but the purchase finds the cash short.
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_FALSE(business->hasAutoCollect());
    EXPECT_DOUBLE_EQ(Cash(), 100);
    // The refused purchase must leave the dialog open, and the rest of the test goes on using the
    // same pointer.
    EXPECT_FALSE(dialog->isClosed());
    // The cash comes back: the dialog follows it and the tap buys.
    ChangeCash(500);
    EXPECT_EQ(Shown(*dialog), "buy");
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(business->hasAutoCollect());
    EXPECT_DOUBLE_EQ(Cash(), 0);
}

TEST_F(BuyAutoCollectDialogTest, AnOwnedCharacterBelowTheLevelOpensItsUpgradeDialog) {
    const auto baker = RequireCharacter(3);
    const auto owned = OwnCharacter(baker, 2);
    // Far more than the price of 500, so a purchase that does not happen can only be due to the
    // character, at level 2 of 3.
    user.SetCash(10000);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The reference is taken before the tap because it reads as null once the node is gone, which
    // a plain pointer cannot tell.
    const Engine::Ref<BuyAutoCollectDialog> open(dialog);
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(Gone(open));
    EXPECT_FALSE(business->hasAutoCollect());
    ASSERT_EQ(screens.requests.size(), 1u);
    const auto& request = screens.requests[0];
    EXPECT_EQ(request.lookupKey, "UpgradeCardDialog");
    EXPECT_TRUE(request.showOverlay);
    EXPECT_FALSE(request.fullScreen);
    EXPECT_EQ(request.layer, -1);
    // The upgrade dialog opens after this one has gone and gets the owned character.
    auto* upgrade = Engine::Node::Create("Upgrade")->AddComponent<RecordingUpgradeDialog>();
    // The fake screen manager keeps the request, and the test itself plays the moment the new
    // dialog is ready. The callback runs when the asking dialog no longer exists, so it has to
    // carry the character with it.
    request.onReady(upgrade);
    EXPECT_EQ(upgrade->shown, owned);
    // This node was created without a parent, so destroying the canvas would not remove it.
    Engine::Node::Destroy(upgrade->node());
}

TEST_F(BuyAutoCollectDialogTest, ACharacterNeverUnlockedSendsThePlayerToTheLegendaryTrunks) {
    RequireCharacter(1);
    user.SetCash(10000);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<BuyAutoCollectDialog> open(dialog);
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(Gone(open));
    ASSERT_EQ(store.scrolls.size(), 1u);
    EXPECT_EQ(store.scrolls[0].trunks, CrateType::StoreLegendary);
    EXPECT_FLOAT_EQ(store.scrolls[0].delaySeconds, 0.5f);
    // Being sent to the store costs nothing, even though the player could pay the 500.
    EXPECT_DOUBLE_EQ(Cash(), 10000);
}

TEST_F(BuyAutoCollectDialogTest, TheTutorialActionLastsUntilAStateThatChoosesAnother) {
    user.SetCash(100);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->state(), State::NotEnoughCash);
    // Replaces what the button does without changing the state. From here the button's action
    // depends on whether a later cash change leads to a state that sets its own.
    dialog->SetupForFTUE();
    ChangeCash(200);  // still short: the tutorial's action stays
    const Engine::Ref<BuyAutoCollectDialog> open(dialog);
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(Gone(open)) << "the tutorial's tap goes to the character screen";
    EXPECT_FALSE(business->hasAutoCollect());

    // Affordable replaces it with the purchase.
    user.SetCash(100);
    // The first dialog went with its tap, so this is a second one, and the tutorial action has to
    // be set again.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupForFTUE();
    ChangeCash(500);
    ASSERT_TRUE(Tap(*dialog));
    EXPECT_TRUE(business->hasAutoCollect());
}

TEST_F(BuyAutoCollectDialogTest, ANegativePriceIsNeverChargedNorOffered) {
    // A plain comparison would call these prices affordable, and paying -5 out of 1000 would leave
    // 1005. The second formula comes to -0.01, so a price just below zero is covered as well.
    for (const char* formula : {"-5", "0 - 0.01"}) {
        SCOPED_TRACE(formula);
        entry->autoCollectCost = EconomyEquationField("autoCollectCost", formula);
        user.SetCash(1000);
        BuyAutoCollectDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->state(), State::NotEnoughCash);
        EXPECT_EQ(dialog->_buyButtonText->text(), "");
        // Called directly, past the button, to show that the purchase itself refuses the price and
        // does not rely on the state.
        dialog->PurchaseAutoCollect();
        EXPECT_FALSE(business->hasAutoCollect());
        EXPECT_DOUBLE_EQ(Cash(), 1000);
        dialog->Close();
        driver.Step();
    }
}

TEST_F(BuyAutoCollectDialogTest, TheCloseButtonClosesWithoutBuying) {
    // Enough for the purchase, so the unchanged balance shows that closing does not buy.
    user.SetCash(500);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<BuyAutoCollectDialog> open(dialog);
    ASSERT_TRUE(input.Tap(dialog->_closeButton->node()));
    EXPECT_TRUE(Gone(open));
    EXPECT_FALSE(business->hasAutoCollect());
    EXPECT_DOUBLE_EQ(Cash(), 500);
}

TEST_F(BuyAutoCollectDialogTest, ClosingLetsGoOfTheBusinessTheGreyAndTheCash) {
    // Asking for a character the player lacks is what makes the icon grey, so there is a material
    // for closing to remove.
    RequireCharacter(1);
    BuyAutoCollectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->_businessIcon->material, nullptr) << "greyed while the requirement is not met";
    EXPECT_TRUE(dialog->CompareData(diner.get()));
    EXPECT_FALSE(dialog->CompareData(MakeData("Garage", 1, 1).get()));
    // No frame runs between closing and the checks: the node still exists, so the pointer can be
    // read, and everything must have been released by Close() itself rather than by the node's
    // destruction.
    dialog->Close();
    EXPECT_EQ(dialog->_businessIcon->material, nullptr);
    EXPECT_EQ(dialog->business(), nullptr);
    EXPECT_EQ(dialog->data(), nullptr);
    EXPECT_TRUE(user.onCashChanged().empty());
    ChangeCash(5);  // nothing is left to call
}

}  // namespace

}  // namespace buy_auto_collect_dialog_test
