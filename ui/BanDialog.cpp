/*
 * Builds a support link from device, version and player data and opens it when the contact button
 * is pressed. Start connects the button, the handler asks GetZenDeskUrl for the link, and an empty
 * result means nothing is opened. The link is built anew on each press, so it carries the values
 * of that moment.
 */
#include "ui/BanDialog.h"

#include <memory>

#include "app/ApplicationVersion.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/WebForm.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "ui/DialogParts.h"

namespace {

std::string Escape(const std::string& text) {
    return Engine::WebForm::Escape(text);
}

// The editor test comes first, so an editor run reports "editor" whatever platform it is set to.
// Other platforms give an empty name, which leaves "&platform=" without a value.
std::string PlatformName(const Engine::DeviceFacts& device) {
    if (device.isEditor)
        return "editor";
    if (device.platform == Engine::RuntimePlatform::Android)
        return "android";
    if (device.platform == Engine::RuntimePlatform::IPhonePlayer)
        return "ios";
    return {};
}

}  // namespace

void BanDialog::Start() {
    _contactClick = DialogParts::OnClick(_contactBtn, [this] { HandleContactClicked(); });
}

void BanDialog::HandleContactClicked() {
    const std::string url = GetZenDeskUrl();
    if (!url.empty())
        Engine::Application::OpenURL(url);
}

std::string BanDialog::GetZenDeskUrl() {
    const Engine::DeviceFacts& device = Engine::Device::facts();
    const std::string version = ApplicationVersion::instance ? ApplicationVersion::instance->version() : "";
    // The query brings its own "?", so the link root must not already contain one. Values are
    // escaped one by one, which keeps an "&" or a space in a device name from splitting the query.
    std::string query = "?deviceModel=" + Escape(device.deviceModel) +
                        "&deviceOS=" + Escape(device.operatingSystem) + "&version=" + Escape(version) + "&";

    auto& store = Moorfield::GenericStore::GenericStore::instance();
    // A banned player may never have had a user record, and a load that ended
    // in the ban may have left the store without data; the link still needs
    // the device's player id, which a fresh record gives.
    std::shared_ptr<User> user = std::make_shared<User>();
    if (store.data() != nullptr)
        user = store.Get<std::shared_ptr<User>>([user] { return user; }, "user");
    query += "platformId=" + Escape(user->playerId()) + "&platform=" + Escape(PlatformName(device));
    // Optional parts are left out altogether when they do not apply. A purchaser on ios with id 7
    // and no game services id ends with "platformId=7&platform=ios&mvp=yes".
    if (const std::string gameServicesId = store.gameServicesID(); !gameServicesId.empty())
        query += "&gameServiceId=" + Escape(gameServicesId);
    if (user->purchased())
        query += "&mvp=yes";

    // This test follows the store lookup, so the lookup runs even when no link is returned.
    if (_zenDeskURL.empty()) {
        Engine::Log(
            Engine::LogType::Error,
            "The URL of ZenDesk for Ban Tool is not configured, please check the BanDialog in Loading scene");
        return {};
    }
    return _zenDeskURL + query;
}

void BanDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<BanDialog, Engine::SerializableComponent>(
            "BanDialog", {Fields::Field("_zenDeskURL", &BanDialog::_zenDeskURL),
                          Fields::Field("_contactBtn", &BanDialog::_contactBtn)});
        return true;
    }();
    (void)once;
}
