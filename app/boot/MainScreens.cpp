/*
 * Builds the node tree for the main screens and connects it to the game's data. BuildMainScreens
 * creates the tree and its manager, and StartMainScreens later finds that manager through its
 * instance, fills in its hooks and starts its Initialize routine. InstallUiHooks sets the
 * process-wide callbacks of the dialogs and timer widgets. The callbacks look up services when
 * called and give a neutral answer where one is absent.
 */
#include "app/boot/MainScreens.h"

#include <memory>

#include "app/SequenceService.h"
#include "app/UnixTimerService.h"
#include "app/boot/GameController.h"
#include "core/ui/LinkOpener.h"
#include "core/ui/TimerWidget.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"
#include "ui/HelpDialog.h"
#include "ui/ScreenTypes.h"

namespace {

// The player's sound flags as the audio controller reads them.
class PlayerSoundSettings final : public SoundSettings {
public:
    // The record must not be null, because the getters read it unchecked; StartMainScreens creates
    // this object only when it has a record.
    explicit PlayerSoundSettings(std::shared_ptr<UserData> data) : data_(std::move(data)) {}
    bool musicOn() const override { return data_->musicOn(); }
    bool sfxOn() const override { return data_->sfxOn(); }
    Engine::Subscribable<bool>& onMusicChanged() override { return data_->onMusicChanged; }

private:
    // Shared ownership keeps the record, and the onMusicChanged event handed out by reference,
    // alive as long as these settings.
    std::shared_ptr<UserData> data_;
};

// The settings the controller follows: replaced on each bootstrap (a reset
// loads another player record), so the controller never reads a dropped one.
std::unique_ptr<PlayerSoundSettings>& CurrentSoundSettings() {
    static std::unique_ptr<PlayerSoundSettings> settings;
    return settings;
}

Engine::Node* Stretched(const char* name, Engine::Node* parent) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the node fill its parent and follow
    // its size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return node;
}

}  // namespace

GameScreenManager* BuildMainScreens() {
    RegisterScreenTypes();
    InstallUiHooks();
    Engine::Node* root = Stretched("Screens", nullptr);
    // Built inactive: the manager's Awake sees its containers set.
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    canvas->sortingOrder = 10;
    root->AddComponent<Engine::GraphicRaycaster>();
    Stretched("ScreenContainer", root);
    Engine::Node* overlay = Stretched("Overlay", root);
    auto* dim = overlay->AddComponent<Engine::Image>();
    // Black at 60% opacity, on a node that stays inactive until something shows it.
    dim->color = {0, 0, 0, 0.6f};
    overlay->SetActive(false);
    Engine::Node* dialogs = Stretched("DialogContainer", root);
    Engine::Node* effects = Stretched("EffectsContainer", root);
    Engine::Node* blocker = Stretched("TapBlocker", root);
    // Alpha 0 makes this image fully transparent; its node also starts inactive.
    blocker->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    blocker->SetActive(false);
    auto* manager = root->AddComponent<GameScreenManager>();
    manager->_dialogContainer = dialogs;
    manager->_effectsContainer = effects;
    manager->_tapBlocker = blocker;
    manager->_overlay = dim;
    manager->_spinner = {"Prefabs/Spinner.asset", "prefabs"};
    // Activation comes last because the manager's fields have to be filled by the time its Awake
    // runs.
    root->SetActive(true);
    return manager;
}

void StartMainScreens(GameController& controller) {
    GameScreenManager* manager = GameScreenManager::instance();
    if (manager == nullptr)  // a host without screens (the boot's tests)
        return;
    // Without a user there is no record: the audio controller is then left as it was, and
    // recordLastScreen does nothing.
    const std::shared_ptr<UserData> data = controller.user ? controller.user->userData() : nullptr;
    GameAudioController& audio = GameAudioController::shared();
    if (data) {
        auto& settings = CurrentSoundSettings();
        // The assignment below destroys the previous settings object, which the audio controller
        // was given by raw pointer. Resetting first lets go of it before it disappears, and Setup
        // then receives the new one.
        audio.Reset();
        settings = std::make_unique<PlayerSoundSettings>(data);
        audio.Setup(settings.get());
    }
    // The hooks stay in the manager and may be called after the controller is gone, so they hold a
    // reference that is tested on each call instead of a bare pointer.
    Engine::Ref<GameController> owner(&controller);
    ScreenHooks& hooks = manager->hooks;
    hooks.introSequenceActive = [owner] {
        const GameController* c = owner.Get();
        return c != nullptr && c->introSequenceActive();
    };
    hooks.sequenceActive = [] {
        const SequenceService* sequences = SequenceService::instance();
        return sequences != nullptr && sequences->isSequenceActive();
    };
    // The lambda shares ownership of the record, so screen changes go to the record loaded at this
    // start until the hooks are set again.
    hooks.recordLastScreen = [data](ScreenID id) {
        if (data)
            data->SetLastScreenID(int32_t(id));
    };
    // The content has no music loop yet: every screen plays none.
    hooks.gameMusicLoop = [] { return std::shared_ptr<Engine::AudioClip>(); };
    // Started after the hooks are assigned, so the routine finds them in place from its first
    // step.
    manager->StartRoutine(manager->Initialize());
}

void InstallUiHooks() {
    // A function-local static runs its initializer once, so the call in each BuildMainScreens
    // after the first does nothing and the hooks are not installed twice.
    static const bool once = [] {
        ExitConfirmDialog::quitGame() = [] { BaseGameController::QuitGame(); };
        LinkOpener::SetDeepLinkSchemes({"moorfield"});
        auto& timers = Features::Widgets::TimerWidget::hooks();
        timers.finishedText = [] {
            const DataManager* data = DataManager::instance();
            const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
            return texts ? texts->seasonPassTimerFinishedText().GetLocalized() : std::string();
        };
        timers.isUsingUtc = [] {
            const UnixTimerService* clock = UnixTimerService::instance();
            return clock != nullptr && clock->isUsingUtc();
        };
        // Drops the event's sender argument and passes on only the flag. The caller receives the
        // subscription, which is empty when there is no clock.
        timers.subscribeClockSwitch = [](std::function<void(bool)> onSwitch) {
            UnixTimerService* clock = UnixTimerService::instance();
            if (clock == nullptr)
                return Engine::Subscription();
            return clock->OnTimeServiceChanged.Subscribe(
                [onSwitch = std::move(onSwitch)](const void*, bool utc) { onSwitch(utc); });
        };
        HelpDialog::Hooks help;
        help.supportUrl = [] {
            BaseGameController* controller = BaseGameController::instance();
            return controller ? controller->GetZenDeskUrl() : std::string();
        };
        HelpDialog::SetHooks(std::move(help));
        return true;
    }();
    (void)once;
}
