/*
 * Joins the floating ad's node, controller and dialogs to the program's services. Install stores
 * the Parts and sets the static hooks, but makes no controller: that happens when a map's node
 * registers itself. The controller then works through callbacks that read the current State at
 * each call, so a changed player or clock is picked up without a new controller. When the player
 * catches an ad, the rewarder's dialogs and the Burst hook carry it to the payment. Clear undoes
 * this in an order that leaves the Parts until last.
 */
#include "boot/FloatingAdStartUp.h"

#include <memory>
#include <utility>

#include "ads/AdTexts.h"
#include "ads/floating/FloatingAd.h"
#include "ads/floating/FloatingAdController.h"
#include "ads/floating/FloatingAdRewardDialog.h"
#include "ads/ports/AdVideos.h"
#include "analytics/ports/Telvar.h"
#include "app/TimerService.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Bundles.h"
#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/ports/LootExplosion.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameScreenManager.h"

namespace FloatingAdStartUp {

namespace {

using Features::FloatingAds::FloatingAd;
using Features::FloatingAds::FloatingAdController;
using Features::FloatingAds::FloatingAdReward;
using Features::FloatingAds::FloatingAdRewardDialog;
using Moorfield::Core::Debug;
using Moorfield::Services::Telvar::ActionEvent;
using Moorfield::Services::Telvar::Telvar;
using Services::RemoteConfig::FloatingAdSettings;

// The shipped defaults are a small file of ours; anything larger is refused.
constexpr size_t kMaxShippedBytes = 64 * 1024;

// The one record that the hooks, the controller's sources and the subscriptions share. They look
// it up when they run instead of capturing pointers into it, so replacing the controller leaves
// none of them with an old one.
struct State {
    Parts parts;
    std::unique_ptr<FloatingAdController> controller;
    // A reference and not an owner: the node belongs to the map, and Node() can give null while
    // the controller still exists.
    Engine::Ref<FloatingAd> node;
    // Held here so that assigning a new subscription, or an empty one in Clear, ends the one
    // before.
    Engine::Subscription ascensionStarted, ascensionFinished, contentChanged, remoteSettings;
};

State& Current() {
    return Engine::Wired<State>("boot");
}

// Like the three look-ups below, this tests the callback before calling it, because after Clear
// the Parts are empty. The callback itself may also answer null, so callers test the result.
UserDataService* Player() {
    return Current().parts.player ? Current().parts.player() : nullptr;
}
GameScreenManager* Screens() {
    return Current().parts.screens ? Current().parts.screens() : nullptr;
}
TimerService* Clock() {
    return Current().parts.clock ? Current().parts.clock() : nullptr;
}
const DataManager* Data() {
    return Current().parts.data ? Current().parts.data() : nullptr;
}

// Without a player the permanent content is assumed, so texts and sprites can still be chosen.
UserDataContent Mode() {
    const UserDataService* player = Player();
    return player ? player->contentMode() : UserDataContent::Permanent;
}

// Remote text goes before the shipped default, and only an empty remote answer falls back. Remote
// text that does not parse gives null even if the shipped setting is good, which turns the ads off
// for that key.
std::shared_ptr<FloatingAdSettings> FindSettings(const std::string& key) {
    std::string text = Current().parts.remoteSetting ? Current().parts.remoteSetting(key) : std::string();
    if (text.empty())
        text = ShippedSetting(key);
    // A key found in neither place is no error: null is returned without a log entry, unlike text
    // that does not read.
    if (text.empty())
        return nullptr;
    auto settings = Services::RemoteConfig::Settings::SettingFromJson<FloatingAdSettings>(text);
    if (!settings)
        Debug::LogError("#FloatingAd# the setting " + key + " does not read: floating ads are off there");
    return settings;
}

Features::FloatingAds::FloatingAdLoot LootOf(UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::Liquor:
            return Features::FloatingAds::FloatingAdLoot::Liquor;
        case UserDataCurrency::ZoltCoins:
            return Features::FloatingAds::FloatingAdLoot::ZoltCoins;
        // Any other currency bursts as cash, so a currency added later needs its own case here to
        // show its own loot.
        default:
            return Features::FloatingAds::FloatingAdLoot::Cash;
    }
}

// Pays the caught reward once: granted at once, held back on the HUD until the loot lands.
void Burst(const FloatingAdReward& reward, Engine::Vector3 at) {
    // With no player nothing is granted, and the reward is dropped with an error in the log.
    UserDataService* player = Player();
    if (!player) {
        Debug::LogError("#FloatingAd# no player to pay the caught reward to");
        return;
    }
    CurrencyChangeOptions options;
    options.source = "FloatingAd Reward";
    options.subSource = reward.adWatched() ? "With Bonus" : "Without Bonus";
    // The item name is filled for the permanent content alone and left empty in the others.
    options.itemName = Mode() == UserDataContent::Permanent ? "main" : "";
    // The grant reports what was really booked. That amount, not reward.amount(), drives the
    // offset and the burst below, so the display matches the balance.
    const double booked = GameRewardGrants::Game().GrantCurrency(reward.currency(), reward.amount(), options,
                                                                 UserDataContent::None);
    DEBUG_LOG_FORMAT("#FloatingAd# reward paid: {0} {1}", booked,
                     reward.currency() == UserDataCurrency::Cash        ? "cash"
                     : reward.currency() == UserDataCurrency::ZoltCoins ? "ZoltCoins"
                                                                        : "liquor");
    // With nothing booked there is nothing to hold back or to show flying.
    if (booked <= 0)
        return;
    // Looked up before the offset is made: without a loot burst nobody would clear the offset, and
    // the HUD would stay too low. The currency is already granted, so it just shows at once.
    LootExplosion* loot = Current().parts.loot ? Current().parts.loot() : nullptr;
    if (!loot)
        return;
    // The offset is the booked amount negated. With 500 booked, the balance has risen by 500 but
    // the HUD shows 500 less, until the callback below clears this group.
    const int32_t group = player->AddCurrencyOffset(reward.currency(), -booked, -1);
    // The cast goes by number, so FloatingAdLoot and LootExplosion::LootType must keep equal
    // values for cash, liquor and ZoltCoins.
    loot->Explode(static_cast<LootExplosion::LootType>(LootOf(reward.currency())), booked, at, "Products",
                  group, [group] {
                      // The player is asked for again when the loot lands, since the one that was
                      // paid may be gone by then; the group number is enough to find the offset.
                      if (UserDataService* still = Player())
                          still->ClearCurrencyOffset(group);
                  });
}

// Each source answers with a harmless default when its service is missing, so the controller can
// run without testing for a player, clock or screen itself.
FloatingAdController::Sources ControllerSources() {
    FloatingAdController::Sources sources;
    sources.findSettings = FindSettings;
    sources.contentMode = Mode;
    sources.permanentSeasonNumber = [] {
        const auto player = UserData::current();
        return player ? player->permanentSeasonNumber() : 0;
    };
    sources.availableTime = [] {
        const auto player = UserData::current();
        // Without a player this is the earliest date there is, which lies before any time the
        // clock gives.
        return player ? player->floatingAdAvailableTime() : Engine::DateTime::MinValue();
    };
    sources.setAvailableTime = [](Engine::DateTime at) {
        if (const auto player = UserData::current())
            player->SetFloatingAdAvailableTime(at);
    };
    sources.contentName = [] {
        const auto player = UserData::current();
        return player ? player->CurrentProgress().contentName() : std::string();
    };
    sources.now = [] {
        const TimerService* clock = Clock();
        // Falls back to the device's time while no game clock runs. The arm source has no such
        // fallback: without a clock it arms nothing.
        return clock ? clock->now() : Engine::DateTime::Now();
    };
    // Returns the function that cancels the trigger, or an empty one when nothing was armed, so
    // the caller has to test it before calling.
    sources.arm = [](Engine::DateTime at, const std::string& id,
                     std::function<void()> fired) -> std::function<void()> {
        TimerService* clock = Clock();
        if (!clock)
            return {};
        const TimerService::TimerEventRequestPtr trigger =
            clock->CreateTrigger(clock->now(), at, std::move(fired));
        if (!trigger)
            return {};
        trigger->id = id;
        // The cancel function keeps neither the clock nor the trigger alive. Called after the
        // trigger was freed or the clock went, it finds one of them null and does nothing.
        const Engine::Ref<TimerService> live(clock);
        const std::weak_ptr<TimerService::TimerEventRequest> weak = trigger;
        return [live, weak] {
            TimerService* still = live.Get();
            if (const auto held = weak.lock(); still && held)
                still->CancelTrigger(held);
        };
    };
    sources.screenAllowsPopUp = [] {
        const GameScreenManager* screens = Screens();
        // An ad may appear on the map alone, with no dialog open and neither the character reveal
        // nor the business sparkle running.
        if (!screens || screens->currentScreenID() != ScreenID::Map || screens->isDialogOpen() ||
            screens->inCharacterRevealSequence || screens->inBusinessSparkleSequence)
            return false;
        const auto& sparkle = Current().parts.mapSparkleActive;
        // A missing sparkle callback counts as no sparkle, so it does not block the ad.
        return !sparkle || !sparkle();
    };
    sources.sendAction = [](const std::string& action, const std::string& source) {
        Telvar::Instance().SendEvent(ActionEvent(action, source));
    };
    auto& rewarder = sources.rewarder;
    rewarder.reward.unit = [] { return Engine::Random::value(); };
    rewarder.reward.cashPerSecond = [] {
        const auto player = UserData::current();
        return player ? player->cashPerSecond() : 0.0;
    };
    rewarder.reward.highestBusinessCashPerSecond = [] {
        const auto player = UserData::current();
        return player ? player->HighestBusinessCashPerSecond() : 0.0;
    };
    rewarder.mediation = [] { return Current().parts.mediation ? Current().parts.mediation() : nullptr; };
    rewarder.openOfferDialog = [](const FloatingAdReward& reward, std::function<void()> declined,
                                  std::function<void()> accepted) {
        GameScreenManager* screens = Screens();
        // An offer that cannot be shown counts as declined. The rewarder thus gets an answer here
        // too, and the player keeps the reward without the bonus.
        if (!screens) {
            if (declined)
                declined();
            return;
        }
        screens->ShowDialogAsync(
            FloatingAdRewardDialog::DIALOG_NAME, true, false,
            [reward, declined, accepted](Engine::Component* component) {
                auto* dialog = dynamic_cast<FloatingAdRewardDialog*>(component);
                if (!dialog) {
                    // No dialog to ask in: the reward as it is.
                    if (declined)
                        declined();
                    return;
                }
                // The dialog takes both answers over; from here it decides which of them is
                // called.
                dialog->Setup(reward, declined, accepted);
            },
            -1);
    };
    rewarder.openVideoFailedDialog = [](std::function<void()> done) {
        GameScreenManager* screens = Screens();
        const UILocalizationSettings* texts = Data() ? Data()->uiLocalizationSettings() : nullptr;
        // `done` is called on this path as well, because the rewarder waits for it whether or not
        // the message could be shown.
        if (!screens || !texts) {
            if (done)
                done();
            return;
        }
        // An empty translation is replaced by the English fallback, so the dialog does not open
        // with a blank title, message or button.
        const auto text = [texts](UiTextKey key, const char* fallback) {
            const std::string shown = texts->Get(key).GetLocalized();
            return shown.empty() ? std::string(fallback) : shown;
        };
        const std::string title = text(AdTexts::videoAdsErrorTitle, "VIDEO TROUBLE");
        // The connection at this moment picks the message: online the video itself is named as the
        // trouble, offline the server.
        const std::string content =
            Moorfield::Core::ConnectionTester::isConnected()
                ? text(AdTexts::videoAdsErrorContent, "The video could not be played. Try again later.")
                : text(DataTexts::cannotContactServer, "The server cannot be reached.");
        const std::string ok = text(DataTexts::okButton, "OK");
        // The texts are copied into the callback as finished strings, so it does not depend on the
        // text settings still being there when the dialog opens.
        screens->ShowDialogAsync(
            "BasicDialog", true, false,
            [done, title, content, ok](Engine::Component* component) {
                auto* dialog = dynamic_cast<BasicDialog*>(component);
                if (!dialog) {
                    if (done)
                        done();
                    return;
                }
                // `done` is handed in twice, so the rewarder goes on whichever of the two
                // callbacks the dialog uses.
                dialog->Initialize(title, content, ok, done, done, false, false, true);
            },
            -1);
    };
    rewarder.notify = [](const std::string& message) {
        // The message is wrapped in an exception for the error reporter; nothing is thrown.
        Utilities::BugSnag::BugSnagHelper::Notify(std::runtime_error(message));
    };
    rewarder.sendAction = [](const std::string& action, const std::string& source,
                             const std::string& subSource, const std::string& details) {
        Telvar::Instance().SendEvent(ActionEvent(action, source, subSource, details));
    };
    return sources;
}

// Called through the node's hook with the node when a map comes up, and with null when it goes. On
// null the controller is detached from its node but kept, and so are the subscriptions, whose
// callbacks test for a controller.
void Registered(FloatingAd* node) {
    State& state = Current();
    if (!node) {
        if (state.controller)
            state.controller->Initialize(nullptr);
        state.node = nullptr;
        return;
    }
    state.node = node;
    // A fresh scheduler for each map: the settings as they are now.
    state.controller = std::make_unique<FloatingAdController>(ControllerSources());
    // Assigning ends the previous map's subscriptions, so an event is not handled twice after the
    // map has come up again. The callbacks look the controller up and so reach the new one.
    if (UserDataService* player = Player()) {
        state.ascensionStarted = player->onAscensionStarted().Subscribe([] {
            if (Current().controller)
                Current().controller->HandleAscensionStarted();
        });
        state.ascensionFinished = player->onAscensionFinished().Subscribe([] {
            if (Current().controller)
                Current().controller->HandleAscensionFinished();
        });
        state.contentChanged = player->onContentChanged().Subscribe([](UserDataContent, UserDataContent) {
            if (Current().controller)
                Current().controller->HandleContentChanged();
        });
    }
    // The map can come up before the remote settings (a first start, a slow
    // fetch): the scheduler reads them again once they are there.
    if (state.parts.subscribeRemoteSettings)
        state.remoteSettings = state.parts.subscribeRemoteSettings([] {
            if (Current().controller)
                Current().controller->ReloadSettings();
        });
    // Comes after the subscriptions and after the node is stored, so the controller starts with
    // its events already connected.
    state.controller->Initialize(node);
    DEBUG_LOG_FORMAT("#FloatingAd# the flying node is on the map; the trigger is {0}",
                     state.controller->triggerArmed() ? "armed" : "not armed");
}

}  // namespace

// Returns one key's object as JSON text, the form a remote setting has, so FindSettings parses
// both in the same way. Each failure gives an empty string: no file, too large, not JSON, key
// missing, or a value that is no object.
std::string ShippedSetting(const std::string& key) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>("Data/Settings/FloatingAdSettings");
    if (!asset)
        return {};
    // Measured before parsing, so an oversized file costs no parse. 65536 bytes still pass; 65537
    // are refused.
    if (asset->text.size() > kMaxShippedBytes) {
        Debug::LogError("#FloatingAd# the shipped settings are larger than 64 KiB: none is read");
        return {};
    }
    const std::optional<Engine::Json> json = Engine::TryParseJson(asset->text);
    // The order matters: the key is looked up only in an object, and indexed only once it is known
    // to be there.
    if (!json || !json->is_object() || !json->contains(key) || !(*json)[key].is_object())
        return {};
    return (*json)[key].dump();
}

void Install(Parts parts) {
    State& state = Current();
    // Stored before the hooks are set, because a node that registers makes its controller from
    // these Parts.
    state.parts = std::move(parts);
    // Emptied first, so that hooks not set below do not survive from an earlier installation.
    FloatingAd::hooks() = {};
    FloatingAd::hooks().registered = Registered;
    FloatingAd::hooks().burst = Burst;
    auto& dialog = FloatingAdRewardDialog::sources();
    // The dialog's sources ask for the data at each call, so Install may run before the data is
    // loaded; until then texts and sprites are null and names empty.
    dialog.texts = []() -> const UILocalizationSettings* {
        return Data() ? Data()->uiLocalizationSettings() : nullptr;
    };
    dialog.currencyName = [](UserDataCurrency currency) {
        const UILocalizationSettings* texts = Data() ? Data()->uiLocalizationSettings() : nullptr;
        return texts ? texts->GetCurrencyString(currency, Mode(), nullptr) : std::string();
    };
    dialog.currencySprite = [](UserDataCurrency currency) -> std::shared_ptr<const Engine::Sprite> {
        const DataManager* data = Data();
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        return core ? core->GetCurrencySpriteFromCurrency(currency, Mode(), nullptr) : nullptr;
    };
}

// Events are cut off first, so none reaches a controller that is going. The Parts go last, so a
// source called while the controller is destroyed still finds them.
void Clear() {
    State& state = Current();
    state.ascensionStarted = {};
    state.ascensionFinished = {};
    state.contentChanged = {};
    state.remoteSettings = {};
    state.controller.reset();
    state.node = nullptr;
    FloatingAd::hooks() = {};
    FloatingAdRewardDialog::sources() = {};
    state.parts = {};
}

// Null until a first node has registered, and again after Clear. It stays set when the map goes,
// so it does not prove that a node exists.
FloatingAdController* Controller() {
    return Current().controller.get();
}

FloatingAd* Node() {
    return Current().node.Get();
}

// An empty command reports the state, "spawn" starts a flight, and anything else is answered with
// the list of commands.
std::string Console(const std::string& command) {
    FloatingAdController* controller = Controller();
    FloatingAd* node = Node();
    if (!controller || !node)
        return "no flying node on the map";
    if (command == "spawn") {
        // Asked before SpawnNow, so a second spawn does not disturb the flight under way.
        if (node->IsFlying())
            return "one is flying already";
        return controller->SpawnNow() ? "spawned" : "none can fly: no setting of this content";
    }
    if (!command.empty())
        return "\"" + command + "\" is no floating-ad command: spawn, or nothing";
    std::string text = node->IsFlying() ? "flying" : node->exploding() ? "exploding" : "waiting";
    text += std::string(", trigger ") + (controller->triggerArmed() ? "armed" : "not armed");
    if (node->IsFlying()) {
        const Engine::Vector3 at = node->shipPosition();
        const float height = static_cast<float>(Engine::Device::facts().screenHeight);
        const float width = static_cast<float>(Engine::Device::facts().screenWidth);
        // The logical screen as screenshots show it: origin top-left, y down.
        const float x = width > 0 ? at.x * 720.0f / width : at.x;
        // Scales to a logical screen of 720 x 1280 and turns y over. On a 1440 x 2560 screen a
        // node at (360, 640) gives x = 360 x 720 / 1440 = 180 and y = (2560 - 640) x 1280 / 2560 =
        // 960. With a height or width of 0 the raw value is used, which avoids a division by zero.
        const float y = height > 0 ? (height - at.y) * 1280.0f / height : at.y;
        text += " at " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    }
    return text;
}

}  // namespace FloatingAdStartUp
