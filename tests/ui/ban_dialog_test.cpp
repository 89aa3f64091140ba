// The ban dialog: the support link it builds from the device and the account,
// the contact button, a missing link root, and a back key that does nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/WebForm.h"
#include "engine/testing/DeviceReset.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeStoreService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/BanDialog.h"

namespace ban_dialog_test {

namespace {

using Moorfield::GenericStore::GenericStore;

// Takes the "root" part of the shipped asset and writes it back as text, because AddDialog expects
// a JSON string that it parses again. A file that cannot be read gives an empty string.
std::string ShippedBanDialog() {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Dialogs/BanDialog.asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

// Prepares the global state the ban dialog reads (device facts, preferences, store, link opener),
// then opens the shipped dialog. Tests must check dialog for null, since a constructor cannot
// report a failed opening.
struct BanScene {
    ScreenTest::Scene scene;
    Testing::FakeApplicationVersion version{"2.4.1"};
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<Testing::FakeStoreService> local = std::make_shared<Testing::FakeStoreService>(false);
    std::vector<std::string> opened;
    // SetUrlOpener returns the opener it replaces, which is kept for the destructor. The lambda
    // writes to opened through this, so opened is declared first and the scene must not be moved.
    Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    BanDialog* dialog = nullptr;

    BanScene() {
        GenericStore& store = GenericStore::instance();
        store.Reset();
        // An id left over from earlier would add a gameServiceId part to the link and break the
        // exact comparisons.
        Engine::Prefs::DeleteKey("game_services_id");
        Engine::Device::facts().deviceModel = "Pixel 9";
        Engine::Device::facts().operatingSystem = "Android 15";
        // The ampersand is deliberate: unescaped it would split the query, so the link must carry
        // it as "p%261".
        user->SetPlayerId("p&1");
        local->root = std::make_shared<Moorfield::GenericStore::GSObject>();
        local->root->SetProperty(Moorfield::GenericStore::GSObjectPtr(user), "user");
        store.SetConnectivityCheck([] { return false; });
        store.AddStoreService(local);
        store.Initialize();
        bool loaded = false;
        // The device copy's service completes at once, on this thread.
        store.LoadSync([&](auto, auto) { loaded = true; }, Moorfield::GenericStore::StoreServiceType::Local);
        // EXPECT is used because a fatal ASSERT returns from the function, which does not compile
        // in a constructor.
        EXPECT_TRUE(loaded);
        scene.AddDialog("BanDialog", ShippedBanDialog());
        dialog = scene.Open<BanDialog>("BanDialog");
    }
    // Undoes the process-wide changes. The body runs before the members are destroyed, so the
    // opener that captures this is replaced while opened still exists.
    ~BanScene() {
        Engine::Application::SetUrlOpener(previous);
        Engine::Prefs::DeleteKey("game_services_id");
        GenericStore::instance().Reset();
        Engine::Testing::ResetDevice();
    }
};

// The part shared by the expected links, with spaces escaped as "+" and "&" as "%26". It stops
// right after "platform=", so a case only has to append its own ending.
const char* kDevicePart = "?deviceModel=Pixel+9&deviceOS=Android+15&version=2.4.1&platformId=p%261&platform=";

TEST(BanDialogTest, TheSupportLinkCarriesTheDeviceTheAccountAndWhatThePlayerBought) {
    struct Case {
        Engine::RuntimePlatform platform;
        bool editor;
        std::string gameServicesId;
        bool purchased;
        // Expected text after "platform=", beginning with the platform's value.
        std::string tail;
    };
    // The rows fix several rules: the editor flag wins over the Android platform, a platform
    // outside the known ones leaves the value empty, and the services id comes before the purchase
    // mark. "g 7/x" must become "g+7%2fx", with lower-case hex digits.
    const Case cases[] = {
        {Engine::RuntimePlatform::Android, false, "", true, "android&mvp=yes"},
        {Engine::RuntimePlatform::IPhonePlayer, false, "", false, "ios"},
        {Engine::RuntimePlatform::Android, true, "", false, "editor"},
        {Engine::RuntimePlatform::LinuxPlayer, false, "", false, ""},
        {Engine::RuntimePlatform::Android, false, "g 7/x", false, "android&gameServiceId=g+7%2fx"},
        {Engine::RuntimePlatform::IPhonePlayer, false, "g1", true, "ios&gameServiceId=g1&mvp=yes"},
    };
    for (const Case& c : cases) {
        // A new scene for each row, since its destructor deletes the stored services id that would
        // otherwise reach the next row.
        BanScene s;
        ASSERT_NE(s.dialog, nullptr);
        s.dialog->_zenDeskURL = "https://desk.example/ban";
        // The facts change after the dialog is open, so the link has to be built when it is asked
        // for.
        Engine::Device::facts().platform = c.platform;
        Engine::Device::facts().isEditor = c.editor;
        if (!c.gameServicesId.empty())
            GenericStore::instance().SetGameServicesID(c.gameServicesId);
        s.user->SetPurchased(c.purchased);
        EXPECT_EQ(s.dialog->GetZenDeskUrl(), std::string("https://desk.example/ban") + kDevicePart + c.tail)
            << c.tail;
    }
}

TEST(BanDialogTest, WithoutAUserRecordOrWithoutSaveDataTheLinkStillNamesThePlayer) {
    for (bool loaded : {true, false}) {
        BanScene s;
        ASSERT_NE(s.dialog, nullptr);
        GenericStore& store = GenericStore::instance();
        // Two different gaps: either the save data is there with a null user in it, or the store
        // has been reset and holds no save data.
        if (loaded) {
            store.data()->SetProperty(Moorfield::GenericStore::GSObjectPtr(), "user");
        } else {
            store.Reset();
        }
        s.dialog->_zenDeskURL = "https://desk.example/ban";
        const std::string url = s.dialog->GetZenDeskUrl();
        // A freshly made User supplies the expected id, so the check relies on a new record in the
        // dialog giving the same id as this one.
        const std::string id = User().playerId();
        ASSERT_FALSE(id.empty());
        EXPECT_NE(url.find("&platformId=" + Engine::WebForm::Escape(id) + "&platform=android"),
                  std::string::npos)
            << url;
        // The replacement record can only be kept when there is save data to hold it, so the reset
        // case is not checked for it.
        if (loaded) {
            const auto stored = store.Get<std::shared_ptr<User>>("user");
            EXPECT_NE(stored, nullptr) << "the new record is kept under \"user\"";
        }
    }
}

TEST(BanDialogTest, TheContactButtonOpensTheLinkOnlyWhenTheRootIsSet) {
    for (bool configured : {true, false}) {
        BanScene s;
        ASSERT_NE(s.dialog, nullptr);
        s.dialog->_zenDeskURL = configured ? "https://desk.example/ban" : "";
        // The tap goes through the input system to the button's node, so the wiring in the shipped
        // blueprint is tested along with the handler.
        ASSERT_TRUE(s.scene.input.Tap(s.dialog->_contactBtn->node()));
        if (configured) {
            EXPECT_EQ(s.opened, (std::vector<std::string>{std::string("https://desk.example/ban") +
                                                          kDevicePart + "android"}));
        } else {
            EXPECT_TRUE(s.opened.empty());
            EXPECT_TRUE(s.scene.log.Contains(Engine::LogType::Error,
                                             "The URL of ZenDesk for Ban Tool is not configured, please "
                                             "check the BanDialog in Loading scene"));
        }
        // Holds in both rounds: neither opening the link nor the missing root may close the ban
        // dialog.
        EXPECT_FALSE(s.dialog->isClosed());
    }
}

TEST(BanDialogTest, TheBackKeyLeavesItOpen) {
    BanScene s;
    ASSERT_NE(s.dialog, nullptr);
    // A Ref is held so that a dialog destroyed by the back key can be detected as null below,
    // where a raw pointer would dangle.
    Engine::Ref<BanDialog> dialog = s.dialog;
    s.scene.input.BackKey();
    // Gives a closing that takes a few frames the time to show before the checks.
    s.scene.driver.Step(3);
    ASSERT_NE(dialog.Get(), nullptr);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(s.scene.screens->openDialogs().size(), 1u);
}

}  // namespace

}  // namespace ban_dialog_test
