// The event's screens: which button the map's event slot shows by phase and
// content mode and what a press raises, the event countdown's texts and
// pulse, the content-specific enabler, the reward cards, and the dialogs'
// set-up: the start dialog with and without leaderboard rewards, the info
// dialog's locked and ticked cards, the complete dialog's cards and its one
// collect, and the loading dialog's two seconds and its failed load.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/EventUISettings.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/LogCapture.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventRewards.h"
#include "events/ui/EventButtonContainer.h"
#include "events/ui/EventButtons.h"
#include "events/ui/EventDialogs.h"
#include "events/ui/EventPanels.h"
#include "events/ui/EventRewardCards.h"
#include "events/ui/EventTimerDisplay.h"
#include "events/ui/EventUiSources.h"
#include "rewards/crates/FixedCrateItems.h"
#include "support/DataFixtures.h"
#include "support/FakeTimeLimitedEvents.h"
#include "support/ShippedBundles.h"

namespace event_ui_test {

namespace {

using Engine::Json;
using Engine::TimeSpan;
using State = EventGameState;
using Kind = EventButtonContainer::ButtonKind;

// The path must match one loaded into the bundle in SetUp, letter for letter.
Json Ref(const std::string& path) {
    return Json{{"_path", path}};
}

using FakeEvents = Testing::FakeTimeLimitedEvents;

// Gives the same amount to both equations, so the two cannot disagree. Each call makes a new
// object, which lets tests tell matching by id from matching by pointer.
std::shared_ptr<GameLiquorsCrateItem> Liquor(double amount) {
    auto item = std::make_shared<GameLiquorsCrateItem>();
    item->SetRewardQuantityEquations(amount, amount);
    return item;
}

std::shared_ptr<GameZoltCoinsCrateItem> Coins(double amount) {
    auto item = std::make_shared<GameZoltCoinsCrateItem>();
    item->SetRewardQuantityEquations(amount, amount);
    return item;
}

// A button blueprint of one kind: the kind's component on the root and a button under it.
std::string ButtonBlueprint(const std::string& component) {
    // No field points to the child button, unlike the links in CardBlueprint. The press test still
    // expects GetEventButton to return it.
    return Json{{"root",
                 {{"name", component},
                  {"components", Json::array({Json{{"$type", "RectTransform"}}, Json{{"$type", component}}})},
                  {"children",
                   Json::array({Json{
                       {"name", "Button"},
                       {"components", Json::array({Json{{"$type", "RectTransform"}}, Json{{"$type", "Image"}},
                                                   Json{{"$type", "Button"}}})}}})}}}}
        .dump();
}

// A reward card of one kind with its lock and tick and a quantity text.
std::string CardBlueprint(const std::string& component) {
    // The "$node" values in the fields refer to the "id" of the children below, so both must
    // change together. Lock and tick start inactive: a test that finds one active knows that the
    // card's set-up switched it on.
    return Json{
        {"root",
         {{"name", component},
          {"id", "card"},
          {"components", Json::array({Json{{"$type", "RectTransform"}}, Json{{"$type", "Image"}},
                                      Json{{"$type", component},
                                           {"fields",
                                            {{"_lockIcon", {{"$node", "lock"}}},
                                             {"_checkIcon", {{"$node", "tick"}}},
                                             {"_quantityText", {{"$node", "quantity"}}}}}}})},
          {"children", Json::array({Json{{"name", "Lock"},
                                         {"id", "lock"},
                                         {"active", false},
                                         {"components", Json::array({Json{{"$type", "RectTransform"}},
                                                                     Json{{"$type", "Image"}}})}},
                                    Json{{"name", "Tick"},
                                         {"id", "tick"},
                                         {"active", false},
                                         {"components", Json::array({Json{{"$type", "RectTransform"}},
                                                                     Json{{"$type", "Image"}}})}},
                                    Json{{"name", "Quantity"},
                                         {"id", "quantity"},
                                         {"components", Json::array({Json{{"$type", "RectTransform"}},
                                                                     Json{{"$type", "RichText"}}})}}})}}}}
        .dump();
}

// Gives each test its own blueprints, settings and fake events, and puts them behind the installed
// EventUiSources through which the screens read. Tests change a member or replace a single source,
// then build the screen.
class EventUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registrations come before the load, because the blueprints name their component
        // types as strings.
        RegisterEventUITypes();
        RegisterEventUiTypes();
        // A failed load is fatal, so the test body does not run against missing blueprints.
        ASSERT_TRUE(bundles.Load(
            {{"eventcommon",
              {{"Buttons/Soon.json", "Blueprint", ButtonBlueprint("EventComingSoonButton")},
               {"Buttons/Enter.json", "Blueprint", ButtonBlueprint("EventEnterButton")},
               {"Buttons/Leave.json", "Blueprint", ButtonBlueprint("EventLeaveButton")},
               {"Buttons/Collect.json", "Blueprint", ButtonBlueprint("PreviousEventCompleteButton")},
               {"Buttons/Waiting.json", "Blueprint", ButtonBlueprint("WaitingForResultsButton")},
               {"Cards/Liquor.json", "Blueprint", CardBlueprint("EventLiquorRewardCard")},
               {"Cards/Coins.json", "Blueprint", CardBlueprint("EventZoltCoinsRewardCard")}}}}));
        // The reward cards are looked up by the type name of the item. Only liquor and coins are
        // listed; the test for an item without a card relies on cash being absent.
        settings = std::make_shared<EventUISettings>(Testing::MakeRecord<EventUISettings>(
            {{"_eventComingSoonButton", Ref("Buttons/Soon.json")},
             {"_eventEnterButton", Ref("Buttons/Enter.json")},
             {"_eventLeaveButton", Ref("Buttons/Leave.json")},
             {"_collectPreviousRewardsButton", Ref("Buttons/Collect.json")},
             {"_waitingForEventResultsButton", Ref("Buttons/Waiting.json")},
             {"_rewardCards",
              {{{"_type", "LiquorsCrateItemData"}, {"_blueprint", Ref("Cards/Liquor.json")}},
               {{"_type", "ZoltCoinsCrateItemData"}, {"_blueprint", Ref("Cards/Coins.json")}}}}}));
        texts = std::make_shared<EventCommonLocalizationSettings>(
            Testing::MakeRecord<EventCommonLocalizationSettings>({{"_complete", {{"_text", "Event over"}}},
                                                                  {"_letsGo", {{"_text", "Let's go!"}}},
                                                                  {"_noThanks", {{"_text", "Not now"}}}}));
        // The installed set is shared by the whole process. It is kept before being replaced, and
        // TearDown puts it back so that no lambda holding this fixture outlives it.
        saved = EventUiSources::Installed();
        EventUiSources s;
        // The sources read the fixture's members at each call, so a test can change a member after
        // SetUp and the next read sees it. uiTexts stays null until a test makes one.
        s.uiSettings = [this] { return settings.get(); };
        s.texts = [this] { return texts.get(); };
        s.uiTexts = [this] { return uiTexts.get(); };
        s.storyName = [] { return std::string("The Lantern Fair"); };
        s.startDescription = [] { return std::string("Lanterns light the harbour for three days."); };
        s.contentMode = [this] { return content; };
        s.setContentMode = [this](UserDataContent mode) {
            // The old mode is saved before the assignment because the event carries both, new
            // first. Handlers that read contentMode already get the new one.
            const UserDataContent from = content;
            content = mode;
            contentChanged.Invoke(mode, from);
        };
        s.contentChanged = [this] { return &contentChanged; };
        s.hasCurrentUser = [] { return true; };
        // Season 5 against a minimum of 3: by default the player meets the requirement. The timer
        // test lowers the season to miss it.
        s.seasonIndex = [this] { return season; };
        s.minimumRequiredSeason = [] { return 3; };
        s.isLoadingDialog = [this] { return loadingDialog; };
        s.collectedRewardsAtEventEnd = [this] { return collected; };
        // Joins the three parts with bars, so one comparison checks title, text and button
        // together with their order.
        s.showMessage = [this](const std::string& title, const std::string& message,
                               const std::string& button) {
            messages.push_back(title + "|" + message + "|" + button);
        };
        s.events = [this] { return &events; };
        // Installed as a whole, once filled. Sources left out here, such as summary and
        // loadEventContent, are set by the tests that need them.
        EventUiSources::Installed() = s;
    }
    // Nodes go first, then one frame runs, then the old sources return. In another order, the last
    // work of a dying screen would meet sources that are not this fixture's.
    void TearDown() override {
        // A dialog that closed itself has already lost its node. Its reference then gives null and
        // is skipped, so nothing is destroyed twice.
        for (const auto& node : made)
            if (Engine::Node* live = node.Get())
                Engine::Node::Destroy(live);
        bundles.driver.Step();
        EventUiSources::Installed() = saved;
    }

    // Only roots made here are listed for TearDown. A node created without a parent by other means
    // would stay behind for the next test.
    Engine::Node* Root(const std::string& name) {
        Engine::Node* node = Engine::Node::Create(name);
        node->AddComponent<Engine::RectTransform>();
        made.emplace_back(node);
        return node;
    }
    // Returns a plain pointer that dangles once a closed dialog's node is gone. Tests that look at
    // a dialog after stepping frames keep an Engine::Ref instead.
    template <class T>
    T* Dialog() {
        return Root("Dialog")->AddComponent<T>();
    }
    // For tests that need frames to pass but do not care how long they last. Those that measure
    // time call StepFrame with seconds.
    void Step(int frames = 1) { bundles.driver.Step(frames); }

    // Declared first and therefore destroyed last: the driver and the loaded blueprints outlive
    // the members below.
    Testing::ShippedBundles bundles;
    std::shared_ptr<EventUISettings> settings;
    std::shared_ptr<EventCommonLocalizationSettings> texts;
    std::shared_ptr<UILocalizationSettings> uiTexts;
    EventUiSources saved;
    FakeEvents events;
    // Tests start in the permanent game. The loading dialog takes its direction from this: from
    // Permanent it enters the event, from TimeLimitedEvent it leaves.
    UserDataContent content = UserDataContent::Permanent;
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    int32_t season = 5;
    bool loadingDialog = false;
    // Empty means that no rewards were reported, which differs from a list without entries. The
    // complete dialog's tests fill it before opening.
    std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> collected;
    std::vector<std::string> messages;
    // References rather than pointers, since a test may destroy a node before TearDown reaches it.
    std::vector<Engine::Ref<Engine::Node>> made;
};

// --- the button slot ---

TEST(EventButtonSlot, ShowsTheButtonOfThePhaseAndInTheEventAlwaysTheLeaveButton) {
    // Holds only the button for the permanent game. In the event's mode the answer is the same for
    // each row, so it needs no column.
    struct Case {
        State state;
        Kind permanent;
    };
    const Case cases[] = {
        {State::Idle, Kind::None},
        {State::Upcoming, Kind::ComingSoon},
        {State::Playable, Kind::Enter},
        {State::Playing, Kind::Enter},
        {State::RewardsUnavailable, Kind::CollectPreviousRewards},
        {State::CollectRewards, Kind::CollectPreviousRewards},
        {State::WaitingForLeaderboardRewards, Kind::WaitingForResults},
        {State::CollectLeaderboardRewards, Kind::CollectPreviousRewards},
        {State::RetrievingMilestoneList, Kind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventButtonContainer::ButtonFor(c.state, UserDataContent::Permanent), c.permanent)
            << EventGameStateName(c.state);
        // Holds even for Idle and RetrievingMilestoneList, which show no button in town. Inside
        // the event the player must keep a way back.
        EXPECT_EQ(EventButtonContainer::ButtonFor(c.state, UserDataContent::TimeLimitedEvent), Kind::Leave)
            << EventGameStateName(c.state);
    }
    // Any mode but the permanent game plays the event: the playing button is the leave button there.
    EXPECT_EQ(EventButtonContainer::ButtonFor(State::Playing, UserDataContent::Both), Kind::Leave);
}

TEST_F(EventUiTest, TheSlotMakesOneButtonPerPhaseAndIdleAfterPlayableLeavesItEmpty) {
    // Set before the slot exists, so this is the phase it meets on its first frame. Later phases
    // go through events.Change while the slot is live.
    events.state = State::Playable;
    auto* slot = Root("Slot")->AddComponent<EventButtonContainer>();
    Step();
    ASSERT_NE(slot->eventButton(), nullptr);
    EXPECT_EQ(slot->shownKind(), Kind::Enter);
    EXPECT_NE(dynamic_cast<EventEnterButton*>(slot->eventButton()), nullptr);
    // The slot has to initialize the button it makes; a button merely created from its blueprint
    // would fail here.
    EXPECT_TRUE(slot->eventButton()->IsInitialized);

    events.Change(State::Idle);
    Step();
    EXPECT_EQ(slot->eventButton(), nullptr);
    // The old button must really be gone after the frame, not just be forgotten by the slot or
    // hidden.
    EXPECT_EQ(slot->node()->childCount(), 0u);

    events.Change(State::CollectRewards);
    Step();
    EXPECT_EQ(slot->shownKind(), Kind::CollectPreviousRewards);
    // Into the event's world: the leave button, whatever the phase.
    EventUiSources::Installed().setContentMode(UserDataContent::TimeLimitedEvent);
    Step();
    // The phase is still CollectRewards; the change of mode alone swaps the button.
    EXPECT_EQ(slot->shownKind(), Kind::Leave);
    // A count of one shows that the collect button was replaced. A slot that only added the new
    // button would hold two.
    EXPECT_EQ(slot->node()->childCount(), 1u);
}

TEST_F(EventUiTest, APressOfTheShownButtonRaisesTheSlotsEventUnlessADialogIsLoading) {
    events.state = State::Upcoming;
    auto* slot = Root("Slot")->AddComponent<EventButtonContainer>();
    Step();
    int pressed = 0;
    auto subscription = slot->onEventButtonPressed.Subscribe([&] { ++pressed; });
    ASSERT_NE(slot->eventButton(), nullptr);
    Engine::Button* button = slot->eventButton()->GetEventButton();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_EQ(pressed, 1);
    // The same button is pressed again without a rebuild, so the slot has to ask about the loading
    // dialog at the press and not when it makes the button.
    loadingDialog = true;
    button->onClick.Invoke();
    EXPECT_EQ(pressed, 1);
}

TEST_F(EventUiTest, TheCollectButtonWithoutItsTextSaysSoAndSetsNothing) {
    // The capture has to exist before Initialize, or the error would be logged unseen.
    Engine::Testing::LogCapture log;
    auto* button = Root("Button")->AddComponent<PreviousEventCompleteButton>();
    button->Initialize([] {});
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The text for previous event button is not assigned"));
    // The missing text is reported but does not stop the set-up: the button still counts as
    // initialized.
    EXPECT_TRUE(button->IsInitialized);
}

// --- the countdown ---

TEST(EventTimerFormat, LongAndShortLayoutsRoundTheSecondsUp) {
    using Layout = EventTimerDisplay::LayoutType;
    struct Case {
        TimeSpan remaining;
        Layout layout;
        const char* text;
    };
    // Only the seconds are rounded up, after hours and minutes are split off: 3723.2 s is 1 h, 2
    // min and 3.2 s, which shows 4s. That is also why 59.5 s reads "60s" and not "1m 0s". Hours
    // never turn into days, so 26 and 51 stay as they are. Short keeps the largest unit and drops
    // the rest: 5 min 9 s becomes "5m".
    const Case cases[] = {
        {TimeSpan::FromSeconds(3600 + 120 + 3.2), Layout::Long, "1h 2m 4s"},
        {TimeSpan::FromSeconds(59.5), Layout::Long, "60s"},
        {TimeSpan::FromSeconds(5 * 60 + 9), Layout::Long, "5m 9s"},
        {TimeSpan::FromSeconds(26 * 3600 + 5 * 60 + 9), Layout::Long, "26h 5m 9s"},
        {TimeSpan::FromHours(51), Layout::Short, "51h"},
        {TimeSpan::FromSeconds(5 * 60 + 9), Layout::Short, "5m"},
        {TimeSpan::FromSeconds(30), Layout::Short, "30s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventTimerDisplay::Format(c.remaining, c.layout), c.text) << c.text;
}

TEST(EventTimerFormat, ThePulseIsOnUnderAnHourOnly) {
    // Being under an hour is not enough: time must also be left. Zero and -5 s are both below the
    // limit and still give no pulse.
    EXPECT_TRUE(EventTimerDisplay::PulseFor(TimeSpan::FromMinutes(59)));
    EXPECT_FALSE(EventTimerDisplay::PulseFor(TimeSpan::FromMinutes(61)));
    EXPECT_FALSE(EventTimerDisplay::PulseFor(TimeSpan::Zero()));
    EXPECT_FALSE(EventTimerDisplay::PulseFor(TimeSpan::FromSeconds(-5)));
}

TEST_F(EventUiTest, TheTimerShowsTheEventsEndThenItsCompleteTextAndTheSeasonAStartStillNeeds) {
    // Made before the timer, for its second half. The {0} in the format is filled with the season
    // the player reads, one above the index.
    uiTexts = std::make_shared<UILocalizationSettings>(Testing::MakeRecord<UILocalizationSettings>(
        {{"_comingSoonSeasonRequirementFormat", {{"_text", "Reach season {0} to play"}}}}));
    Engine::Node* node = Root("Timer");
    node->AddComponent<Engine::RichText>();
    events.remaining = TimeSpan::FromSeconds(90);
    auto* timer = node->AddComponent<EventTimerDisplay>();
    Step();
    EXPECT_EQ(timer->text, "1m 30s");
    events.remaining = TimeSpan::Zero();
    // Called directly, so the text is checked without waiting for the timer's own refresh. No time
    // left switches from the countdown to the complete text of the settings.
    timer->UpdateTimerText();
    EXPECT_EQ(timer->text, "Event over");

    timer->_countdownType = EventTimerDisplay::EventTimerType::ToEventStart;
    // A negative time means that the start has passed. The timer then has nothing to count and
    // tells what the player still lacks instead.
    events.toStart = TimeSpan::FromSeconds(-10);
    season = 1;  // below the event's season (index 3): the player reads season 4
    timer->UpdateTimerText();
    EXPECT_EQ(timer->text, "Reach season 4 to play");
    // Equal to the minimum is enough, as in the phase rule. The start has passed and no season is
    // missing, so the text is empty.
    season = 3;
    timer->UpdateTimerText();
    EXPECT_EQ(timer->text, "");
}

// --- the content-specific enabler ---

TEST_F(EventUiTest, AnEnablerShowsByContentAndOnAChildlessNodeSwitchesOnlyItsImage) {
    Engine::Node* node = Root("Enabler");
    auto* image = node->AddComponent<Engine::Image>();
    // No frame runs in this test. Each state comes from a direct UpdateState call, so the result
    // does not depend on the enabler hearing the mode change.
    auto* enabler = node->AddComponent<ContentSpecificEnabler>();
    enabler->_allowedContent = ContentSpecificEnabler::AllowedContentType::TimeLimitedEvent;
    enabler->_image = image;
    enabler->UpdateState();
    // The mode is Permanent and only the event is allowed, so the enabler must hide. Without
    // children it leaves the node active and switches off the image.
    EXPECT_TRUE(node->activeSelf());
    EXPECT_FALSE(image->enabled());
    // Without a fixed context, the enabler records the player's current mode as the one it judged
    // by.
    EXPECT_EQ(enabler->_displayContext, int32_t(UserDataContent::Permanent));

    EventUiSources::Installed().setContentMode(UserDataContent::TimeLimitedEvent);
    enabler->UpdateState();
    EXPECT_TRUE(image->enabled());

    // With a child the whole node goes.
    Engine::Node::Create("Child", node);
    EventUiSources::Installed().setContentMode(UserDataContent::Permanent);
    enabler->UpdateState();
    EXPECT_FALSE(node->activeSelf());

    // A fixed context holds whatever the player's mode.
    enabler->SetContextAndUpdateState(UserDataContent::TimeLimitedEvent);
    // The player is still in the permanent game, so the fixed context decides here. It also shows
    // that a node the enabler switched off can be brought back by it.
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(enabler->_displayContext, int32_t(UserDataContent::TimeLimitedEvent));
}

TEST_F(EventUiTest, AnEnablerWithoutAPlayerChangesNothing) {
    // Replaces one source for this test; TearDown brings back the saved set. Without a user, the
    // enabler must not act on the content mode.
    EventUiSources::Installed().hasCurrentUser = [] { return false; };
    Engine::Node* node = Root("Enabler");
    auto* enabler = node->AddComponent<ContentSpecificEnabler>();
    enabler->_allowedContent = ContentSpecificEnabler::AllowedContentType::TimeLimitedEvent;
    enabler->UpdateState();
    EXPECT_TRUE(node->activeSelf());
}

// --- reward cards ---

TEST_F(EventUiTest, ACardTakesOnlyItsKindAndALockedOneTurnsGrey) {
    Engine::Node* container = Root("Cards");
    // The two flags are locked and ticked, in that order, as the icons below show. The number
    // beside the item is the quantity that the card prints.
    Engine::Node* card = MakeEventRewardCard(*settings, container, {Liquor(1500), 1500}, true, false);
    ASSERT_NE(card, nullptr);
    auto* reward = card->GetComponent<EventLiquorRewardCard>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->_quantityText->text(), "x1500");
    EXPECT_TRUE(reward->_lockIcon->activeSelf());
    EXPECT_FALSE(reward->_checkIcon->activeSelf());
    ASSERT_NE(reward->grayScaleMaterial(), nullptr);
    // Comparing with the card's own material shows that one grey material is shared by the images,
    // not a new one made for each.
    EXPECT_EQ(card->GetComponent<Engine::Image>()->material, reward->grayScaleMaterial());
    EXPECT_EQ(reward->_lockIcon->GetComponent<Engine::Image>()->material, reward->grayScaleMaterial())
        << "inactive images are greyed too";
    // Coins are not liquor: the card stays as it was.
    reward->Initialize({Coins(7), 7}, false, true);
    // The text must not become "x7": the quantity is taken only from an item of the card's kind.
    // The tick does come on, so the flags are applied even when the item is refused.
    EXPECT_EQ(reward->_quantityText->text(), "x1500");
    EXPECT_TRUE(reward->_checkIcon->activeSelf());
    // A quantity that is not a number reads as zero, so it never reaches the player as text.
    EXPECT_EQ(RewardQuantityText(std::nan("")), "x0");
}

TEST_F(EventUiTest, AnItemWithoutACardBlueprintMakesNoCard) {
    auto cash = std::make_shared<GameCashCrateItem>();
    // The settings hold no blueprint for cash, so the result is null. Code that asks for a card
    // has to be ready for that.
    EXPECT_EQ(MakeEventRewardCard(*settings, Root("Cards"), {cash, 5}, false, false), nullptr);
}

// --- the dialogs ---

// A list of milestones with their rewards, drawn.
struct Milestones {
    // Builds the milestone list and the event rewards from the same entries, so both agree on
    // amounts, items and order. An entry's item may be null, which stands for a milestone without
    // a reward.
    explicit Milestones(const std::vector<std::pair<double, std::shared_ptr<CrateItemDataBase>>>& entries) {
        list = std::make_shared<EventMilestoneList>();
        std::vector<EventReward> drawn;
        for (const auto& [amount, item] : entries) {
            list->_milestoneThresholds.emplace_back(amount, true, item, nullptr, nullptr);
            // The argument order differs from the threshold above: here the flag comes before the
            // amount, and the item is fourth.
            drawn.emplace_back(true, amount, nullptr, item, nullptr);
        }
        rewards = std::make_shared<EventRewards>(std::move(drawn));
        // Drawn here, so that the dialogs find finished rewards when they initialize.
        rewards->GenerateRewards();
    }
    std::shared_ptr<EventMilestoneList> list;
    std::shared_ptr<EventRewards> rewards;
};

TEST_F(EventUiTest, TheStartDialogShowsTheLeaderboardPartOnlyWithLeaderboardRewards) {
    Milestones milestones({{100, Liquor(10)}, {200, Coins(5)}});
    events.eventRewards = milestones.rewards;
    for (const bool withLeaderboard : {false, true}) {
        Engine::Node* root = Root("Start");
        auto* rect = root->GetComponent<Engine::RectTransform>();
        // The height of 500 is neither of the two the dialog may choose, so the check below proves
        // that it was set. The width of 900 must survive that change.
        rect->SetSizeDelta({900, 500});
        Engine::Node* cards = Engine::Node::Create("Cards", root);
        Engine::Node* board = Engine::Node::Create("Board", root);
        Engine::Node* heading = Engine::Node::Create("Heading", root);
        auto* dialog = root->AddComponent<EventStartDialog>();
        // The dialog is not built from a blueprint, so its fields are filled by hand, and before
        // Initialize, which reads them.
        dialog->_cardGroupRenderer = cards;
        dialog->_leaderboardCardGroupRenderer = board;
        dialog->_leaderboardRewardsText = heading->AddComponent<Engine::RichText>();
        dialog->_dialogLayoutRect = rect;
        dialog->_heightWithoutLeaderboardRewards = 700;
        dialog->_heightWithLeaderboardRewards = 1100;
        auto* title = Engine::Node::Create("Title", root)->AddComponent<Engine::RichText>();
        dialog->_titleText = title;
        int started = 0;
        // An empty optional says that there are no leaderboard rewards. The dialog then hides the
        // card group and the heading and takes the smaller height.
        std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> board_rewards;
        if (withLeaderboard)
            board_rewards = std::vector<std::shared_ptr<CrateItemDataBase>>{Coins(50)};
        dialog->Initialize([&] { ++started; }, board_rewards);
        EXPECT_EQ(title->text(), "The Lantern Fair");
        // One card for each of the two milestones, whether or not there is a leaderboard part.
        EXPECT_EQ(cards->childCount(), 2u);
        EXPECT_EQ(board->activeSelf(), withLeaderboard);
        EXPECT_EQ(heading->activeSelf(), withLeaderboard);
        EXPECT_EQ(board->childCount(), withLeaderboard ? 1u : 0u);
        EXPECT_EQ(rect->sizeDelta().y, withLeaderboard ? 1100 : 700);
        EXPECT_EQ(rect->sizeDelta().x, 900);
        // A press both runs the start callback and closes the dialog. The pointer is still good
        // for isClosed because no frame has run since.
        dialog->OnEventButtonClicked();
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(dialog->isClosed());
    }
}

TEST_F(EventUiTest, TheInfoDialogTicksTheMilestonesReachedAndLocksTheRest) {
    Milestones milestones({{100, Liquor(10)}, {200, Liquor(20)}, {300, Coins(30)}});
    events.eventRewards = milestones.rewards;
    events.list = milestones.list;
    struct Case {
        double progress;
        int ticked;
    };
    // Progress 250 reaches 100 and 200 but not 300, which gives two ticks and one lock. 50 lies
    // below the first milestone, and 1000 goes past the last without asking for a fourth.
    for (const Case& c : {Case{50, 0}, Case{250, 2}, Case{1000, 3}}) {
        auto summary = std::make_shared<EventSummaryState>();
        summary->SetProgress(c.progress);
        // The lambda holds the summary by value, so the summary lives as long as the source that
        // returns it, beyond this turn of the loop.
        EventUiSources::Installed().summary = [summary] { return summary; };
        auto* dialog = Dialog<EventInfoDialog>();
        Engine::Node* container = Engine::Node::Create("Rewards", dialog->node());
        dialog->_rewardsContainer = container;
        dialog->Initialize();
        ASSERT_EQ(container->childCount(), 3u);
        int ticked = 0, locked = 0;
        for (Engine::Node* card : container->children()) {
            // Asks for the base type, because the row mixes liquor and coin cards.
            auto* reward = card->GetComponent<EventRewardCard>();
            ticked += reward->_checkIcon->activeSelf() ? 1 : 0;
            locked += reward->_lockIcon->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(ticked, c.ticked) << c.progress;
        // Together with the ticks this makes three: with one lock for each milestone not reached,
        // no card is left without a mark.
        EXPECT_EQ(locked, 3 - c.ticked) << c.progress;
    }
}

TEST_F(EventUiTest, TheInfoDialogWithoutRewardsSaysSoAndShowsNoCards) {
    Engine::Testing::LogCapture log;
    // events.eventRewards was never set in this test, so the dialog meets null. It reports that
    // and makes no cards.
    auto* dialog = Dialog<EventInfoDialog>();
    Engine::Node* container = Engine::Node::Create("Rewards", dialog->node());
    dialog->_rewardsContainer = container;
    dialog->Initialize();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "event rewards is null"));
    EXPECT_EQ(container->childCount(), 0u);
}

// Adds a way to open the complete dialog with or without its animation. Tests set events.list and
// collected before calling Open, because Initialize builds the cards at once.
class CompleteDialogTest : public EventUiTest {
protected:
    // `animated`: the dialog plays a conversion animation of a second, its state ending in an idle one.
    EventCompleteDialog* Open(bool animated = false) {
        auto* dialog = Dialog<EventCompleteDialog>();
        if (animated) {
            // The animator is in place before Initialize, which decides whether the collect button
            // has to wait.
            animator = dialog->node()->AddComponent<Engine::Animator>();
            auto controller = std::make_shared<Engine::AnimatorController>();
            controller->animationClips = {Engine::AnimationClip("convert", 1),
                                          Engine::AnimationClip("idle", 1)};
            Engine::AnimatorState convert;
            convert.name = "Convert";
            convert.clip = "convert";
            // This name marks the state whose end releases the collect button, so its spelling has
            // to match the registered behaviour exactly.
            convert.behaviours = {"EventCurrenyConversionAnimation"};
            Engine::AnimatorState idle;
            idle.name = "Idle";
            idle.clip = "idle";
            controller->states = {convert, idle};
            Engine::AnimatorTransition done;
            done.from = "Convert";
            done.to = "Idle";
            // The transition has no other condition: time alone leads from Convert to Idle once
            // the clip of one second has run.
            done.hasExitTime = true;
            controller->transitions = {done};
            animator->runtimeAnimatorController = controller;
            // Comes after the controller is assigned, so that the animator starts over with these
            // states, Convert first.
            animator->Rebind();
        }
        container = Engine::Node::Create("Rewards", dialog->node());
        dialog->_rewardsContainer = container;
        dialog->_collectButton =
            Engine::Node::Create("Collect", dialog->node())->AddComponent<Engine::Button>();
        // Called last, since it uses the container and the button assigned above.
        dialog->Initialize();
        return dialog;
    }
    Engine::Node* container = nullptr;
    // Stays null unless Open was asked for the animated form.
    Engine::Animator* animator = nullptr;
};

TEST_F(CompleteDialogTest, CardsStopAtAMilestoneWithoutARewardAndTickTheRewardsGotByTheirId) {
    // The second milestone has no item, so the row ends after one card. The coins at 300 get none
    // either, although they have an item.
    Milestones milestones({{100, Liquor(10)}, {200, nullptr}, {300, Coins(30)}});
    events.list = milestones.list;
    // A fresh item of the same reward, as a fallback is made anew at each read.
    collected = std::vector<std::shared_ptr<CrateItemDataBase>>{Liquor(10)};
    Engine::Testing::LogCapture log;
    EventCompleteDialog* dialog = Open();
    ASSERT_EQ(dialog->cards().size(), 1u);
    auto* card = dialog->cards()[0]->GetComponent<EventRewardCard>();
    EXPECT_TRUE(card->_checkIcon->activeSelf());
    EXPECT_FALSE(card->_lockIcon->activeSelf());
    // The gap is logged as an error, while the cards made before it stay usable.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The primary reward is null"));
}

TEST_F(CompleteDialogTest, TwoMilestonesOfTheSameRewardAreTickedOnceForEachRewardGot) {
    // The first and third milestone give the same liquor reward. A match has to use up one
    // collected reward; otherwise a single liquor would tick both cards.
    Milestones milestones({{100, Liquor(10)}, {200, Coins(5)}, {300, Liquor(10)}});
    events.list = milestones.list;
    // Only the first milestone was reached: one liquor reward got.
    collected = std::vector<std::shared_ptr<CrateItemDataBase>>{Liquor(10)};
    EventCompleteDialog* dialog = Open();
    ASSERT_EQ(dialog->cards().size(), 3u);
    std::vector<bool> ticked;
    for (const auto& card : dialog->cards())
        ticked.push_back(card->GetComponent<EventRewardCard>()->_checkIcon->activeSelf());
    // The order follows the milestones, so the tick falls on the earliest match.
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, false}));
}

TEST_F(CompleteDialogTest, TheCollectWaitsForTheAnimationAndRaisesOnceWhenPressedTwice) {
    Milestones milestones({{100, Liquor(10)}});
    events.list = milestones.list;
    EventCompleteDialog* dialog = Open(true);
    Engine::Button* collect = dialog->_collectButton.Get();
    EXPECT_FALSE(collect->interactable());
    // Half of the clip's second has run, so the button must still be off.
    animator->Advance(0.5f);
    EXPECT_FALSE(collect->interactable());
    // The conversion's state ends: the button comes on and the animation stands still.
    animator->Advance(0.6f);
    // 0.5 and 0.6 make 1.1 seconds, just past the end of the clip.
    EXPECT_TRUE(collect->interactable());
    EXPECT_EQ(animator->speed, 0.0f);
    int raised = 0;
    // The handler calls Collect from inside the event. The dialog has to count as collected before
    // it raises, or this call would raise again without end.
    auto subscription = dialog->onCollect.Subscribe([&](const std::vector<Engine::Vector2>&) {
        ++raised;
        dialog->Collect();  // a handler that collects again changes nothing
    });
    collect->onClick.Invoke();
    // The second press comes when the dialog is already closed and must not raise again; rewards
    // would be granted twice.
    collect->onClick.Invoke();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(dialog->hasCollected());
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(CompleteDialogTest, ADialogWithoutAConversionAnimationCanBeCollectedAtOnce) {
    Milestones milestones({{100, Liquor(10)}});
    events.list = milestones.list;
    // With no animator there is nothing to wait for, so the button is on as soon as Initialize
    // returns.
    EXPECT_TRUE(Open()->_collectButton->interactable());
}

TEST_F(CompleteDialogTest, ClosingAwayFromTheMapRestartsNoProduction) {
    int restarts = 0;
    bool onMap = false;
    // Read when a dialog closes, not when it opens, and by reference, so the test can move the
    // player to the map between the two closings.
    EventUiSources::Installed().mapIsCurrentScreen = [&] { return onMap; };
    EventUiSources::Installed().restartMapProduction = [&] { ++restarts; };
    Open()->Close();
    EXPECT_EQ(restarts, 0);
    onMap = true;
    // Opens a second dialog, because the first one is already closed.
    Open()->Close();
    EXPECT_EQ(restarts, 1);
}

TEST_F(EventUiTest, LeavingTheEventSwitchesAtOnceAndStillShowsTwoSecondsOfProgress) {
    // Being in the event makes this a dialog for leaving, which needs no content to be loaded.
    content = UserDataContent::TimeLimitedEvent;
    auto* dialog = Dialog<EventLoadingDialog>();
    auto* progress = Engine::Node::Create("Progress", dialog->node())->AddComponent<Engine::RichText>();
    dialog->_loadingProgressText = progress;
    int completed = 0;
    // The text is copied inside the callback, because the dialog and its progress text are gone by
    // the time the test checks it.
    std::string shownAtTheEnd;
    dialog->Initialize("Back to town", [&] {
        ++completed;
        shownAtTheEnd = progress->text();
    });
    // No frame has run yet: the switch happens within Initialize, and the progress that follows is
    // only for show.
    EXPECT_EQ(content, UserDataContent::Permanent);
    bundles.driver.StepFrame(0.5);
    bundles.driver.StepFrame(0.5);
    // Two frames of half a second make one second, half of the time the dialog stays.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_NE(progress->text(), "100%");
    // Taken while the dialog is alive. Once it has closed, this turns null, while the plain
    // pointer must not be used.
    Engine::Ref<EventLoadingDialog> alive = dialog;
    // Brings the total to three seconds, well past the two, so the result does not hang on the
    // exact frame in which the dialog ends.
    for (int i = 0; i < 4; ++i)
        bundles.driver.StepFrame(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shownAtTheEnd, "100%");
    EXPECT_EQ(alive.Get(), nullptr) << "the dialog closes once done";
}

TEST_F(EventUiTest, EnteringLoadsTheEventsContentBeforeTheSwitch) {
    // Keeps the success callback, so the load stays open until the test finishes it. The failure
    // callback is dropped because this load succeeds.
    std::function<void()> finish;
    EventUiSources::Installed().loadEventContent = [&](std::function<void()> onLoaded,
                                                       std::function<void(const std::string&)>) {
        finish = std::move(onLoaded);
    };
    auto* dialog = Dialog<EventLoadingDialog>();
    int completed = 0;
    dialog->Initialize("To the fair", [&] { ++completed; });
    Step(3);
    // Three frames have passed and the town is still shown: time alone must not cause the switch,
    // since the event's content is not there yet.
    EXPECT_EQ(content, UserDataContent::Permanent);
    // Calling an empty std::function throws, so the test stops here if the dialog never asked for
    // the load.
    ASSERT_TRUE(finish);
    finish();
    Step();
    EXPECT_EQ(content, UserDataContent::TimeLimitedEvent);
    // Three seconds in half-second frames cover the progress the dialog still has to show after
    // the load.
    for (int i = 0; i < 6; ++i)
        bundles.driver.StepFrame(0.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(EventUiTest, AFailedLoadKeepsTheTownAndTellsThePlayer) {
    // The title, message and button of the notice that the player gets; the joined text below
    // depends on all three.
    uiTexts = std::make_shared<UILocalizationSettings>(
        Testing::MakeRecord<UILocalizationSettings>({{"_error", {{"_text", "Error"}}},
                                                     {"_cannotContactServer", {{"_text", "No connection"}}},
                                                     {"_okButton", {{"_text", "OK"}}}}));
    EventUiSources::Installed().loadEventContent = [](std::function<void()>,
                                                      std::function<void(const std::string&)> onFailed) {
        // Fails at once, inside the call that starts the load, so the dialog must cope with a
        // failure before that call returns.
        onFailed("the bundle is missing");
    };
    Engine::Testing::LogCapture log;
    auto* dialog = Dialog<EventLoadingDialog>();
    int completed = 0;
    // Taken before Initialize, because the dialog may close during the frames that follow.
    Engine::Ref<EventLoadingDialog> alive = dialog;
    dialog->Initialize("To the fair", [&] { ++completed; });
    Step(2);
    EXPECT_EQ(content, UserDataContent::Permanent);
    EXPECT_EQ(alive.Get(), nullptr);
    // The callback means that the switch took place, so a failed load must not run it.
    EXPECT_EQ(completed, 0);
    ASSERT_EQ(messages.size(), 1u);
    // The player reads the general text from the settings. The actual reason goes to the log only.
    EXPECT_EQ(messages[0], "Error|No connection|OK");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the bundle is missing"));
}

TEST_F(EventUiTest, TheBackKeyDoesNothingWhileLoading) {
    content = UserDataContent::TimeLimitedEvent;
    auto* dialog = Dialog<EventLoadingDialog>();
    dialog->Initialize("Back to town", [] {});
    dialog->HandleBackButtonPressed();
    // Closing here would drop the dialog before its two seconds are up and its callback has run.
    EXPECT_FALSE(dialog->isClosed());
}

}  // namespace

}  // namespace event_ui_test
