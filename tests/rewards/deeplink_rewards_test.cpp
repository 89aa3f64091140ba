// A deep link's offer: refused ids are never sent; a reply's rewards are
// given at once and shown in its own dialog (two offers never swap their
// rewards); a reply without rewards, or a refusal, shows the error form with
// a working button; the first two rewards are listed, all are animated.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/screens/ScreenServices.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/credits/DeeplinkRewards.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace deeplink_rewards_test {

namespace {

using Engine::ParseJson;

// The "$node" references use a node's "id", while the helpers below search by "name": the title is
// "title" in the fields and "Title" in the tests. There are two reward items, so a third reward
// has no place in the list.
constexpr const char* kDialog = R"({
  "name": "DeeplinkRewardCollectedDialog", "components": [{"$type": "RectTransform"},
    {"$type": "DeeplinkRewardDialog", "fields": {
      "_title": {"$node": "title"}, "_okButtonText": {"$node": "okText"}, "_contentText": {"$node": "content"},
      "_okButton": {"$node": "ok"}, "_rewardContainer": {"$node": "rewards"},
      "_contentContainer": {"$node": "contentBox"}, "rewardItems": [{"$node": "item0"}, {"$node": "item1"}]}}],
  "children": [
    {"name": "Title", "id": "title", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Rewards", "id": "rewards", "components": [{"$type": "RectTransform"}], "children": [
      {"name": "R0", "id": "item0", "components": [{"$type": "RectTransform"}, {"$type": "DeeplinkRewardDialogItem",
          "fields": {"_descriptionText": {"$node": "t0"}}}],
       "children": [{"name": "T0", "id": "t0", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
      {"name": "R1", "id": "item1", "components": [{"$type": "RectTransform"}, {"$type": "DeeplinkRewardDialogItem",
          "fields": {"_descriptionText": {"$node": "t1"}}}],
       "children": [{"name": "T1", "id": "t1", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]}]},
    {"name": "ContentBox", "id": "contentBox", "components": [{"$type": "RectTransform"}], "children": [
      {"name": "Content", "id": "content", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
    {"name": "Ok", "id": "ok", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}],
     "children": [{"name": "Label", "id": "okText", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]}]})";

// The first node of that name under `root`, depth first.
Engine::Node* Below(Engine::Node* root, const std::string& name) {
    // Each child is compared before its own children are searched, and `root` itself is not
    // compared.
    for (size_t i = 0; i < root->childCount(); ++i) {
        Engine::Node* child = root->GetChild(i);
        if (child->name() == name)
            return child;
        if (Engine::Node* found = Below(child, name))
            return found;
    }
    // Text and Active use the result without a check, so the names given to them must exist in
    // kDialog.
    return nullptr;
}

// A credit that pays nothing and only counts its effects. Priority 9 sorts it behind zoltCoins and
// cash, which makes it the unlisted third reward.
class Animated final : public Credit {
public:
    // The counter belongs to the fixture, so it can still be read after the credit is gone.
    explicit Animated(int* effects) : effects_(effects) {}
    void Initialize(const Engine::Json&) override {}
    void Give() override {}
    bool isValid() const override { return true; }
    int32_t priority() const override { return 9; }
    std::string GetCreditText() const override { return "animated"; }
    void CreateRewardEffect() override { ++*effects_; }

private:
    int* effects_;
};

// The hooks store what the service asks for instead of carrying it out. A test then decides when a
// reply arrives and when a dialog opens, which makes it possible to have two offers under way
// before the first dialog.
class DeeplinkRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types must be registered before showDialog builds kDialog, whose "$type" entries
        // name them.
        Engine::RegisterDocumentTypes();
        DeeplinkRewardDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The description text "{0} {1}" takes the amount and then the currency's name, so 30
        // zoltCoins read "30 Coins".
        Engine::Fields::Overwrite(data.texts, ParseJson(R"({
            "_deeplinkRewardDialogTitleText": {"_text": "REWARD"},
            "_deeplinkRewardDialogErrorTitleText": {"_text": "NO REWARD"},
            "_deeplinkRewardDialogErrorButtonText": {"_text": "OK"},
            "_deeplinkRewardDialogCollectText": {"_text": "COLLECT"},
            "_deeplinkRewardDialogDescriptionText": {"_text": "{0} {1}"},
            "_currencyZoltCoins": {"_text": "Coins"}})"));
        // The factory captures the fixture, which is why TearDown has to replace it before the
        // fixture is destroyed.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.texts = data.uiLocalizationSettings();
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        CreditService& credits = service.credits();
        credits.context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        credits.context().data = [this]() -> const DataManager* { return &data; };
        credits.AddCreditType("animated", [this] { return std::make_unique<Animated>(&effects); });
        // Sends nothing. The id and both callbacks go to the same index of three lists, so a test
        // can answer an offer by calling `replies[0]`.
        service.hooks.consume = [this](const std::string& id,
                                       std::function<void(const Engine::Json&)> onReply,
                                       std::function<void(const BackendError&)> onError) {
            sent.push_back(id);
            replies.push_back(std::move(onReply));
            refusals.push_back(std::move(onError));
        };
        // The sequence waits until RunNext starts it. The function it receives is the one it calls
        // when it has ended.
        service.hooks.queueSequence = [this](std::function<void(std::function<void()>)> sequence, float) {
            sequences.push_back(std::move(sequence));
        };
        service.hooks.showDialog = [this](std::function<void(DeeplinkRewardDialog*)> ready) {
            std::string error;
            Engine::Node* root = Engine::Documents::Instantiate(ParseJson(kDialog), canvas, &error);
            EXPECT_NE(root, nullptr) << error;
            // Stays null if the document could not be built, and the EXPECT above has then
            // recorded the reason.
            dialog = root != nullptr ? root->GetComponent<DeeplinkRewardDialog>() : nullptr;
            // One frame passes before the dialog is handed over, so the service fills a dialog
            // that has already been through a frame in the scene.
            driver.Step();
            ready(dialog);
        };
    }
    void TearDown() override {
        // The canvas takes the open dialogs with it, and the step runs while the services are
        // still installed, before the factory is removed.
        Engine::Node::Destroy(canvas);
        driver.Step();
        ScreenServices::Install(nullptr);
    }
    // Runs the next sequence; the dialog it opened.
    DeeplinkRewardDialog* RunNext() {
        // With nothing waiting the result is null, so a test that asserts on it also checks that a
        // sequence was queued.
        if (sequences.empty())
            return nullptr;
        // Moved out and erased before it runs, so a sequence that queues another one while running
        // does not disturb the list.
        auto sequence = std::move(sequences.front());
        sequences.erase(sequences.begin());
        // Reset here, so a later true belongs to this sequence and not to the one before.
        ended = false;
        sequence([this] { ended = true; });
        return dialog;
    }
    std::string Text(const char* node) const {
        return Below(dialog->node(), node)->GetComponent<Engine::RichText>()->text();
    }
    bool Active(const char* node) const { return Below(dialog->node(), node)->activeSelf(); }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    Engine::Node* canvas = nullptr;
    DeeplinkRewardService service;
    std::vector<std::string> sent;
    std::vector<std::function<void(const Engine::Json&)>> replies;
    std::vector<std::function<void(const BackendError&)>> refusals;
    std::vector<std::function<void(std::function<void()>)>> sequences;
    DeeplinkRewardDialog* dialog = nullptr;
    bool ended = false;
    int effects = 0;
};

TEST_F(DeeplinkRewardsTest, OnlyWellFormedOfferIdsAreSent) {
    Engine::Testing::LogCapture log;
    // The ids of 64 and 65 letters sit on both sides of the length limit. The id is a std::string
    // built with a length of 3 in the last case, because a plain C string would end at the zero
    // byte and test only "a".
    struct Case {
        std::string id;
        bool sent;
    } cases[] = {{"spring-offer_2", true},
                 {std::string(64, 'a'), true},
                 {"", false},
                 {std::string(65, 'a'), false},
                 {"a b", false},
                 {"../admin", false},
                 {"offer?x=1", false},
                 {"caf\xc3\xa9", false},
                 {std::string("a\0b", 3), false}};
    for (const Case& c : cases) {
        // Cleared for each case, so the size below is 1 or 0 for this id alone. The return value
        // and the sending must agree.
        sent.clear();
        EXPECT_EQ(service.ConsumeDeeplinkOffer(c.id), c.sent) << c.id;
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.id;
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is refused"));
}

TEST_F(DeeplinkRewardsTest, OneRewardIsGivenAtOnceAndShownAlone) {
    ASSERT_TRUE(service.ConsumeDeeplinkOffer("one"));
    // Plays the backend's answer. The coins are checked before any sequence runs, so giving does
    // not depend on the dialog being shown.
    replies[0](ParseJson(R"({"rewards": {"zoltCoins": 30}})"));
    EXPECT_EQ(player.zoltCoins, 30) << "given with the reply, before the dialog";
    ASSERT_NE(RunNext(), nullptr);
    // One reward keeps the singular with an exclamation mark; with more than one the title becomes
    // "REWARDS!".
    EXPECT_EQ(Text("Title"), "REWARD!");
    EXPECT_EQ(Text("T0"), "30 Coins");
    EXPECT_TRUE(Active("R0"));
    // The second item has no reward to show and must be hidden, or the text of the blueprint would
    // remain visible.
    EXPECT_FALSE(Active("R1"));
    EXPECT_FALSE(Active("ContentBox")) << "no description";
    EXPECT_EQ(player.currencyCalls.at(0).subSource, "deeplink");
}

// The reply names "animated" first, but by priority the coins and the cash take the two places in
// the list.
TEST_F(DeeplinkRewardsTest, ThreeRewardsListTwoByPriorityAndAnimateAll) {
    service.QueueCreditsFromJSON(ParseJson(R"({"rewards": {"animated": 1, "cash": 500, "zoltCoins": 5},
                                               "description": "Thanks for following us!"})"));
    ASSERT_NE(RunNext(), nullptr);
    EXPECT_EQ(Text("Title"), "REWARDS!");
    EXPECT_EQ(Text("T0"), "5 Coins");
    // The texts installed above hold no name for cash, and the amount is expected alone.
    EXPECT_EQ(Text("T1"), "500");
    EXPECT_TRUE(Active("ContentBox"));
    EXPECT_EQ(Text("Content"), "Thanks for following us!");
    // The dialog keeps all three rewards although it lists two, which is what lets it animate the
    // unlisted one.
    EXPECT_EQ(dialog->rewards().size(), 3u);
    dialog->Close();
    // The effects and the end of the sequence are checked one frame after the dialog was closed.
    driver.Step();
    EXPECT_EQ(effects, 1) << "the third, unlisted, is animated too";
    EXPECT_TRUE(ended);
}

// Both replies are in before either dialog opens. If the rewards were kept in one shared place,
// the first dialog would already show the second offer's 2 coins.
TEST_F(DeeplinkRewardsTest, TwoOffersBeforeTheFirstDialogEachShowTheirOwn) {
    service.QueueCreditsFromJSON(ParseJson(R"({"rewards": {"zoltCoins": 1}})"));
    service.QueueCreditsFromJSON(ParseJson(R"({"rewards": {"zoltCoins": 2, "liquor": 3}})"));
    ASSERT_EQ(sequences.size(), 2u);
    RunNext();
    EXPECT_EQ(dialog->rewards().size(), 1u);
    EXPECT_EQ(Text("T0"), "1 Coins");
    dialog->Close();
    driver.Step();
    RunNext();
    EXPECT_EQ(dialog->rewards().size(), 2u);
    EXPECT_EQ(Text("T0"), "2 Coins");
}

// Each reply fails in its own way: no rewards inside, no "rewards" key, an array in place of the
// object, an amount given as text, an unknown kind, and a reply that is a bare number. All of them
// must end in the same error form.
TEST_F(DeeplinkRewardsTest, RepliesWithoutRewardsAndRefusalsShowTheErrorWithAWorkingButton) {
    Engine::Testing::LogCapture log;
    for (const char* reply : {R"({"rewards": {}})", R"({})", R"({"rewards": [1]})",
                              R"({"rewards": {"cash": "5"}})", R"({"rewards": {"unknown": 5}})", R"(7)"}) {
        service.QueueCreditsFromJSON(ParseJson(reply));
        ASSERT_NE(RunNext(), nullptr) << reply;
        EXPECT_EQ(Text("Title"), "NO REWARD") << reply;
        EXPECT_EQ(Text("Label"), "OK") << reply;
        EXPECT_NE(Text("Content").find("CONFIG_NOT_FOUND"), std::string::npos) << reply;
        EXPECT_FALSE(Active("Rewards")) << reply;
        // Goes through the button's own event, so it also proves that the error form connects the
        // button to closing.
        Below(dialog->node(), "Ok")->GetComponent<Engine::Button>()->onClick.Invoke();
        driver.Step();
        EXPECT_TRUE(ended) << reply << ": the OK button closes it";
    }
    // No reply in the loop paid anything; in particular the text "5" was not turned into an
    // amount.
    EXPECT_TRUE(player.currencyCalls.empty());
    // A refusal by the backend takes its own path into the same form. The message carries a
    // sentence for the player as well as the error's key.
    service.OnCreditClaimError(BackendError(BackendError::BackendErrorTypeKey::ALREADY_CONSUMED, "used"));
    RunNext();
    EXPECT_EQ(Text("Title"), "NO REWARD");
    EXPECT_NE(Text("Content").find("already collected"), std::string::npos);
    EXPECT_NE(Text("Content").find("ALREADY_CONSUMED"), std::string::npos);
}

TEST_F(DeeplinkRewardsTest, AmountsOutsideTheirRangeAreListedButNotGiven) {
    Engine::Json reply = Engine::Json::object();
    // The array is built in code because JSON text cannot hold infinity or NaN. Each element
    // becomes a credit of its own.
    reply["rewards"]["zoltCoins"] = Engine::Json::array(
        {-5.0, 0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
    reply["description"] = std::string(5000, 'x');
    service.QueueCreditsFromJSON(reply);
    EXPECT_TRUE(player.currencyCalls.empty());
    ASSERT_NE(RunNext(), nullptr);
    // All four count as rewards, so the dialog does not fall back to the error form even though
    // nothing was paid.
    EXPECT_EQ(dialog->rewards().size(), 4u);
    // Each 'x' is one byte, so 5000 of them are cut to exactly the limit.
    EXPECT_EQ(Text("Content").size(), DeeplinkRewardService::kMaxDescriptionBytes)
        << "the description is bounded";
}

}  // namespace

}  // namespace deeplink_rewards_test
