/*
 * Fills the collaborators of a FinaleSequence with callbacks that look up the screens, texts and
 * player when they run, so a finale made early still reaches the services of the moment. The
 * seasons, goals and saves are held by plain pointer or reference and must outlive the sequence.
 * Two shared objects join separate callbacks: the clock's triggers, and the cash that the crate's
 * reward step leaves for its dialog. A step that cannot show its dialog still calls its
 * continuation, or answers false, so the finale is not left waiting. The panel rules are separate:
 * they hold a reference to the finished finale in GoalDisplay's static rules.
 */
#include "boot/FinaleSetUp.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "boot/GameController.h"
#include "boot/SeasonSetUp.h"
#include "boot/StorySetUp.h"
#include "characters/ShardUtilities.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "engine/Wiring.h"
#include "goals/finale/EndSeasonDialog.h"
#include "goals/finale/FinaleBongoBattleDialog.h"
#include "goals/finale/FinaleBrantCrateDialog.h"
#include "goals/finale/FinaleSequence.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/MapTexts.h"
#include "player/GameUserService.h"
#include "player/TimerServiceTriggers.h"
#include "player/records/FinaleBossState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Moorfield::Core::Debug;

// The time each of the new season's queued sequences (the intro, the two
// feature tutorials) is given before the next one may start.
constexpr float kIntroSequenceTimeout = 240;

// Null without a loaded player, and also when the player has no progress record, so callers test
// the result once.
std::shared_ptr<UserProgressData> CurrentProgress() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user ? user->currentUserDataProgress : nullptr;
}

// The cast covers two cases: no map screen found, and a screen of another type under the map's id.
// Both give null.
GameMapScreen* TheMap(GameScreenManager* screens) {
    return screens ? dynamic_cast<GameMapScreen*>(screens->GetScreenFromScreenID(ScreenID::Map)) : nullptr;
}

// The tap power of the player: the balance formula with the characters'
// multiplier (1 while the characters carry no tap power).
double TapPower(const DataManager* data) {
    // Missing data and a missing boss record end alike: the fight is played with a tap power of 1.
    const BossConfigurationData* boss = data ? data->bossConfigurationData.get() : nullptr;
    if (boss == nullptr)
        return 1;
    // A formula that throws must not keep the fight from opening, so the error is logged and the
    // power falls back to 1.
    try {
        return boss->GetPlayerTapPower({});
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[Finale] the tap damage formula fails: ") + error.what());
        return 1;
    }
}

// The game clock's triggers for the fight, made once the clock exists. A
// saved fight state keeps the triggers it was started with, so triggers made
// for an earlier clock (before a game reset) are kept for the program's run.
struct Clock {
    // May be empty, and may answer null while no clock runs; Get then returns null and makes
    // nothing.
    std::function<TimerService*()> find;
    // Held through unique_ptr so that growing the vector moves pointers, not triggers: an address
    // handed to an earlier fight stays valid.
    std::vector<std::unique_ptr<TimerServiceTriggers>> made;
    // The clock that the last entry of `made` belongs to. It is compared by address and not used
    // otherwise.
    TimerService* of = nullptr;
    GameClockTriggers* Get() {
        TimerService* timer = find ? find() : nullptr;
        if (timer == nullptr)
            return nullptr;
        // One entry for each change of clock. Calls that find clocks A, A, B make two entries: the
        // second call gets the first one's triggers, the third gets new ones. Finding A once more
        // after B would make a third entry, since just the last clock is remembered.
        if (timer != of || made.empty()) {
            made.push_back(std::make_unique<TimerServiceTriggers>(*timer));
            of = timer;
        }
        return made.back().get();
    }
};

}  // namespace

namespace BootFinale {

// Besides making the sequence, this sets the fight dialog's static playScene, so a second call
// replaces that callback for the whole program. It captures nothing and can therefore stay behind
// when the sequence goes.
std::unique_ptr<FinaleSequence> MakeFinale(SeasonService& seasons, GoalProgress& goals,
                                           GameUserService& saves, std::function<TimerService*()> clock,
                                           std::function<std::shared_ptr<UserProgressData>()> progress) {
    // Shared because std::function copies its target and a Clock, with its vector of unique_ptr,
    // cannot be copied. The fight's callback keeps it alive.
    auto gameClock = std::make_shared<Clock>();
    gameClock->find = std::move(clock);
    // Written by rewardCrate and read by showCrate; both hold a share, so it lives as long as
    // either callback.
    auto cash = std::make_shared<double>(0);
    FinaleSequence::Collaborators c;
    c.seasons = &seasons;
    c.goals = &goals;
    // The default asks for the loaded player at each call, so the finale follows a change of
    // player instead of holding an old record.
    if (!progress)
        progress = [] { return CurrentProgress(); };
    c.progress = progress;
    c.save = [&saves] { saves.SaveDataLocalSync(); };
    c.playEndSeasonScene = [](const SeasonData& season, std::function<void()> done) {
        return BootStory::PlayEndSeasonScene(season, std::move(done));
    };
    // The boss's story scene plays over its fight.
    FinaleBongoBattleDialog::game().playScene =
        [](const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
           std::function<void()> done) { return BootStory::PlayBossFightScene(scene, std::move(done)); };
    c.saveRemote = [&saves] { saves.SaveData(Moorfield::GenericStore::StoreServiceType::Remote); };
    c.deactivateBusinesses = [] {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user == nullptr)
            return;
        // Entries that are no Business cast to null and are passed over, as are businesses not yet
        // built.
        const auto businesses = user->businesses();  // a copy: deactivating may change the list
        for (const auto& item : businesses)
            if (const auto business = std::dynamic_pointer_cast<Business>(item))
                if (business->isBuilt())
                    business->DeactivateBusiness();
    };
    // `done` is reached on each path: at once with a default Result when the fight cannot be
    // shown, otherwise through the dialog's onFightEnded.
    c.showFight = [gameClock, progress](const std::shared_ptr<FinaleBossData>& boss,
                                        std::function<void(const BossFight::Result&)> done) {
        const ScreenServices services = ScreenServices::Current();
        // Fetched before the dialog is asked for, because the dialog's callback needs a clock that
        // exists. The pointer stays valid after a later change of clock, since Clock keeps its old
        // entries.
        GameClockTriggers* triggers = gameClock->Get();
        if (services.screens == nullptr || triggers == nullptr) {
            Debug::LogError("[Finale] no screens or no game clock: the fight is left out");
            done(BossFight::Result{});
            return;
        }
        services.screens->ShowDialogAsync(
            FinaleBongoBattleDialog::DIALOG_NAME, true, true,
            [boss, done, triggers, progress, data = services.data,
             texts = services.texts](Engine::Component* component) {
                auto* dialog = dynamic_cast<FinaleBongoBattleDialog*>(component);
                // Read when the dialog has opened, not when it was asked for, so the fight works
                // on the record that is current by then.
                const auto record = progress();
                if (dialog == nullptr || record == nullptr) {
                    Debug::LogError("[Finale] the fight dialog did not open: the fight is left out");
                    done(BossFight::Result{});
                    return;
                }
                // Set before Setup, so an end reported during Setup would already find its
                // receiver.
                dialog->onFightEnded = done;
                dialog->Setup(boss, record->finaleBossState(), *triggers, TapPower(data), texts);
            });
        // Follows the request directly and does not wait for the dialog; without a map there is
        // nothing to hide.
        if (GameMapScreen* map = TheMap(services.gameScreens))
            map->HideAllMapPanelHudElements(true, false);
    };
    // The new season's presentation, then (when it has one) its intro over
    // the opaque black and its feature tutorials, each in the sequence
    // service with its time-out.
    c.showNewSeason = [&seasons](const std::shared_ptr<SeasonData>&, std::function<void()> closed) {
        // The season handed in is left unused: the dialog is given the season service instead.
        BootSeason::ShowNewSeasonDialog(seasons, std::move(closed));
    };
    // False means that nothing was queued and `ended` will not be called, so the caller has to go
    // on by itself. After true, `ended` follows when the intro's step finishes.
    c.queueIntro = [](const std::shared_ptr<SeasonData>& season, std::function<void()> ended) {
        SequenceService* sequences = ShardUtilities::services().Sequences();
        if (sequences == nullptr || season == nullptr)
            return false;
        // The queue's callback may be copied, and copies of a std::function would each hold their
        // own `ended`. Through the shared pointer they empty the same one, so it runs at most
        // once.
        auto once = std::make_shared<std::function<void()>>(std::move(ended));
        sequences->QueueSequence(
            [season, once](std::function<void()> onEnd) {
                // Runs the finale's continuation first and then tells the queue that its step is
                // over. Capturing `season` keeps the record alive for as long as the scene holds
                // this callback. A second call would skip `ended` but call onEnd again.
                auto finish = [season, once, onEnd = std::move(onEnd)] {
                    if (*once)
                        std::exchange(*once, nullptr)();
                    if (onEnd)
                        onEnd();
                };
                // The scene releases its loaded intro once it has ended.
                if (!BootStory::PlaySeasonIntro(season, finish)) {
                    // Ends the step by hand when the intro does not play; otherwise the queue
                    // would stand still until the time-out of 240. Returning here also keeps the
                    // black overlay from going up with no scene over it.
                    finish();
                    return;
                }
                // The black stays under the scene: its dialog, opened at
                // once without an overlay, took the overlay down.
                if (GameScreenManager* screens = ScreenServices::Current().gameScreens) {
                    screens->keepOverlayActive = true;
                    screens->ShowOverlay(Engine::Color{0, 0, 0, 1}, 1);
                }
            },
            kIntroSequenceTimeout);
        // Queued behind the intro in this order, costume before collectors. Each has its own
        // time-out, so the three steps together can hold the queue for up to 3 x 240 = 720.
        for (const SeasonTutorials::Kind kind :
             {SeasonTutorials::Kind::Costume, SeasonTutorials::Kind::Collectors})
            sequences->QueueSequence(
                [kind](std::function<void()> onEnd) {
                    GameScreenManager* screens = ScreenServices::Current().gameScreens;
                    // Tested when the step's turn comes, as the screens or the tutorial may be
                    // gone by then. Calling onEnd at once lets the next step start.
                    if (screens == nullptr || !GameController::seasonTutorial) {
                        onEnd();
                        return;
                    }
                    // The routine takes over onEnd, so from here the queue's progress depends on
                    // it or on the time-out.
                    screens->StartRoutine(GameController::SeasonTutorialWhenFree(kind, std::move(onEnd)));
                },
                kIntroSequenceTimeout);
        return true;
    };
    c.rewardCrate = [cash](const CrateData& crate) {
        Features::Crates::Dialog::CrateOpening opening;
        opening.source = "Finale Boss Fight";
        *cash = 0;
        // The cash is set to 0 and then lent by address, so an amount left by an earlier crate
        // cannot carry over. Reward and show have to come in pairs: rewarding crate A, then crate
        // B, and then showing A would show A with B's cash.
        return Features::Crates::Dialog::RewardCrate(crate, opening, cash.get());
    };
    // Shows a crate whose items were already given; it grants nothing itself and passes on the
    // amount rewardCrate left, or 0 if no crate was rewarded before.
    c.showCrate = [cash](const std::shared_ptr<CrateData>& crate, const FinaleSequence::CrateItems& given,
                         std::function<void()> closed) {
        Features::Crates::Dialog::CrateOpening opening;
        opening.source = "Finale Boss Fight";
        opening.onClosed = std::move(closed);
        // The finale's own crate dialog: out of white, the items, the
        // season-complete panel.
        opening.dialogKey = FinaleBrantCrateDialog::kDialogKey;
        opening.prepare = [](Features::Crates::Dialog::CrateDialog& dialog) {
            // If another dialog type comes up under the key, it is left as it is, without the
            // finale's texts and overlay.
            if (auto* finale = dynamic_cast<FinaleBrantCrateDialog*>(&dialog)) {
                finale->SetTexts(ScreenServices::Current().texts);
                finale->showBlackOverlay = [] {
                    if (GameScreenManager* screens = ScreenServices::Current().gameScreens) {
                        screens->keepOverlayActive = true;
                        screens->ShowOverlay(Engine::Color{0, 0, 0, 1}, 1);
                    }
                };
            }
        };
        Features::Crates::Dialog::ShowCrateDialog(crate, given, std::move(opening), *cash);
    };
    // The keep flag is set first in both directions: raised before the overlay shows, and dropped
    // before HideOverlay is called.
    c.blackOverlay = [](bool shown) {
        GameScreenManager* screens = ScreenServices::Current().gameScreens;
        if (screens == nullptr)
            return;
        screens->keepOverlayActive = shown;
        if (shown)
            screens->ShowOverlay(Engine::Color{0, 0, 0, 1}, 1);
        else
            screens->HideOverlay();
    };
    c.hideMapPanelHud = [](bool hide) {
        if (GameMapScreen* map = TheMap(ScreenServices::Current().gameScreens))
            map->HideAllMapPanelHudElements(hide, false);
    };
    return std::make_unique<FinaleSequence>(std::move(c));
}

void InstallPanelRules(FinaleSequence& finale) {
    Engine::Wiring::Installer installing("boot: BootFinale::InstallPanelRules (FinaleSetUp)");
    // `closed` runs on each way out: at once when the season cannot end, when the dialog fails to
    // open, or when it closes. The map can rely on it to go on.
    GoalDisplay::rules().openEndSeasonDialog = [&finale](std::function<void()> closed) {
        const ScreenServices services = ScreenServices::Current();
        if (services.screens == nullptr || !finale.CanEndSeason()) {
            if (closed)
                closed();
            return;
        }
        // Shared between the failed-open path and the close subscription, which both need the one
        // callback.
        auto onClosed = std::make_shared<std::function<void()>>(std::move(closed));
        services.screens->ShowDialogAsync(
            EndSeasonDialog::DIALOG_NAME, true, false,
            [&finale, onClosed, texts = services.texts](Engine::Component* component) {
                auto* dialog = dynamic_cast<EndSeasonDialog*>(component);
                if (dialog == nullptr) {
                    if (*onClosed)
                        std::exchange(*onClosed, nullptr)();
                    return;
                }
                (void)dialog->onClosed
                    .Subscribe([onClosed](DialogBase*) {
                        // Emptied before it is called, so a second close event, even one raised
                        // from inside the callback, finds nothing to run.
                        if (*onClosed)
                            std::exchange(*onClosed, nullptr)();
                    })
                    .Release();
                const auto user = UserData::current();
                // Index 0 stands in without a loaded player, and a missing boss gives a null
                // sprite; the dialog is still set up.
                const int32_t index = user ? user->seasonIndex() : 0;
                const auto boss = finale.boss();
                // The yes callback keeps a reference to the finale, so the finale must also
                // outlive an end-season dialog that is still open, not just the panel rules.
                dialog->Setup(index, texts, boss ? boss->bossSprite() : nullptr,
                              [&finale] { finale.EndSeason(); });
            });
    };
    GoalDisplay::rules().seasonTitle = [] {
        const ScreenServices services = ScreenServices::Current();
        // Without texts the bare placeholder is returned, so a caller that formats the title still
        // has a place for its value.
        return services.texts ? services.texts->Get(MapTexts::goalDisplaySeasonTitle).GetLocalized()
                              : std::string("{0}");
    };
}

void RemovePanelRules() {
    GoalDisplay::rules().openEndSeasonDialog = nullptr;
    GoalDisplay::rules().seasonTitle = nullptr;
}

}  // namespace BootFinale
