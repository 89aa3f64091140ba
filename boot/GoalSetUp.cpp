/*
 * Builds the goal service and connects it to the rest of the running game. MakeGoalService fills
 * the service's collaborators with small functions that look up the loaded player and the game
 * data when they are called, so a service made early still sees what loads later.
 * InstallPanelRules lets the map's panel claim through the goal-claimed dialog, whose completion
 * goes back into the service, and the character, cards and crate functions hand out the rewards.
 * TickGoals drives the service those rules were installed with, and RemovePanelRules must run
 * before that service is destroyed.
 */
#include "boot/GoalSetUp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/TelvarEvents.h"
#include "boot/StorySetUp.h"
#include "characters/Character.h"
#include "characters/ShardUtilities.h"
#include "characters/ports/CharacterReveals.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "goals/GoalService.h"
#include "goals/GoalTexts.h"
#include "goals/season/GoalClaimedDialog.h"
#include "map/GoalDisplay.h"
#include "platform/ports/NotificationService.h"
#include "player/GameUserService.h"
#include "player/ports/ContentMode.h"
#include "player/records/Cards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// The design data and the player's content mode, read where they live: the
// season and the goals are made before the map installs its own reads.
const DataManager* GameData() {
    return DataManager::instance();
}

UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

// The businesses of the loaded player's current content; none before it loads.
std::vector<std::shared_ptr<Business>> CurrentBusinesses() {
    std::vector<std::shared_ptr<Business>> businesses;
    const std::shared_ptr<UserData> user = UserData::current();
    if (user == nullptr)
        return businesses;
    // The cast yields null for an item that is no Business, and for an empty one, so callers can
    // use each entry without a check.
    for (const auto& item : user->businesses())
        if (auto business = std::dynamic_pointer_cast<Business>(item))
            businesses.push_back(std::move(business));
    return businesses;
}

using Texts = UILocalizationSettings;
using TextOf = UiTextKey;

// The UI texts the goals name, by their key.
const std::map<std::string, TextOf>& GoalTexts() {
    // The macro writes each name once as a string and once as a key, so goalBusinessToOwn becomes
    // {"goalBusinessToOwn", GoalTexts::goalBusinessToOwn} and the two cannot drift apart. A name
    // missing here reads as an empty string in PlayerGoalView::Text, so a new goal text needs its
    // line in this list.
    static const std::map<std::string, TextOf> texts = {
#define MOORFIELD_GOAL_TEXT(key) {#key, GoalTexts::key}
        MOORFIELD_GOAL_TEXT(goalCashRequired),
        MOORFIELD_GOAL_TEXT(goalCashCollectRequired),
        MOORFIELD_GOAL_TEXT(goalLiquorCollectRequired),
        MOORFIELD_GOAL_TEXT(goalSpendLiquorRequired),
        MOORFIELD_GOAL_TEXT(goalSpendZoltCoinsRequired),
        MOORFIELD_GOAL_TEXT(goalCardsCollectRequired),
        MOORFIELD_GOAL_TEXT(goalRepeatersCollectionRequired),
        MOORFIELD_GOAL_TEXT(goalBusinessLevelRequired),
        MOORFIELD_GOAL_TEXT(goalNumberOfBusinessLevelRequired),
        MOORFIELD_GOAL_TEXT(goalCharacterToUpgrade),
        MOORFIELD_GOAL_TEXT(goalRepeaterToUpgrade),
        MOORFIELD_GOAL_TEXT(goalBusinessToUpgrade),
        MOORFIELD_GOAL_TEXT(goalNumberOfBusinessesToUpgrade),
        MOORFIELD_GOAL_TEXT(goalNumberOfCharactersToUpgrade),
        MOORFIELD_GOAL_TEXT(goalNumberOfRepeatersToUpgrade),
        MOORFIELD_GOAL_TEXT(goalNumberOfBusinessUpgradesRequired),
        MOORFIELD_GOAL_TEXT(goalNumberOfCharacterUpgradesRequired),
        MOORFIELD_GOAL_TEXT(goalNumberOfRepeaterUpgradesRequired),
        MOORFIELD_GOAL_TEXT(goalBusinessToPurchaseAutoCollect),
        MOORFIELD_GOAL_TEXT(goalTotalCustomersRequired),
        MOORFIELD_GOAL_TEXT(goalCustomersToPurchase),
        MOORFIELD_GOAL_TEXT(goalBusinessToCollectFrom),
        MOORFIELD_GOAL_TEXT(goalBusinessToOwn),
        MOORFIELD_GOAL_TEXT(goalLowCratesToOpen),
        MOORFIELD_GOAL_TEXT(goalMidCratesToOpen),
        MOORFIELD_GOAL_TEXT(goalHighCratesToOpen),
        MOORFIELD_GOAL_TEXT(goalTimerCratesToOpen),
        MOORFIELD_GOAL_TEXT(goalBreakpointCratesToOpen),
        MOORFIELD_GOAL_TEXT(goalNumberOfTradesRequired),
#undef MOORFIELD_GOAL_TEXT
    };
    return texts;
}

// The player as the goals read it: the current content of the loaded player.
class PlayerGoalView final : public GoalPlayerView {
public:
    // The wallet is kept by reference and must outlive the view, which the goal service shares
    // through its collaborators.
    explicit PlayerGoalView(Wallet& wallet) : _wallet(wallet) {}

    double CashBalance() const override { return _wallet.GetCurrencyQuantity(UserDataCurrency::Cash); }
    // A snapshot of each business at the moment of the call. The values go in by position, so
    // their order must match BusinessState's fields, and the first is a plain pointer to the
    // business's data that does not keep it alive.
    std::vector<BusinessState> Businesses() const override {
        std::vector<BusinessState> all;
        for (const std::shared_ptr<Business>& business : CurrentBusinesses()) {
            all.push_back({business->abstractBusinessData().get(), business->isBuilt(), business->purchased(),
                           business->hasAutoCollect(), business->level(), business->GetUpgradeLevel(),
                           business->numberOfCollect()});
        }
        return all;
    }
    int32_t CharacterLevel(const AbstractCharacterData& character) const override {
        return character.IsUnlocked() ? character.level() : 0;
    }
    // Levels of the unlocked characters of one kind, one entry for each, with RepeaterData
    // deciding the kind. With repeaters unlocked at levels 2 and 5 and an ordinary character at 3,
    // true gives {2, 5} and false gives {3}; a locked one appears in neither.
    std::vector<int32_t> OwnedLevels(bool repeaters) const override {
        std::vector<int32_t> levels;
        const DataManager* data = GameData();
        if (data == nullptr)
            return levels;
        for (const auto& character : data->allCharacterDatas()) {
            if (character == nullptr || !character->IsUnlocked())
                continue;
            const bool isRepeater = std::dynamic_pointer_cast<RepeaterData>(character) != nullptr;
            if (isRepeater == repeaters)
                levels.push_back(character->level());
        }
        return levels;
    }
    double TotalCustomers() const override {
        const std::shared_ptr<UserData> user = UserData::current();
        return user ? user->GetTotalCustomers() : 0;
    }
    // Goes from the goal's text name to a key through GoalTexts, then from the key to the
    // localized text. A name not listed, or game data not yet there, gives an empty string rather
    // than an error.
    std::string Text(const std::string& key) const override {
        const DataManager* data = GameData();
        const Texts* texts = data ? data->uiLocalizationSettings() : nullptr;
        const auto found = GoalTexts().find(key);
        return texts && found != GoalTexts().end() ? texts->Get(found->second).GetLocalized() : std::string();
    }
    // The name the player sees: the entered skin's (an event's business wears its event skin), else the
    // business's own display name; the data name only when neither has one.
    std::string BusinessName(const AbstractBusinessData& business) const override {
        const DataManager* data = GameData();
        const std::shared_ptr<IBusinessSkin> skin = data ? data->EnteredSkin(&business) : nullptr;
        std::string shown = skin ? skin->displayName() : business.displayName();
        return shown.empty() ? business.GetDataName() : shown;
    }
    std::string CharacterName(const AbstractCharacterData& character) const override {
        return character.GetDataName();
    }
    std::string CurrencyName(UserDataCurrency currency) const override {
        return currency == UserDataCurrency::Liquor ? "Liquor" : CurrencyMemberName(currency);
    }

private:
    Wallet& _wallet;
};

}  // namespace

namespace BootGoals {

// A character reward: a new character for the player, or the cards the
// core configuration gives for one the claim found already unlocked.
void GiveGoalCharacter(GameRewardGrants& grants, const std::shared_ptr<AbstractCharacterData>& character,
                       bool asCards, const std::string& goal) {
    const std::shared_ptr<UserData> user = UserData::current();
    const auto progress = user ? user->currentUserDataProgress : nullptr;
    if (progress == nullptr || character == nullptr)
        return;
    // asCards was settled at the claim and is used as it stands; the lock state is not read again
    // on this path.
    if (asCards) {
        const DataManager* data = GameData();
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        const int32_t cards = core ? core->GetCardRewardForUnlockedCharacter(character.get()) : 0;
        if (cards > 0)
            grants.GrantCards(*character, cards,
                              {.send = true,
                               .source = "Goal Reward",
                               .subSource = character->GetDisplayName(),
                               .itemType = "goal",
                               .itemName = goal,
                               .itemAmount = cards});
        return;
    }
    // A new character is given only while it is still locked; one unlocked since the claim is not
    // unlocked a second time.
    if (character->IsUnlocked())
        return;
    grants.GrantUnlock(*progress, character->GetAssociatedUpgradeableType(),
                       std::make_shared<Character>(character), "Goal Reward", goal);
}

// A cards reward: the goal's crate item gives its cards at once.
void GiveGoalCards(GameRewardGrants& grants, const GoalTargetData& goal, double amount) {
    auto& reference = const_cast<GoalTargetData&>(goal)._rewardAssetReference;
    // An unassigned path is not asked for its asset. It ends as a null target, as does a crate
    // item without an asset of its own, and both take the error path below.
    const auto item = reference.IsAssetPathAssigned() ? reference.asset() : nullptr;
    const IProgressData* target = item ? item->asset() : nullptr;
    const std::shared_ptr<UserData> user = UserData::current();
    const auto progress = user ? user->currentUserDataProgress : nullptr;
    if (target == nullptr || progress == nullptr) {
        Debug::LogError("[GoalService] " + goal.name + ": the cards reward names no card item");
        return;
    }
    // Written as a negated comparison so that NaN is refused too, since an ordering comparison
    // with NaN is false. 0.5 stops here, while 2.7 passes and is rounded down to 2 below.
    if (!(amount >= 1)) {
        Debug::LogError("[GoalService] " + goal.name +
                        ": the cards reward's amount is not a whole number of cards");
        return;
    }
    // The limit is applied while the amount is still a double, because converting a double beyond
    // the int32_t range is undefined. 3e9 becomes 2147483647 cards.
    const int32_t cards = int32_t(std::min(std::floor(amount), double(std::numeric_limits<int32_t>::max())));
    grants.GrantCards(*target, cards,
                      {.send = true,
                       .source = "Goal Reward",
                       .subSource = goal.name,
                       .itemType = "goal",
                       .itemName = goal.name,
                       .itemAmount = cards});
}

// Wraps the user service in a save function that asks for store type Both, and passes on to the
// overload below. The lambda holds saves by reference, so that service must outlive the goal
// service.
std::unique_ptr<GoalService> MakeGoalService(SeasonService& seasons, Wallet& wallet, PlayerCards& cards,
                                             GameUserService& saves, const ContentMode& content,
                                             NotificationService* notifications) {
    return MakeGoalService(
        seasons, wallet, cards, [&saves] { saves.SaveData(Moorfield::GenericStore::StoreServiceType::Both); },
        content, notifications);
}

// Gathers what the goal service calls out to. The wallet, cards, seasons and notifications are
// handed on as pointers and the content mode by reference, so all of them must outlive the
// returned service; the save function and the grants object are kept by the service's own
// collaborators.
std::unique_ptr<GoalService> MakeGoalService(SeasonService& seasons, Wallet& wallet, PlayerCards& cards,
                                             std::function<void()> save, const ContentMode& content,
                                             NotificationService* notifications) {
    GoalService::Collaborators c;
    c.seasons = &seasons;
    c.progress = [] {
        const std::shared_ptr<UserData> user = UserData::current();
        return user ? user->currentUserDataProgress : nullptr;
    };
    c.player = std::make_shared<PlayerGoalView>(wallet);
    c.wallet = &wallet;
    c.realTime = [] { return Engine::Time::realtimeSinceStartup(); };
    c.openCrate = [](const std::shared_ptr<CrateData>& crate, const std::string& goal,
                     std::function<void()> closed) {
        Features::Crates::Dialog::CrateOpening opening;
        opening.source = "Goal";
        opening.rewardSource = "Crate Reward";
        opening.itemName = goal;
        opening.onClosed = std::move(closed);
        Features::Crates::Dialog::RewardAndShowCrateDialog(crate, std::move(opening));
    };
    c.save = std::move(save);
    // One grants object serves both the character and the cards rewards. The two lambdas share
    // ownership, so it lives as long as the service keeps either of them.
    const auto grants = std::make_shared<GameRewardGrants>(GameRewardGrants::Over(&wallet, &cards));
    c.giveCharacter = [grants](const std::shared_ptr<AbstractCharacterData>& character, bool asCards,
                               const std::string& goal) {
        GiveGoalCharacter(*grants, character, asCards, goal);
    };
    c.revealCharacter = [](const std::shared_ptr<AbstractCharacterData>& character,
                           std::function<void()> done) {
        CharacterReveals* reveals = ShardUtilities::services().reveals;
        // Without a reveal port done is called at once, because the caller's next step hangs on it
        // and would otherwise not come.
        if (reveals == nullptr) {
            done();
            return;
        }
        reveals->StartAbstractCharacterRevealSequence(character, std::move(done), std::nullopt);
    };
    c.giveCards = [grants](const GoalTargetData& goal, double amount) {
        GiveGoalCards(*grants, goal, amount);
    };
    c.playGoalScene = [](const SeasonData& season, int32_t goalsCompleted, std::function<void()> done) {
        return BootStory::PlayGoalScene(season, goalsCompleted, std::move(done));
    };
    // The goals' analytics: "questBegin" when a track takes a goal up,
    // "questEnd" when a claimed goal's reward is given, each with a breadcrumb.
    c.goalEvent = [](const GoalEvent& event) {
        using namespace Moorfield::Services::Telvar;
        if (event.begin)
            Telvar::Instance().SendEvent(
                QuestBeginEvent(event.goalName, event.chainName, event.chainNumber, event.chainTotal));
        else
            Telvar::Instance().SendEvent(
                QuestEndEvent(event.goalName, event.chainName, event.chainNumber, event.chainTotal, true));
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[GoalService] GoalBegin",
                                                         {{"seasonIndex", std::to_string(event.seasonNumber)},
                                                          {"goalName", event.goalName},
                                                          {"chainName", event.chainName},
                                                          {"chainNumber", std::to_string(event.chainNumber)},
                                                          {"chainTotal", std::to_string(event.chainTotal)}});
    };
    c.contentMode = [&content] { return content.contentMode(); };
    // Without a notification service both functions stay empty, and the cash-goal notification is
    // not planned.
    if (notifications != nullptr) {
        c.cancelNotification = [notifications](const std::string& name) {
            notifications->CancelNotification(name);
        };
        c.scheduleNotification = [notifications](const std::string& name, int64_t seconds) {
            notifications->ScheduleNotification(name, seconds);
        };
    }
    // Businesses without auto-collect add no entry, and the rates are handed over one by one, not
    // summed. Auto-collecting businesses at 4 and 10 cash per second beside one without give {4,
    // 10}.
    c.autoCollectCashPerSecond = [] {
        std::vector<double> rates;
        for (const std::shared_ptr<Business>& business : CurrentBusinesses())
            if (business->hasAutoCollect())
                rates.push_back(business->GetCurrentCashPerSecond());
        return rates;
    };
    c.install = true;
    return std::make_unique<GoalService>(std::move(c));
}

namespace {

// The service the panel's rules claim through, while they are installed.
GoalService*& RulesService() {
    // Returns the slot itself by reference, so InstallPanelRules and RemovePanelRules can assign
    // through it and TickGoals reads what they left. Null means no rules are installed.
    return Engine::Wired<GoalService*>("boot");
}

}  // namespace

Engine::Routine TickGoals() {
    // A tenth of the throttle's 0.2 s apart is soon enough for a held-back
    // check, and leaves the frames in between alone.
    constexpr double kTickSeconds = 0.1;
    for (;;) {
        // The slot is read again on every pass. The loop therefore idles while no rules are
        // installed and picks up a new service without being restarted.
        if (GoalService* goals = RulesService())
            goals->Tick();
        co_yield Engine::WaitForSecondsRealtime{kTickSeconds};
    }
}

void InstallPanelRules(GoalService& goals) {
    Engine::Wiring::Installer installing("boot: BootGoals::InstallPanelRules (GoalSetUp)");
    RulesService() = &goals;
    // The claim opens the goal-claimed dialog; its close completes the goal
    // (a crate reward then shows its crate dialog) and refreshes the panel.
    GoalDisplay::rules().openGoalClaimedDialog = [&goals](std::shared_ptr<TrackedGoal> view,
                                                          std::function<void()> closed) {
        // The goal is looked up before the dialog is asked for, and the callbacks hold it by
        // shared_ptr. It thus stays alive while the dialog loads, even if the panel drops its
        // view.
        std::shared_ptr<GoalTargetData> goal = goals.GoalOf(view.get());
        GoalClaimedDialog::Complete complete = [&goals](std::shared_ptr<GoalTargetData> claimed,
                                                        bool simulated, float, float, double amount) {
            // The dialog marks a missing amount as kNoAmount and the service takes -1 for it, so
            // it is translated here; a real amount such as 250 passes unchanged. The two floats of
            // the dialog's callback are not used.
            goals.CompleteGoal(claimed, simulated, amount == GoalClaimPresentation::kNoAmount ? -1 : amount);
        };
        ScreenManager* screens = ShardUtilities::services().Screens();
        // closed runs here too, since the panel refreshes through it. With no screens a known goal
        // is completed without a dialog; with an unknown goal nothing is completed and only closed
        // runs.
        if (screens == nullptr || goal == nullptr) {
            if (goal != nullptr)
                complete(goal, false, 0, 0, GoalClaimPresentation::kNoAmount);
            if (closed)
                closed();
            return;
        }
        screens->ShowDialogAsync(
            GoalClaimedDialog::DIALOG_NAME, true, false,
            [goal, complete, closed](Engine::Component* component) {
                auto* dialog = dynamic_cast<GoalClaimedDialog*>(component);
                if (dialog == nullptr) {
                    // No dialog: the claim still completes.
                    complete(goal, false, 0, 0, GoalClaimPresentation::kNoAmount);
                    if (closed)
                        closed();
                    return;
                }
                dialog->Setup(goal, complete);
                // Subscribe returns a handle that, as a temporary, would be destroyed at the end
                // of this statement. Release gives it up, so the subscription stays with the
                // dialog's event.
                if (closed)
                    (void)dialog->onClosed.Subscribe([closed](DialogBase*) { closed(); }).Release();
            },
            -1);
    };
    // The businesses move the goals too: built, levelled (customers), collected, automated.
    GoalDisplay::rules().subscribeRefreshSources = [](std::function<void()> refresh) {
        // The caller must keep the returned subscriptions for as long as it wants refreshes. They
        // cover the businesses of the moment, four for each, so three businesses give twelve;
        // after a change of content the rule has to be asked again to reach the new ones.
        std::vector<Engine::Subscription> subscriptions;
        for (const std::shared_ptr<Business>& business : CurrentBusinesses()) {
            subscriptions.push_back(business->onBusinessBuilt.Subscribe([refresh](Business&) { refresh(); }));
            subscriptions.push_back(
                business->onAutoCollectPurchased.Subscribe([refresh](Business&) { refresh(); }));
            subscriptions.push_back(
                business->onCustomersAdded.Subscribe([refresh](Business&, int32_t) { refresh(); }));
            subscriptions.push_back(
                business->onCollected.Subscribe([refresh](Business&, double) { refresh(); }));
        }
        return subscriptions;
    };
}

// Sets the two functions the goal-claimed dialog asks the game through. Both look up the game data
// when called, so they can be installed before the data is loaded and need no new install after
// it.
void InstallDialogGame() {
    Engine::Wiring::Installer installing("boot: BootGoals::InstallDialogGame (GoalSetUp)");
    // What the claim dialog reads of the game: the UI texts, the player's
    // characters, the currency and chest pictures.
    GoalClaimedDialog::game().facts = [] {
        GoalClaimFacts facts;
        facts.text = [](const std::string& key) -> std::string {
            using T = UILocalizationSettings;
            // Only the texts of the claim dialog are listed; another name, or missing game data,
            // gives an empty string. These names are separate from the map in GoalTexts(), which
            // serves the goals' own texts.
            static const std::map<std::string, TextOf> keys = {
                {"goalClaimedTitle", GoalTexts::goalClaimedTitle},
                {"goalClaimedNewCharacter", GoalTexts::goalClaimedNewCharacter},
                {"goalClaimedCrate", GoalTexts::goalClaimedCrate},
                {"goalClaimedCardsSingle", GoalTexts::goalClaimedCardsSingle},
                {"goalClaimedCardsMultiple", GoalTexts::goalClaimedCardsMultiple},
                {"goalClaimedCurrencySingle", GoalTexts::goalClaimedCurrencySingle},
                {"goalClaimedCurrencyMultiple", GoalTexts::goalClaimedCurrencyMultiple}};
            const DataManager* data = GameData();
            const T* texts = data ? data->uiLocalizationSettings() : nullptr;
            const auto found = keys.find(key);
            return texts && found != keys.end() ? texts->Get(found->second).GetLocalized() : std::string();
        };
        facts.owned = [](const AbstractCharacterData& character) { return character.IsUnlocked(); };
        // Takes the number from the same configuration call as GiveGoalCharacter, so the cards the
        // dialog announces are the cards granted. A change to one must be made in the other.
        facts.cardsForOwned = [](const AbstractCharacterData& character) {
            const DataManager* data = GameData();
            const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
            return core ? core->GetCardRewardForUnlockedCharacter(&character) : 0;
        };
        facts.characterName = [](const AbstractCharacterData& character) {
            return character.GetDisplayName();
        };
        facts.currencyName = [](UserDataCurrency currency) {
            const DataManager* data = GameData();
            const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
            return texts ? texts->GetCurrencyString(currency, CurrentContent(), nullptr) : std::string();
        };
        return facts;
    };
    GoalClaimedDialog::game().rewardSprite =
        [](const GoalClaimPresentation& shown,
           const GoalTargetData& goal) -> std::shared_ptr<const Engine::Sprite> {
        const DataManager* data = GameData();
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return nullptr;
        // A crate is pictured by its art type, and a crate goal without a reward crate has no
        // picture. Any other kind of reward falls through to the currency picture below.
        if (shown.kind == GoalClaimPresentation::Kind::Crate) {
            const auto crate = goal.rewardCrate();
            return crate ? core->GetChestIconForType(crate->crateArtType(), true) : nullptr;
        }
        return core->GetCurrencySpriteFromCurrency(shown.currency, CurrentContent(), nullptr);
    };
}

// Empties what InstallPanelRules set: TickGoals finds no service, and the panel has no rule left
// that refers to it. The dialog's game functions from InstallDialogGame stay, as they hold no
// service.
void RemovePanelRules() {
    RulesService() = nullptr;
    GoalDisplay::rules().openGoalClaimedDialog = nullptr;

    GoalDisplay::rules().subscribeRefreshSources = nullptr;
}

}  // namespace BootGoals
