/*
 * Plays a crate dialog through from its first tap to what happens after its close. The fixture
 * builds the dialog from JSON, replaces its outside services with hooks that write to one shared
 * log, and moves time on by hand. Tests then tap, wait and compare what is shown, the order of the
 * log entries and the reveals asked for. The dialog may destroy itself as it closes, so a weak
 * reference beside the plain pointer tells whether it is still there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/ports/CharacterReveals.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/crates/dialogs/CrateCardReveal.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "support/DrawnItems.h"
#include "support/FakeDataManager.h"

namespace crate_dialog_test {

namespace {

using Features::Crates::Dialog::CrateCardReveal;
using Features::Crates::Dialog::CrateDialog;

// The dialog's parts as its blueprint lays them out: the trunk, the counter,
// the tap area over everything, the continue hint and the reveal's place.
constexpr const char* kDialog = R"({
    "name": "CrateDialog", "id": "dialog",
    "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 720, "y": 1280}}},
        {"$type": "CrateDialog", "fields": {
        "_trunkIcon": {"$node": "trunk"}, "_remaining": {"$node": "remaining"},
        "_remainingText": {"$node": "remainingText"}, "_container": {"$node": "container"},
        "_cardObject": {"$node": "place"}, "_tapArea": {"$node": "tap"},
        "_crateContinueButton": {"$node": "continue"}}}],
    "children": [
        {"name": "Trunk", "id": "trunk", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
        {"name": "Remaining", "id": "remaining", "children": [
            {"name": "Text", "id": "remainingText", "components": [{"$type": "RichText"}]}]},
        {"name": "Container", "id": "container", "children": [
            {"name": "Place", "id": "place", "components": [{"$type": "RectTransform"}]}]},
        {"name": "Continue", "id": "continue"},
        {"name": "Tap", "id": "tap", "components": [
            {"$type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                                                  "sizeDelta": {"x": 0, "y": 0}}},
            {"$type": "Image", "fields": {"color": {"r": 0, "g": 0, "b": 0, "a": 0}}}, {"$type": "Button"}]}]})";

// A card turns for 0.5 seconds, so the tests advance by 0.6 to bring a reveal to its end.
constexpr const char* kReveal = R"({
    "name": "CrateCardReveal",
    "components": [{"$type": "RectTransform"}, {"$type": "CrateCardReveal", "fields": {
        "_quantityDisplay": {"$node": "quantity"}, "_cardQuantityText": {"$node": "quantityText"},
        "_cardContainer": {"$node": "cards"}, "_plainCard": {"$node": "plain"},
        "_plainCardName": {"$node": "name"}, "_revealSeconds": 0.5}}],
    "children": [
        {"name": "Cards", "id": "cards"},
        {"name": "Plain", "id": "plain", "children": [
            {"name": "Name", "id": "name", "components": [{"$type": "RichText"}]}]},
        {"name": "Quantity", "id": "quantity", "children": [
            {"name": "Text", "id": "quantityText", "components": [{"$type": "RichText"}]}]}]})";

// An item of a kind and name, with its quantity already drawn.
class ShownItem final : public CrateItemDataBase {
public:
    // The quantity is returned exactly as given, even when negative or NaN, so the limits seen in
    // the texts come from the display code.
    ShownItem(CrateContentType type, std::string name, double quantity)
        : type(type), name(std::move(name)), quantity(quantity) {}
    double GetRewardItemQuantity() override { return quantity; }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type; }
    std::string GetRewardName() const override { return name; }
    CrateContentType type;
    std::string name;
    double quantity;
};

// The reveals after a close, in the order they were asked for; each is
// finished by the test.
class RecordingReveals final : public CharacterReveals {
public:
    // The callback is stored and not called, which leaves the reveal unfinished. The test can then
    // see whether the next one waits for it.
    void StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                              std::function<void()> onDone,
                                              std::optional<ConversionResult>) override {
        started.push_back(data->GetDataName());
        pending.push_back(std::move(onDone));
    }
    void StartCostumeReveal(std::shared_ptr<CostumeData> costume, std::function<void()> onDone) override {
        started.push_back("costume " + costume->GetDataName());
        pending.push_back(std::move(onDone));
    }
    void FinishOne() {
        ASSERT_FALSE(pending.empty());
        // The callback leaves the list before it runs, because it may start the next reveal, which
        // appends to the same vector. Running it in place would let that push move the function
        // while it executes.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done();
    }
    std::vector<std::string> started;
    std::vector<std::function<void()>> pending;
};

std::shared_ptr<CrateItemDataBase> Card(std::string name, double quantity) {
    return std::make_shared<ShownItem>(CrateContentType::Card, std::move(name), quantity);
}

class CrateDialogTest : public ::testing::Test {
protected:
    CrateDialogTest() {
        // Types and scene have to be ready before the dialog's JSON is instantiated, since the
        // document refers to its components by type name.
        Engine::RegisterDocumentTypes();
        CrateDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        revealBlueprint = std::make_shared<Engine::Blueprint>();
        revealBlueprint->root = Engine::ParseJson(kReveal);
        // The services are shared by all dialogs, so they are reset to empty before the hooks of
        // this test go in.
        auto& hooks = CrateDialog::services();
        hooks = {};
        hooks.reveals = [this] { return &reveals; };
        hooks.closeCrate = [this](CrateType type) {
            log.push_back("close crate " + std::to_string(int(type)));
            // Runs inside the close, between the log entry and the rest of the sequence, so a test
            // can destroy the dialog at that very moment.
            if (onCloseCrate)
                onCloseCrate();
        };
        hooks.saveRemote = [this] { log.push_back("save"); };
        // The reward count is taken from the data passed to Show and not from the items on
        // display. That data has no rewards, so the reports read "200 0" even for crates with
        // cards.
        hooks.reportOpened = [this](const CrateDialog::CrateDialogTelvarData& data) {
            log.push_back("report " + data.sourceForTelvar + " " +
                          std::to_string(int(data.idleCurrencyReward)) + " " +
                          std::to_string(data.rewards.size()));
        };
        hooks.showInterstitial = [this] { log.push_back("interstitial"); };
        hooks.setOpeningInProgress = [this](bool on) { openingInProgress = on; };
        hooks.revealBlueprint = [this] { return revealBlueprint; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        dialog = root ? root->GetComponent<CrateDialog>() : nullptr;
        // Becomes null once the dialog is destroyed, while the plain pointer would then dangle.
        // Tests that continue after a close ask this one first.
        alive = Engine::Ref<CrateDialog>(dialog);
        (void)dialog->onClosed.Subscribe([this](DialogBase*) { log.push_back("closed"); }).Release();
        driver.Step();
    }
    ~CrateDialogTest() override {
        // The dialog is destroyed and a frame is run while the hooks are still in place. They
        // capture this fixture, so they are cleared before it goes away.
        Engine::Node::Destroy(canvas);
        driver.Step();
        CrateDialog::services() = {};
    }

    void Show(std::vector<std::shared_ptr<CrateItemDataBase>> items, CrateType type = CrateType::Breakpoint) {
        dialog->Show(Testing::Drawn(items), CrateDialogChestArt::Bronze, type,
                     CrateDialog::CrateDialogTelvarData("Bakery", "crate", "Breakpoint", "crate", 200, {}),
                     false);
        driver.Step();
    }

    std::string RemainingText() const { return dialog->_remainingText->text(); }
    bool Shown(const Engine::NodeReference& part) const { return part.Get()->activeSelf(); }
    // An empty name stands for no reveal as well as for a card without text, so rows before the
    // first tap can be compared like the others.
    std::string CardName() const {
        const CrateCardReveal* reveal = dialog->crateCardReveal();
        return reveal != nullptr ? reveal->_plainCardName->text() : "";
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    RecordingReveals reveals;
    std::shared_ptr<Engine::Blueprint> revealBlueprint;
    std::vector<std::string> log;
    std::function<void()> onCloseCrate;
    bool openingInProgress = false;
    Engine::Node* canvas = nullptr;
    CrateDialog* dialog = nullptr;
    Engine::Ref<CrateDialog> alive;
};

// One step of a showing and what the player sees after it.
enum class Act { None, Tap, Back, RevealEnds };
// One row of the walk-through: the action to take, followed by the full state expected after it.
// When `closed` is true the other fields are not compared.
struct Step {
    Act act;
    bool open;
    int index;            // the item on show
    std::string counter;  // the items still hidden in the crate
    bool counterShown;
    bool animating;
    bool continueShown;
    std::string card;  // the name on the card
    bool closed;
};

TEST_F(CrateDialogTest, ATapOpensEachTapTurnsTheNextAndTheTapOnTheLastCloses) {
    ASSERT_NE(dialog, nullptr);
    Show({Card("Baker", 3), Card("Miller", 2), Card("Smith", 1)});
    EXPECT_TRUE(openingInProgress);
    // The counter holds the items still in the crate, so with three cards it goes from 3 to 2 on
    // the first tap, while the index stays at 0 for the card on show. A later tap advances only if
    // the card has finished turning. This is why the fourth row changes nothing but the animation,
    // and the fifth moves on to Miller.
    const Step steps[] = {
        // Before the first card shows, the back key does nothing.
        {Act::None, false, 0, "3", false, false, false, "", false},
        {Act::Back, false, 0, "3", false, false, false, "", false},
        {Act::Tap, true, 0, "2", true, true, false, "Baker", false},
        // A tap while the card turns only finishes it.
        {Act::Tap, true, 0, "2", true, false, false, "Baker", false},
        {Act::Tap, true, 1, "1", true, true, false, "Miller", false},
        {Act::RevealEnds, true, 1, "1", true, false, false, "Miller", false},
        // Once a card is on show the back key is a tap.
        {Act::Back, true, 2, "0", true, true, false, "Smith", false},
        // The continue hint comes with the end of the last card's reveal.
        {Act::RevealEnds, true, 2, "0", true, false, true, "Smith", false},
        {Act::Tap, true, 2, "0", true, false, true, "Smith", true},
    };
    int row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("row " + std::to_string(row++));
        switch (step.act) {
            case Act::Tap:
                dialog->HandleButtonTapped();
                driver.Step();
                break;
            case Act::Back:
                dialog->HandleBackButtonPressed();
                driver.Step();
                break;
            case Act::RevealEnds:
                driver.Advance(0.6);
                break;
            case Act::None:
                break;
        }
        // A dialog no manager opened goes with its close.
        const bool closed = alive.Get() == nullptr || alive.Get()->isClosed();
        EXPECT_EQ(closed, step.closed);
        // After the close the dialog may be gone, so the checks below must not touch it.
        if (closed)
            break;
        EXPECT_EQ(dialog->isCrateOpen(), step.open);
        EXPECT_EQ(dialog->index(), step.index);
        EXPECT_EQ(RemainingText(), step.counter);
        EXPECT_EQ(Shown(dialog->_remaining), step.counterShown);
        EXPECT_EQ(dialog->isAnimationPlaying(), step.animating);
        EXPECT_EQ(Shown(dialog->_crateContinueButton), step.continueShown);
        EXPECT_EQ(CardName(), step.card);
    }
    // The close: the crate counted closed, the save, the report, then the dialog's own close.
    EXPECT_EQ(log, (std::vector<std::string>{"close crate 6", "save", "report Bakery 200 0", "closed"}));
    EXPECT_FALSE(openingInProgress);
    // Further taps on the closed dialog do nothing more.
    if (alive.Get() != nullptr) {
        dialog->HandleButtonTapped();
        EXPECT_EQ(log.size(), 4u);
    }
}

TEST_F(CrateDialogTest, CardsAndShardsShowTheirQuantityOtherItemsNone) {
    ASSERT_NE(dialog, nullptr);
    struct Case {
        CrateContentType type;
        double quantity;
        bool quantityShown;
        std::string text;
    };
    // Fractions are cut and not rounded, so 3.9 shards read x3. Negative and NaN quantities show
    // as x0, not as a hidden field. For the value beyond 32 bits the expected text comes from
    // QuantityText itself, so this row fixes the limit and not the way large numbers are written.
    const Case cases[] = {
        {CrateContentType::Card, 12, true, "x12"},
        {CrateContentType::Shard, 3.9, true, "x3"},
        {CrateContentType::Card, -5, true, "x0"},
        // Beyond the 32-bit range: the count at its limit.
        {CrateContentType::Card, 1e300, true,
         CrateCardReveal::QuantityText(std::numeric_limits<int32_t>::max())},
        {CrateContentType::Card, std::nan(""), true, "x0"},
        {CrateContentType::Cash, 500, false, ""},
        {CrateContentType::Character, 1, false, ""},
    };
    std::vector<std::shared_ptr<CrateItemDataBase>> items;
    for (const Case& c : cases)
        items.push_back(std::make_shared<ShownItem>(c.type, "item", c.quantity));
    Show(items);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // One tap per item is enough because the wait after it lets the turn finish. Otherwise the
        // next tap would only complete the current card, and the index would fall behind the
        // table.
        dialog->HandleButtonTapped();
        driver.Advance(0.6);
        const CrateCardReveal* reveal = dialog->crateCardReveal();
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(reveal->_quantityDisplay.Get()->activeSelf(), cases[i].quantityShown);
        if (cases[i].quantityShown) {
            EXPECT_EQ(reveal->_cardQuantityText->text(), cases[i].text);
        }
    }
}

TEST_F(CrateDialogTest, UnlocksPlayAfterTheCloseCharactersFirstInItemOrderOneAtATime) {
    ASSERT_NE(dialog, nullptr);
    auto character = [](const char* name) {
        auto data = std::make_shared<CharacterData>();
        data->_dataName = name;
        return std::make_shared<GameCharacterCrateItem>(data);
    };
    auto hat = std::make_shared<CostumeData>();
    hat->_dataName = "Hat";
    // The costume stands second, between the two characters, so playing the unlocks in plain item
    // order would give a different result from the one expected. The card in the crate is no
    // unlock and must not cause a reveal.
    Show({character("Baker"), std::make_shared<GameCostumeCrateItem>(hat), Card("Miller", 2),
          character("Smith")});
    // Four taps show the four items and leave the crate open on the last one. An unlock may be on
    // the card by then, but its reveal has to wait for the close.
    for (int i = 0; i < 4; ++i) {
        dialog->HandleButtonTapped();
        driver.Advance(0.6);
        EXPECT_TRUE(reveals.started.empty()) << "a reveal started before the crate closed";
    }
    dialog->HandleButtonTapped();
    EXPECT_EQ(log.back(), "closed");
    // Smith is not started yet: the sequence waits for Baker's callback.
    EXPECT_EQ(reveals.started, (std::vector<std::string>{"Baker"}));
    reveals.FinishOne();
    EXPECT_EQ(reveals.started, (std::vector<std::string>{"Baker", "Smith"}));
    reveals.FinishOne();
    // The second call ends the costume's reveal, which started when Smith's finished. With nothing
    // pending after it, the sequence has come to its end.
    reveals.FinishOne();
    EXPECT_EQ(reveals.started, (std::vector<std::string>{"Baker", "Smith", "costume Hat"}));
    EXPECT_TRUE(reveals.pending.empty());
}

TEST_F(CrateDialogTest, AnEmptyCrateOpensAndTheNextTapClosesItOnce) {
    ASSERT_NE(dialog, nullptr);
    Show({});
    // Even with no items the first tap only opens the crate. The second closes it, and the third
    // finds it closed, so the log has each entry once.
    dialog->HandleButtonTapped();
    driver.Advance(0.6);
    EXPECT_EQ(RemainingText(), "0");
    dialog->HandleButtonTapped();
    dialog->HandleButtonTapped();
    EXPECT_EQ(log, (std::vector<std::string>{"close crate 6", "save", "report Bakery 200 0", "closed"}));
}

TEST_F(CrateDialogTest, ATimerCrateShowsTheInterstitialAfterItsClose) {
    ASSERT_NE(dialog, nullptr);
    Show({Card("Baker", 1)}, CrateType::Timer);
    dialog->HandleButtonTapped();
    driver.Advance(0.6);
    dialog->HandleButtonTapped();
    // The 4 is the numeric value of CrateType::Timer. The interstitial is the last entry, after
    // the dialog's own close, so it cannot appear over a dialog that is still up.
    EXPECT_EQ(log, (std::vector<std::string>{"close crate 4", "save", "report Bakery 200 0", "closed",
                                             "interstitial"}));
}

// Listeners that end the dialog at each point of its showing: the rest of
// what the close owes still happens, once, and nothing touches the dialog
// after it has gone.
TEST_F(CrateDialogTest, AListenerThatEndsTheDialogMidSequenceLeavesTheCloseWhole) {
    ASSERT_NE(dialog, nullptr);
    for (const char* where : {"crate closed", "dialog closed", "reveal ended"}) {
        SCOPED_TRACE(where);
        // The previous pass destroyed its dialog, so a new one is built on the same canvas. It
        // does not get the constructor's subscription that logs "closed", which is why the checks
        // below do not look for that entry.
        if (alive.Get() == nullptr) {
            std::string error;
            Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kDialog), canvas, &error);
            dialog = root->GetComponent<CrateDialog>();
            alive = Engine::Ref<CrateDialog>(dialog);
            driver.Step();
        }
        log.clear();
        reveals.started.clear();
        reveals.pending.clear();
        auto data = std::make_shared<CharacterData>();
        data->_dataName = "Baker";
        Show({Card("Miller", 2), std::make_shared<GameCharacterCrateItem>(data)});
        // Fetched now because the listeners must be able to destroy the node without going through
        // the dialog.
        Engine::Node* dialogNode = dialog->node();
        const std::string w = where;
        // Drops the listener of the previous pass, whose captured node no longer exists.
        onCloseCrate = nullptr;
        if (w == "crate closed")
            onCloseCrate = [dialogNode] { Engine::Node::Destroy(dialogNode); };
        if (w == "dialog closed")
            (void)dialog->onClosed.Subscribe([dialogNode](DialogBase*) { Engine::Node::Destroy(dialogNode); })
                .Release();
        // Here the dialog disappears when its first card finishes turning, before any close has
        // begun. No report or unlock is expected, so the pass ends early after checking that the
        // opening flag was released.
        if (w == "reveal ended") {
            (void)dialog->crateCardReveal()
                ->OnAnimationCompete.Subscribe([dialogNode] { Engine::Node::Destroy(dialogNode); })
                .Release();
            dialog->HandleButtonTapped();
            driver.Advance(0.6);
            driver.Step();
            EXPECT_EQ(alive.Get(), nullptr);
            EXPECT_FALSE(openingInProgress) << "a dialog that went mid-showing still holds the opening";
            continue;
        }
        // Two taps show the card and the character, and the third closes the crate and sets off
        // the listener.
        dialog->HandleButtonTapped();
        driver.Advance(0.6);
        dialog->HandleButtonTapped();
        driver.Advance(0.6);
        dialog->HandleButtonTapped();
        driver.Step();
        EXPECT_EQ(alive.Get(), nullptr);
        // The first entry comes before either listener runs, so it shows that the close started.
        // The report has to follow exactly once, even when the node was destroyed in the middle of
        // the close.
        EXPECT_EQ(log.front(), "close crate 6");
        EXPECT_EQ(std::count(log.begin(), log.end(), "report Bakery 200 0"), 1);
        EXPECT_FALSE(openingInProgress);
        // The character's reveal still starts with the dialog gone, so its start cannot rely on
        // the dialog being alive.
        EXPECT_EQ(reveals.started, (std::vector<std::string>{"Baker"}));
    }
    onCloseCrate = nullptr;
}

}  // namespace

}  // namespace crate_dialog_test
