/*
 * Builds the share service from its blueprint and connects it to the platform's sharing, the
 * screen manager and the game data. The device and the sharing object sit in separate wired slots,
 * so a device can be set before or after the sharing object is made. Install registers the
 * component types first, then instantiates the blueprint, checks the result, sets the service up
 * and finally lets the new-business dialog offer its share button.
 */
#include "boot/SharingSetUp.h"

#include <memory>
#include <string>
#include <utility>

#include "assets/records/AssetReferences.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Documents.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ScreenCapture.h"
#include "engine/Wiring.h"
#include "map/GameNewBusinessDialog.h"
#include "story/sharing/ShareService.h"
#include "story/sharing/SharingTypes.h"
#include "ui/GameScreenManager.h"

namespace BootSharing {

namespace {

using Moorfield::Services::Sharing::DeviceSharing;

std::unique_ptr<DeviceSharing>& Made() {
    return Engine::Wired<std::unique_ptr<DeviceSharing>, struct MadeTable>("boot");
}

DeviceSharing::Device& TheDevice() {
    return Engine::Wired<DeviceSharing::Device>("boot");
}

}  // namespace

void RegisterTypes() {
    RegisterSharingTypes();
}

void SetDevice(DeviceSharing::Device device) {
    // The stored device serves a sharing object made later by Sharing(); one that already exists
    // is given the new device at once.
    TheDevice() = std::move(device);
    if (Made())
        Made()->SetDevice(TheDevice());
}

DeviceSharing& Sharing() {
    if (!Made())
        Made() = std::make_unique<DeviceSharing>(TheDevice());
    return *Made();
}

ShareService* Install(GameScreenManager& screens, const DataManager* (*data)()) {
    Engine::Wiring::Installer installing("boot: BootSharing::Install (SharingSetUp)");
    RegisterTypes();
    Engine::Node* effects = screens._effectsContainer.Get();
    // Without an effects container the service goes under the screens' own node, so it is still
    // made.
    if (effects == nullptr)
        effects = screens.node();
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference(
        "Prefabs/Sharing/ShareService.asset", "prefabs");
    const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
    if (!blueprint) {
        // As the HUD's: screens built without the content's blueprints.
        Engine::Log(Engine::LogType::Warning,
                    "[BootSharing] the share service's blueprint is not loaded: no sharing");
        // Both failure returns come before the shareAvailable hook is set, so a failed install
        // leaves the dialog's hook as it was.
        return nullptr;
    }
    std::string error;
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, effects, &error);
    ShareService* service = made != nullptr ? made->GetComponent<ShareService>() : nullptr;
    // Covers two cases: no node was made, which error explains, or the node lacks the component.
    // In the second the node is destroyed so that it does not stay under the effects container.
    if (service == nullptr) {
        Engine::Log(Engine::LogType::Error,
                    "[BootSharing] the share service's blueprint is refused: " +
                        (made != nullptr ? std::string("it holds no share service") : error));
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return nullptr;
    }
    ShareService::Collaborators with;
    with.sharing = &Sharing();
    with.screens = &screens;
    // The data is looked up at every call, so the service follows a manager that appears or
    // changes after Install. A null function or a null manager reads as no configuration.
    with.configuration = [data]() -> const ShareConfigurationData* {
        const DataManager* game = data != nullptr ? data() : nullptr;
        return game != nullptr ? game->shareConfigurationData.get() : nullptr;
    };
    with.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data != nullptr ? data() : nullptr;
        return game != nullptr ? game->uiLocalizationSettings() : nullptr;
    };
    service->SetUp(std::move(with));
    service->Initialize();
    // The new-business dialog's share button shows once there is a service to
    // share through, where a screen can be read (no picture, no share).
    GameNewBusinessDialog::shareAvailable() = [] { return Engine::ScreenCapture::hasReader(); };
    return service;
}

}  // namespace BootSharing
