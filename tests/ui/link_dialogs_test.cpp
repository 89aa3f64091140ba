// The account-link dialogs as the game ships them: each blueprint carries its
// dialog wired to its parts, the buttons work when tapped (and not before their
// side is known), and the texts come from the UI text settings when loaded.

#include <gtest/gtest.h>

#include <string>

#include "backend/LinkDialogs.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "tests/support/FakeDataManager.h"
#include "tests/ui/ScreenTesting.h"

namespace link_dialogs_test {

using ScreenTest::Scene;

namespace {

// Reads one asset from the content tree and hands back only its "root" member, written out again
// as JSON text, because Scene::AddDialog takes the blueprint as a string. A file that cannot be
// read gives an empty string, so the failure surfaces later, where the dialog is opened.
std::string ShippedBlueprint(const std::string& path) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/" + path);
    if (!bytes)
        return {};
    return Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented);
}

// The key serves twice: here it is the file name of the asset, and in OpenShipped it is also the
// name the dialog is registered and opened under.
std::string ShippedDialog(const std::string& key) {
    return ShippedBlueprint("bundles/prefabs/Prefabs/Dialogs/" + key + ".asset");
}

// Registers the shipped blueprint, opens it and lets one frame pass, so the tests look at a dialog
// that has been through a step. The result may be null, and each caller asserts on it before using
// the parts. T may be the concrete dialog or just DialogBase when a table of cases mixes several
// classes.
template <class T>
T* OpenShipped(Scene& scene, const std::string& key) {
    scene.AddDialog(key, ShippedDialog(key));
    T* dialog = scene.Open<T>(key);
    scene.driver.Step();
    return dialog;
}

// An unset reference reads as "<missing>" instead of being dereferenced, so a lost wire fails the
// comparison with a readable value and does not crash the test.
std::string Text(const Engine::ComponentReference<Engine::RichText>& text) {
    return text ? text->text() : std::string("<missing>");
}

// Asks about the scene as a whole, not about one dialog, so it answers correctly only in tests
// that open a single dialog per scene.
bool Open(const Scene& scene) {
    return !scene.screens->openDialogs().empty();
}

// The UI text settings with the link texts the dialogs show.
void FillLinkTexts(Testing::FakeDataManager& data) {
    UILocalizationSettings::RegisterTypes();
    // Each setting is an object holding its string under "_text", so a plain string in its place
    // would not have the shape used here.
    auto text = [](const char* value) { return Engine::Json{{"_text", value}}; };
    Engine::Fields::Overwrite(data.texts,
                              Engine::Json{{"_linkDeviceDialogTitle", text("Link device")},
                                           {"_linkDeviceConfirmationAndroidDialogContent", text("Pick")},
                                           {"_linkDeviceSuccessfulContent", text("Linked!")},
                                           {"_linkSamePlatformAndroidContent", text("Sign in there")},
                                           {"_linkDeviceDialogChoosePlatformContent", text("Which?")},
                                           {"_linkDeviceDialogAndroidDeviceType", text("Same")},
                                           {"_linkDeviceDialogOtherDeviceType", text("Other")},
                                           {"_savedDataSelectionNewGameLabel", text("Fresh start")},
                                           {"_cancelButton", text("Cancel")},
                                           {"_okButton", text("Okay")}});
}

}  // namespace

// Opens every blueprint in a scene of its own and asks its predicate whether the expected class
// came out with its references set. The parts are joined by data in the asset, so a lost reference
// shows only at run time.
TEST(LinkDialogsTest, EveryShippedBlueprintCarriesItsDialogWiredToItsParts) {
    struct Case {
        const char* key;
        // A predicate per case, since the dialogs share DialogBase but each has its own set of
        // parts to check.
        std::function<bool(DialogBase*)> wired;
    };
    const Case cases[] = {
        {"LinkDeviceGeneralDialog",
         [](DialogBase* d) {
             // The cast gives null when the blueprint carries another class, and the && chain then
             // stops before any field is read. The other predicates rely on the same order.
             auto* g = dynamic_cast<LinkDeviceGeneralDialog*>(d);
             return g && g->_title && g->_content && g->_closeButton;
         }},
        {"LinkDevicePlatformDialog",
         [](DialogBase* d) {
             auto* p = dynamic_cast<LinkDevicePlatformDialog*>(d);
             return p && p->_title && p->_samePlatformButton && p->_anotherPlatformButton &&
                    p->_samePlatformChoiceButtonText && p->_anotherPlatformChoiceButtonText &&
                    p->_closeButton;
         }},
        {"LinkDeviceSamePlatformConfirmationDialog",
         [](DialogBase* d) {
             auto* c = dynamic_cast<LinkDeviceSamePlatformConfirmationDialog*>(d);
             // Both sides are listed in full: season, last save and the two amounts, once for the
             // remote save and once for the local one.
             return c && c->_remoteButton && c->_localButton && c->_cancelButton && c->_cancelButtonText &&
                    c->_remoteSeasonText && c->_remoteLastSaveText && c->_remoteZoltcoinAmount &&
                    c->_remoteLiquorAmount && c->_localSeasonText && c->_localLastSaveText &&
                    c->_localZoltcoinAmount && c->_localLiquorAmount;
         }},
        {"LinkDeviceSuccessDialog",
         [](DialogBase* d) {
             auto* s = dynamic_cast<LinkDeviceSuccessDialog*>(d);
             return s && s->_title && s->_content && s->_okButton && s->_okButtonText;
         }},
        {"LinkSamePlatformDialog",
         [](DialogBase* d) {
             auto* s = dynamic_cast<LinkSamePlatformDialog*>(d);
             return s && s->_title && s->_content && s->_okButton && s->_okButtonText;
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* dialog = OpenShipped<DialogBase>(scene, c.key);
        // An assertion ends the whole test, so the first blueprint that fails to open also keeps
        // the later cases from running.
        ASSERT_NE(dialog, nullptr) << c.key;
        EXPECT_TRUE(c.wired(dialog)) << c.key;
    }
}

// The notes close on their OK (or close) button; the flow's reload waits for that.
TEST(LinkDialogsTest, TheNotesCloseOnTheirButton) {
    struct Case {
        const char* key;
        // Returns the node to tap, as the closing button sits in a different field from one dialog
        // class to the next.
        std::function<Engine::Node*(DialogBase*)> button;
    };
    // These accessors use static_cast, which checks nothing: each key must give exactly the class
    // named beside it. The wiring test above verifies that pairing with dynamic_cast.
    const Case cases[] = {
        {"LinkDeviceGeneralDialog",
         [](DialogBase* d) { return static_cast<LinkDialogBase*>(d)->_closeButton->node(); }},
        {"LinkDeviceSuccessDialog",
         [](DialogBase* d) { return static_cast<LinkDeviceSuccessDialog*>(d)->_okButton->node(); }},
        {"LinkSamePlatformDialog",
         [](DialogBase* d) { return static_cast<LinkSamePlatformDialog*>(d)->_okButton->node(); }},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* dialog = OpenShipped<DialogBase>(scene, c.key);
        ASSERT_NE(dialog, nullptr) << c.key;
        // The handler captures this counter by reference, so it has to stay in scope until the
        // dialog has closed.
        int closings = 0;
        (void)dialog->onClosed.Subscribe([&](DialogBase*) { ++closings; }).Release();
        // The tap itself is asserted, so a button that could not be tapped is not mistaken for a
        // dialog that refused to close.
        ASSERT_TRUE(scene.input.Tap(c.button(dialog))) << c.key;
        // Exactly one: a dialog that announced its closing twice would pass a mere "was closed"
        // check.
        EXPECT_EQ(closings, 1) << c.key;
        // No frame is stepped in between, so the dialog has to leave the open list during the tap
        // itself.
        EXPECT_FALSE(Open(scene)) << c.key;
    }
}

// Runs in two halves. The inner block ends the first fake data manager and its scene before the
// second half creates a manager without texts, so the two never exist side by side.
TEST(LinkDialogsTest, TheTextsComeFromTheLoadedSettingsAndStayAsShippedWithoutThem) {
    {
        Testing::FakeDataManager data;
        // The texts must be in place before a dialog opens; nothing here tells an open dialog to
        // read them again.
        FillLinkTexts(data);
        Scene scene;
        auto* success = OpenShipped<LinkDeviceSuccessDialog>(scene, "LinkDeviceSuccessDialog");
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(Text(success->_title), "Link device");
        EXPECT_EQ(Text(success->_content), "Linked!");
        EXPECT_EQ(Text(success->_okButtonText), "Okay");
        // Opened in the same scene as the success dialog, which is still open. That does no harm,
        // as the checks read the parts through each dialog's own pointer.
        auto* platform = OpenShipped<LinkDevicePlatformDialog>(scene, "LinkDevicePlatformDialog");
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(Text(platform->_content), "Which?");
        EXPECT_EQ(Text(platform->_samePlatformChoiceButtonText), "Same");
        EXPECT_EQ(Text(platform->_anotherPlatformChoiceButtonText), "Other");
        auto* confirm = OpenShipped<LinkDeviceSamePlatformConfirmationDialog>(
            scene, "LinkDeviceSamePlatformConfirmationDialog");
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(Text(confirm->_content), "Pick");
        EXPECT_EQ(Text(confirm->_cancelButtonText), "Cancel");
        // Texts of an unfilled side: nobody has called SetRemoteContentDetails or
        // SetLocalContentDetails yet, so the season and the amount show question marks.
        EXPECT_EQ(Text(confirm->_remoteSeasonText), "Season ??");
        EXPECT_EQ(Text(confirm->_localLiquorAmount), "?");
    }
    Testing::FakeDataManager data;
    // Switched off before the dialogs open, so they find no settings to take their texts from.
    data.hasTexts = false;
    Scene scene;
    auto* success = OpenShipped<LinkDeviceSuccessDialog>(scene, "LinkDeviceSuccessDialog");
    ASSERT_NE(success, nullptr);
    // The settings in the first half say "Okay", so reading "OK" here tells the two sources apart.
    EXPECT_EQ(Text(success->_okButtonText), "OK") << "the blueprint's own label stays";
    auto* confirm = OpenShipped<LinkDeviceSamePlatformConfirmationDialog>(
        scene, "LinkDeviceSamePlatformConfirmationDialog");
    ASSERT_NE(confirm, nullptr);
    // Both sides start disabled, which is what keeps a player from choosing a save whose details
    // are not shown yet.
    EXPECT_FALSE(confirm->_remoteButton->interactable()) << "the blueprint's buttons start off too";
    EXPECT_FALSE(confirm->_localButton->interactable());
}

// Each button raises its own event once and closes the dialog, with or without
// a subscriber; a side cannot be chosen before it is filled.
TEST(LinkDialogsTest, TheInGameChoiceAnswersEachButtonOnceAndOnlyOnceFilled) {
    using Confirm = LinkDeviceSamePlatformConfirmationDialog;
    struct Case {
        const char* name;
        // A pointer to member, because every pass opens a new dialog and the button can only be
        // looked up once that dialog exists.
        Engine::ComponentReference<Engine::Button> Confirm::*button;
        // True for the two sides, which must be filled before they react; cancel works from the
        // start.
        bool needsFill;
        // How often each event is expected when there are subscribers. The "remote" row, for
        // instance, reads 0, 1, 0.
        int canceled, remote, local;
    };
    const Case cases[] = {
        {"cancel", &Confirm::_cancelButton, false, 1, 0, 0},
        {"remote", &Confirm::_remoteButton, true, 0, 1, 0},
        {"local", &Confirm::_localButton, true, 0, 0, 1},
    };
    // The second pass leaves all events without a handler: the counters stay at 0, and the dialog
    // must still close. Two passes over three buttons make six separate dialogs.
    for (const bool subscribed : {true, false}) {
        for (const Case& c : cases) {
            Testing::FakeDataManager data;
            Scene scene;
            auto* dialog = OpenShipped<Confirm>(scene, "LinkDeviceSamePlatformConfirmationDialog");
            ASSERT_NE(dialog, nullptr) << c.name;
            int canceled = 0, remote = 0, local = 0;
            if (subscribed) {
                (void)dialog->onCanceled.Subscribe([&] { ++canceled; }).Release();
                (void)dialog->onRemoteSelected.Subscribe([&] { ++remote; }).Release();
                (void)dialog->onLocalSelected.Subscribe([&] { ++local; }).Release();
            }
            Engine::Node* button = (dialog->*c.button)->node();
            if (c.needsFill) {
                // The result of this tap is ignored on purpose, since the button is still
                // disabled; only the absence of an effect matters.
                scene.input.Tap(button);
                // Without subscribers this sum is 0 in any case, so in that pass the check that
                // the dialog is still open carries the proof.
                EXPECT_EQ(remote + local, 0) << c.name << ": a side not yet filled";
                EXPECT_TRUE(Open(scene)) << c.name;
            }
            // After the season and the last save come the zoltcoin amount and then the liquor
            // amount: 40 and -1 here, 0 and 7 for the local side.
            dialog->SetRemoteContentDetails("Episode 3", "yesterday", 40, -1);
            dialog->SetLocalContentDetails("Episode 1", "today", 0, 7);
            // Neither a negative amount nor a zero is hidden or replaced; -1 is shown as "-1" and
            // 0 as "0".
            EXPECT_EQ(Text(dialog->_remoteLiquorAmount), "-1") << "every amount is written here";
            EXPECT_EQ(Text(dialog->_remoteSeasonText), "Episode 3");
            EXPECT_EQ(Text(dialog->_localZoltcoinAmount), "0");
            ASSERT_TRUE(scene.input.Tap(button)) << c.name;
            // All three counters are compared for every button, so one that also raised a
            // neighbour's event would fail. For "remote" with subscribers, the early tap adds
            // nothing and the tap after filling gives 0, 1, 0.
            EXPECT_EQ(canceled, subscribed ? c.canceled : 0) << c.name;
            EXPECT_EQ(remote, subscribed ? c.remote : 0) << c.name;
            EXPECT_EQ(local, subscribed ? c.local : 0) << c.name;
            EXPECT_FALSE(Open(scene)) << c.name;
            scene.driver.Step();
        }
    }
}

// The platform choice leaves closing to the flow; a callback that closes the
// dialog (as the flow does) ends the dialog's part in the tap.
TEST(LinkDialogsTest, ThePlatformChoiceCallsItsCallbackAndStaysUntilTheFlowClosesIt) {
    Testing::FakeDataManager data;
    Scene scene;
    auto* dialog = OpenShipped<LinkDevicePlatformDialog>(scene, "LinkDevicePlatformDialog");
    ASSERT_NE(dialog, nullptr);
    // Taken while the dialog is alive. The raw dialog pointer must not be used once the node is
    // destroyed, whereas this reference can still be asked and then reads as null.
    Engine::Ref<Engine::Node> node(dialog->node());
    int same = 0, another = 0;
    // The choices are plain callbacks set by assignment, so there is one handler for each and a
    // new one replaces the old.
    dialog->onSamePlatformChoiceSelected = [&] { ++same; };
    dialog->onAnotherPlatformChoiceSelected = [&, dialog] {
        ++another;
        dialog->onAnotherPlatformChoiceSelected = nullptr;  // the flow drops its handlers on close
        dialog->Close();
    };
    ASSERT_TRUE(scene.input.Tap(dialog->_samePlatformButton->node()));
    EXPECT_EQ(same, 1);
    EXPECT_TRUE(Open(scene)) << "the dialog waits for the flow";
    // Tapping the other button of the same dialog works only because the first choice left it open
    // and usable.
    ASSERT_TRUE(scene.input.Tap(dialog->_anotherPlatformButton->node()));
    EXPECT_EQ(another, 1);
    EXPECT_FALSE(Open(scene));
    // Closing takes the dialog off the open list at once; whether its node is gone is checked only
    // after a further frame.
    scene.driver.Step();
    EXPECT_FALSE(node.Get()) << "the closed dialog is gone";
}

}  // namespace link_dialogs_test
