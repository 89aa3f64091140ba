#include "apps/sim/GameSimulation.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/AdBonusRunner.h"
#include "app/TimerService.h"
#include "apps/game/StatusLine.h"
#include "apps/game/Terminal.h"
#include "apps/sim/SimulatorTelvarLogger.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"
#include "characters/Character.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/CrateType.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/MultiBuyService.h"
#include "economy/trades/TradeService.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "goals/GoalService.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "map/VideoAdButtonUtils.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/records/Cards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/records/CrateData.h"
#include "sim/GameSnapshot.h"
#include "sim/ReportBuilder.h"
#include "sim/SeasonActionSource.h"
#include "sim/SimulationStatus.h"
#include "sim/Simulator.h"
#include "sim/SingleActions.h"
#include "sim/business/BusinessActions.h"
#include "sim/business/BusinessFleet.h"
#include "sim/business/SimulatedBusiness.h"
#include "sim/goals/SimulatedGoal.h"
#include "sim/rewards/SimulatedCrate.h"
#include "sim/store/SimulatedStore.h"
#include "ui/GameScreenManager.h"

namespace Game {

namespace Sim = Moorfield::Simulator;

namespace {

// The player's businesses of the permanent game, in the player's order.
std::vector<std::shared_ptr<Business>> PlayerOwned() {
    const PlayerBusinesses* owned = PlayerBusinesses::instance();
    return owned ? owned->GetBusinesses(UserDataContent::Permanent)
                 : std::vector<std::shared_ptr<Business>>();
}

bool RunBySeason(const Business& business) {
    SeasonService* seasons = SeasonService::instance();
    const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
    const BusinessData* data = business.businessData();
    return season && data && season->IsBusinessActive(*data);
}

// The season offers the automation: bought, built, not automated, a valid
// price and the cash for it (what Business::PurchaseAutoCollect checks).
bool CanAutomate(Business& business) {
    if (!business.purchased() || !business.isBuilt() || business.hasAutoCollect())
        return false;
    SeasonEconomy* economy = SeasonEconomy::instance();
    const Wallet* wallet = Wallet::instance();
    const BusinessData* data = business.businessData();
    if (economy == nullptr || wallet == nullptr || data == nullptr)
        return false;
    const std::optional<EconomyEquationField> cost = economy->GetAutoCollectCost(*data);
    if (!cost || !cost->isSet())
        return false;
    const double price = cost->Evaluate({}, false);
    return std::isfinite(price) && price >= 0 && wallet->cash() >= price;
}

// The player's character of a design data, null while not owned.
std::shared_ptr<IUpgradeable> OwnedCharacter(const AbstractCharacterData* data) {
    const std::shared_ptr<UserData> user = UserData::current();
    return user && data ? user->GetUpgradeableFromData(UpgradeableType::Character, data) : nullptr;
}

// A goal's reward character joins the player; one already owned is not added again.
void AddGoalCharacter(GameRewardGrants& grants, const GoalTargetData& goal) {
    const std::shared_ptr<AbstractCharacterData> character = goal.rewardCharacter();
    const std::shared_ptr<UserData> user = UserData::current();
    if (character == nullptr || user == nullptr || user->currentUserDataProgress == nullptr ||
        OwnedCharacter(character.get()))
        return;
    grants.GrantUnlock(*user->currentUserDataProgress, character->GetAssociatedUpgradeableType(),
                       std::make_shared<Character>(character), "Simulator", "Goal Collect");
}

// A goal's reward cards: its card item's cards, the amount cut to a whole
// number; false when the goal gives no cards.
bool AddGoalCards(GameRewardGrants& grants, const GoalTargetData& goal) {
    auto& reference = const_cast<GoalTargetData&>(goal)._rewardAssetReference;
    const auto item = reference.IsAssetPathAssigned() ? reference.asset() : nullptr;
    const IProgressData* target = item ? item->asset() : nullptr;
    if (target == nullptr || !goal._rewardAmount.isSet())
        return false;
    const double amount = goal.RewardAmount();
    if (std::isfinite(amount) && amount >= 1)
        grants.GrantCards(*target, std::floor(amount), ItemAnalytics{});
    return true;
}

bool GameAtRest() {
    const GameController* controller = GameController::instance();
    const GameScreenManager* screens = GameScreenManager::instance();
    return EverReachedMain() && controller && controller->isInitialized && controller->bootstrapDone &&
           !controller->introSequenceActive() && !controller->isGameGoingToReset && !Preloader::instance() &&
           !(screens && (screens->isLoadingAsyncDialog() || screens->inNewBusinessPresentationSequence));
}

// The dialogs the game opens (the terms, the intro, a new business, a new
// season) are answered with their first button, one a frame: nobody plays but
// the simulated player.
void AnswerDialogs() {
    for (const DialogView& view : ReadOpenDialogs())
        if (!view.buttons.empty() && view.buttons.front().press) {
            const std::function<void()> press = view.buttons.front().press;
            press();
            return;
        }
}

// A goal as the reports name it: its asset's name ("CompleteFiveTrades").
std::string GoalName(const GoalTargetData& goal) {
    std::string name = goal.name;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The goal the player works on: the claimable one, else the first track's that holds one.
std::shared_ptr<GoalTargetData> CurrentGoal(const GoalService& goals) {
    if (std::shared_ptr<GoalTargetData> claimable = goals.GetClaimableGoalTargetData())
        return claimable;
    for (std::shared_ptr<GoalTargetData> goal : {goals.easyGoal(), goals.mediumGoal(), goals.hardGoal()})
        if (goal)
            return goal;
    return nullptr;
}

// A game time as the stall line gives it: days, then hours and minutes ("0d05:43").
std::string DaysHoursMinutes(Engine::TimeSpan time) {
    const int64_t minutes = std::max<int64_t>(0, int64_t(time.TotalMinutes()));
    char text[48];
    std::snprintf(text, sizeof text, "%lldd%02lld:%02lld", static_cast<long long>(minutes / 1440),
                  static_cast<long long>(minutes / 60 % 24), static_cast<long long>(minutes % 60));
    return text;
}

// The trade a character offers now, and what it asks of the player: a
// currency price is affordable while it is at most `share` of the balance.
Sim::TradeOffer TradeOnOffer(double share) {
    Sim::TradeOffer offer;
    const PlayerTrades* trades = PlayerTrades::instance();
    const std::shared_ptr<TradeState> state =
        trades ? trades->GetTradeState(UserDataContent::Permanent) : nullptr;
    const std::shared_ptr<TradeData> trade = state ? state->currentTradeData() : nullptr;
    if (trade == nullptr || TradeService::instance() == nullptr)
        return offer;
    offer.offered = true;
    offer.affordable = trades->CanAffordTrade(*trade);
    const Wallet* wallet = Wallet::instance();
    if (offer.affordable && !trade->TakesAsset() && trade->TakesCurrency())
        offer.affordable = wallet != nullptr && trade->takesQuantity() <= share * wallet->GetCurrencyQuantity(
                                                                                      trade->takesCurrency());
    if (trade->TakesAsset())
        offer.cards = trade->takesQuantity();
    else if (trade->takesCurrency() == UserDataCurrency::Cash)
        offer.cash = trade->takesQuantity();
    else if (trade->takesCurrency() == UserDataCurrency::Liquor)
        offer.liquor = trade->takesQuantity();
    else if (trade->takesCurrency() == UserDataCurrency::ZoltCoins)
        offer.zoltCoins = trade->takesQuantity();
    return offer;
}

// The player's saves on this device: a boot without them makes a new player.
void RemovePlayerSaves(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("local", 0) == 0 && name.find("Store") != std::string::npos)
            std::filesystem::remove(entry.path(), ec);
    }
}

// The local time of the machine, for the run folder's name.
Engine::DateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Engine::DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

}  // namespace

// The simulated world over the running game, and everything the simulator
// plays through, for one run (the next run's game has services of its own).
struct SimulationDriver::Parts final : Sim::SimulatedWorld {
    Engine::Ref<TimerService> clock;
    UserDataService* player = nullptr;
    GoalService* goals = nullptr;
    Engine::DateTime runStart;
    // Game time of the last goal claimed (the stall line's "from").
    Engine::TimeSpan lastClaim;
    uint64_t triggersBefore = 0;
    Engine::Subscription seasonChange, goalCompleted;
    std::unique_ptr<Sim::SimulatedBusiness> operations;
    std::unique_ptr<Sim::BusinessFleet> fleet;
    std::unique_ptr<Sim::SimulatedCrate> crates;
    std::unique_ptr<Sim::SimulatedGoal> goal;
    std::unique_ptr<Sim::SimulatedStore> store;
    std::unique_ptr<Sim::SeasonActionSource> source;
    std::unique_ptr<Sim::Simulator> simulator;

    void BlockSaving() override {
        if (GameUserService* saves = GameUserService::instance())
            saves->SetSettingsSource([] {
                GameUserService::Settings settings;
                settings.blockSaving = true;
                return std::optional<GameUserService::Settings>(settings);
            });
    }
    // Every run starts on a game just booted with a new player.
    void ResetPlayer() override {
        if (goals != nullptr)
            goals->UpdateGoals(false);
        if (TimerService* c = clock.Get())
            runStart = c->now();
        lastClaim = Engine::TimeSpan::Zero();
    }
    void CollectAll() override { fleet->CollectAll(); }
    void EnterIdle() override { fleet->EnterIdle(); }
    void LeaveIdle(Engine::TimeSpan idle) override {
        // The cash the automated businesses made while the player was away, up
        // to the game clock's now (the player's own away reward runs on the
        // server-safe clock, which simulated time does not move).
        TimerService* c = clock.Get();
        Wallet* wallet = Wallet::instance();
        if (player != nullptr && c != nullptr && wallet != nullptr) {
            const double earned = player->GetIdleRewardAmount(c->now());
            if (std::isfinite(earned) && earned > 0)
                wallet->AddCurrency(UserDataCurrency::Cash, earned, {.sendTelvarEvent = false});
        }
        fleet->LeaveIdle(idle.TotalSeconds());
    }
    void EndRun() override { fleet->EndRun(); }
    void ResetGame() override {}
    bool restartsForEachRun() const override { return true; }
    std::string StalledAt() const override {
        const int32_t season = (player ? player->currentSeasonIndex() : 0) + 1;
        const int32_t goal = (goals ? goals->completedGoals() : 0) + 1;
        std::string names;
        if (goals)
            for (const std::shared_ptr<GoalTargetData>& tracked :
                 {goals->easyGoal(), goals->mediumGoal(), goals->hardGoal()})
                if (tracked)
                    names += (names.empty() ? "" : " / ") + GoalName(*tracked);
        return "stalled at S" + std::to_string(season) + "-G" + std::to_string(goal) + " " +
               (names.empty() ? std::string("(no goal)") : names) + " from " + DaysHoursMinutes(lastClaim);
    }
};

SimulationDriver::SimulationDriver() {
    SetUpdateEnabled(true);
}

SimulationDriver::~SimulationDriver() = default;

void SimulationDriver::Update() {
    AnswerDialogs();
    if (_phase == Phase::Restarting) {
        // The old game first goes (its controller gives up its instance), then the new one boots.
        if (GameController::instance() == nullptr || Preloader::instance() != nullptr)
            _sawBoot = true;
        if (!_sawBoot || !GameAtRest())
            return;
        _phase = Phase::WaitingForGame;
    }
    if (_phase == Phase::WaitingForGame) {
        if (GameAtRest())
            Begin();
        return;
    }
    if (!_parts || !_parts->simulator)
        return;
    Sim::Simulator& simulator = *_parts->simulator;
    simulator.Update();
    Progress();
    if (simulator.handedOver()) {
        RestartForNextRun();
        return;
    }
    if (simulator.finished() && outcome && !outcome->finished) {
        outcome->finished = true;
        outcome->finishedAt = std::chrono::steady_clock::now();
        outcome->runFolder = _report->runFolder();
        TimerService* clock = _parts->clock.Get();
        outcome->triggers = _triggers + (clock ? clock->triggersFired() - _parts->triggersBefore : 0);
        outcome->rows = _report->rowsWritten();
        Engine::Application::Quit();
    }
}

void SimulationDriver::RestartForNextRun() {
    _runsDone = _parts->simulator->currentRun();
    if (TimerService* clock = _parts->clock.Get())
        _triggers += clock->triggersFired() - _parts->triggersBefore;
    // The run's simulator, actions and triggers go with the game they played
    // on; the reports read nothing of it any more.
    _report->SetSnapshotSource(nullptr);
    _parts.reset();
    GameController* controller = GameController::instance();
    if (controller == nullptr) {
        if (outcome)
            outcome->error = "the game cannot be reset for the next run";
        Engine::Application::Quit();
        return;
    }
    // Saving is blocked while simulating, so the saves are the boot's; with
    // them gone the reset's boot makes a new player, as the program's first did.
    RemovePlayerSaves(Engine::Application::persistentDataPath());
    _phase = Phase::Restarting;
    _sawBoot = false;
    controller->ResetGame();
}

void SimulationDriver::Progress() {
    const Sim::Simulator& simulator = *_parts->simulator;
    TimerService* clock = _parts->clock.Get();
    if (!clock || !simulator.isRunning())
        return;
    const double share = std::floor(simulator.SimulationCompletionPercent() * 10) / 10;
    const double key = simulator.currentRun() * 10 + share * 10;
    if (key <= _lastPrinted)
        return;
    _lastPrinted = key;
    const Engine::TimeSpan played = clock->now() - _parts->runStart;
    std::printf("[Sim] run %d/%d: game time %s, %.0f%% done, %s\n", simulator.currentRun() + 1,
                simulator.numRuns(), played.ToString().c_str(), share * 100,
                Sim::RemainingTimeText(simulator.duration(), played, simulator.isRunning()).c_str());
    std::fflush(stdout);
}

void SimulationDriver::Begin() {
    _phase = Phase::Running;
    TimerService* clock = TimerService::instance();
    SeasonService* seasons = SeasonService::instance();
    Wallet* wallet = Wallet::instance();
    MultiBuyService* multiBuy = MultiBuyService::instance();
    auto* goals = dynamic_cast<GoalService*>(GoalProgress::instance());
    const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
    if (!clock || !seasons || !wallet || !multiBuy || !goals || !season || !UserDataService::instance()) {
        if (outcome)
            outcome->error = "the game's services are not running";
        Engine::Application::Quit();
        return;
    }
    // The simulated game has no network: its events are dropped, not sent,
    // and nothing probes the connection (a probe holds the simulated clock
    // back for as long as it waits for an answer).
    Sim::UseSimulatorTelvarLogger();
    Moorfield::Core::ConnectionTester::StopConnectionPolling();
    auto parts = std::make_unique<Parts>();
    Parts& p = *parts;
    p.clock = Engine::Ref<TimerService>(clock);
    p.player = UserDataService::instance();
    p.goals = goals;
    // The goals' requirement checks are throttled on the game clock: in
    // simulated time real time hardly moves, and a throttle on real time
    // would hold a met goal back for minutes of game time.
    goals->SetRequirementsCheckClock([ref = p.clock] {
        const TimerService* c = ref.Get();
        return c ? double(c->now().Ticks()) / 1e7 : 0.0;
    });

    // The report's columns: every business of the game, in the design data's order.
    const DataManager* data = DataManager::instance();
    const std::vector<std::shared_ptr<BusinessData>> columns =
        data ? data->allPermanentBusinessesData() : season->activeBusinessDatas();
    std::vector<std::string> businessNames;
    for (const std::shared_ptr<BusinessData>& data : columns)
        businessNames.push_back(data ? data->displayName() : std::string());
    Sim::SnapshotSources sources;
    sources.businesses = columns;
    // The character columns and actions: every character of the design data, in its order.
    std::vector<std::string> characterNames;
    std::vector<Sim::SeasonActionServices::Character> characters;
    if (data)
        for (const std::shared_ptr<AbstractCharacterData>& character : data->allCharacterDatas()) {
            if (character == nullptr)
                continue;
            characterNames.push_back(character->GetDisplayName());
            const AbstractCharacterData* design = character.get();
            const auto owned = [design] { return OwnedCharacter(design); };
            sources.characters.push_back(owned);
            const auto* full = dynamic_cast<const CharacterData*>(design);
            characters.push_back({full ? full->unlockSeason() : 1, owned});
        }
    sources.businessOf = [](const BusinessData& data) -> std::shared_ptr<Business> {
        const PlayerBusinesses* owned = PlayerBusinesses::instance();
        return owned ? std::dynamic_pointer_cast<Business>(owned->GetBusinessFromData(data)) : nullptr;
    };
    sources.season = [] {
        SeasonService* s = SeasonService::instance();
        return s ? s->currentSeasonData() : nullptr;
    };
    Parts* world = &p;
    sources.gameTime = [world] {
        TimerService* c = world->clock.Get();
        return c ? c->now() - world->runStart : Engine::TimeSpan::Zero();
    };
    sources.seasonIndex = [world] { return world->player ? world->player->currentSeasonIndex() : 0; };
    sources.completedGoals = [goals] { return goals->completedGoals(); };
    sources.claimableGoal = [goals] {
        const std::shared_ptr<GoalTargetData> current = CurrentGoal(*goals);
        return current ? GoalName(*current) : std::string();
    };
    sources.wallet = wallet;
    const Sim::ReportBuilder::SnapshotSource snapshot = [sources] { return Sim::TakeSnapshot(sources); };
    if (_report == nullptr) {
        _report = std::make_unique<Sim::ReportBuilder>(businessNames, characterNames, snapshot);
        const auto* seasonList = data ? data->allSeasonDatas() : nullptr;
        _report->SetSeasonCount(seasonList ? int32_t(seasonList->size()) : 0);
        std::string error;
        if (!_report->Open(request.outputFolder, LocalNow(), &error)) {
            if (outcome)
                outcome->error = error;
            Engine::Application::Quit();
            return;
        }
    } else {
        _report->SetSnapshotSource(snapshot);
    }
    Sim::ReportBuilder* report = _report.get();

    Sim::CrateOperations crateOps;
    crateOps.report = report;
    // Counted as opened: the goal counters, and a timer crate restarts the free crate's timer.
    crateOps.countCrate = [world](CrateType type) {
        if (world->player)
            world->player->AddCrate(type, 1);
    };
    // A crate's cards go only to a character or business the player owns.
    crateOps.ownsCardTarget = [](const CrateItemDataBase& card) {
        const std::shared_ptr<UserData> user = UserData::current();
        const IProgressData* target = card.GetProgressData();
        return user && target && user->IsUnlocked(target);
    };
    p.crates = std::make_unique<Sim::SimulatedCrate>(crateOps);
    Sim::SimulatedCrate* crates = p.crates.get();
    // A customer purchase that reached a breakpoint: the crate of the business's entry in the season.
    const auto breakpointCrate = [crates](Business& business) {
        SeasonService* s = SeasonService::instance();
        const std::shared_ptr<SeasonData> current = s ? s->currentSeasonData() : nullptr;
        const BusinessData* data = business.businessData();
        const std::shared_ptr<ActiveBusinessData> entry =
            current && data ? current->GetActiveBusinessData(*data) : nullptr;
        if (entry && entry->breakpointCrateData)
            crates->SimulateCrateOpened(*entry->breakpointCrateData, "business " + business.dataName() +
                                                                         " reached breakpoint level " +
                                                                         std::to_string(business.level()));
    };
    p.operations =
        std::make_unique<Sim::SimulatedBusiness>(Sim::BusinessOperations{multiBuy, report, breakpointCrate});
    p.fleet = std::make_unique<Sim::BusinessFleet>(*p.operations, PlayerOwned,
                                                   [](Business& business) { return RunBySeason(business); });

    Sim::SimulatorSettings settings;
    Sim::GoalOperations goalOps;
    goalOps.goals = goals;
    goalOps.seasons = seasons;
    goalOps.wallet = wallet;
    goalOps.report = report;
    goalOps.seasonIndex = sources.seasonIndex;
    goalOps.openCrate = [crates](const std::shared_ptr<CrateData>& crate, const std::string& reason) {
        if (crate)
            crates->SimulateCrateOpened(*crate, reason);
    };
    goalOps.ascend = [](int32_t) {
        if (SeasonService* s = SeasonService::instance())
            s->RequestAscension();
    };
    goalOps.completedGame = [world] {
        if (world->simulator)
            world->simulator->CompletedGame();
    };
    const auto grants = std::make_shared<GameRewardGrants>(GameRewardGrants::Over(p.player, p.player));
    goalOps.addCharacter = [grants](const GoalTargetData& goal) { AddGoalCharacter(*grants, goal); };
    goalOps.addCards = [grants](const GoalTargetData& goal) { return AddGoalCards(*grants, goal); };
    goalOps.seasonEnded = [report](int32_t season) { report->SeasonCompleted(season); };
    goalOps.minBossReward = settings.minBossReward;
    goalOps.maxBossReward = settings.maxBossReward;
    p.goal = std::make_unique<Sim::SimulatedGoal>(goalOps);

    // The store: its gold trunk bought, the free trunk collected (opening a
    // timer crate counts it, which restarts the free crate's timer).
    Sim::StoreOperations storeOps;
    storeOps.wallet = wallet;
    storeOps.crates = crates;
    storeOps.season = sources.season;
    p.store = std::make_unique<Sim::SimulatedStore>(storeOps);

    Sim::SeasonActionServices services;
    services.seasons = seasons;
    services.wallet = wallet;
    services.report = report;
    services.goal = p.goal.get();
    services.store = p.store.get();
    services.secondsUntilFreeCrate = [world] {
        return world->player ? world->player->timeUntilFreeCrate() : 0.0;
    };
    services.business.wallet = wallet;
    services.business.multiBuy = multiBuy;
    services.business.operations = p.operations.get();
    services.business.canPurchaseAutoCollect = [](Business& business) { return CanAutomate(business); };
    services.seasonIndex = sources.seasonIndex;
    services.playerBusinesses = PlayerOwned;
    services.characters = [characters] { return characters; };
    services.hasClaimableGoal = [goals] { return goals->hasClaimableGoal(); };
    // The trade a character offers: taken when the player holds what it asks.
    services.tradeOffer = [share = settings.maxTradeShareOfBalance] { return TradeOnOffer(share); };
    services.trade = [report] {
        const PlayerTrades* trades = PlayerTrades::instance();
        const std::shared_ptr<TradeState> state =
            trades ? trades->GetTradeState(UserDataContent::Permanent) : nullptr;
        const std::shared_ptr<TradeData> trade = state ? state->currentTradeData() : nullptr;
        TradeService* service = TradeService::instance();
        if (trade == nullptr || service == nullptr)
            return;
        const std::shared_ptr<AbstractCharacterData> character = trade->tradeCharacter();
        const std::string line = "TRADED " + trade->GetTakesDescription() + " for " +
                                 trade->GetGivesDescription() + " with " +
                                 (character ? character->GetDisplayName() : std::string("?"));
        service->CompleteTrade(trade);
        report->AddEntry(line);
    };
    // The simulated video completes at once and pays as the HUD's video
    // button does: the same bonus step, then the bonus armed on the game clock.
    services.adBonusInactive = [] { return !AdBonusRunner::Installed().IsBonusActive(); };
    services.watchAd = [report] {
        VideoAdButtonUtils::GiveVideoReward();
        report->AddEntry("WATCHED an ad");
    };
    UserDataService* player = p.player;
    services.subscribe = [goals, wallet, player](Sim::InputActionsManager& manager) {
        std::vector<Engine::Subscription> subscriptions;
        Sim::InputActionsManager* m = &manager;
        subscriptions.push_back(player->onCardsChanged().Subscribe([m] { m->HandleCardsChanged(); }));
        subscriptions.push_back(goals->onGoalReady().Subscribe([m] { m->HandleGoalReady(); }));
        subscriptions.push_back(
            wallet->onLiquorsChanged().Subscribe([m](double, double) { m->HandleLiquorChanged(); }));
        subscriptions.push_back(
            wallet->onZoltCoinsChanged().Subscribe([m](double, double) { m->HandleZoltcoinsChanged(); }));
        // A character's upgrade, and a character joining the player (whose
        // upgrades are then heard too), change what the other actions need.
        // The upgrade subscriptions go with the one to the additions.
        struct Heard {
            std::set<const IUpgradeable*> characters;
            std::vector<Engine::Subscription> upgrades;
        };
        auto heard = std::make_shared<Heard>();
        const auto hearNew = [m, heard] {
            std::string added;
            const std::shared_ptr<UserData> user = UserData::current();
            if (user == nullptr)
                return added;
            for (const std::shared_ptr<IUpgradeable>& character : user->GetUpgradeables(
                     UpgradeableType::Character, [](const IUpgradeable&) { return true; })) {
                if (character == nullptr || !heard->characters.insert(character.get()).second)
                    continue;
                added = character->GetDisplayName();
                if (Engine::Subscribable<IUpgradeable&>* upgraded = character->upgradedEvent())
                    heard->upgrades.push_back(upgraded->Subscribe(
                        [m](IUpgradeable& changed) { m->HandleCharacterChanged(changed.GetDisplayName()); }));
            }
            return added;
        };
        hearNew();
        subscriptions.push_back(player->onCharacterAdded().Subscribe([m, hearNew] {
            const std::string added = hearNew();
            m->HandleCharacterChanged(added);
        }));
        return subscriptions;
    };
    p.source = std::make_unique<Sim::SeasonActionSource>(std::move(services));

    report->InitializeDataHeader();
    clock->mode = TimerService::TimerServiceMode::SimulatedTime;
    p.simulator = std::make_unique<Sim::Simulator>(*clock, settings, request.duration, request.runs, p,
                                                   *p.source, *report, _runsDone);
    p.triggersBefore = clock->triggersFired();
    // A new season (the ascension of a goal claim) brings its own actions.
    p.seasonChange = seasons->onSeasonChange().Subscribe([world] {
        if (world->simulator)
            world->simulator->actions().HandleNewSeasonStarted();
    });
    p.goalCompleted = goals->onGoalCompleted().Subscribe([world] {
        if (TimerService* c = world->clock.Get())
            world->lastClaim = c->now() - world->runStart;
    });
    _parts = std::move(parts);
    if (outcome && !outcome->started) {
        outcome->started = true;
        outcome->startedAt = std::chrono::steady_clock::now();
    }
    if (!_parts->simulator->Initialize()) {
        if (outcome)
            outcome->error = "the simulation's entries are invalid";
        Engine::Application::Quit();
    }
}

}  // namespace Game
