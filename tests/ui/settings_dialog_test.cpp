// The settings dialog from its shipped blueprint: the sound switches (saved
// with the player and heard by the audio), the copied player id and its
// feedback, the Facebook buttons, the sign-up button under maintenance, the
// hand-over to help, the game-services account flow after the dialog closed,
// and the delete-account entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ports/RemoteConfigService.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/DeviceReset.h"
#include "engine/testing/RecordingAudioOutput.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "support/FakeDataManager.h"
#include "support/FakeFacebookSession.h"
#include "support/FakeGameController.h"
#include "support/FakeMaintenanceMode.h"
#include "support/FakeNativeSharing.h"
#include "support/FakePlatformSyncService.h"
#include "support/FakeRemoteConfigService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ConnectedDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameBasicDialog.h"
#include "ui/HelpDialog.h"
#include "ui/PlayerSoundSettings.h"
#include "ui/SettingsDialog.h"
#include "ui/TOSDialog.h"
#include "ui/ports/DeleteAccEvent.h"

namespace settings_dialog_test {

namespace {

using Moorfield::GenericStore::GenericStore;

// Reads a dialog blueprint from the content tree, reached by a path relative to the fixtures
// directory, and writes out only its "root" object as text. A file that can't be read gives an
// empty string, not an error, so the trouble first shows where a test checks the opened dialog for
// null.
std::string Shipped(const std::string& name) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Dialogs/" + name + ".asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

// One opened settings dialog with the fakes around it. The constructor clears the shared store,
// fills in texts, links and player, registers the blueprints, runs the caller's hook and opens the
// dialog last. The destructor puts the shared state back, so a test can build several scenes one
// after another, as the table tests do.
struct SettingsScene {
    ScreenTest::Scene scene;
    Testing::FakeDataManager data;
    Testing::FakeGameController game;
    Testing::FakePlatformSyncService sync;
    Testing::FakeMaintenanceMode maintenance;
    Testing::FakeNativeSharing clipboard;
    Testing::FakeFacebookSession facebook;
    // Addresses the game asked to open, in order. It must stay declared above the opener, because
    // members are initialised in declaration order and the opener writes here.
    std::vector<std::string> opened;
    // Swaps in an opener that records and keeps the one it replaced for the destructor. The lambda
    // holds this scene's address, so the old opener has to be back before the scene is gone.
    Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    SettingsDialog* dialog = nullptr;

    // The hook runs once the player, texts and blueprints are in place but before the dialog
    // opens. Anything the dialog reads while it is set up has to be changed there; a change made
    // after construction is only seen by what the dialog looks up later. An empty hook is skipped.
    explicit SettingsScene(const std::function<void(SettingsScene&)>& before = {}) {
        // The store and the preferences outlive a scene, so they are cleared on the way in as well
        // as on the way out. An id left over from elsewhere would change the copied text and the
        // account flow.
        GenericStore::instance().Reset();
        Engine::Prefs::DeleteKey("game_services_id");
        Engine::Prefs::DeleteKey(GenericStore::KEY_LOAD_USING_GAME_SERVICES_ID);
        // Only the texts the tests compare or need are filled in. The {0} takes the id, so the
        // player below is labelled "Player: p-1".
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_settingsDialogTitle": {"_text": "Settings"},
            "_settingsDialogUserIDLabel": {"_text": "Player: {0}"},
            "_settingsDialogGameServicesIDLabel": {"_text": "Services: {0}"},
            "_settingsDialogCopyIDToClipboardButton": {"_text": "Copy"},
            "_settingsDialogCopyIDToClipboardSuccessFeedback": {"_text": "Copied!"},
            "_signInTitle": {"_text": "Sign in"}, "_connectedTitle": {"_text": "Connected"}})"));
        data.configuration.facebookUrl = "https://social.example/page";
        data.configuration.androidMoreGamesUrl = "https://games.example/android";
        data.configuration.pcMoreGamesUrl = "https://games.example/pc";
        game.user = std::make_shared<User>();
        game.user->SetPlayerId("p-1");
        game.Install();
        scene.AddDialog("SettingsDialog", Shipped("SettingsDialog"));
        scene.AddDialog("SignInDialog", Shipped("SignInDialog"));
        scene.AddDialog("ConnectedDialog", Shipped("ConnectedDialog"));
        // Help is only opened and closed here, so a bare node with the dialog component stands for
        // it and none of its parts are wired.
        scene.AddDialog("HelpDialog", R"({"name": "HelpDialog", "components": [
            {"$type": "RectTransform"}, {"$type": "HelpDialog"}]})");
        if (before)
            before(*this);
        dialog = Open();
    }
    // This body runs before the members are destroyed, so the fakes still exist while the shared
    // state is put back. The device reset belongs here because the links test changes the platform
    // and does not restore it itself.
    ~SettingsScene() {
        Engine::Application::SetUrlOpener(previous);
        Engine::Prefs::DeleteKey("game_services_id");
        Engine::Prefs::DeleteKey(GenericStore::KEY_LOAD_USING_GAME_SERVICES_ID);
        GenericStore::instance().Reset();
        Engine::Testing::ResetDevice();
    }

    // Opening and Setup are two steps, and a dialog that did not open is returned as null without
    // a Setup call. The dialog member is not updated here, so a test that opens the settings again
    // has to use the returned pointer.
    SettingsDialog* Open() {
        auto* settings = scene.Open<SettingsDialog>("SettingsDialog");
        if (settings != nullptr)
            settings->Setup();
        return settings;
    }
    std::shared_ptr<UserData> player() { return game.user->userData(); }
    // An unwired reference gives false instead of being dereferenced, so a missing button fails
    // the test's assertion and does not crash the run.
    bool Tap(const Engine::ComponentReference<Engine::Button>& button) {
        return button && scene.input.Tap(button->node());
    }
    std::string CopyLabel() { return dialog->_copyIDToClipboardButtonText->text(); }
    // Looks among the dialogs open now, by type. The tests also use a null result as proof that a
    // dialog has gone.
    template <class T>
    T* Dialog() {
        return scene.screens->GetDialog<T>();
    }
};

// The audio controller is shared by the whole process and is handed the address of a local
// settings object. It is reset before use to start from a known state, and again at the end
// because that object does not outlive the test.
TEST(SettingsDialogTest, TheSwitchesFlipTheSavedSettingsShowTheirMarksAndReachTheAudio) {
    Engine::Testing::RecordingAudioOutput output;
    // Music is switched off before the dialog opens, so the first checks cover the marks as drawn
    // from saved settings: one shown for music, none for sound.
    SettingsScene s([](SettingsScene& s) { s.player()->SetMusicOn(false); });
    ASSERT_NE(s.dialog, nullptr);
    PlayerSoundSettings sound;
    GameAudioController& audio = GameAudioController::shared();
    audio.Reset();
    audio.Setup(&sound);
    auto loop = std::make_shared<Engine::AudioClip>();
    loop->name = "Loop";
    loop->metadata["length"] = 60.0;
    audio.PlayBackgroundMusic(loop, 0.8f);
    ASSERT_NE(Engine::SoundKit::instance().backgroundMusic(), nullptr);
    // Switched-off music still plays, at volume 0. That is why the track must exist here, and why
    // the tap below can bring it from 0 to 0.8 without starting the loop again.
    EXPECT_EQ(Engine::SoundKit::instance().backgroundMusic()->volume(), 0);
    EXPECT_TRUE(s.dialog->_musicOFF->activeSelf());
    EXPECT_FALSE(s.dialog->_soundOFF->activeSelf());

    ASSERT_TRUE(s.Tap(s.dialog->_musicButton));
    EXPECT_TRUE(s.player()->musicOn());
    EXPECT_FALSE(s.dialog->_musicOFF->activeSelf());
    EXPECT_FLOAT_EQ(Engine::SoundKit::instance().backgroundMusic()->volume(), 0.8f);

    ASSERT_TRUE(s.Tap(s.dialog->_soundButton));
    EXPECT_FALSE(s.player()->sfxOn());
    EXPECT_FALSE(audio.sfxOn());
    EXPECT_TRUE(s.dialog->_soundOFF->activeSelf());
    // A second tap takes music back to off, so the same track drops from 0.8 to 0. The switch has
    // to work in both directions on one open dialog.
    EXPECT_TRUE(s.Tap(s.dialog->_musicButton));
    EXPECT_EQ(Engine::SoundKit::instance().backgroundMusic()->volume(), 0);
    audio.Reset();
}

// Without a game services id the bare player id is copied, "p-1". With one, both ids are copied
// with their names. The label on the dialog shows the player id in both cases.
TEST(SettingsDialogTest, TheCopiedIdNamesTheGameServicesAccountWhenThereIsOne) {
    struct Case {
        std::string gameServicesId, copied;
    };
    const Case cases[] = {{"", "p-1"}, {"gs-9", "playerId=p-1 gameServicesId=gs-9"}};
    for (const Case& c : cases) {
        // The empty case stores nothing at all, so it runs on the store as the scene's reset left
        // it.
        SettingsScene s([&](SettingsScene&) {
            if (!c.gameServicesId.empty())
                GenericStore::instance().SetGameServicesID(c.gameServicesId);
        });
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_EQ(s.dialog->_userIDLabelText->text(), "Player: p-1");
        ASSERT_TRUE(s.Tap(s.dialog->_userIDButton));
        // The whole list is compared, so a tap that copied twice would fail as well as one that
        // copied the wrong text.
        EXPECT_EQ(s.clipboard.copied, (std::vector<std::string>{c.copied}));
    }
}

TEST(SettingsDialogTest, ASecondCopyWithinTheFeedbackShowsItForAFullTimeAgainThenFadesBack) {
    SettingsScene s;
    ASSERT_NE(s.dialog, nullptr);
    // Taken before the first press, since later the label's colour may be partway through a fade.
    const Engine::Color original = s.dialog->_copyIDToClipboardButtonText->color;
    s.dialog->HandleUserIDPressed();
    EXPECT_EQ(s.CopyLabel(), "Copied!");
    for (int i = 0; i < 36; ++i)  // 0.6 s at 60 frames a second
        s.scene.driver.StepFrame(1.0 / 60);
    s.dialog->HandleUserIDPressed();
    for (int i = 0; i < 54; ++i)  // 0.9 s: past the first press's second, within the second's
        s.scene.driver.StepFrame(1.0 / 60);
    EXPECT_EQ(s.CopyLabel(), "Copied!");
    for (int i = 0; i < 12; ++i)
        s.scene.driver.StepFrame(1.0 / 60);
    EXPECT_EQ(s.CopyLabel(), "Copy");
    // About 0.1 s after the text changed back, the label must still be more transparent than it
    // was at the start, which shows that it fades in and does not jump.
    EXPECT_LT(s.dialog->_copyIDToClipboardButtonText->color.a, original.a);
    for (int i = 0; i < 40; ++i)
        s.scene.driver.StepFrame(1.0 / 60);
    // Another 40 frames, about 0.67 s, must finish the fade. The comparison is exact, so it has to
    // land on the colour from before the first press, even though the second press interrupted the
    // feedback.
    EXPECT_EQ(s.dialog->_copyIDToClipboardButtonText->color, original);
}

// Until the connect reward has been received the connect button shows, logged in or not. After
// that the log-in decides: friends when logged out, log-out when logged in. Each row therefore
// expects exactly one button.
TEST(SettingsDialogTest, TheFacebookButtonsFollowTheConnectRewardAndTheLogIn) {
    struct Case {
        bool rewardReceived, loggedIn;
        bool connect, friends, logout;
    };
    const Case cases[] = {
        {false, false, true, false, false},
        {false, true, true, false, false},
        {true, false, false, true, false},
        {true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SettingsScene s([&](SettingsScene& s) {
            s.player()->facebookConnectState()->SetCreditReceived(c.rewardReceived);
            s.facebook.loggedIn = c.loggedIn;
        });
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_EQ(s.dialog->_facebookConnectButton->activeSelf(), c.connect)
            << c.rewardReceived << c.loggedIn;
        EXPECT_EQ(s.dialog->_facebookFriendsButton->activeSelf(), c.friends)
            << c.rewardReceived << c.loggedIn;
        EXPECT_EQ(s.dialog->_facebookLogoutButton->activeSelf(), c.logout) << c.rewardReceived << c.loggedIn;
    }
}

// A build without the social sign-in has no session: its buttons would lead
// nowhere, so none of them shows, whatever the record says.
TEST(SettingsDialogTest, NoFacebookButtonShowsWithoutASocialSession) {
    for (const bool rewardReceived : {false, true}) {
        SettingsScene s([&](SettingsScene& s) {
            s.player()->facebookConnectState()->SetCreditReceived(rewardReceived);
            // The session is removed in the hook, before the dialog opens, because the buttons are
            // checked as they stand right after opening.
            FacebookSession::SetInstance(nullptr);
        });
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_FALSE(s.dialog->_facebookConnectButton->activeSelf()) << rewardReceived;
        EXPECT_FALSE(s.dialog->_facebookFriendsButton->activeSelf()) << rewardReceived;
        EXPECT_FALSE(s.dialog->_facebookLogoutButton->activeSelf()) << rewardReceived;
    }
}

TEST(SettingsDialogTest, AFacebookButtonIsSetUpEachTimeItIsSwitchedOn) {
    SettingsScene s;
    ASSERT_NE(s.dialog, nullptr);
    // The counter is attached to the button's node after the scene has opened the dialog, so only
    // the three calls below are counted. On, off, on must give 2: switching off does not set the
    // button up, and switching on again does so anew.
    auto* button = s.dialog->_facebookLogoutButton->AddComponent<Testing::CountingFacebookButton>();
    s.dialog->EnableFacebookLogoutButton(true);
    s.dialog->EnableFacebookLogoutButton(false);
    s.dialog->EnableFacebookLogoutButton(true);
    EXPECT_EQ(button->setups, 2);
}

TEST(SettingsDialogTest, MaintenanceHidesTheSignUpButtonWhileItLasts) {
    // The sign-up button needs a uid in the store as well as no maintenance, so one is stored
    // before the dialog opens.
    SettingsScene s([](SettingsScene&) { GenericStore::instance().SetUid("u-1"); });
    ASSERT_NE(s.dialog, nullptr);
    Engine::Node* signUp = s.dialog->_emailSignupButton->node();
    EXPECT_TRUE(signUp->activeSelf());
    // Nothing asks the dialog to refresh here. It has to notice maintenance starting and ending by
    // itself while it stays open.
    s.maintenance.Set(true);
    EXPECT_FALSE(signUp->activeSelf());
    s.maintenance.Set(false);
    EXPECT_TRUE(signUp->activeSelf());
    // For the uid the test calls the refresh itself after emptying it. The button then hides
    // although maintenance is over, so the two conditions count separately.
    GenericStore::instance().SetUid("");
    s.dialog->UpdateEmailSignUpButton();
    EXPECT_FALSE(signUp->activeSelf());
}

TEST(SettingsDialogTest, TheLinksOpenTheConfiguredPagesForThePlatform) {
    struct Case {
        Engine::RuntimePlatform platform;
        std::string moreGames;
    };
    const Case cases[] = {{Engine::RuntimePlatform::Android, "https://games.example/android"},
                          {Engine::RuntimePlatform::WindowsPlayer, "https://games.example/pc"}};
    for (const Case& c : cases) {
        SettingsScene s;
        ASSERT_NE(s.dialog, nullptr);
        // The platform changes after the dialog has opened, so the page for more games must be
        // chosen at the tap and not remembered from the setup.
        Engine::Device::facts().platform = c.platform;
        ASSERT_TRUE(s.Tap(s.dialog->_moreGamesButton));
        ASSERT_TRUE(s.Tap(s.dialog->_facebookPageButton));
        // The order matters: more games was tapped first, then the social page. Opening a link
        // leaves the dialog open, which is also what lets the second tap land.
        EXPECT_EQ(s.opened, (std::vector<std::string>{c.moreGames, "https://social.example/page"}));
        EXPECT_FALSE(s.dialog->isClosed());
    }
}

TEST(SettingsDialogTest, HelpReplacesTheSettingsWithoutTheCloseSoundAndHandsBackWhenItCloses) {
    SettingsScene s;
    ASSERT_NE(s.dialog, nullptr);
    int closeSounds = 0;
    // The current frame is copied and only its close sound replaced, so its other hooks keep
    // working while closings are counted.
    DialogFrame frame = DialogFrame::current();
    frame.playCloseSound = [&] { ++closeSounds; };
    DialogFrame::Install(frame);
    // The tap may destroy the dialog, so it is watched through a reference that can turn null. The
    // check below accepts either a destroyed dialog or one marked closed.
    Engine::Ref<SettingsDialog> settings = s.dialog;
    ASSERT_TRUE(s.Tap(s.dialog->_helpButton));
    EXPECT_TRUE(settings.Get() == nullptr || settings->isClosed());
    EXPECT_EQ(closeSounds, 0);
    s.scene.driver.Step(5);
    auto* help = s.Dialog<HelpDialog>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(s.Dialog<SettingsDialog>(), nullptr);
    help->Close();
    s.scene.driver.Step(5);
    // The settings that come back are looked up afresh, since the scene's own pointer belongs to
    // the dialog that closed. The title check shows that the returning dialog has been filled in,
    // not merely opened.
    auto* again = s.Dialog<SettingsDialog>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->_title->text(), "Settings");
    EXPECT_EQ(s.Dialog<HelpDialog>(), nullptr);
    // The installed frame refers to the local counter, so it is replaced before that counter goes
    // out of scope.
    DialogFrame::Install({});
}

// The connected box needs both flags: a player whose data loads by the game services id and who is
// signed in now. With either one missing the sign-in box opens instead.
TEST(SettingsDialogTest, TheGameServicesButtonOpensTheConnectedBoxOnlyForALinkedSignedInPlayer) {
    struct Case {
        bool loadsByGameServices, signedIn;
        const char* opened;
    };
    const Case cases[] = {
        {true, true, "ConnectedDialog"}, {true, false, "SignInDialog"}, {false, true, "SignInDialog"}};
    for (const Case& c : cases) {
        SettingsScene s([&](SettingsScene& s) {
            GenericStore::instance().SetLoadDataUsingGameServiceID(c.loadsByGameServices);
            s.sync.signedIn = c.signedIn;
        });
        ASSERT_NE(s.dialog, nullptr);
        s.dialog->HandleGameServicesButtonPressed();
        EXPECT_TRUE(s.dialog->isClosed());
        s.scene.driver.Step(5);
        // Exactly one dialog may be open after the steps, so the settings must be gone and only
        // one box may have taken their place. An opened dialog's node carries its blueprint's name
        // with "(Clone)" added, hence the suffix in the comparison.
        ASSERT_EQ(s.scene.screens->openDialogs().size(), 1u) << c.opened;
        EXPECT_EQ(s.scene.screens->openDialogs()[0]->node()->name(), std::string(c.opened) + "(Clone)");
    }
}

// The button closes the settings and opens the sign-in box, whose OK starts the authentication.
// The answer comes only after the settings dialog is gone, so the rest of the flow can't depend on
// that dialog being alive. Success is passed on to the sync and ends in the connected box; failure
// stops after "authenticate".
TEST(SettingsDialogTest, ASignInFinishedAfterTheDialogClosedStillLinksAndShowsTheConnectedBox) {
    for (bool failed : {false, true}) {
        SettingsScene s;
        ASSERT_NE(s.dialog, nullptr);
        s.dialog->HandleGameServicesButtonPressed();
        s.scene.driver.Step(5);
        // The box is found by its component type, since the SignInDialog blueprint carries a
        // GameBasicDialog.
        auto* signIn = s.Dialog<GameBasicDialog>();
        ASSERT_NE(signIn, nullptr);
        EXPECT_EQ(signIn->_title->text(), "Sign in");
        ASSERT_TRUE(s.scene.input.Tap(signIn->_okButton->node()));
        EXPECT_EQ(s.sync.calls, (std::vector<std::string>{"authenticate"}));
        s.scene.driver.Step(2);  // the settings dialog is gone by now
        s.sync.authStatus.Invoke(!failed, failed ? "cancelled" : "");
        s.sync.authStatus.Invoke(!failed, failed ? "cancelled" : "");  // heard once
        // The failed run makes no further sync call, so there may be no completion to run.
        if (s.sync.lastCompletion)
            s.sync.lastCompletion();
        s.scene.driver.Step(5);
        if (failed) {
            EXPECT_EQ(s.sync.calls, (std::vector<std::string>{"authenticate"}));
            EXPECT_EQ(s.Dialog<ConnectedDialog>(), nullptr);
        } else {
            EXPECT_EQ(s.sync.calls, (std::vector<std::string>{"authenticate", "auth response: success"}));
            ASSERT_NE(s.Dialog<ConnectedDialog>(), nullptr);
        }
    }
}

// A setting that is absent counts as switched off, like one that says false.
TEST(SettingsDialogTest, TheDeleteEntryReactsOnlyWhileAccountDeletionIsSwitchedOn) {
    struct Case {
        const char* settings;  // the remote "AccountDeletion" setting, or none
        bool reacts;
    };
    const Case cases[] = {
        {R"({"isEnabled": true})", true}, {R"({"isEnabled": false})", false}, {nullptr, false}};
    for (const Case& c : cases) {
        // Declared before the scene so that the setting is in place when the dialog opens and the
        // service outlives the dialog that reads it.
        Testing::FakeRemoteConfigService remote;
        if (c.settings != nullptr)
            remote.settings["AccountDeletion"] = Engine::ParseJson(c.settings);
        SettingsScene s;
        ASSERT_NE(s.dialog, nullptr);
        int raised = 0;
        // Kept in a named variable so that the subscription lasts through the tap; it ends with
        // this round of the loop, as does the counter it refers to.
        auto subscription = Features::AccountDeletion::DeleteAccEvent::OnDeleteAccSettingsClicked().Subscribe(
            [&] { ++raised; });
        // The button is visible in all three cases. With no availability hook installed, the
        // setting decides only whether a tap raises the event.
        EXPECT_TRUE(s.dialog->_deleteButton->node()->activeInHierarchy());
        s.scene.input.Tap(s.dialog->_deleteButton->node());
        EXPECT_EQ(raised, c.reacts ? 1 : 0) << (c.settings ? c.settings : "none");
    }
}

}  // namespace

namespace {

TEST(SettingsDialogTest, LinkDeviceShowsOnlyWhereThePlatformSyncCanRunIt) {
    SettingsScene online;
    ASSERT_NE(online.dialog, nullptr);
    EXPECT_TRUE(online.dialog->_linkDeviceButton->node()->activeSelf());
    // The first dialog is closed and given a few frames to go before the service is taken away, so
    // the second one is opened and set up without it.
    online.dialog->Close();
    online.scene.driver.Step(5);
    // Offline the game has no platform sync: the button would do nothing.
    IPlatformSyncService::SetInstance(nullptr);
    SettingsDialog* offline = online.Open();
    ASSERT_NE(offline, nullptr);
    EXPECT_FALSE(offline->_linkDeviceButton->node()->activeSelf());
    // The fake goes back in before the scene is torn down, so the missing service is confined to
    // the second dialog.
    IPlatformSyncService::SetInstance(&online.sync);
}

// The inner block ends the first scene before the second is built. Both replace the same
// process-wide state, so they must not overlap.
TEST(SettingsDialogTest, ALinkWithoutAPageIsHiddenAndTheSubscriptionRowNeedsItsPage) {
    {
        SettingsScene s;
        ASSERT_NE(s.dialog, nullptr);
        // The scene's configuration has the social page and the more-games pages only.
        EXPECT_TRUE(s.dialog->_facebookPageButton->node()->activeSelf());
        EXPECT_TRUE(s.dialog->_moreGamesButton->node()->activeSelf());
        EXPECT_FALSE(s.dialog->_twitterButton->node()->activeSelf());
        EXPECT_FALSE(s.dialog->_instagramButton->node()->activeSelf());
        EXPECT_FALSE(s.dialog->_rewardsButton->node()->activeSelf());
        // This one is checked through its parents, because hiding the row leaves the button's own
        // flag as it was. The other links are checked on the button's node itself.
        EXPECT_FALSE(s.dialog->_manageSubscriptionButton->node()->activeInHierarchy());
    }
    // The two pages are added in the hook because whether a link shows is checked straight after
    // opening.
    SettingsScene s([](SettingsScene& scene) {
        scene.data.configuration.signUpUrl = "https://rewards.example/";
        scene.data.configuration.androidManageSubscriptionUrl = "https://store.example/subscriptions";
    });
    ASSERT_NE(s.dialog, nullptr);
    EXPECT_TRUE(s.dialog->_rewardsButton->node()->activeSelf());
    EXPECT_TRUE(s.dialog->_manageSubscriptionButton->node()->activeInHierarchy());
    ASSERT_TRUE(s.Tap(s.dialog->_rewardsButton));
    EXPECT_EQ(s.opened, (std::vector<std::string>{"https://rewards.example/"}));
}

// The configured addresses are set to pages that must not be opened. The expected ones are built
// from the terms dialog's own constants, so the two dialogs can't drift apart unnoticed.
TEST(SettingsDialogTest, TheTermsAndPrivacyButtonsOpenTheBootsTermsPages) {
    SettingsScene s([](SettingsScene& scene) {
        // What the configuration says does not lead the legal pages elsewhere.
        scene.data.configuration.tosUrl = "https://elsewhere.example/terms";
        scene.data.configuration.privacyPolicyUrl = "https://elsewhere.example/privacy";
    });
    ASSERT_NE(s.dialog, nullptr);
    ASSERT_TRUE(s.Tap(s.dialog->_termsOfServiceButton));
    ASSERT_TRUE(s.Tap(s.dialog->_privacyPolicyButton));
    EXPECT_EQ(s.opened,
              (std::vector<std::string>{std::string(TOSDialog::kLegalSiteRoot) + TOSDialog::kTermsPath,
                                        std::string(TOSDialog::kLegalSiteRoot) + TOSDialog::kPrivacyPath}));
}

// The entry shows only when the deletion dialog ships and the remote setting is on, which is true
// of the last row alone. With an availability hook installed, a setting that is off hides the
// button.
TEST(SettingsDialogTest, WhereTheDeletionDialogDoesNotShipTheDeleteEntryIsHidden) {
    struct Case {
        bool ships;
        bool switchedOn;
        bool shown;
    };
    const Case cases[] = {
        {false, true, false}, {false, false, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        // The hook is static and outlives the loop round, so it copies the flag instead of
        // referring to the case. Clearing it after the loop gives later tests the dialog without a
        // hook again.
        SettingsDialog::accountDeletionAvailable() = [ships = c.ships] { return ships; };
        Testing::FakeRemoteConfigService remote;
        remote.settings["AccountDeletion"] =
            Engine::ParseJson(c.switchedOn ? R"({"isEnabled": true})" : R"({"isEnabled": false})");
        SettingsScene s;
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_EQ(s.dialog->_deleteButton->node()->activeSelf(), c.shown) << c.ships << c.switchedOn;
    }
    SettingsDialog::accountDeletionAvailable() = nullptr;
}

TEST(SettingsDialogTest, TheCloseButtonClosesTheDialog) {
    SettingsScene s;
    ASSERT_NE(s.dialog, nullptr);
    ASSERT_TRUE(s.Tap(s.dialog->_closeButton));
    // The list of open dialogs is read one step after the tap, which gives the close a frame to
    // complete.
    s.scene.driver.Step();
    EXPECT_TRUE(s.scene.screens->openDialogs().empty());
}

}  // namespace

}  // namespace settings_dialog_test
