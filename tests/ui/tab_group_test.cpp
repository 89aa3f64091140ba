// Tabs and tab groups with injected taps, the badge tab, and the developer
// panels' message banner.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "support/FakeBadgeNotificationService.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/LeaderboardTab.h"
#include "ui/SettingsNotification.h"
#include "ui/SingleTab.h"
#include "ui/Tab.h"
#include "ui/TabGroup.h"

namespace tab_group_test {

namespace {

using Engine::Node;

// Three tabs side by side in a group, each with a button and a page; the
// second is selected in the blueprint. Every focus, blur, enable and disable
// is written to `events`.
template <class Group, class TabType = SingleTab>
struct TabScene {
    // Must stay ahead of `input`, which is built from this scene's driver; members are initialised
    // in the order they are declared.
    UiTest::Scene scene;
    Engine::Testing::UiInput input{scene.driver};
    Group* group = nullptr;
    std::vector<TabType*> tabs;
    std::vector<Node*> pages;
    std::vector<std::string> events;

    // Builds everything under an inactive group node, chooses the second tab, then activates the
    // group and runs one frame. When a test's body starts, set-up has already happened and its
    // events are in the list.
    TabScene() {
        Node* groupNode = scene.Rect("Tabs", nullptr, {900, 100}, {0, 500})->node();
        // Keeps the group and its tabs asleep until the handlers, pages and selection are in
        // place. If they woke earlier, set-up could run without a selected tab and its events
        // would be lost.
        groupNode->SetActive(false);
        group = groupNode->template AddComponent<Group>();
        for (int i = 0; i < 3; ++i) {
            // Names count from 1 while `tabs` counts from 0, so "focus 3" in the events belongs to
            // tabs[2].
            const std::string n = std::to_string(i + 1);
            // The centres fall at x -300, 0 and 300. With a width of 200 that leaves gaps of 100,
            // so a tap reaches exactly one tab.
            Node* tabNode = scene.Rect("Tab" + n, groupNode, {200, 100}, {-300.0f + 300.0f * i, 0})->node();
            tabNode->AddComponent<Engine::Image>();
            tabNode->AddComponent<Engine::Button>();
            TabType* tab = tabNode->template AddComponent<TabType>();
            Node* page = scene.Rect("Page" + n, nullptr, {900, 900})->node();
            // CanvasesOn reads this component from each page without a null check, and
            // CanvasTabGroup switches it in place of the page's active flag.
            page->AddComponent<Engine::Canvas>();
            tab->_tabDisplay.Set(page);
            // `n` lives for one turn of the loop, so the handlers copy it. They also hold `this`,
            // so the scene must not be copied or moved once built.
            tab->OnFocus = [this, n] { events.push_back("focus " + n); };
            tab->OnBlur = [this, n] { events.push_back("blur " + n); };
            tab->OnEnabled = [this, n] { events.push_back("enabled " + n); };
            tab->OnDisabled = [this, n] { events.push_back("disabled " + n); };
            tabs.push_back(tab);
            pages.push_back(page);
        }
        group->_selected.Set(tabs[1]);
        groupNode->SetActive(true);
        scene.driver.Step();  // the group sets up at its first frame
    }
    // Gives each page's own active flag in tab order, so {false, true, false} means that the
    // second page alone is showing.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (Node* page : pages)
            shown.push_back(page->activeSelf());
        return shown;
    }
    // The counterpart of Shown for groups that leave the pages active and switch their canvases.
    std::vector<bool> CanvasesOn() const {
        std::vector<bool> on;
        for (Node* page : pages)
            on.push_back(page->template GetComponent<Engine::Canvas>()->enabled());
        return on;
    }
    // Takes the index from 0. The tap's result is dropped; a tap that missed shows up as an
    // unchanged selection in the checks that follow.
    void Tap(int index) { input.Tap(tabs[index]->node()); }
};

using Events = std::vector<std::string>;

TEST(TabGroupTest, SetUpShowsOnlyTheSelectedPageAndATapMovesTheSelection) {
    TabScene<TabGroup> s;
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, true, false}));
    // Set-up blurs the unselected tabs in their order first and focuses the selected one last.
    EXPECT_EQ(s.events, (Events{"blur 1", "blur 3", "focus 2"}));
    s.events.clear();

    s.Tap(2);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{false, false, true}));
    // The old tab is blurred before the new one is focused, and tab 1, which is not involved,
    // hears nothing.
    EXPECT_EQ(s.events, (Events{"blur 2", "focus 3"}));
    EXPECT_EQ(s.group->selected(), s.tabs[2]);

    s.events.clear();
    s.Tap(2);  // the selected tab again
    EXPECT_TRUE(s.events.empty());
    s.group->Setup();  // once only
    EXPECT_TRUE(s.events.empty());
    // A repeated Setup must not collect the tabs again, or the group would hold six.
    EXPECT_EQ(s.group->tabs().size(), 3u);
}

TEST(TabGroupTest, ADisabledTabIgnoresPressesUntilEnabledAgain) {
    TabScene<TabGroup> s;
    s.events.clear();
    s.tabs[0]->Enable(false);
    EXPECT_EQ(s.events, (Events{"disabled 1"}));
    // Disabling reaches the button component too, so presses are already stopped at the input.
    EXPECT_FALSE(s.tabs[0]->node()->GetComponent<Engine::Button>()->enabled());
    // This call goes past the button and shows that the group itself also refuses a disabled tab.
    s.group->SelectTab(s.tabs[0]->node());
    EXPECT_EQ(s.group->selected(), s.tabs[1]);

    s.events.clear();
    // The second call changes nothing and so raises nothing: the list holds one "enabled 1", not
    // two.
    s.tabs[0]->Enable(true);
    s.tabs[0]->Enable(true);
    EXPECT_EQ(s.events, (Events{"enabled 1"}));
    s.Tap(0);
    EXPECT_EQ(s.group->selected(), s.tabs[0]);
    EXPECT_EQ(s.Shown(), (std::vector<bool>{true, false, false}));
}

TEST(TabGroupTest, AFocusHandlerMayTakeTheWholeGroupDown) {
    TabScene<TabGroup> s;
    // Replaces the recording handler with one that destroys the group while its selection is still
    // being changed. Code that runs after OnFocus must cope with the group and its tabs going
    // away.
    s.tabs[2]->OnFocus = [&] { Node::Destroy(s.group->node()); };
    s.Tap(2);
    // Lets the frame complete before the lookup by name. From here on the pointers in `s` to the
    // group and tabs must not be used.
    s.scene.driver.Step();
    EXPECT_EQ(Node::Find("Tabs"), nullptr);
}

TEST(TabGroupTest, TheCanvasGroupSwitchesCanvasesAndKeepsPagesActive) {
    TabScene<CanvasTabGroup> s;
    EXPECT_EQ(s.CanvasesOn(), (std::vector<bool>{false, true, false}));
    s.Tap(0);
    EXPECT_EQ(s.CanvasesOn(), (std::vector<bool>{true, false, false}));
    // The pages' active flags never change under this group; the only difference between shown and
    // hidden pages is the canvas.
    EXPECT_EQ(s.Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(s.events.back(), "focus 1");
}

TEST(TabGroupTest, SettingsTabsTintTheirImageWhileSelected) {
    const Engine::Color on{0, 1, 0, 1}, off{0.5f, 0.5f, 0.5f, 1};
    UiTest::Scene scene;
    Node* node = scene.Rect("Tab", nullptr, {10, 10})->node();
    auto* image = node->AddComponent<Engine::Image>();
    auto* tab = node->AddComponent<SettingsTab>();
    tab->_image.Set(image);
    tab->_selectedColor = on;
    tab->_color = off;
    std::string heard;
    // Reads the colour at the moment of the call, which pins the order: the tint is applied first
    // and the handler is told afterwards.
    tab->OnFocus = [&] { heard = image->color == on ? "focused in colour" : "wrong"; };
    tab->Focus();
    EXPECT_EQ(heard, "focused in colour");
    tab->Blur();
    EXPECT_EQ(image->color, off);
}

// The members build one another from top to bottom: the rect needs the scene, the label, backing
// and lock need the rect's node, and the constructor needs them all. Changing their order would
// use a member before it exists.
struct LeaderboardScene {
    UiTest::Scene scene;
    Engine::RectTransform* rect = scene.Rect("Tab", nullptr, {200, 80});
    Engine::RichText* label =
        scene.Rect("Label", rect->node(), {200, 80})->node()->AddComponent<Engine::RichText>();
    Engine::Image* backing =
        scene.Rect("Backing", rect->node(), {200, 80})->node()->AddComponent<Engine::Image>();
    Engine::Image* lock = scene.Rect("Lock", rect->node(), {20, 20})->node()->AddComponent<Engine::Image>();
    Engine::LayoutElement* layout = rect->node()->AddComponent<Engine::LayoutElement>();
    LeaderboardTab* tab = rect->node()->AddComponent<LeaderboardTab>();
    // The normal and selected styles share this one sprite, while the disabled style has none.
    std::shared_ptr<Engine::Sprite> sprite = std::make_shared<Engine::Sprite>();

    LeaderboardScene() {
        tab->_tabTransform.Set(rect);
        tab->_buttonText.Set(label);
        tab->_buttonImage.Set(backing);
        tab->_disabledLock.Set(lock);
        tab->_layoutElement.Set(layout);
        // The three styles differ in height, font size, colour and font style, so a measured value
        // tells which one was applied: a height of 90 is normal, 110 selected and 70 disabled.
        tab->_normalStyle = Style(90, 30, {1, 1, 1, 1}, sprite, LeaderboardTab::TabStyle::Normal, false);
        tab->_selectedStyle = Style(110, 40, {1, 1, 0, 1}, sprite, LeaderboardTab::TabStyle::Bold, true);
        tab->_disabledStyle =
            Style(70, 24, {0.5f, 0.5f, 0.5f, 1}, nullptr, LeaderboardTab::TabStyle::Italic, false);
    }
    // Fills a style in one call. The backing may be null, and a style without one switches the
    // backing image off when it is applied.
    static LeaderboardTab::TabStyle Style(float height, int size, Engine::Color colour,
                                          std::shared_ptr<const Engine::Sprite> backing, uint8_t style,
                                          bool layoutOverride) {
        LeaderboardTab::TabStyle s;
        s._height = height;
        s._fontSize = size;
        s._fontColour = colour;
        s._backingSprite = std::move(backing);
        s._fontStyle = style;
        s._enableLayoutOverride = layoutOverride;
        return s;
    }
};

TEST(LeaderboardTabTest, EachLookSetsHeightLabelBackingAndLayoutOverride) {
    LeaderboardScene s;
    s.tab->Focus();
    EXPECT_NEAR(s.rect->rect().height, 110, 1e-3);
    EXPECT_EQ(s.label->fontSize(), 40);
    EXPECT_TRUE(s.label->bold());
    EXPECT_EQ(s.label->color, (Engine::Color{1, 1, 0, 1}));
    EXPECT_TRUE(s.backing->enabled());
    EXPECT_EQ(s.backing->sprite(), s.sprite);
    EXPECT_TRUE(s.layout->enabled());
    // A style changes the height alone; the width stays at the 200 it was built with.
    EXPECT_NEAR(s.rect->rect().width, 200, 1e-3);
}

TEST(LeaderboardTabTest, ADisabledTabShowsItsLockAndKeepsTheNormalStyleAfterABlur) {
    LeaderboardScene s;
    s.tab->Enable(false);
    EXPECT_TRUE(s.lock->enabled());
    EXPECT_NEAR(s.rect->rect().height, 70, 1e-3);
    EXPECT_TRUE(s.label->italic());
    EXPECT_FALSE(s.backing->enabled());  // the disabled style has no backing
    // A blur applies the normal style even to a disabled tab, so the height goes from 70 to 90. It
    // does not enable the tab, and the lock stays until Enable(true).
    s.tab->Blur();
    EXPECT_NEAR(s.rect->rect().height, 90, 1e-3);
    EXPECT_FALSE(s.tab->isEnabled());
    EXPECT_TRUE(s.lock->enabled());
    s.tab->Enable(true);
    EXPECT_FALSE(s.lock->enabled());
}

TEST(LeaderboardTabTest, TheLoadingAnimationShowsOnlyWhileLoading) {
    LeaderboardScene s;
    Node* spinner = s.scene.Rect("Spinner", s.rect->node(), {10, 10})->node();
    // The tab shows and hides the spinner through the active flag of the animator's node. The
    // other tests here leave the animator unset.
    s.tab->_loadingAnimator.Set(spinner->AddComponent<Engine::Animator>());
    s.tab->ShowLoadingState(true);
    EXPECT_TRUE(spinner->activeSelf());
    s.tab->ShowLoadingState(false);
    EXPECT_FALSE(spinner->activeSelf());
}

struct BadgeTabScene {
    UiTest::Scene scene;
    // Created before the constructor body adds the tab, so the service is already there when the
    // tab wakes and is initialised.
    Testing::FakeBadgeNotificationService badges;
    Node* node = scene.Rect("Tab", nullptr, {100, 100})->node();
    Engine::Image* badge = scene.Rect("Badge", node, {10, 10})->node()->AddComponent<Engine::Image>();
    Node* selected = scene.Rect("Selected", node, {100, 100})->node();
    // The selected look is read from this group's alpha: 0 while the toggle is off and 1 while it
    // is on.
    Engine::CanvasGroup* fade = selected->AddComponent<Engine::CanvasGroup>();
    Tab* tab = nullptr;

    // The type decides whether the tab has a badge check, so it is set, with the badge and the
    // selected node, while the node is inactive and before Initialize runs.
    explicit BadgeTabScene(Tab::TabType type) {
        node->SetActive(false);
        tab = node->AddComponent<Tab>();
        tab->tabType = type;
        tab->notificationImage.Set(badge);
        tab->selectedState.Set(selected);
        node->SetActive(true);
        tab->Initialize();
    }
};

TEST(BadgeTabTest, AnUnlockTabShowsItsBadgeWhileThereAreBreakpoints) {
    BadgeTabScene s(Tab::TabType::Unlock);
    EXPECT_FALSE(s.badge->enabled());
    s.badges.breakpoints = true;
    // Setting the flag alone tells the tab nothing; Change() is what makes it look again.
    s.badges.Change();
    EXPECT_TRUE(s.badge->enabled());
    s.badges.breakpoints = false;
    s.badges.setUp = false;  // a service not yet set up is not asked
    s.badges.Change();
    // The flag is already false, but the service was not asked, so the badge keeps its last state.
    EXPECT_TRUE(s.badge->enabled());
    s.badges.setUp = true;
    s.node->SetActive(false);
    s.node->SetActive(true);  // enabling checks again
    EXPECT_FALSE(s.badge->enabled());
}

TEST(BadgeTabTest, OtherTabsHaveNoCheckAndTheSelectedLookFollowsTheToggle) {
    BadgeTabScene s(Tab::TabType::Jail);
    s.badges.breakpoints = true;
    s.badges.Change();
    // Breakpoints exist and the change was announced, yet a Jail tab does not react to them.
    EXPECT_FALSE(s.badge->enabled());
    EXPECT_EQ(s.fade->alpha, 0.0f);
    s.tab->SetIsOn(true);
    EXPECT_EQ(s.fade->alpha, 1.0f);
    s.tab->SetIsOn(false);
    EXPECT_EQ(s.fade->alpha, 0.0f);
}

TEST(SettingsNotificationTest, EachTypeTintsTheBackgroundAndPlaysTheBanner) {
    using Type = SettingsNotification::NotificationTypes;
    UiTest::Scene scene;
    Node* node = scene.Rect("Banner", nullptr, {400, 80})->node();
    auto* background = node->AddComponent<Engine::Image>();
    auto* text = scene.Rect("Text", node, {400, 80})->node()->AddComponent<Engine::RichText>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->animationClips.emplace_back("Idle", 1.0f);
    controller->animationClips.emplace_back("Show", 1.0f);
    // The state "Notification" plays a clip named "Show", so the name checked at the end has to be
    // that of the state and not of its clip.
    for (const char* name : {"Idle", "Notification"}) {
        Engine::AnimatorState state;
        state.name = name;
        // Turning one side into a std::string compares the characters; two bare `const char*`
        // would compare addresses.
        state.clip = name == std::string("Idle") ? "Idle" : "Show";
        controller->states.push_back(state);
    }
    auto* animator = node->AddComponent<Engine::Animator>();
    animator->runtimeAnimatorController = controller;
    auto* banner = node->AddComponent<SettingsNotification>();
    banner->_errorColor = {1, 0, 0, 1};
    banner->_warningColor = {1, 1, 0, 1};
    banner->_feedbackColor = {0, 1, 0, 1};
    banner->_backgroundImage.Set(background);
    banner->_textField.Set(text);
    banner->_animator.Set(animator);

    struct Case {
        Type type;
        Engine::Color colour;
    };
    // The last row casts 7, a value without a case of its own, and expects a colour of four zeros.
    // A leftover from the row before, green, would fail.
    const Case cases[] = {{Type::ERROR, {1, 0, 0, 1}},
                          {Type::WARNING, {1, 1, 0, 1}},
                          {Type::FEEDBACK, {0, 1, 0, 1}},
                          {Type(7), {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        // Leaves the banner state first. Otherwise the "Notification" state of the previous row
        // would satisfy the check without a new Play.
        animator->Play("Idle");
        // The number in the message changes with the type, so text left from an earlier row cannot
        // pass.
        banner->ShowMessage(c.type, "Saved " + std::to_string(int(c.type)));
        EXPECT_EQ(text->text(), "Saved " + std::to_string(int(c.type)));
        EXPECT_EQ(background->color, c.colour) << int(c.type);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Notification")) << int(c.type);
    }
}

TEST(SettingsNotificationTest, MissingPartsAreSkippedWithWarnings) {
    UiTest::Scene scene;
    // The banner is given no text field, image or animator. One call must log all three warnings,
    // which shows that a missing part does not end the method early.
    auto* banner = scene.Rect("Banner", nullptr, {400, 80})->node()->AddComponent<SettingsNotification>();
    Engine::Testing::LogCapture log;
    banner->ShowMessage(SettingsNotification::NotificationTypes::ERROR, "x");
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning, "Cannot show message text because text field is null"));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning, "Cannot change background image because that image is null"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Cannot change animator because it is null"));
}

}  // namespace

}  // namespace tab_group_test
